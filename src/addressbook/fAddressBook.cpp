/*
 * Runs the Address Book window over the Tdm datasets: tbAddrM holds the entries, and list pages
 * show all resources, all repositories, search results and all contact points next to an entry
 * page that carries the RepositoryTabs. The constructor builds actions, lists, pages, navigation
 * bar and toolbar in that order, because each step uses members made by the earlier ones. FormShow
 * runs once, on the first show, and opens the tables; FormClose runs until it succeeds, saving or
 * leaving any edit, closing the tables and restoring the sort order and auto-edit of tbAddrM
 * recorded at construction. Entry commands switch between browsing and editing through
 * setEntryCommands, and the navigator is turned off while a new entry or a copy is pending.
 * SaveEntry links the entry's location with linkEntryLocation inside the same transaction that
 * posts it, and deletions run inside a transaction while the Address Book tables are closed.
 */
#include "fAddressBook.h"

#include "AddressEntryPage.h"
#include "AddressSearch.h"
#include "EntryLocation.h"
#include "RepositoryTabs.h"
#include "store/AppState.h"
#include "store/datamod.h"
#include "ui/MessageBoxes.h"
#include "widgets/Actions.h"
#include "widgets/ErrorReport.h"
#include "widgets/ListPage.h"
#include "widgets/ListSearch.h"
#include "widgets/NavigationBar.h"
#include "widgets/RecordNavigator.h"
#include "widgets/SubRecordPage.h"

#include <QAction>
#include <QCloseEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>

namespace {

// The entry number field, which the entries dataset and every list dataset share; AddressSelect
// locates entries by it.
const QString fieldCid = QStringLiteral("cid");

// A list of every entry's contact points or resources reads them again each time it is shown,
// as they are changed on the entries' tabs.
void openOrRefresh(Dataset& list) {
    // The first show opens the list; each later show reads its rows again.
    if (list.active())
        list.refresh();
    else
        list.open();
}
// The Abbreviated Name a new entry gets when none is typed: the start of its name.
constexpr int defaultShortNameLength = 40;

} // namespace

// The order and auto-edit of tbAddrM are recorded before FormShow turns auto-edit off, so that
// FormClose can restore both.
TfmAddressBook::TfmAddressBook(AppState& state, Tdm& dm, AddressBookHost host, QWidget* parent)
    : MasterModuleWindow(QStringLiteral("Address Book "),
                         {"ABNavBar", "pcAddressBook", "tbAddressBook", "abNavigator"}, parent)
    , state_(state)
    , dm_(dm)
    , host_(std::move(host))
    , entriesOrder_(dm.tbAddrM->order())
    , entriesAutoEdit_(dm.tbAddrM->autoEdit()) {
    setObjectName(QStringLiteral("fmAddressBook"));
    setWindowTitle(QStringLiteral("Address Book"));
    // Actions come first because the lists take their view actions from them; pages need the
    // lists, and the navigation bar needs pcRepository's pages.
    buildActions();
    buildLists();
    buildPages();
    buildNavigationBar();
    buildToolBar();
    // Contact points, resources and a note belong to an entry that has its number.
    connect(dm_.tbAddrM, &Dataset::stateChanged, this, [this](Dataset::State state) {
        pcRepository->setEnabled(state != Dataset::State::Insert);
    });
    // An entry posted or dropped by a move in a list leaves editing as Save or Cancel would.
    connect(dm_.tbAddrM, &Dataset::stateChanged, this, [this](Dataset::State state) {
        // Only setEntryCommands(Editing) disables AddressBookAdd. A disabled Add seen in Browse
        // state therefore means the entry left edit some other way, for example through the
        // repository list, which uses tbAddrM too.
        if (state == Dataset::State::Browse && !AddressBookAdd->isEnabled()) {
            setEntryCommands(EntryEditing::Browsing);
            navigator()->setEnabled(true);
        }
    });
}

TfmAddressBook::~TfmAddressBook() {
    // FormClose returns at once after an earlier successful close; here its result is ignored.
    FormClose();
}

// Building ------------------------------------------------------------------------------------

