/*
 * Shows the repositories of dqRRSelect in a grid with a visible header and a caption. One click on
 * a row chooses that repository. The click also records the state of the Include Note Details box,
 * and the caller reads both values after the dialog closes.
 */
#include "fResearchRepositories.h"

#include "store/DatasetModel.h"
#include "store/datamod.h"
#include "ui/MessageBoxes.h"
#include "widgets/DataGrid.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QTableView>

TfmResearchRepositories::TfmResearchRepositories(Tdm& dm, QWidget* parent)
    : PickerWindow(QStringLiteral("Select from . . ."), QStringLiteral("Select"), parent)
    , cbIncludeDetails(new QCheckBox(QStringLiteral("Include Note Details"), this))
    , dm_(dm) {
    cbIncludeDetails->setObjectName(QStringLiteral("cbIncludeDetails"));
    addBelowList(cbIncludeDetails);
    grid()->setDataset(dm.dqRRSelect, {QStringLiteral("repository")});
    grid()->model()->setCaption(QStringLiteral("repository"),
                                QStringLiteral("Respositories to be Researched"));
    grid()->view()->horizontalHeader()->show();
    // Connecting the clicked signal means that a single click on any cell runs SelectExecute; no
    // double click is needed.
    connect(grid()->view(), &QTableView::clicked, this, &TfmResearchRepositories::SelectExecute);
}

void TfmResearchRepositories::SelectExecute() {
    const Dataset& repositories = *dm_.dqRRSelect;
    // A closed or empty dataset, or a row whose repository is null, brings a message instead; the
    // window stays open and chosen_ stays empty.
    if (!repositories.active() || repositories.isEmpty() ||
        repositories.value(QStringLiteral("repository")).isNull()) {
        ShowMessage(QStringLiteral("Please select Repository"));
        return;
    }
    // The check box is read at the moment of choosing and stored as 1 or 0.
    includeDetails_ = cbIncludeDetails->isChecked() ? 1 : 0;
    chosen_ = repositories.text(QStringLiteral("repository"));
    accept();
}
