/*
 * Runs the Notebook window, a paged module window. Its Current Note page, Note lists, search
 * results and sub-record lists all drive the data module's tbNote dataset and related queries, and
 * NotebookHost carries its Note commands to the main window. On first show the open Notebook's
 * Notes are filtered and opened and a starting view is picked; FormClose settles pending entries,
 * closes the tables and restores the dataset orders captured at construction. Editing is a
 * two-state mode: SetNoteEditing switches the command sets, PageLock holds the sub-record tabs
 * while a new or copied Note is unposted, and PostNote or CancelNote return both to browsing. Save
 * issues a file number and posts the Note inside one database transaction.
 */
#include "fNotebook.h"

#include "FileNumbering.h"
#include "NoteDetailsEditor.h"
#include "NoteMove.h"
#include "NotePage.h"
#include "NoteSubPages.h"
#include "NotebookHost.h"
#include "fNotebookList.h"
#include "fRepositoryAvailable.h"
#include "store/AppState.h"
#include "store/datamod.h"
#include "ui/Interaction.h"
#include "ui/MessageBoxes.h"
#include "widgets/Actions.h"
#include "widgets/DataGrid.h"
#include "widgets/ErrorReport.h"
#include "widgets/NavigationBar.h"
#include "widgets/SubRecordPage.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

// Column names shared by the lookups of Notes by number and by the category handling.
const QString fieldItem = QStringLiteral("Item");
const QString fieldCategory = QStringLiteral("Category");
// Room in the Note lists for a whole category code and for the Subject a Note is recognised by.
const std::vector<WideColumn> noteListWideColumns{{"Category", 20}, {"Subject", 70}};

} // namespace

// The header starts with three spaces before the Notebook name, as headerTitle builds it. The
// current orders of tbNote and tbNBSearch are captured here so FormClose can put them back after
// the grid settings have reordered the datasets for grouping.
TfmNotebook::TfmNotebook(AppState& state, Tdm& dm, NotebookHost& host, QWidget* parent)
    : MasterModuleWindow(QStringLiteral("   ") + state.ActiveNotebookName,
                         {"NBNavBar", "pcNotebook", "tbNotebook", "nbNavigator"}, parent)
    , state_(state)
    , dm_(dm)
    , host_(host)
    , search_(dm, state)
    , notesOrder_(dm.tbNote->order())
    , searchOrder_(dm.tbNBSearch->order()) {
    setObjectName(QStringLiteral("fmNotebook"));
    setWindowTitle(QStringLiteral("Notebook"));
    // The order matters. The actions and sub-record pages must exist before the pages, menu,
    // navigation bar and tool bar that list them. The Current Note page is built lazily, so
    // pnNoteMenu, made after the pages, exists by the time that page is built and takes it.
    buildActions();
    buildRecordPages();
    buildRecordActions();
    buildPages();
    buildNoteMenu();
    buildNavigationBar();
    buildToolBar();
    // Starting in browsing disables Save and Cancel. The handler below treats an enabled NoteSave
    // as the sign that the window is in editing mode.
    SetNoteEditing(NoteEditing::Browsing);
    // A Note posted or dropped by a move in a list leaves editing as Save or Cancel would.
    connect(dm_.tbNote, &Dataset::stateChanged, this, [this](Dataset::State state) {
        // This runs whenever the dataset leaves Edit or Insert while the window is still in
        // editing mode. During a Save or Cancel it fires from post or cancel before those reset
        // the mode themselves, so the same reset simply happens twice.
        if (state != Dataset::State::Edit && state != Dataset::State::Insert &&
            NoteSave->isEnabled()) {
            SetNoteEditing(NoteEditing::Browsing);
            PageLock(SubPages::Unlocked);
        }
    });
}

// When closeEvent has already closed the window, FormClose returns at once. Otherwise it settles
// and closes the tables here, and its false result on a failure is ignored.
TfmNotebook::~TfmNotebook() {
    FormClose();
}

// Building ------------------------------------------------------------------------------------

void TfmNotebook::buildActions() {
    using W = TfmNotebook;
    // Cut, Copy, Paste and Undo are forwarded by slot name to whichever editor of the Current Note
    // page is the menu target. Nothing happens when there is no target.
    const auto onMenuTarget = [this](const char* slot) {
        return [this, slot] { runOnMenuTarget(slot); };
    };
    // The editors handle the editing keys themselves; their shortcuts only label the menu.
    const auto label = Qt::WidgetShortcut;
    const QKeySequence noKey;
    const ActionSpec specs[] = {
        {&NoteNew, "NoteNew", "&New ", "New Note", noKey, "document-new",
         command(this, &W::NoteNewExecute)},
        {&NoteEdit, "NoteEdit", "&Edit ", "Edit the Current Note", noKey, "document-edit",
         command(this, &W::NoteEditExecute)},
        {&NoteSave, "NoteSave", "&Save", "Save the Note", noKey, "document-save",
         command(this, &W::NoteSaveExecute)},
        {&NoteCancel, "NoteCancel", "Cancel", "Cancel the changes", noKey, "dialog-cancel",
         command(this, &W::NoteCancelExecute)},
        {&NoteDelete, "NoteDelete", "&Delete", "Delete the Note", noKey, "edit-delete",
         command(this, &W::NoteDeleteExecute)},
        {&NoteCopy, "NoteCopy", "Copy ...", "Copy the Note to a new Note", noKey, "edit-copy",
         command(this, &W::NoteCopyExecute)},

        {&NoteViewCurrent, "NoteViewCurrent", "Note Details", "Display the selected Note", noKey,
         nullptr, command(this, &W::NoteViewCurrentExecute)},
        {&NoteAllNotesList, "NoteAllNotesList", "All Notes", "Display a list of all Notes", noKey,
         nullptr, command(this, &W::NoteAllNotesListExecute)},
        {&NoteActiveList, "NoteActiveList", "Active Notes", "Display a list of Active Notes", noKey,
         nullptr, command(this, &W::NoteActiveListExecute)},
        {&NoteSearchList, "NoteSearchList", "Search Results", "Display a list of Search Results",
         noKey, nullptr, command(this, &W::NoteSearchListExecute)},
        {&NoteFamilyFile, "NoteFamilyFile", "Family File",
         "Display a list of Persons from a linked Family Filey ", noKey, nullptr,
         command(this, &W::NoteFamilyFileExecute)},

        {&SelectNoteAll, "SelectNoteAll", "Display Note        ", "", noKey, nullptr,
         command(this, &W::SelectNoteAllExecute)},
        {&SearchSelectNote, "SearchSelectNote", "Dsiplay Note        ", "", noKey, nullptr,
         command(this, &W::SearchSelectNoteExecute)},
        {&NoteSearchCurrentNotebook, "NoteSearchCurrentNotebook", "Current Notebook", "", noKey,
         nullptr, command(this, &W::NoteSearchCurrentNotebookExecute)},
        {&NoteSearchAll, "NoteSearchAll", "Search All Notebooks", "", noKey, nullptr,
         command(this, &W::NoteSearchAllExecute)},
        {&NotesAllMove, "NotesAllMove", "Move Tagged Notes to another Notebook", "", noKey, nullptr,
         command(this, &W::NotesAllMoveExecute)},
        {&NoteReports, "NoteReports", "Reports", "", noKey, nullptr,
         command(this, &W::NoteReportsExecute)},

        {&EditCut, "EditCut", "Cu&t", "", QKeySequence::Cut, "edit-cut", onMenuTarget("cut"),
         nullptr, false, label},
        {&EditCopy, "EditCopy", "&Copy", "", QKeySequence::Copy, "edit-copy", onMenuTarget("copy"),
         nullptr, false, label},
        {&EditPaste, "EditPaste", "&Paste", "", QKeySequence::Paste, "edit-paste",
         onMenuTarget("paste"), nullptr, false, label},
        {&EditUndo, "EditUndo", "&Undo", "", QKeySequence::Undo, "edit-undo", onMenuTarget("undo"),
         nullptr, false, label},
    };
    // makeActions stores each created action through the member pointer in its spec, so NoteNew
    // and the others are only usable after this line.
    makeActions(this, specs);
}

