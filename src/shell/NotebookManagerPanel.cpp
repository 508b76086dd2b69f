/*
 * Builds the Notebook Manager's widgets and actions and routes each command to NotebookOperations,
 * refreshing the data module's tbConfig after commands that change Notebooks. ShowNotebookManager
 * binds the grid to tbConfig each time the panel is shown. focusedRow reads the Notebook under the
 * dataset's cursor, which is the row every command acts on. The panel installs itself as the
 * operations' merge-choice listener, so the merge actions follow the choices as they are set and
 * forgotten.
 */
#include "NotebookManagerPanel.h"

#include "NotebookOperations.h"
#include "store/AppState.h"
#include "store/datamod.h"
#include "widgets/Actions.h"
#include "widgets/DataGrid.h"
#include "widgets/NavigationBar.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>

NotebookManagerPanel::NotebookManagerPanel(Tdm& dm, AppState& state, NotebookOperations& ops,
                                           QWidget* parent)
    : QWidget(parent)
    , dm_(dm)
    , state_(state)
    , ops_(ops) {
    setObjectName(QStringLiteral("pnNotebookManager"));
    // This must run before the grid and side bar are built, because they take editMenu and the
    // actions, which are not set until then.
    buildActions();

    gvNotebooks = new DataGrid(this);
    gvNotebooks->setObjectName(QStringLiteral("gvNotebooks"));
    gvNotebooks->setHint(QStringLiteral("Double click to Open the selected Notebook or right click "
                                        "for menu"));
    connect(gvNotebooks, &DataGrid::rowDoubleClicked, this, &NotebookManagerPanel::NBMOpenExecute);
    // Enter in the grid opens the focused Notebook, just as a double click does.
    connect(gvNotebooks, &DataGrid::enterPressed, this, &NotebookManagerPanel::NBMOpenExecute);
    gvNotebooks->setContextMenu(editMenu);

    sideBar_ = new NavigationBar(this);
    sideBar_->setMaximumWidth(200);
    NavigationGroup* notebooks = sideBar_->addGroup(QStringLiteral("Notebooks"));
    notebooks->addLink(NBMOpen);
    notebooks->addLink(NBMPreferences);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sideBar_);
    layout->addWidget(gvNotebooks, 1);

    // The box is given no parent and is not added to the panel's layout.
    edNewNotebook = new QLineEdit;
    edNewNotebook->setObjectName(QStringLiteral("edNewNotebook"));
    edNewNotebook->setPlaceholderText(QStringLiteral("New Notebook "));
    // Typing stops at the same limit that acceptName enforces on a name.
    edNewNotebook->setMaxLength(NotebookOperations::maxNameLength);
    connect(edNewNotebook, &QLineEdit::returnPressed, this,
            &NotebookManagerPanel::NBMCreateExecute);
    // This replaces any earlier listener. The operations call it whenever a merge source or
    // destination is set or forgotten.
    ops_.mergeChoiceChanged = [this] { updateMergeActions(); };
}

void NotebookManagerPanel::buildActions() {
    using Panel = NotebookManagerPanel;
    const QKeySequence noKey;
    // Each entry gives an action's member, object name, text, status tip, shortcut, icon name and
    // the slot it triggers.
    const ActionSpec specs[] = {
        {&NBMOpen, "NBMOpen", "Open", "Open the selected Notebook", noKey, "document-open",
         command(this, &Panel::NBMOpenExecute)},
        {&NBMCreate, "NBMCreate", "Create", "Create a new Notebook", noKey, nullptr,
         command(this, &Panel::NBMCreateExecute)},
        {&NBMDelete, "NBMDelete", "&Delete", "Delete the selected Notebook", noKey, "edit-delete",
         command(this, &Panel::NBMDeleteExecute)},
        {&NBMRename, "NBMRename", "&Rename", "Rename the selected Notebook", noKey, "edit-rename",
         command(this, &Panel::NBMRenameExecute)},
        {&NBMLoadSample, "NBMLoadSample", "Load Sample", "", noKey, nullptr,
         command(this, &Panel::NBMLoadSampleExecute)},
        {&NBMDefaultSet, "NBMDefaultSet", "Set Default", "Tag the selected Notebook as the default",
         noKey, nullptr, command(this, &Panel::NBMDefaultSetExecute)},
        {&NBMDefaultClear, "NBMDefaultClear", "Clear Default", "Clear all default Notebook tags",
         noKey, nullptr, command(this, &Panel::NBMDefaultClearExecute)},
        {&NBMPreferences, "NBMPreferences", "Preferences",
         "Set preferences for the selected notebook", noKey, "configure",
         command(this, &Panel::NBMPreferencesExecute)},
        {&NBMMergeSource, "NBMMergeSource", "Source Notebook [from]", "", noKey, nullptr,
         command(this, &Panel::NBMMergeSourceExecute)},
        {&NBMMergeDest, "NBMMergeDest", "Destination Notebook [to]", "", noKey, nullptr,
         command(this, &Panel::NBMMergeDestExecute)},
        {&NBMDoMerge, "NBMDoMerge", "Merge Notebooks", "", noKey, "merge",
         command(this, &Panel::NBMDoMergeExecute)},
        {&NBEmptyNotebook, "NBEmptyNotebook", "Empty Notebook", "", noKey, "edit-clear-all",
         command(this, &Panel::NBEmptyNotebookExecute)},
    };
    makeActions(this, specs);

    editMenu = new QMenu(QStringLiteral("Edit"), this);
    editMenu->addAction(NBMOpen);
    editMenu->addAction(NBMLoadSample);
    QMenu* defaults = editMenu->addMenu(QStringLiteral("Default Notebook"));
    defaults->addAction(NBMDefaultSet);
    defaults->addAction(NBMDefaultClear);
    editMenu->addAction(NBMRename);
    editMenu->addAction(NBMDelete);
    editMenu->addAction(NBEmptyNotebook);
    QMenu* merge = editMenu->addMenu(QStringLiteral("Merge"));
    merge->addAction(NBMMergeSource);
    merge->addAction(NBMMergeDest);
    merge->addAction(NBMDoMerge);
    editMenu->addSeparator();
    editMenu->addAction(NBMPreferences);
}