void TfmAddressBook::buildActions() {
    using W = TfmAddressBook;
    // No command in this window has a shortcut.
    const QKeySequence noKey;
    const char* const viewRepository = "View Repository";
    // Each spec gives the member to fill, the object name, the caption, the tooltip, the shortcut,
    // the icon name and the handler. The Reports handler is host_.showReports as given, and
    // buildToolBar shows that action only when the handler is set.
    const ActionSpec specs[] = {
        {&AddressBookAdd, "AddressBookAdd", "&New", "", noKey, "document-new",
         command(this, &W::AddressBookAddExecute)},
        {&AddressBookCopy, "AddressBookCopy", "Copy ...", "", noKey, "edit-copy",
         command(this, &W::AddressBookCopyExecute)},
        {&AddressBookEdit, "AddressBookEdit", "&Edit", "", noKey, "document-edit",
         command(this, &W::AddressBookEditExecute)},
        {&AddressBookSave, "AddressBookSave", "&Save", "", noKey, "document-save",
         command(this, &W::AddressBookSaveExecute)},
        {&AddressBookCancel, "AddressBookCancel", "Cancel", "", noKey, "dialog-cancel",
         command(this, &W::AddressBookCancelExecute)},
        {&AddressBookDelete, "AddressBookDelete", "&Delete", "", noKey, "edit-delete",
         command(this, &W::AddressBookDeleteExecute)},
        {&AddressBookEmpty, "AddressBookEmpty", "Remove All", "", noKey, "edit-clear-all",
         command(this, &W::AddressBookEmptyExecute)},

        {&ABookReposDetail, "ABookReposDetail", "Repository Details",
         "Display the details for the current repository ", noKey, nullptr,
         command(this, &W::ABookReposDetailExecute)},
        {&ViewRepositories, "ViewRepositories", "Repositories",
         "Display the list of all available repositories", noKey, nullptr,
         command(this, &W::ViewRepositoriesExecute)},
        {&ViewContactPoints, "ViewContactPoints", "Contact Points",
         "Display the list of all available resources", noKey, nullptr,
         command(this, &W::ViewContactPointsExecute)},
        {&ViewResources, "ViewResources", "Resources", "View all Resources", noKey, nullptr,
         command(this, &W::ViewResourcesExecute)},
        {&AddressSearchList, "AddressSearchList", "Search Results",
         "Display the results of the most recent search", noKey, nullptr,
         command(this, &W::AddressSearchListExecute)},
        {&SearchAddressBook, "SearchAddressBook", "Go", "", noKey, nullptr,
         command(this, &W::SearchAddressBookExecute)},

        {&SelectFromRepositoryList, "SelectFromRepositoryList", viewRepository,
         "Display the details for the selected repository", noKey, nullptr,
         command(this, &W::SelectFromRepositoryListExecute)},
        {&SelectFromSearchResults, "SelectFromSearchResults", viewRepository,
         "Display the repository for the selected item", noKey, nullptr,
         command(this, &W::SelectFromSearchResultsExecute)},
        {&SelectFromContactList, "SelectFromContactList", viewRepository,
         "Display the repository for the selected contact", noKey, nullptr,
         command(this, &W::SelectFromContactListExecute)},
        {&SelectFromResourceList, "SelectFromResourceList", viewRepository,
         "Display the repository for the selected resource", noKey, nullptr,
         command(this, &W::SelectFromResourceListExecute)},
        {&AddressReports, "AddressReports", "Reports   ", "Display the report selecion dialog",
         noKey, nullptr, host_.showReports},
    };
    // Fills every member named in specs, so the code that follows can use those action pointers.
    makeActions(this, specs);
}

// The "Maintain" group edits an entry's contact points and resources, which need an entry.
void TfmAddressBook::buildNavigationBar() {
    ABView = navigationBar()->addGroup(QStringLiteral("View"));
    for (QAction* link :
         {ABookReposDetail, ViewRepositories, ViewContactPoints, ViewResources, AddressSearchList})
        ABView->addLink(link);
    ABMaintain = navigationBar()->addGroup(QStringLiteral("Maintain"));
    // Each Maintain link triggers the matching page's own Edit action and takes that action's
    // tooltip as it stands at build time.
    const std::pair<const char*, QAction*> maintained[] = {
        {"Contact Points", pcRepository->contactsPage()->editAction()},
        {"Resources", pcRepository->resourcesPage()->editAction()}};
    for (const auto& [caption, edit] : maintained) {
        QAction* link = ABMaintain->addLink(QString::fromLatin1(caption), edit->toolTip());
        connect(link, &QAction::triggered, edit, &QAction::trigger);
    }
}

