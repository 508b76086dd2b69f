/*
 * Builds a DataGrid from a ListPageSpec. The constructor sets the names, columns, editable fields,
 * search and sort columns, header, preview, menu and the view signals. Hiding and widening columns
 * waits for designColumnsOnce, which runs at once and again on each rowsReset of the dataset until
 * the model has columns. run reopens the dataset with the page's SQL and new parameter values.
 */
#include "ListPage.h"

#include "store/DatasetModel.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>

namespace {

QStringList fieldNames(const std::vector<const char*>& fields) {
    QStringList names;
    for (const char* field : fields)
        names << QString::fromLatin1(field);
    return names;
}

} // namespace

void showListColumns(DataGrid& grid, Dataset* dataset, const std::vector<ListColumn>& columns) {
    QStringList fields;
    for (const ListColumn& column : columns)
        fields << QString::fromLatin1(column.field);
    // The grid is given its fields first; a column whose caption is null keeps the dataset's
    // label.
    grid.setDataset(dataset, fields);
    for (const ListColumn& column : columns) {
        if (column.caption) {
            grid.model()->setCaption(QString::fromLatin1(column.field),
                                     QString::fromLatin1(column.caption));
        }
    }
}

ListPage::ListPage(ListPageSpec spec, QWidget* parent)
    : DataGrid(parent)
    , spec_(std::move(spec)) {
    const QString name = QString::fromLatin1(spec_.name);
    setObjectName(name);
    // Without a viewName the view is named after the grid, e.g. "customersTv" for "customers".
    view()->setObjectName(spec_.viewName ? QString::fromLatin1(spec_.viewName)
                                         : name + QStringLiteral("Tv"));
    showListColumns(*this, spec_.dataset, spec_.columns);
    setFixedColumns(fieldNames(spec_.fixed));
    // A non-empty editable list makes the grid writable, with only those fields open to editing.
    if (!spec_.editable.empty()) {
        model()->setEditableFields(fieldNames(spec_.editable));
        setReadOnly(false);
    }
    if (spec_.searchColumn)
        setSearchColumn(QString::fromLatin1(spec_.searchColumn));
    if (spec_.sortColumn)
        sortByColumn(QString::fromLatin1(spec_.sortColumn), Qt::AscendingOrder);
    setHint(spec_.hint);
    // A headerless list also stretches its last column, so a single column fills the grid.
    if (!spec_.header) {
        view()->horizontalHeader()->hide();
        view()->horizontalHeader()->setStretchLastSection(true);
    }
    if (const auto& preview = spec_.preview) {
        setPreviewField(QString::fromLatin1(preview->field), preview->lines);
        setPreviewCaptions(preview->hiddenCaption, preview->shownCaption);
        previewAction()->setObjectName(QString::fromLatin1(preview->action));
    }
    buildMenu();
    // A double-click and Enter both go through viewRequested, which also triggers viewAction when
    // one is given.
    connect(this, &DataGrid::rowDoubleClicked, this, &ListPage::viewRequested);
    connect(this, &DataGrid::enterPressed, this, &ListPage::viewRequested);
    if (spec_.viewAction)
        connect(this, &ListPage::viewRequested, spec_.viewAction, &QAction::trigger);
    // Connected before the first call, so a query that has no columns yet gets its design on the
    // first reset after it runs.
    connect(spec_.dataset, &Dataset::rowsReset, this, &ListPage::designColumnsOnce);
    designColumnsOnce();
}

void ListPage::buildMenu() {
    if (!spec_.menu)
        return;
    menu_ = new QMenu(this);
    menu_->setObjectName(QString::fromLatin1(spec_.menu));
    // Each grid toggle paired with its object name; a null name keeps that toggle out of the menu.
    const std::pair<const char*, QAction*> tools[] = {
        {spec_.tools.groupBox, groupBoxAction()},
        {spec_.tools.filterPanel, filterPanelAction()},
        {spec_.tools.cellSelection, cellSelectionAction()}};
    for (const auto& [toolName, tool] : tools) {
        if (toolName) {
            tool->setObjectName(QString::fromLatin1(toolName));
            menu_->addAction(tool);
        }
    }
    // The separator is added even when no toggle was named.
    menu_->addSeparator();
    if (spec_.preview)
        menu_->addAction(previewAction());
    for (QAction* action : spec_.actions) {
        if (action)
            menu_->addAction(action);
        else
            menu_->addSeparator();
    }
    if (spec_.viewAction)
        menu_->addAction(spec_.viewAction);
    setContextMenu(menu_);
}

// The grid knows its columns once the dataset has opened; a query's only after its first run.
void ListPage::designColumnsOnce() {
    // designed_ is set only once, so later resets keep the hidden columns and widths the user has
    // changed; no columns yet means waiting for the next reset.
    if (designed_ || model()->columnCount() == 0)
        return;
    designed_ = true;
    for (const char* field : spec_.hidden)
        setColumnVisible(QString::fromLatin1(field), false);
    // Widths are in average characters of the view's font, e.g. 40 characters at 7 pixels each
    // give 280 pixels.
    const int character = view()->fontMetrics().averageCharWidth();
    for (const WideColumn& column : spec_.wide) {
        view()->setColumnWidth(model()->columnOf(QString::fromLatin1(column.field)),
                               character * column.characters);
    }
}

void ListPage::run(const QVariantList& values) {
    Dataset& rows = *spec_.dataset;
    // The dataset is closed before its SQL changes and opened again to read the rows.
    rows.close();
    rows.setSql(spec_.sql, values);
    rows.open();
}