void TfmNotebook::buildNavigationBar() {
    nbgNBView = navigationBar()->addGroup(QStringLiteral("View"));
    for (QAction* link :
         {NoteViewCurrent, NoteAllNotesList, NoteActiveList, NoteSearchList, NotePersonList,
          NoteCorrespondenceList, NoteResearchList, NoteDocumentList, NoteFamilyFile})
        nbgNBView->addLink(link);
    // The Maintain group is hidden while the Notebook has no Notes and shown again by PostNote;
    // LoadNotebookIntoWindow and DeleteNote also set it.
    nbgItems = navigationBar()->addGroup(QStringLiteral("Maintain"));
    addMaintainLinks();
}

void TfmNotebook::buildToolBar() {
    addToolMenu("mbNEdit", QStringLiteral("Edit   "),
                {NoteNew, NoteCopy, NoteEdit, NoteSave, NoteCancel, nullptr, NoteDelete});
    mbAdditional =
        addToolMenu("mbAdditional", QStringLiteral("Addtional   "),
                    {NoteAddPerson, NoteAddCorrespondence, NoteAddResearch, NoteAddDocument});
    addToolAction(NoteReports);
    // Enter in the box searches the open Notebook.
    QComboBox* box = addSearchBox("SearchBox", NoteSearchCurrentNotebook,
                                  makeMenu("mbGo", {NoteSearchCurrentNotebook, NoteSearchAll}));
    // The search object keeps the box's text as it is typed. The search commands take no text and
    // read it from there.
    connect(box, &QComboBox::editTextChanged, this,
            [this](const QString& text) { search_.setSearchText(text); });
}

// The pages in the order of the views, each with its header text and the list the navigator
// drives on it. All Notes, the page the window opens on most often, is built at once; the others
// the first time they are shown.
void TfmNotebook::buildPages() {
    // The Current Note page's navigator drives gNotesAll, so the Note lists must exist before the
    // first page is added.
    buildNoteLists();
    // The Current Note page is built lazily and has no header suffix, so the header shows the
    // Notebook name alone.
    addPage([this] { return BuiltPage{buildNotePage(), gNotesAll}; }, QString());
    // The Family File page holds the browser of the open Notebook's Family File.
    tsFamilyFile = new QWidget;
    tsFamilyFile->setObjectName(QStringLiteral("tsFamilyFile"));
    (new QVBoxLayout(tsFamilyFile))->setContentsMargins(0, 0, 0, 0);
    // The Family File page has no list for the navigator to drive.
    addPage(tsFamilyFile, QStringLiteral(" : Family File"), nullptr);
    addPage(gNotesAll, QStringLiteral(" : All Notes"), gNotesAll);
    addPage(
        [this] {
            ListPage* results = buildSearchList();
            return BuiltPage{results, results};
        },
        QStringLiteral(" : Search Results"));
    const std::pair<View, const char*> recordLists[] = {
        {ViewDocuments, " : Associated Documents"},
        {ViewCorrespondence, " : Correspondence Log"},
        {ViewResearch, " : Research Items"},
        {ViewPersons, " :Person Analysis"}};
    for (const auto& [view, headerSuffix] : recordLists) {
        addPage(
            [this, view] {
                ListPage* list = buildRecordList(view);
                return BuiltPage{list, list};
            },
            QString::fromLatin1(headerSuffix));
    }
}

// Runs once, the first time the Current Note page is needed. The four sub-record pages made at
// construction are passed in for the Note page to show.
NotePage* TfmNotebook::buildNotePage() {
    notePage_ = new NotePage(*dm_.tbNote, *dm_.tbCgy,
                             {personsPage_, correspondencePage_, researchPage_, documentsPage_});
    connect(notePage_, &NotePage::categoryExited, this, &TfmNotebook::dbeCategoryExit);
    connect(notePage_, &NotePage::subjectExited, this, &TfmNotebook::dbeSubjectExit);
    connect(notePage_, &NotePage::rinChanged, this, &TfmNotebook::dbeRinPropertiesEditValueChanged);
    connect(notePage_, &NotePage::rinButtonClicked, this,
            &TfmNotebook::dbeRinPropertiesButtonClick);
    connect(notePage_, &NotePage::repositoryButtonClicked, this,
            &TfmNotebook::dbeRepositoryPropertiesButtonClick);
    // Links in a Note open as the program opens links; a font chosen for the text stays the
    // editor's default for the rest of the run.
    NoteDetailsEditor* details = notePage_->detailsEditor;
    connect(details->rve, &NoteTextEdit::linkActivated, this,
            [this](const QString& link) { host_.openLink(link); });
    connect(details, &NoteDetailsEditor::defaultFontChosen, this,
            [this](const QString& family) { state_.SystemSettings.DefaultFont = family; });
    connect(details, &NoteDetailsEditor::defaultFontSizeChosen, this,
            [this](int size) { state_.SystemSettings.DefaultFontSize = size; });
    notePage_->setNoteMenu(pnNoteMenu);
    // A page built mid-edit or after the Notebook has loaded must catch up with the state the
    // window already holds: the details-takes-tabs setting, the sub-page lock, and the labels and
    // fonts from setUpNotePage.
    notePage_->setDetailsTakeTabs(NoteSave->isEnabled());
    notePage_->setSubPagesLocked(subPagesLocked_);
    if (notebookLoaded_)
        setUpNotePage();
    return notePage_;
}

// The open Notebook's labels and the display settings.
void TfmNotebook::setUpNotePage() {
    // Called from buildNotePage and LoadNotebookIntoWindow, whichever comes second, because either
    // can happen first.
    notePage_->setLabels(state_.NotebookLabelSubject, state_.NotebookLabelSource,
                         state_.NotebookLabelRepository, state_.NotebookLabelFileNo);
    const SystemSettingsValues& settings = state_.SystemSettings;
    notePage_->setDetailsFont(settings.DefaultFont, settings.DefaultFontSize);
    // ShowHint is a number, and hints are shown only when it is 1.
    notePage_->setHintsShown(settings.ShowHint == 1);
}