void TfmAddressBook::buildToolBar() {
    addToolMenu("mbABEdit", QStringLiteral("Edit   "),
                {AddressBookAdd, AddressBookCopy, AddressBookEdit, AddressBookSave,
                 AddressBookCancel, nullptr, AddressBookDelete, AddressBookEmpty});
    addToolMenu(
        "mbABView", QStringLiteral("View   "),
        {ABookReposDetail, ViewRepositories, ViewContactPoints, ViewResources, AddressSearchList});
    // The Reports command appears only when the host supplies a report handler.
    if (host_.showReports)
        addToolAction(AddressReports);
    QComboBox* box = addSearchBox("Searchbox", SearchAddressBook);
    // Every change to the text is copied to state_, and search() reads the text from there rather
    // than from the box.
    connect(box, &QComboBox::editTextChanged, this,
            [this](const QString& text) { state_.AddressSearchText = text; });
}

void TfmAddressBook::buildLists() {
    // Each list's viewAction is the Select command that opens the focused row's entry by its cid.
    gvResourceList = new ListPage({.name = "gvResourceList",
                                   .dataset = dm_.tbResView,
                                   .columns = {{"title", "Title"},
                                               {"period", "Period"},
                                               {"callno", "Call #"},
                                               {"location", "Location"},
                                               {"cid", "CID"},
                                               {"sid", "SID"}},
                                   .wide = {{"title", 50}, {"location", 40}},
                                   .menu = "puResourceList",
                                   .tools = {"ResourcesGroupBox", nullptr, "ResourceEnableCell"},
                                   .viewAction = SelectFromResourceList});
    // This list shows tbAddrM itself, the dataset the entry page edits, so moving in it changes
    // the current entry.
    gvRespositoryList = new ListPage(
        {.name = "gvRespositoryList",
         .dataset = dm_.tbAddrM,
         .columns = {{"type", "Repository Type"},
                     {"sname", "Name"},
                     {"gname", "Other Names"},
                     {"address1", "Address"},
                     {"city", "City"},
                     {"state", "State"},
                     {"pcode", "Postal Code"},
                     {"country", "Country"},
                     {"cid", "cid"}},
         .hidden = {"address1", "pcode"},
         .wide = {{"type", 20}, {"sname", 36}, {"gname", 22}, {"city", 18}, {"state", 18}},
         .searchColumn = "sname",
         .sortColumn = "sname",
         .menu = "puRepositoryList",
         .tools = {"RepositoryGroupBox", nullptr, "RepositoryEnableCell"},
         .viewAction = SelectFromRepositoryList});
    // The type column is named so that applyGridSettings in FormShow can group or ungroup by it.
    gvRespositoryList->setTypeColumn(QStringLiteral("type"));
    gvAddressBookSearch = new ListPage({.name = "gvAddressBookSearch",
                                        .dataset = dm_.tbABSearch,
                                        .columns = {{"SName", "Organisation/Surname"},
                                                    {"GName", "Section/Other Names"},
                                                    {"City", "City"},
                                                    {"ContactPoint", "Contact Point"},
                                                    {"cid", "CID"}},
                                        .wide = {{"SName", 40}, {"GName", 25}},
                                        .menu = "puSearchList",
                                        .tools = {"SearchGroupBox", nullptr, "SearchEnableCell"},
                                        .viewAction = SelectFromSearchResults});
    // The search results list has incremental search turned off.
    gvAddressBookSearch->setIncrementalSearch(false);
    gvContactList = new ListPage({.name = "gvContactList",
                                  .dataset = dm_.tbConView,
                                  .columns = {{"name", "Contact Point"},
                                              {"method", "Method"},
                                              {"Address", "Address"},
                                              {"Repository", "Repository"}},
                                  .wide = {{"Address", 40}, {"Repository", 25}},
                                  .sortColumn = "method",
                                  .menu = "puContactList",
                                  .tools = {"ContactsGroupBox", nullptr, "ContactsEnableCell"},
                                  .viewAction = SelectFromContactList});
    // Settings shared by all four lists: captions for their grouping and cell-selection commands,
    // and Enter taking the focused row's cid.
    for (ListPage* list : {gvResourceList, gvRespositoryList, gvAddressBookSearch, gvContactList}) {
        list->groupBoxAction()->setText(QStringLiteral("Group Box"));
        list->cellSelectionAction()->setText(QStringLiteral("Cell Select"));
        // Enter makes the row's entry the current one; the View it runs as well shows it.
        connect(list, &DataGrid::enterPressed, this, &TfmAddressBook::TakeFocusedContactId);
    }
}

