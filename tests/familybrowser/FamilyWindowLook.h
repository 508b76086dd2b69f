#pragma once

#include "store/Dataset.h"
#include "store/DatasetModel.h"
#include "store/datamod.h"
#include "widgets/DataGrid.h"
#include "widgets/PropertyGrid.h"

#include <QLabel>

// What the family-file windows show, read as the user sees it, and the Notes they transfer to.

// The text of a read-only row of a property grid.
inline QString shownRow(PropertyGrid* grid, const char* field) {
    return static_cast<QLabel*>(grid->row(QString::fromLatin1(field))->editorWidget())->text();
}

// The texts of a grid's column, top to bottom.
inline QStringList shownColumn(DataGrid* grid, const char* field) {
    QStringList values;
    const int column = grid->model()->columnOf(QString::fromLatin1(field));
    for (int row = 0; row < grid->model()->rowCount(); ++row)
        values << grid->shownText(grid->model()->index(row, column));
    return values;
}

// Opens the Notes of `notebook` as the Notebook window opens them, on the Note `item` when it
// is not 0; false when there is no such Note.
inline bool openNotebookNotes(Tdm& dm, qint64 notebook, qint64 item) {
    dm.TablesNB(Tdm::Tables::Open);
    dm.tbNote->setFilter(Filter::equals(QStringLiteral("NBID"), notebook));
    dm.tbNote->setFiltered(true);
    return item == 0 || dm.tbNote->locate(QStringLiteral("Item"), item);
}