// pageWidget forces the lazy Current Note page to be built, so notePage_ is never null after it.
// Code that must not build the page reads notePage_ directly and checks it for null.
NotePage* TfmNotebook::notePage() {
    pageWidget(ViewCurrentNote);
    return notePage_;
}

// The cast holds because every list added in buildPages is a ListPage. The Family File page has no
// list, so its view must not be passed here.
ListPage* TfmNotebook::listOf(View view) {
    return static_cast<ListPage*>(pageList(view));
}

// All Notes, where only the Tag box can be changed, a click storing it at once.
void TfmNotebook::buildNoteLists() {
    // The hidden columns stay in the row for lookups. For example, TakeSelectedNoteItem reads Item
    // from the current row of whichever list is shown.
    gNotesAll =
        new ListPage({.name = "gNotesAll",
                      .dataset = dm_.tbNote,
                      .columns = {{"NBID", "NBID"},
                                  {"Item", "Note #"},
                                  {"Tag2", "Tag"},
                                  {"Category", "Category"},
                                  {"Subject", "Subject"},
                                  {"Source", "Source"},
                                  {"Repository", "Repository"},
                                  {"FileNo", "File Reference"},
                                  {"Tag", "Active"}},
                      .hidden = {"NBID", "Item", "Source", "Repository", "FileNo"},
                      .wide = noteListWideColumns,
                      .editable = {"Tag2"},
                      .searchColumn = "Subject",
                      .menu = "puNotesAll",
                      .tools = {"NoteAllGroupBox", "NoteAllFilterPanel", "NoteAllEnableCell"},
                      .actions = {NotesAllMove, nullptr},
                      .viewAction = SelectNoteAll});
}

// The results of the last search, of one Notebook or of all.
ListPage* TfmNotebook::buildSearchList() {
    // The Notebook column is hidden at first. ShowSearchResults shows it only for results of every
    // Notebook.
    auto* results =
        new ListPage({.name = "gNoteSearch",
                      .dataset = dm_.tbNBSearch,
                      .columns = {{"NBID", "NBID"},
                                  {"Item", "Note #"},
                                  {"Notebook", "Notebook"},
                                  {"Category", "Category"},
                                  {"Subject", "Subject"},
                                  {"Source", "Source"}},
                      .hidden = {"NBID", "Item", "Notebook", "Source"},
                      .wide = noteListWideColumns,
                      .searchColumn = "Subject",
                      .menu = "puNoteSearch",
                      .tools = {"SearchGroupBox", "SearchFilterPanel", "NoteSearchMultiCell"},
                      .viewAction = SearchSelectNote});
    // This list is built lazily, possibly after ApplyNotebookGridSettings has run, so the grouping
    // rule is applied here. ApplyNotebookGridSettings regroups it only once pageBuilt reports it.
    groupNoteList(results);
    return results;
}

void TfmNotebook::buildNoteMenu() {
    // Parented to the window, and handed to the Current Note page when that page is built.
    pnNoteMenu = new QMenu(this);
    pnNoteMenu->setObjectName(QStringLiteral("pnNoteMenu"));
    pnNoteMenu->addActions({NoteNew, NoteEdit, NoteSave});
    pnNoteMenu->addSeparator();
    pnNoteMenu->addAction(NoteDelete);
    pnNoteMenu->addSeparator();
    pnNoteMenu->addActions({EditCut, EditCopy, EditPaste});
    pnNoteMenu->addSeparator();
    pnNoteMenu->addAction(EditUndo);
}

// notePage() builds the Current Note page if needed. invokeMethod calls the slot by name on the
// target's own class, and a target without that slot is not called.
void TfmNotebook::runOnMenuTarget(const char* slot) {
    if (QWidget* target = notePage()->menuTarget())
        QMetaObject::invokeMethod(target, slot);
}

// Showing and closing ----------------------------------------------------------------------

void TfmNotebook::showEvent(QShowEvent* event) {
    // FormShow runs its work only once, however many show events arrive.
    ModuleWindow::showEvent(event);
    FormShow();
}

void TfmNotebook::FormShow() {
    if (shown_)
        return;
    shown_ = true;
    // The main window shows these Note commands on its own tool bar while this window is shown.
    host_.setNotebookCommandEnabled(true);
    host_.setNoteActions({NoteNew, NoteEdit, NoteCopy, NoteDelete, NoteSave, NoteCancel});
    runReportingErrors([this] {
        LoadNotebookIntoWindow();
        // A pending related category takes precedence. When its search succeeds, the window opens
        // on the search results with the Notebook column shown.
        if (!state_.RelatedCategory.isEmpty() && search_.searchCategory(state_.RelatedCategory)) {
            ShowSearchResults(true);
            return;
        }
        // LastNoteItem 0 means no remembered Note. Otherwise the Note is looked for among the
        // filtered rows of the open Notebook, and All Notes is shown when it is not there.
        const bool found = state_.LastNoteItem != 0 &&
                           dm_.tbNote->locate(Filter::equals(fieldItem, state_.LastNoteItem));
        ShowView(found ? ViewCurrentNote : ViewAllNotes);
    });
}

// Leaving the window keeps what is pending: the Note being edited and an entry that a
// sub-record window closed without Save or Cancel left open (the Note's dataset settles its
// sub-records first); a new row nobody typed into is dropped. When something cannot be stored
// the user is told, the window stays open and false is returned. The main window's Note
// buttons go with the actions, which Qt takes off every tool bar as they are destroyed.
bool TfmNotebook::FormClose() {
    // closeEvent and the destructor can both call this, and the flag makes the second call return
    // true at once.
    if (closed_)
        return true;
    if (!runReportingErrors([this] { dm_.tbNote->checkBrowseMode(); }))
        return false;
    // The flag is set only after the pending entries have settled, so a refused close can be
    // retried.
    closed_ = true;
    dm_.TablesNB(Tdm::Tables::Close);
    dm_.tbNBSearch->close();
    // Puts back the orders captured at construction, which the grid settings may have changed.
    dm_.tbNote->setOrder(notesOrder_);
    dm_.tbNBSearch->setOrder(searchOrder_);
    return true;
}

void TfmNotebook::closeEvent(QCloseEvent* event) {
    if (FormClose())
        event->accept();
    else
        event->ignore();
}

// Settles the sub-record datasets first, then asks whether to save or discard the Note being
// edited. The result is true only when nothing is left in editing. A Save refused by
// ValidateSubject, for a blank Subject, leaves the Note editing and so returns false.
bool TfmNotebook::settlePendingNote() {
    Dataset& notes = *dm_.tbNote;
    if (!runReportingErrors([&notes] {
            for (Dataset* subRecords : notes.details())
                subRecords->checkBrowseMode();
        }))
        return false;
    if (!notes.editing())
        return true;
    if (AskYesNo(NoticeKind::Question, QStringLiteral("Confirm"),
                 QStringLiteral("The Note being edited has not been saved.\r\n\r\nSelect YES "
                                "to save it or NO to discard the changes.")))
        NoteSaveExecute();
    else
        NoteCancelExecute();
    // Checked again because either command can fail and leave the Note editing.
    return !notes.editing();
}