void TfmAddressBook::buildPages() {
    // The entry page edits the current row of tbAddrM.
    entryPage_ = new AddressEntryPage(*dm_.tbAddrM);
    // host_.openLink is passed on as it is; when it is empty the tabs hide their Internet
    // commands.
    pcRepository = new RepositoryTabs(state_, dm_, host_.openLink);
    entryPage_->addDetail(pcRepository);
    connect(entryPage_, &AddressEntryPage::cityButtonClicked, this,
            &TfmAddressBook::dbeCityPropertiesButtonClick);
    connect(entryPage_, &AddressEntryPage::mapClicked, this, &TfmAddressBook::btnMapClick);
    // Each page is paired with the grid whose dataset TakeFocusedContactId reads while that page
    // is current; the entry page uses the repository list.
    const struct {
        QWidget* page;
        DataGrid* list;
        const char* headerSuffix;
    } pages[] = {{gvResourceList, gvResourceList, " : Resources"},
                 {gvRespositoryList, gvRespositoryList, " : Repositories"},
                 {gvAddressBookSearch, gvAddressBookSearch, " : Search Results"},
                 {gvContactList, gvContactList, " : Contacts"},
                 {entryPage_, gvRespositoryList, " : Repository Detail"}};
    for (const auto& page : pages)
        addPage(page.page, QString::fromLatin1(page.headerSuffix), page.list);
}

// Showing and closing ----------------------------------------------------------------------

void TfmAddressBook::showEvent(QShowEvent* event) {
    // FormShow does its work only on the first show, because shown_ makes every later call return.
    ModuleWindow::showEvent(event);
    FormShow();
}

void TfmAddressBook::FormShow() {
    if (shown_)
        return;
    shown_ = true;
    // shown_ is set before this runs, so a failure here is reported once and is not tried again on
    // the next show.
    runReportingErrors([this] {
        const SystemSettingsValues& settings = state_.SystemSettings;
        // The repository list's type column follows GroupLists with the other settings.
        applyGridSettings(settings);
        // Hints are shown only when the ShowHint setting is exactly 1.
        entryPage_->setHintsShown(settings.ShowHint == 1);
        // Stays hidden until setEntryCommands(Editing) shows it, and then only if the host can
        // pick a location.
        entryPage_->dbeCityButton->setVisible(false);
        Dataset& entries = *dm_.tbAddrM;
        // With auto-edit off, the entry is edited only through the Edit, New and Copy commands.
        entries.setAutoEdit(false);
        ShowAddressPage(PageRepositories);
        header()->setText(headerTitle());
        dm_.TablesAB(Tdm::Tables::Open);
        // The Maintain group shows only when entries exist at first show; nothing below changes it
        // afterwards.
        ABMaintain->setVisible(!entries.isEmpty());
        entries.first();
        entries.setFiltered(false);
        dm_.tbLocations->open();
    });
}

