/*
 * Lets the user pick the Notebook that Notes are moved to, from a list of the tbConfig rows
 * searched and sorted by Name. Choosing a row stores that row's NBID in the shared AppState as
 * TargetNotebookId and accepts the dialog. Create hands the naming to the caller's callback
 * through createNotebookFromList, then re-reads the list. chooseTargetNotebook lists the Notebooks
 * unfiltered before it builds the dialog, and a scope guard closes them afterwards only if they
 * were closed before.
 */
#include "fNotebookList.h"

#include "NoteMove.h"
#include "store/AppState.h"
#include "store/datamod.h"
#include "widgets/ListPage.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QScopeGuard>
#include <QVBoxLayout>

TfmNotebookList::TfmNotebookList(AppState& state, Tdm& dm,
                                 std::function<void(const QString& name)> createNotebook,
                                 QWidget* parent)
    : QDialog(parent)
    , state_(state)
    , dm_(dm)
    , createNotebook_(std::move(createNotebook)) {
    setWindowTitle(QStringLiteral("Select Notebook to Move Notes to . . ."));
    // NBID is listed but hidden, so SelectNotebook can read it from the row without the user
    // seeing it.
    gNotebookListDBTV =
        new ListPage({.name = "gNotebookListDBTV",
                      .dataset = dm_.tbConfig,
                      .columns = {{"NBID"}, {"Name"}},
                      .hidden = {"NBID"},
                      .fixed = {"NBID", "Name"},
                      .searchColumn = "Name",
                      .sortColumn = "Name",
                      .header = false,
                      .hint = QStringLiteral("Double click on row to select Notebook")},
                     this);
    gNotebookListDBTV->applySettings(state_.SystemSettings);
    connect(gNotebookListDBTV, &ListPage::viewRequested, this, &TfmNotebookList::SelectNotebook);

    btnCreate = new QPushButton(QStringLiteral("Create"), this);
    btnCreate->setObjectName(QStringLiteral("btnCreate"));
    // Neither button is auto-default, so pressing Enter in the list does not count as a press of
    // either button.
    btnCreate->setAutoDefault(false);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    connect(btnCreate, &QPushButton::clicked, this, &TfmNotebookList::btnCreateClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnCreate);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(gNotebookListDBTV);
    layout->addLayout(buttons);
    resize(360, 420);
}

void TfmNotebookList::SelectNotebook() {
    const Dataset& notebooks = *dm_.tbConfig;
    // An empty dataset has no row to take an NBID from, so nothing is stored and the dialog stays
    // open.
    if (notebooks.isEmpty())
        return;
    state_.TargetNotebookId = notebooks.integer(QStringLiteral("NBID"));
    accept();
}

void TfmNotebookList::btnCreateClick() {
    createNotebookFromList(createNotebook_);
    // The refresh re-reads tbConfig, so a Notebook just created by the callback appears in the
    // list and can be chosen.
    dm_.tbConfig->refresh();
}

void chooseTargetNotebook(AppState& state, Tdm& dm,
                          const std::function<void(const QString& name)>& createNotebook,
                          const std::function<void(QDialog& window)>& showModal) {
    Dataset& notebooks = *dm.tbConfig;
    const bool wasOpen = notebooks.active();
    // Filtering is switched off before opening so that every Notebook is listed; the guard below
    // restores only the open or closed state, not the filter.
    notebooks.setFiltered(false);
    notebooks.open();
    // The guard runs on every way out of this function, including an exception thrown from
    // showModal, and closes the dataset only when this function was the one that opened it.
    const auto restore = qScopeGuard([&] {
        if (!wasOpen)
            notebooks.close();
    });
    TfmNotebookList window(state, dm, createNotebook);
    showModal(window);
}