void TfmNotebook::LoadNotebookIntoWindow() {
    // The flag is set first, so a Note page built later applies the labels itself. A page that
    // already exists gets them now.
    notebookLoaded_ = true;
    if (notePage_)
        setUpNotePage();
    SetNoteEditing(NoteEditing::Browsing);
    Dataset& notes = *dm_.tbNote;
    notes.setFilter(Filter::equals(QStringLiteral("NBID"), state_.ActiveNotebookId));
    notes.setFiltered(true);
    // Ordered for the lists' grouping before they open, so that they open on their first rows
    // rather than looking for the first row of another order among all of them.
    ApplyNotebookGridSettings();
    dm_.TablesNB(Tdm::Tables::Open);
    // The last search results stay on view until the next search.
    dm_.tbNBSearch->open();
    // The Maintain links are hidden for an empty Notebook, since it has no Note to add sub-records
    // to.
    nbgItems->setVisible(!notes.isEmpty());
    // The Family File link is shown only when FamilyFileType is not 0.
    NoteFamilyFile->setVisible(state_.FamilyFileType != 0);
    showFamilyFileBrowser();
    // An empty Notebook locks the sub-pages until its first Note is posted. PageLock also switches
    // to the Current Note page, which builds it.
    if (notes.isEmpty())
        PageLock(SubPages::Locked);
}

void TfmNotebook::showFamilyFileBrowser() {
    // Replaces the browser of any Notebook opened before; deleting a null pointer does nothing.
    // When the host returns null, the page stays empty.
    delete familyBrowser_;
    familyBrowser_ = host_.createFamilyFileBrowser();
    if (familyBrowser_)
        tsFamilyFile->layout()->addWidget(familyBrowser_);
}

void TfmNotebook::ApplyNotebookGridSettings() {
    applyGridSettings(state_.SystemSettings);
    groupNoteList(gNotesAll);
    if (pageBuilt(ViewSearchResults))
        groupNoteList(listOf(ViewSearchResults));
}

// 0 lists the Category, 1 groups both Note lists by it; any other value leaves them as built:
// All Notes grouped by its hidden Category, the search results listing it.
void TfmNotebook::groupNoteList(DataGrid* grid) {
    // For example, with GroupLists 2 All Notes still gets grouped = true (2 != 0), while the
    // search list returns early and keeps its Category column.
    const int rule = state_.SystemSettings.GroupLists;
    const bool allNotes = grid == gNotesAll;
    if (!allNotes && rule != 0 && rule != 1)
        return;
    const bool grouped = allNotes ? rule != 0 : rule == 1;
    grid->setColumnVisible(fieldCategory, !grouped);
    grid->setGroupColumn(grouped ? fieldCategory : QString());
}

// Views --------------------------------------------------------------------------------------

int TfmNotebook::currentView() const {
    // Views and pages share one numbering, so the page index is the view.
    return currentPage();
}

QString TfmNotebook::headerTitle() const {
    return QStringLiteral("   ") + state_.ActiveNotebookName;
}

void TfmNotebook::ShowView(int view) {
    // An out-of-range view is ignored.
    if (view < 0 || view >= pageCount())
        return;
    Dataset& notes = *dm_.tbNote;
    // Auto-edit is switched off before every page change and back on only for All Notes, so it is
    // never on while another view is shown.
    notes.setAutoEdit(false);
    showPage(view);
    if (view == ViewCurrentNote)
        notePage_->showSubPage(NotePage::Note);
    // In the list a tick in the Tag box edits and posts the Note by itself.
    if (view == ViewAllNotes)
        notes.setAutoEdit(true);
    // The refresh happens only when the Note page already exists, so a list view never forces that
    // page to be built.
    if (notePage_)
        notePage_->refresh();
}

void TfmNotebook::ShowNotePage(int subPage) {
    // Posts any edit first, so switching to another sub-page never leaves it unsaved; the int is
    // cast to the page's own sub-page type.
    PostNote();
    ShowView(ViewCurrentNote);
    notePage_->showSubPage(NotePage::SubPage(subPage));
}

// Results of every Notebook name each Note's Notebook; those of the open one need not.
void TfmNotebook::ShowSearchResults(bool everyNotebook) {
    ShowView(ViewSearchResults);
    listOf(ViewSearchResults)->setColumnVisible(QStringLiteral("Notebook"), everyNotebook);
}

// Opening Note Details enters editing at once: it starts a Note for an empty Notebook, otherwise
// it edits the current Note.
void TfmNotebook::NoteViewCurrentExecute() {
    runReportingErrors([this] {
        ShowView(ViewCurrentNote);
        if (dm_.tbNote->isEmpty())
            NewNote();
        else
            EditNote();
    });
}

void TfmNotebook::NoteAllNotesListExecute() {
    ShowView(ViewAllNotes);
}

void TfmNotebook::NoteSearchListExecute() {
    ShowView(ViewSearchResults);
}

void TfmNotebook::NoteFamilyFileExecute() {
    ShowView(ViewFamilyFile);
}

// The move itself happens outside this window. The callback lets it ask for a target Notebook,
// creating one through the host if needed and showing the chooser modally with mode 0.
void TfmNotebook::NotesAllMoveExecute() {
    ::NotesAllMove(dm_, state_, [this] {
        chooseTargetNotebook(
            state_, dm_, [this](const QString& name) { host_.createNotebook(name); },
            [this](QDialog& window) { host_.showModal(window, 0); });
    });
}

void TfmNotebook::SelectNoteAllExecute() {
    ShowView(ViewCurrentNote);
}

// The Active list takes the place of the last search results.
void TfmNotebook::NoteActiveListExecute() {
    // The Active Notes are written into the search result set. The list is shown, without the
    // Notebook column, only when openSearchResults returns true.
    runReportingErrors([this] {
        fillActiveList(dm_, state_.ActiveNotebookId);
        if (openSearchResults(dm_))
            ShowSearchResults(false);
    });
}

void TfmNotebook::NoteSearchCurrentNotebookExecute() {
    runSearch(&NoteSearch::searchCurrentNotebook, false);
}

void TfmNotebook::NoteSearchAllExecute() {
    runSearch(&NoteSearch::searchAllNotebooks, true);
}

// Every search adds its text to the drop-down list of the search box.
void TfmNotebook::runSearch(bool (NoteSearch::*search)(), bool everyNotebook) {
    // The member pointer selects one search of one or of every Notebook, and the same bool chooses
    // whether the Notebook column is shown.
    runReportingErrors([&] {
        if ((search_.*search)())
            ShowSearchResults(everyNotebook);
    });
    // Runs after the search even when it found nothing or failed, so the drop-down always gets the
    // text.
    setSearchHistory(search_.history());
}

void TfmNotebook::SearchSelectNoteExecute() {
    // Nothing happens when the result set is closed or empty. The Item is read before GoToNote,
    // which may reload the Notes.
    const Dataset& results = *dm_.tbNBSearch;
    if (!results.active() || results.isEmpty())
        return;
    const qint64 item = results.integer(fieldItem);
    runReportingErrors([&] { GoToNote(item); });
}