// Leaving the window saves an entry being edited as Save does, and drops a new one nobody
// typed into; when the entry cannot be saved the user is told, the window stays open and false
// is returned.
bool TfmAddressBook::FormClose() {
    // After one successful close, later calls, such as the destructor's, do nothing.
    if (closed_)
        return true;
    Dataset& entries = *dm_.tbAddrM;
    if (!runReportingErrors([this, &entries] {
            // Contact points, resources and the note leave edit first, while their entry is still
            // current.
            for (Dataset* detail : {dm_.tbAddrD, dm_.tbAddrR, dm_.tbAdn}) {
                if (detail->active())
                    detail->checkBrowseMode();
            }
            // A changed entry goes through SaveEntry, with its validation, location link and
            // transaction; when ValidateEntry refuses, SaveEntry leaves the entry editing, and the
            // test after `||` keeps the window open. An unchanged entry is simply taken out of
            // edit.
            if (entries.editing() && entries.modified())
                SaveEntry();
            else
                entries.checkBrowseMode();
        }) ||
        entries.editing())
        return false;
    // Set only once the entry is out of edit, so a refused close can be tried again.
    closed_ = true;
    dm_.TablesAB(Tdm::Tables::Close);
    for (Dataset* shown : {dm_.tbLocations, dm_.tbResView, dm_.tbConView, dm_.tbABSearch})
        shown->close();
    // Restores the order and auto-edit that tbAddrM had when this window was built.
    entries.setOrder(entriesOrder_);
    entries.setAutoEdit(entriesAutoEdit_);
    return true;
}

void TfmAddressBook::closeEvent(QCloseEvent* event) {
    // A refused save keeps the window open by ignoring the event.
    if (FormClose())
        event->accept();
    else
        event->ignore();
}

// Pages ----------------------------------------------------------------------------------------

QString TfmAddressBook::headerTitle() const {
    return QStringLiteral("Address Book ");
}

// Each page opens or refreshes the dataset it shows before it is displayed. An empty search result
// gives a notice and leaves the current page in place, and an unknown page number does nothing.
// PageRepository selects the first tab, contact points.
void TfmAddressBook::ShowAddressPage(int page) {
    switch (page) {
    case PageResources:
        openOrRefresh(*dm_.tbResView);
        break;
    case PageRepositories:
        dm_.tbAddrM->open();
        break;
    case PageSearchResults:
        dm_.tbABSearch->open();
        if (dm_.tbABSearch->isEmpty()) {
            ShowNotice(NoticeKind::Information, QStringLiteral("Action Cancelled"),
                       QStringLiteral("The search list is empty"));
            return;
        }
        break;
    case PageContacts:
        openOrRefresh(*dm_.tbConView);
        break;
    case PageRepository:
        pcRepository->setCurrentIndex(0);
        break;
    default:
        return;
    }
    showPage(page);
}

// The entries are opened before the locate; a cid of 0, which focusedContactId gives for an empty
// list, is looked up like any other value.
void TfmAddressBook::AddressSelect(qint64 cid) {
    Dataset& entries = *dm_.tbAddrM;
    entries.open();
    if (entries.locate(Filter::equals(fieldCid, cid)))
        ShowAddressPage(PageRepository);
    else
        ShowMessage(QStringLiteral("Repository not Found"));
}

// Gives 0 when the list is closed or has no rows.
qint64 TfmAddressBook::focusedContactId(const Dataset& list) const {
    if (!list.active() || list.isEmpty())
        return 0;
    return list.integer(fieldCid);
}

// The "Repository" page shows the current entry, whose list is the repository list.
void TfmAddressBook::TakeFocusedContactId() {
    state_.CurrentContactId = focusedContactId(*currentPageList()->dataset());
}

void TfmAddressBook::selectFocusedEntry(const Dataset& list) {
    const qint64 cid = focusedContactId(list);
    // The cid is read outside the lambda, so a failure in AddressSelect is reported without that
    // read being repeated.
    runReportingErrors([this, cid] { AddressSelect(cid); });
}

void TfmAddressBook::SelectFromRepositoryListExecute() {
    selectFocusedEntry(*dm_.tbAddrM);
}

void TfmAddressBook::SelectFromSearchResultsExecute() {
    selectFocusedEntry(*dm_.tbABSearch);
}

void TfmAddressBook::SelectFromContactListExecute() {
    selectFocusedEntry(*dm_.tbConView);
}