bool NotebookManagerPanel::ShowNotebookManager() {
    // prepareManager unfilters and opens or refreshes tbConfig, picks the first Notebook by name
    // when none is active, and forgets the merge choices. It must run before the dataset is handed
    // to the grid.
    const bool hasNotebooks = ops_.prepareManager();
    gvNotebooks->setDataset(dm_.tbConfig, {QStringLiteral("Default"), QStringLiteral("Name"),
                                           QStringLiteral("NBID"), QStringLiteral("FamilyFile")});
    // NBID is hidden from the user; the commands take it from the dataset's current row.
    gvNotebooks->setColumnVisible(QStringLiteral("NBID"), false);
    gvNotebooks->sortByColumn(QStringLiteral("Name"), Qt::AscendingOrder);
    gvNotebooks->setSearchColumn(QStringLiteral("Name"));
    gvNotebooks->applySettings(state_.SystemSettings);
    gvNotebooks->setVisible(hasNotebooks);
    // Moving the cursor to the active Notebook makes it the row the commands act on.
    // prepareManager has just filled in an id of 0 whenever Notebooks exist.
    if (hasNotebooks && state_.ActiveNotebookId != 0)
        dm_.tbConfig->locate(QStringLiteral("NBID"), state_.ActiveNotebookId);
    updateMergeActions();
    return hasNotebooks;
}

NotebookRow NotebookManagerPanel::focusedRow() const {
    const Dataset& config = *dm_.tbConfig;
    // An inactive or empty dataset gives the empty row, whose nbid of 0 OpenSelectedNotebook
    // ignores and the merge actions treat as unset.
    if (!config.active() || config.isEmpty())
        return {};
    return {config.integer(QStringLiteral("NBID")), config.text(QStringLiteral("Name"))};
}

void NotebookManagerPanel::refreshList() {
    dm_.tbConfig->refresh();
    // As when the panel is shown, the grid is hidden once no Notebook is left.
    gvNotebooks->setVisible(!dm_.tbConfig->isEmpty());
}

void NotebookManagerPanel::updateMergeActions() {
    // Each merge side can be chosen only while it is unset. The choices are cleared after every
    // merge attempt and whenever the manager is shown.
    NBMMergeSource->setEnabled(ops_.mergeSource().nbid == 0);
    NBMMergeDest->setEnabled(ops_.mergeDestination().nbid == 0);
}

void NotebookManagerPanel::NBMOpenExecute() {
    ops_.OpenSelectedNotebook(focusedRow().nbid);
}

void NotebookManagerPanel::NBMCreateExecute() {
    // On success the box is cleared; a refused name stays in the box for editing.
    if (ops_.CreateNotebook(edNewNotebook->text())) {
        edNewNotebook->clear();
        refreshList();
    }
}

void NotebookManagerPanel::NBMDeleteExecute() {
    // requireNotebooks tells the user when the list is empty, so DeleteNotebook's own check never
    // shows a second notice.
    if (ops_.requireNotebooks() && ops_.DeleteNotebook(focusedRow().nbid))
        refreshList();
}

void NotebookManagerPanel::NBMRenameExecute() {
    if (ops_.requireNotebooks() && ops_.RenameNotebook(focusedRow().name))
        refreshList();
}

void NotebookManagerPanel::NBMLoadSampleExecute() {
    // LoadSampleNotebook refreshes tbConfig itself whenever staging succeeds. This refresh also
    // updates whether the grid is visible.
    if (ops_.LoadSampleNotebook() == SampleLoadResult::Loaded)
        refreshList();
}

void NotebookManagerPanel::NBMDefaultSetExecute() {
    if (ops_.requireNotebooks()) {
        // SetDefaultNotebook reports no result, so the list is refreshed even when nothing
        // changed.
        ops_.SetDefaultNotebook(focusedRow());
        refreshList();
    }
}

void NotebookManagerPanel::NBMDefaultClearExecute() {
    if (ops_.requireNotebooks()) {
        ops_.ClearDefaultNotebook();
        refreshList();
    }
}

void NotebookManagerPanel::NBMPreferencesExecute() {
    // Without a showPreferences handler, the command does nothing.
    if (ops_.requireNotebooks() && showPreferences) {
        showPreferences();
        refreshList();
    }
}

void NotebookManagerPanel::NBMMergeSourceExecute() {
    // The focused row is recorded as it is. MergeNotebooks later checks that both sides still
    // exist and differ.
    ops_.setMergeSource(focusedRow());
}

void NotebookManagerPanel::NBMMergeDestExecute() {
    ops_.setMergeDestination(focusedRow());
}

void NotebookManagerPanel::NBMDoMergeExecute() {
    // This refreshes whether or not the merge happened. By this point the operations have
    // forgotten the choices, which re-enables both merge actions through the listener.
    ops_.MergeNotebooks();
    refreshList();
}

void NotebookManagerPanel::NBEmptyNotebookExecute() {
    // EmptyNotebookCommand refreshes tbConfig itself, and the Notebook stays listed, so the grid's
    // visibility is left alone.
    if (ops_.requireNotebooks())
        ops_.EmptyNotebookCommand(focusedRow());
}