// Posts any edit first. The Note is then found in the open Notebook; if it is elsewhere, the user
// may move the window to its Notebook.
void TfmNotebook::GoToNote(qint64 item) {
    PostNote();
    Dataset& notes = *dm_.tbNote;
    // The guard closes the sub-record list queries on every way out, including a failure.
    const auto finish = qScopeGuard([this] { closeListQueries(); });
    if (notes.locate(Filter::equals(fieldItem, item))) {
        ShowView(ViewCurrentNote);
        return;
    }
    // The Note's own Notebook, also when it was moved since the list was made.
    const QVariant notebook =
        dm_.dBase.scalar(QStringLiteral("SELECT NBID FROM pelmar WHERE ITEM = ?"), {item});
    // A null NBID means no Note has that number. An NBID equal to the open one means the Note is
    // no longer among the open Notebook's rows.
    if (notebook.isNull() || notebook.toLongLong() == state_.ActiveNotebookId) {
        ShowNoRecordsFound(); // deleted since the list was made
        return;
    }
    const MessageRequest question{
        MessageIcon::Question, QStringLiteral("Confirm"),
        QStringLiteral("The selected item is held in a different Notebook to that currently in "
                       "use.\r\nTo open the Notebook and view the item will cause the current "
                       "Notebook to close.\r\n\r\nSelect Yes to view the item or No to remain in "
                       "the current Notebook."),
        MessageButton::Yes | MessageButton::No, MessageButton::Yes};
    // Any answer other than Yes keeps the current Notebook.
    if (Interaction::current().showMessage(question) != MessageButton::Yes)
        return;
    // The id is set before the host opens the Notebook and put back when the host refuses, so the
    // window keeps the Notebook it has.
    const qint64 previous = state_.ActiveNotebookId;
    state_.ActiveNotebookId = notebook.toLongLong();
    if (!host_.openNotebook(state_.ActiveNotebookId)) {
        state_.ActiveNotebookId = previous;
        return;
    }
    // Reloads the window for the new Notebook. When the Note is not found there, the window stays
    // on the view LoadNotebookIntoWindow left.
    LoadNotebookIntoWindow();
    if (notes.locate(Filter::equals(fieldItem, item)))
        ShowView(ViewCurrentNote);
}

// The sub-record lists read their rows again when they are next shown.
void TfmNotebook::closeListQueries() {
    for (Dataset* list : {dm_.dqViewDoc, dm_.dqViewCor, dm_.dqViewRes, dm_.dqViewPer})
        list->close();
}

void TfmNotebook::NoteReportsExecute() {
    // The chosen Note's number is stored before the Report Selector opens, so it can start from
    // that Note.
    TakeSelectedNoteItem();
    host_.showNotebookReports();
}

void TfmNotebook::TakeSelectedNoteItem() {
    // On the Current Note and Family File views the number comes from the Note page's item label;
    // toLongLong gives 0 for text that is not a number.
    const int view = currentView();
    if (view == ViewCurrentNote || view == ViewFamilyFile) {
        state_.CurrentNoteItem = notePage()->lblItemNo->text().toLongLong();
        return;
    }
    // On a list view it is the Item of the list's current row, and state_ is left unchanged when
    // the list is closed or empty.
    const Dataset* list = currentPageList()->dataset();
    if (list->active() && !list->isEmpty())
        state_.CurrentNoteItem = list->integer(fieldItem);
}

// Note operations ----------------------------------------------------------------------------

void TfmNotebook::SetNoteEditing(NoteEditing mode) {
    // The browsing and editing commands are never enabled together, and Reports is off while
    // editing.
    const bool editing = mode == NoteEditing::Editing;
    for (QAction* browsing : {NoteNew, NoteEdit, NoteCopy, NoteDelete})
        browsing->setEnabled(!editing);
    NoteCancel->setEnabled(editing);
    NoteSave->setEnabled(editing);
    NoteReports->setEnabled(!editing);
    if (notePage_)
        notePage_->setDetailsTakeTabs(editing);
}

void TfmNotebook::PageLock(SubPages lock) {
    // The flag is kept so that a Note page built later starts with the same lock.
    subPagesLocked_ = lock == SubPages::Locked;
    if (subPagesLocked_) {
        PostNote();
        showPage(ViewCurrentNote);
    }
    // When locking, any edit was posted and the Current Note page shown first, so the lock never
    // catches an unsaved Note.
    if (notePage_)
        notePage_->setSubPagesLocked(subPagesLocked_);
}

void TfmNotebook::NewNote() {
    // Locking first posts any Note being edited, so the insert starts from a settled dataset.
    PageLock(SubPages::Locked);
    Dataset& notes = *dm_.tbNote;
    // Copy-on-append is cleared so that this insert does not take the copying path CopyNote uses;
    // the new row gets only the open Notebook's NBID.
    notes.setCopyOnAppend(false);
    SetNoteEditing(NoteEditing::Editing);
    notes.insert(ownNotebook());
    notePage()->dbeCategory->setFocus();
}

void TfmNotebook::EditNote() {
    Dataset& notes = *dm_.tbNote;
    // Editing an empty Notebook starts its first Note, which must belong to it.
    if (notes.active() && notes.isEmpty())
        notes.insert(ownNotebook());
    else
        notes.edit();
    SetNoteEditing(NoteEditing::Editing);
}

// Every row inserted by this window starts with the open Notebook's NBID, so the new Note passes
// the window's NBID filter.
QVariantMap TfmNotebook::ownNotebook() const {
    return {{QStringLiteral("NBID"), state_.ActiveNotebookId}};
}

void TfmNotebook::CopyNote() {
    PostNote();
    showPage(ViewCurrentNote);
    notePage()->showSubPage(NotePage::Note);
    SetNoteEditing(NoteEditing::Editing);
    PageLock(SubPages::Locked);
    Dataset& notes = *dm_.tbNote;
    notes.setCopyOnAppend(true);
    // The guard clears copy-on-append however the insert ends, so the next plain insert is not a
    // copy.
    const auto copyOnce = qScopeGuard([&notes] { notes.setCopyOnAppend(false); });
    QVariantMap copy = ownNotebook();
    copy.insert(QStringLiteral("Subject"), QStringLiteral("Insert new subject"));
    notes.insert(copy);
    notePage()->dbeSubject->setFocus();
}

void TfmNotebook::SaveNote() {
    // SaveAllowed is reset on each Save and cleared only by ValidateSubject.
    SaveAllowed = true;
    ValidateSubject();
    // A Note that is not being edited is not saved and uses up no number.
    if (!dm_.tbNote->editing() || !SaveAllowed)
        return;
    // The number used up and the Note that may carry it are stored together or not at all.
    Transaction transaction(dm_.dBase);
    // Writes the Note's FileNo and the stored counter, both inside the same transaction as the
    // post.
    const qint64 counter = GenerateFileNumber();
    PostNote();
    transaction.commit();
    // The counter in memory changes only once the commit has been reached, so a failed Save leaves
    // it matching what is stored.
    state_.FileNoCounter = counter;
    Dataset& config = *dm_.tbConfig;
    // Rereads the configuration row so that it shows the COUNTER written by SQL, but not while
    // that row is being edited.
    if (config.active() && !config.editing())
        config.refresh();
}