void TfmAddressBook::SelectFromResourceListExecute() {
    selectFocusedEntry(*dm_.tbResView);
}

void TfmAddressBook::ABookReposDetailExecute() {
    runReportingErrors([this] {
        // The same test as RepositoryTabs::hasEntries: whether peladm has any row.
        if (dm_.dBase.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM peladm)")).toInt() == 0) {
            ShowNotice(NoticeKind::Information, QStringLiteral("Action Required"),
                       QStringLiteral("A Repository needs to be created first."));
            return;
        }
        // Takes the cid from the list of the current page, so the entry shown is the one focused
        // there.
        TakeFocusedContactId();
        AddressSelect(state_.CurrentContactId);
    });
}

void TfmAddressBook::ViewRepositoriesExecute() {
    runReportingErrors([this] { ShowAddressPage(PageRepositories); });
}

void TfmAddressBook::ViewContactPointsExecute() {
    runReportingErrors([this] { ShowAddressPage(PageContacts); });
}

void TfmAddressBook::ViewResourcesExecute() {
    runReportingErrors([this] { ShowAddressPage(PageResources); });
}

void TfmAddressBook::AddressSearchListExecute() {
    runReportingErrors([this] { ShowAddressPage(PageSearchResults); });
}

// Search ---------------------------------------------------------------------------------------

void TfmAddressBook::SearchAddressBookExecute() {
    runReportingErrors([this] { search(); });
}

// Every search adds its text to the drop-down list of the search box, repeats included.
void TfmAddressBook::search() {
    // takeSearchText decides whether the search goes on and records the text in searchHistory_,
    // which is then given to the search box.
    const QString text = state_.AddressSearchText;
    if (!takeSearchText(text, searchHistory_))
        return;
    rebuildAddressSearch(dm_);
    setSearchHistory(searchHistory_);
    Dataset& results = *dm_.tbABSearch;
    // The filter is set and turned on before open, so the results reflect only this search text.
    results.setFilter(addressSearchFilter(text));
    results.setFiltered(true);
    results.open();
    // An empty result gives the "no records" notice and leaves the current page showing.
    if (results.isEmpty()) {
        ShowNoRecordsFound();
        return;
    }
    ShowAddressPage(PageSearchResults);
}

// Entry commands -------------------------------------------------------------------------------

void TfmAddressBook::setEntryCommands(EntryEditing mode) {
    // Add, Copy, Edit and Delete work only while browsing, and Save only while editing.
    const bool editing = mode == EntryEditing::Editing;
    for (QAction* browsing : {AddressBookAdd, AddressBookCopy, AddressBookEdit, AddressBookDelete})
        browsing->setEnabled(!editing);
    AddressBookSave->setEnabled(editing);
    // The city button needs both editing and a host that can pick a location.
    entryPage_->dbeCityButton->setVisible(editing && host_.pickLocation);
}

void TfmAddressBook::SetAddressEditState(EntryEditing mode) {
    // The entry page is shown first, so the commands change along with what the user sees.
    ShowAddressPage(PageRepository);
    setEntryCommands(mode);
}

// The navigator stays off while a new entry is pending, so that it is saved or cancelled
// before another one is shown.
void TfmAddressBook::StartNewEntry() {
    navigator()->setEnabled(false);
    SetAddressEditState(EntryEditing::Editing);
    Dataset& entries = *dm_.tbAddrM;
    // Copy-on-append is turned off so that the new row starts empty.
    entries.setCopyOnAppend(false);
    entries.insert();
    entryPage_->dbeSName->setFocus();
}

// The copy gets its own Abbreviated Name, by default from its name at Save; the copied entry's
// contact points, resources and note stay with it.
void TfmAddressBook::StartCopyEntry() {
    navigator()->setEnabled(false);
    SetAddressEditState(EntryEditing::Editing);
    Dataset& entries = *dm_.tbAddrM;
    entries.setCopyOnAppend(true);
    // The guard turns copy-on-append off again even if insert throws, so a later New does not
    // copy.
    const auto copyOnce = qScopeGuard([&entries] { entries.setCopyOnAppend(false); });
    entries.insert({{QStringLiteral("shortname"), QVariant()}});
    entryPage_->dbeSName->setFocus();
}