void TfmNotebook::ValidateSubject() {
    Dataset& notes = *dm_.tbNote;
    // The Subject box's text is copied into the row, so the post stores what is on screen.
    const QString subject = notePage()->dbeSubject->text();
    if (notes.editing())
        notes.setValue(QStringLiteral("Subject"), subject);
    // A blank or whitespace-only Subject shows a message and blocks the save.
    if (subject.trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("A Subject has not been assigned to this source"));
        SaveAllowed = false;
    }
}

void TfmNotebook::PostNote() {
    Dataset& notes = *dm_.tbNote;
    if (!notes.editing())
        return;
    // Nothing to do when no Note is being edited. After a post the window returns to browsing and
    // unlocks the sub-pages.
    notes.post();
    SetNoteEditing(NoteEditing::Browsing);
    PageLock(SubPages::Unlocked);
    // The Notebook now has at least one Note, so the Maintain links are shown again.
    if (!nbgItems->isVisible())
        nbgItems->setVisible(true);
}

void TfmNotebook::CancelNote() {
    // Drops the pending insert or changes; the window then returns to browsing and unlocks the
    // sub-pages.
    dm_.tbNote->cancel();
    SetNoteEditing(NoteEditing::Browsing);
    PageLock(SubPages::Unlocked);
}

// Every Save uses up a number, also when the Note keeps the reference it has. Stores the
// Notebook's new counter and returns it.
qint64 TfmNotebook::GenerateFileNumber() {
    // The numbering comes from state_, and the reference comes from the FileNo box as typed. An
    // empty fileReference in the result leaves the Note's FileNo as it is.
    const IssuedFileNumber issued =
        issueFileNumber(FileNumbering::of(state_), notePage()->dbeFileNo->text());
    if (!issued.fileReference.isEmpty())
        dm_.tbNote->setValue(QStringLiteral("FileNo"), issued.fileReference);
    dm_.RunSQL(QStringLiteral("UPDATE pelcfg SET COUNTER = ? WHERE NBID = ?"),
               {issued.number, state_.ActiveNotebookId});
    return issued.number;
}

void TfmNotebook::DeleteNote() {
    Dataset& notes = *dm_.tbNote;
    // Nothing is deleted from a closed or empty Note set.
    if (!notes.active() || notes.isEmpty()) {
        ShowNoRecordsFound();
        return;
    }
    const qint64 item = notes.integer(fieldItem);
    // For example, a Note with documents and included persons builds " Documents, Incl. Persons"
    // and gets a "." added. With documents alone, " Documents," loses its comma and becomes "
    // Documents.".
    const std::pair<const char*, const char*> parts[] = {{"peldoc", " Documents,"},
                                                         {"pelcor", " Correspondence,"},
                                                         {"pelres", " Research,"},
                                                         {"pelper", " Incl. Persons"}};
    QString contents;
    for (const auto& [table, phrase] : parts) {
        // RunSQL leaves the rows in dqMisc, which the next line checks for this table.
        dm_.RunSQL(QStringLiteral("select * from %1 where item = ?").arg(QLatin1String(table)),
                   {item});
        if (!dm_.dqMisc->isEmpty())
            contents += QLatin1String(phrase);
    }
    if (contents.isEmpty()) {
        contents = QStringLiteral("NO associated information.");
    } else {
        if (contents.endsWith(QLatin1Char(',')))
            contents.chop(1);
        contents += QLatin1Char('.');
    }
    if (!ConfirmDeletion(QStringLiteral("delete a Note. \r\nThis note contains ") + contents))
        return;
    // The Notebook's tables are closed while the rows are deleted. The guard reopens them however
    // the block ends.
    dm_.TablesNB(Tdm::Tables::Close);
    {
        const auto reopen = qScopeGuard([this] { dm_.TablesNB(Tdm::Tables::Open); });
        // The sub-records go first, so a failure never leaves them without their Note.
        Transaction transaction(dm_.dBase);
        // The Note row in pelmar is deleted last, after all its sub-records.
        for (const char* table : {"pelcor", "peldoc", "pelres", "pelper", "pelmar"}) {
            dm_.RunSQL(
                QStringLiteral("delete from \"%1\" where item = ?").arg(QLatin1String(table)),
                {item});
        }
        transaction.commit();
    }
    // The tables were reopened when the block ended, so this sees the Notebook without the deleted
    // Note.
    if (notes.isEmpty())
        nbgItems->setVisible(false);
    notes.refresh();
}

void TfmNotebook::NoteNewExecute() {
    // Each command runs its operation through runReportingErrors, which reports a failure to the
    // user.
    runReportingErrors([this] { NewNote(); });
}

void TfmNotebook::NoteEditExecute() {
    runReportingErrors([this] { EditNote(); });
}

void TfmNotebook::NoteSaveExecute() {
    runReportingErrors([this] { SaveNote(); });
}

void TfmNotebook::NoteCancelExecute() {
    runReportingErrors([this] { CancelNote(); });
}

void TfmNotebook::NoteDeleteExecute() {
    runReportingErrors([this] { DeleteNote(); });
}

void TfmNotebook::NoteCopyExecute() {
    runReportingErrors([this] { CopyNote(); });
}

// Editor events --------------------------------------------------------------------------------

// A code typed into a Note enters the category list at once.
void TfmNotebook::dbeCategoryExit() {
    runReportingErrors([this] {
        Dataset& notes = *dm_.tbNote;
        QString category = notePage()->dbeCategory->lineEdit()->text();
        // A blank category becomes UNASSIGNED. It is written to the row only while the Note is
        // being edited, but it is always put in the box.
        if (category.trimmed().isEmpty()) {
            category = QStringLiteral("UNASSIGNED");
            if (notes.editing())
                notes.setValue(fieldCategory, category);
            notePage()->dbeCategory->lineEdit()->setText(category);
        }
        Dataset& categories = *dm_.tbCgy;
        // Nothing is added when the category list is closed or already has the code.
        if (!categories.active() || categories.locate(Filter::equals(fieldCategory, category)))
            return;
        categories.insert();
        // If setting a value or posting fails, the guard cancels the half-made category row; it
        // also runs after a successful post.
        const auto leaveBrowsing = qScopeGuard([&categories] { categories.cancel(); });
        categories.setValue(fieldCategory, category);
        categories.setValue(QStringLiteral("Description"), category);
        categories.post();
    });
}

void TfmNotebook::dbeSubjectExit() {
    runReportingErrors([this] {
        // Leaving the Subject saves the Note and reopens it for editing, so every exit from the
        // Subject uses up a file number. A Save refused for a blank Subject leaves the Note
        // editing when EditNote runs.
        SaveNote();
        EditNote();
    });
}

void TfmNotebook::dbeRinPropertiesEditValueChanged() {
    // The RIN button is shown for any nonzero RIN, even when the Note is not being edited.
    const qint64 value = notePage()->dbeRin->text().toLongLong();
    notePage()->dbeRinButton->setVisible(value != 0);
    Dataset& notes = *dm_.tbNote;
    if (!notes.editing())
        return;
    // The Note follows the Family File person with that RIN, or no person.
    runReportingErrors([this, &notes, value] {
        // For example, a RIN of 0 or below gives FID 0 without asking the host, and a positive RIN
        // that no person has resolves to 0.
        const qint64 recordId = value > 0 ? host_.resolveFamilyRin(value).value_or(0) : 0;
        notes.setValue(QStringLiteral("FID"), recordId);
    });
}

void TfmNotebook::dbeRinPropertiesButtonClick() {
    // An FID of 0 means no linked person, so the Family File view is shown to find one.
    const qint64 recordId = dm_.tbNote->integer(QStringLiteral("FID"));
    if (recordId == 0)
        ShowView(ViewFamilyFile);
    else
        host_.showFamilyFilePerson(recordId);
}

void TfmNotebook::dbeRepositoryPropertiesButtonClick() {
    // The repository picker is offered only while the Note is being edited.
    if (!dm_.tbNote->editing()) {
        ShowMessage(QStringLiteral("This note cannot be edited at present.\r\nSelect \"File > "
                                   "Edit the Current Note\" to enable changes to be performed."
                                   "\r\n\r\nSelect OK to continue . . ."));
        return;
    }
    // The picker is shown modally through the host in its Note-repository mode.
    TfmRepositoryAvailable picker(dm_, this);
    host_.showModal(picker, TfmRepositoryAvailable::NoteRepository);
}

// Sub-records --------------------------------------------------------------------------------

// The sub-record pages work before the Current Note page that shows them is built (their
// commands are the window's too); until then the window keeps them, hidden.
void TfmNotebook::buildRecordPages() {
    personsPage_ = buildPersonsPage(dm_);
    correspondencePage_ = buildCorrespondencePage(dm_);
    researchPage_ = buildResearchPage(dm_);
    documentsPage_ = buildDocumentsPage(dm_, host_);
    for (QWidget* page : {personsPage_, correspondencePage_, researchPage_, documentsPage_}) {
        // Parented to the window so they live with it, and hidden until the Note page shows them.
        page->setParent(this);
        page->hide();
    }
}

// An action of the window that runs a sub-page's command and is enabled while it is, so that no
// sub-record is started for a Note that has no number yet.
QAction* TfmNotebook::followingAction(QAction* command, const char* name, const QString& caption) {
    QAction* action = makeAction(this, name, caption);
    action->setEnabled(command->isEnabled());
    // The enabled state follows the command's from now on, and triggering this action triggers the
    // command.
    connect(command, &QAction::enabledChanged, action, &QAction::setEnabled);
    connect(action, &QAction::triggered, command, &QAction::trigger);
    return action;
}

void TfmNotebook::buildRecordActions() {
    // These follow the sub-pages' New commands, so buildRecordPages must run first and the tool
    // bar comes later.
    NoteAddPerson =
        followingAction(personsPage_->newAction(), "NoteAddPerson", QStringLiteral("New Person"));
    NoteAddCorrespondence =
        followingAction(correspondencePage_->newAction(), "NoteAddCorrespondence",
                        QStringLiteral("Add Correspondence"));
    NoteAddResearch = followingAction(researchPage_->newAction(), "NoteAddResearch",
                                      QStringLiteral("New Research Item"));
    NoteAddDocument = followingAction(documentsPage_->newAction(), "NoteAddDocument",
                                      QStringLiteral("Link Document"));

    using W = TfmNotebook;
    const QKeySequence noKey;
    // All four list-select actions share one caption.
    const char* const displayNote = "Display Note        ";
    const ActionSpec specs[] = {
        {&NotePersonList, "NotePersonList", "Person Analysis",
         "Display a list of  Included Persons", noKey, nullptr,
         command(this, &W::NotePersonListExecute)},
        {&NoteCorrespondenceList, "NoteCorrespondenceList", "Correspondence Log",
         "Display a list of all Correspondence", noKey, nullptr,
         command(this, &W::NoteCorrespondenceListExecute)},
        {&NoteResearchList, "NoteResearchList", "Research Items",
         "Dispaly a list of all reseach items", noKey, nullptr,
         command(this, &W::NoteResearchListExecute)},
        {&NoteDocumentList, "NoteDocumentList", "Associated Documents",
         "Display a list of all Associated Documents", noKey, nullptr,
         command(this, &W::NoteDocumentListExecute)},

        {&ViewPersonSelect, "ViewPersonSelect", displayNote, "", noKey, nullptr,
         command(this, &W::ViewPersonSelectExecute)},
        {&ViewCorrespendSelect, "ViewCorrespendSelect", displayNote, "", noKey, nullptr,
         command(this, &W::ViewCorrespendSelectExecute)},
        {&ViewResearchSelect, "ViewResearchSelect", displayNote, "", noKey, nullptr,
         command(this, &W::ViewResearchSelectExecute)},
        {&ViewDocumentSelect, "ViewDocumentSelect", displayNote, "", noKey, nullptr,
         command(this, &W::ViewDocumentSelectExecute)},
        {&PersonsDisplayPersonDetails, "PersonsDisplayPersonDetails",
         "Display details for the selected persons", "", noKey, nullptr,
         command(this, &W::PersonsDisplayPersonDetailsExecute)},
        {&ViewDocumentOpen, "ViewDocumentOpen", "View Associated Document", "", noKey, nullptr,
         command(this, &W::ViewDocumentOpenExecute)},
    };
    makeActions(this, specs);
}

// The "Maintain" links edit the current sub-record of each kind.
void TfmNotebook::addMaintainLinks() {
    // Each link follows its page's Edit command, so it is enabled only while that command is.
    const std::tuple<SubRecordPage*, const char*, const char*> links[] = {
        {personsPage_, "nbiPersons", "Included Persons"},
        {correspondencePage_, "nbiCorrespondence", "Correspondence"},
        {researchPage_, "nbiResearch", "Research Log"},
        {documentsPage_, "nbiDocuments", "Assoc. Documents"}};
    for (const auto& [page, name, caption] : links)
        nbgItems->addLink(followingAction(page->editAction(), name, QString::fromLatin1(caption)));
}

// The Notebook's sub-records of each kind on their queries, each row leading back to its Note.
ListPage* TfmNotebook::buildRecordList(View view) {
    switch (view) {
    case ViewDocuments:
        return buildDocumentsList();
    case ViewCorrespondence:
        return buildCorrespondenceList();
    case ViewResearch:
        return buildResearchList();
    // Any view other than the first three builds the Included Persons list.
    default:
        return buildPersonsList();
    }
}

ListPage* TfmNotebook::buildDocumentsList() {
    // The inner join with NBID = ? in its ON clause lists only documents of this Notebook's Notes.
    // OnSystem is 'Y' when pathname is neither null nor empty, otherwise 'N'.
    return new ListPage(
        {.name = "gViewDocuments",
         .dataset = dm_.dqViewDoc,
         .sql = QStringLiteral("select p.Item, c.document, c.pathname, c.fileno, c.format, "
                               "case when coalesce(c.pathname, '') = '' then 'N' else 'Y' "
                               "end as OnSystem from pelmar p inner join peldoc c on "
                               "c.item = p.item and p.NBID = ?"),
         .columns = {{"Item", "Item"},
                     {"document", "Document Title"},
                     {"pathname", "pathname"},
                     {"format", "Format"},
                     {"OnSystem", "On System"}},
         .hidden = {"Item", "pathname"},
         .wide = {{"document", 60}},
         .menu = "puDocuments",
         .tools = {"DocumentGroupBox", "DocumentFilterPanel", "DocumentsEnableCell"},
         .actions = {ViewDocumentOpen},
         .viewAction = ViewDocumentSelect});
}