void TfmAddressBook::StartEditEntry() {
    SetAddressEditState(EntryEditing::Editing);
    dm_.tbAddrM->edit();
    entryPage_->dbeSName->setFocus();
}

bool TfmAddressBook::ValidateEntry() {
    // Both tests trim, so a name or country made only of spaces counts as missing.
    if (!entryPage_->dbeSName->text().trimmed().isEmpty() &&
        !entryPage_->dbeCountry->currentText().trimmed().isEmpty())
        return true;
    ShowNotice(NoticeKind::Information, QStringLiteral("Input Error"),
               QStringLiteral("A Name and a Country are required before this Repository can be "
                              "saved to file."));
    return false;
}

LocationParts TfmAddressBook::enteredLocation() const {
    return {entryPage_->dbeCity->text(), entryPage_->dbeParish->text(),
            entryPage_->dbeState->text(), entryPage_->dbeCountry->currentText(),
            entryPage_->dbePCode->text()};
}

// The entry and its location are stored together or not at all: a refused entry (a duplicate
// Abbreviated Name) leaves the Location master as it was and stays in edit.
void TfmAddressBook::SaveEntry() {
    if (!ValidateEntry())
        return;
    Dataset& entries = *dm_.tbAddrM;
    if (!entries.editing())
        return;
    // Brings the record up to date before its shortname is read and its values are posted.
    entries.updateRecord();
    // commit is the last step; when linkEntryLocation or post throws, it is never reached.
    Transaction transaction(dm_.dBase);
    const qint64 lid = linkEntryLocation(dm_, enteredLocation());
    const QString shortName = QStringLiteral("shortname");
    if (entries.text(shortName).isEmpty())
        entries.setValue(shortName, entryPage_->dbeSName->text().left(defaultShortNameLength));
    // The LID is written after the link, so an entry always points at the location row for what
    // was typed.
    entries.setValue(QStringLiteral("LID"), lid);
    entries.post();
    transaction.commit();
    SetAddressEditState(EntryEditing::Browsing);
    navigator()->setEnabled(true);
}

void TfmAddressBook::CancelEntry() {
    SetAddressEditState(EntryEditing::Browsing);
    // When cancel throws, the commands are already back to browsing but the navigator stays off.
    dm_.tbAddrM->cancel();
    navigator()->setEnabled(true);
}

void TfmAddressBook::AddressDelete() {
    Dataset& entries = *dm_.tbAddrM;
    // With no current entry there is nothing to delete; the user is told and nothing is asked.
    if (!entries.active() || entries.isEmpty()) {
        ShowNoRecordsFound();
        return;
    }
    if (!ConfirmDeletion(QStringLiteral("delete a Repository")))
        return;
    // Deletes only the rows of the current entry's cid from each table.
    deleteEntries(QStringLiteral(" where cid = ?"), {entries.integer(fieldCid)});
}

void TfmAddressBook::EmptyAddressBook() {
    // With an empty condition each statement deletes every row of its table.
    if (ConfirmDeletion(QStringLiteral("empty the Address Book")))
        deleteEntries(QString(), {});
}

// The dependent rows go first, so that a failure never leaves them without their entry; the
// lists of every entry's contact points and resources read their rows again.
void TfmAddressBook::deleteEntries(const QString& condition, const QVariantList& values) {
    // The guard is declared before the transaction, so it reopens the tables after the transaction
    // has ended, whether it committed or was abandoned by an exception.
    dm_.TablesAB(Tdm::Tables::Close);
    {
        const auto reopen = qScopeGuard([this] { dm_.TablesAB(Tdm::Tables::Open); });
        Transaction transaction(dm_.dBase);
        // The table name is put into the text and the condition appended to it, for example
        // `Delete from "peladd" where cid = ?` with the cid bound.
        for (const char* table : {"pelads", "peladd", "peladn", "peladm"})
            dm_.RunSQL(QStringLiteral("Delete from \"%1\"").arg(QLatin1String(table)) + condition,
                       values);
        transaction.commit();
    }
    // Only lists that are already open are refreshed; closed ones read fresh rows when they are
    // next shown.
    for (Dataset* list : {dm_.tbResView, dm_.tbConView}) {
        if (list->active())
            list->refresh();
    }
}