ListPage* TfmNotebook::buildCorrespondenceList() {
    // The query's parameter is the open Notebook's id, which showRecordList passes in. The
    // reference column is renamed detail for the preview.
    return new ListPage(
        {.name = "gViewCorrespondence",
         .dataset = dm_.dqViewCor,
         .sql = QStringLiteral("select p.Item, c.type, c.name, c.method, c.todate, c.reply, "
                               "c.reference as detail from \"pelmar\" p inner join \"pelcor\" c "
                               "on c.item = p.item and p.NBID = ?"),
         .columns = {{"Item", "Item"},
                     {"type", "Type"},
                     {"name", "Name"},
                     {"method", "Method"},
                     {"todate", "Date Sent"},
                     {"reply", "Replied"},
                     {"detail", "Detail"}},
         .hidden = {"Item"},
         .preview = ListPreview{"ViewCorrespondShowDetails", "detail", 10,
                                QStringLiteral("View Correspondence"),
                                QStringLiteral("Hide Correspondence")},
         .menu = "puCorrespondence",
         .tools = {"CorresGroupBox", "CorresFilterPanel", "CorrespondEnableCell"},
         .viewAction = ViewCorrespendSelect});
}

ListPage* TfmNotebook::buildResearchList() {
    // Like the other sub-record lists, this shows only the research items of Notes in the open
    // Notebook, joined on Item.
    return new ListPage(
        {.name = "gViewResearch",
         .dataset = dm_.dqViewRes,
         .sql = QStringLiteral("select p.Item, c.repository, c.document, c.callno, c.checked, "
                               "c.datechk, c.results, c.info_required, resid from \"pelmar\" p "
                               "inner join \"pelres\" c on c.item = p.item and p.NBID = ?"),
         .columns = {{"Item", "Note"},
                     {"repository", "Repository"},
                     {"document", "Source"},
                     {"callno", "Call #"},
                     {"info_required", "Info Required"},
                     {"checked", "Checked"},
                     {"datechk", "Date Checked"},
                     {"results", "Results"}},
         .hidden = {"Item"},
         .preview = ListPreview{"ViewResearchDisplayResult", "results", 5,
                                QStringLiteral("View Research Results"),
                                QStringLiteral("Hide Research Results")},
         .menu = "puResearch",
         .tools = {"ResearchGroupBox", "ResearchFilterPanel", "ResearchEnableCell"},
         .viewAction = ViewResearchSelect});
}

ListPage* TfmNotebook::buildPersonsList() {
    // The person's rin is listed as IID and key as ID; PersonsDisplayPersonDetailsExecute reads
    // both from the current row.
    return new ListPage(
        {.name = "gViewPerson",
         .viewName = "gViewPersonTV",
         .dataset = dm_.dqViewPer,
         .sql = QStringLiteral("select p.NBID, p.Item, c.sname, c.gname, c.event, c.date_type, "
                               "c.date, c.location , c.role , c.age, c.rin as IID, c.key from "
                               "\"pelmar\" p inner join \"pelper\" c on c.item = p.item and "
                               "p.NBID = ?"),
         .columns = {{"Item", "Item"},
                     {"sname", "Surname"},
                     {"gname", "Given Names"},
                     {"event", "Event"},
                     {"date_type", "Date Type"},
                     {"date", "Date"},
                     {"location", "Location"},
                     {"role", "Role"},
                     {"IID", "IID"},
                     {"key", "ID"}},
         .hidden = {"Item", "IID", "key"},
         .menu = "puPerson",
         .tools = {"PersonGroupBox", "PersonFilterPanel", "PersonEnableCell"},
         .actions = {PersonsDisplayPersonDetails},
         .viewAction = ViewPersonSelect});
}

void TfmNotebook::showRecordList(View view) {
    runReportingErrors([&] {
        // The query runs again with the open Notebook's id each time its command is used. The view
        // is shown only when the query has run without a failure.
        listOf(view)->run({state_.ActiveNotebookId});
        ShowView(view);
    });
}

void TfmNotebook::NoteDocumentListExecute() {
    showRecordList(ViewDocuments);
}

void TfmNotebook::NoteCorrespondenceListExecute() {
    showRecordList(ViewCorrespondence);
}

void TfmNotebook::NoteResearchListExecute() {
    showRecordList(ViewResearch);
}

void TfmNotebook::NotePersonListExecute() {
    showRecordList(ViewPersons);
}

void TfmNotebook::chooseListNote(const Dataset& list) {
    // Nothing happens on a closed or empty list. The Item is read before GoToNote, which may
    // reload the datasets.
    if (!list.active() || list.isEmpty())
        return;
    const qint64 item = list.integer(fieldItem);
    runReportingErrors([&] { GoToNote(item); });
}

void TfmNotebook::ViewPersonSelectExecute() {
    chooseListNote(*dm_.dqViewPer);
}

void TfmNotebook::ViewCorrespendSelectExecute() {
    chooseListNote(*dm_.dqViewCor);
}

void TfmNotebook::ViewResearchSelectExecute() {
    chooseListNote(*dm_.dqViewRes);
}

void TfmNotebook::ViewDocumentSelectExecute() {
    chooseListNote(*dm_.dqViewDoc);
}

// A person not yet tied to the Family File (identifier 0) is looked for on the Family File
// view, from which the browser links the chosen person to this row.
void TfmNotebook::PersonsDisplayPersonDetailsExecute() {
    const Dataset& persons = *dm_.dqViewPer;
    if (!persons.active() || persons.isEmpty())
        return;
    // The Note and the included person are recorded in the shared state before either view is
    // shown.
    state_.CurrentNoteItem = persons.integer(fieldItem);
    state_.CurrentIncludedPersonKey = persons.integer(QStringLiteral("key"));
    const qint64 recordId = persons.integer(QStringLiteral("IID"));
    if (recordId == 0)
        ShowView(ViewFamilyFile);
    else
        host_.showFamilyFilePerson(recordId);
}

void TfmNotebook::ViewDocumentOpenExecute() {
    const Dataset& documents = *dm_.dqViewDoc;
    if (!documents.active() || documents.isEmpty())
        return;
    // The stored path is handed to the host as a link to open.
    const QString path = documents.text(QStringLiteral("pathname"));
    if (!path.isEmpty()) {
        host_.openLink(path);
        return;
    }
    // A document without a path cannot be opened, so the user is told how to assign one.
    Interaction::current().showMessage(
        {MessageIcon::Information, QStringLiteral("Information"),
         QStringLiteral("This document does not have a filename or directory path "
                        "associated\r\nand therefore cannot be opened. \r\n\r\nIf the document is "
                        "stored on this computer access the Note to \r\nwhich it is linked and "
                        "assign the correct file path.\r\n\r\nSelect OK to continue . . ."),
         MessageButton::Ok, MessageButton::Ok});
}