void TfmAddressBook::AddressBookAddExecute() {
    runReportingErrors([this] { StartNewEntry(); });
}

void TfmAddressBook::AddressBookCopyExecute() {
    runReportingErrors([this] { StartCopyEntry(); });
}

void TfmAddressBook::AddressBookEditExecute() {
    runReportingErrors([this] { StartEditEntry(); });
}

void TfmAddressBook::AddressBookSaveExecute() {
    runReportingErrors([this] { SaveEntry(); });
}

void TfmAddressBook::AddressBookCancelExecute() {
    runReportingErrors([this] { CancelEntry(); });
}

void TfmAddressBook::AddressBookDeleteExecute() {
    runReportingErrors([this] { AddressDelete(); });
}

void TfmAddressBook::AddressBookEmptyExecute() {
    runReportingErrors([this] { EmptyAddressBook(); });
}

// Location and map -----------------------------------------------------------------------------

// The chosen location's parts fill the entry's address; the city keeps what was typed.
void TfmAddressBook::dbeCityPropertiesButtonClick() {
    Dataset& entries = *dm_.tbAddrM;
    // Nothing happens without a location picker or outside entry editing.
    if (!host_.pickLocation || !entries.editing())
        return;
    runReportingErrors([this, &entries] {
        const qint64 lid = host_.pickLocation();
        // A LID of 0 or below means no location was chosen.
        if (lid <= 0)
            return;
        dm_.RunSQL(QStringLiteral("Select state, parish, country, postalcode from pelloc where "
                                  "LID = ?"),
                   {lid});
        // The query's rows are read from dqMisc; when no location has that LID the entry is left
        // alone.
        const Dataset& location = *dm_.dqMisc;
        if (location.isEmpty())
            return;
        // Pairs each entry field with its pelloc column; the entry's "pcode" takes "postalcode",
        // and the city is not among them.
        const std::pair<const char*, const char*> parts[] = {{"state", "state"},
                                                             {"country", "country"},
                                                             {"pcode", "postalcode"},
                                                             {"Parish", "parish"}};
        for (const auto& [field, column] : parts)
            entries.setValue(QString::fromLatin1(field),
                             location.value(QString::fromLatin1(column)));
    });
}

// An entry saved before it had a location gets its link first.
void TfmAddressBook::btnMapClick() {
    runReportingErrors([this] {
        const QString cancelled = QStringLiteral("Operation Cancelled");
        if (entryPage_->dbeCountry->currentText().isEmpty()) {
            ShowNotice(NoticeKind::Information, cancelled,
                       QStringLiteral("A country must exist to display a map"));
            return;
        }
        Dataset& entries = *dm_.tbAddrM;
        if (entries.editing()) {
            ShowNotice(NoticeKind::Information, cancelled,
                       QStringLiteral("Please save all edits first"));
            return;
        }
        const QString fieldLid = QStringLiteral("LID");
        // A LID of 0 means the entry has no location yet. It gets one from the fields on the page,
        // stored by a direct update, and the refresh makes integer("LID") read the new value.
        if (entries.integer(fieldLid) == 0) {
            Transaction transaction(dm_.dBase);
            const qint64 lid = linkEntryLocation(dm_, enteredLocation());
            dm_.RunSQL(QStringLiteral("Update pelADM set LID = ? Where CID = ?"),
                       {lid, entries.integer(fieldCid)});
            transaction.commit();
            entries.refresh();
        }
        // Reads the current LID again, which after the refresh is the link just made.
        dm_.RunSQL(QStringLiteral("Select location from pelloc where LID = ?"),
                   {entries.integer(fieldLid)});
        const Dataset& location = *dm_.dqMisc;
        if (location.isEmpty())
            ShowNotice(NoticeKind::Information, QString(), QStringLiteral("Location not found"));
        else if (host_.showMap)
            host_.showMap(location.text(QStringLiteral("location")));
    });
}
