/*
 * Builds and drives the People window: two list pages, one over the individuals dataset and one
 * over the search-results dataset, plus the commands that open Person Details, delete or purge
 * people and run a search. The constructor makes the actions first, because the list pages,
 * navigation bar and toolbar all take those action pointers. Datasets are opened only on the first
 * show. Commands find the person under focus by reading the key of the visible page's current row
 * and locating that key in tbIndividuals. After each change, both datasets are read again.
 */
#include "fPeople.h"

#include "PersonDates.h"
#include "fPeopleDetail.h"
#include "store/AppState.h"
#include "store/DatasetModel.h"
#include "store/datamod.h"
#include "ui/MessageBoxes.h"
#include "widgets/Actions.h"
#include "widgets/ErrorReport.h"
#include "widgets/ListPage.h"
#include "widgets/ModalWindow.h"
#include "widgets/NavigationBar.h"

#include <QAction>
#include <QComboBox>
#include <QScopeGuard>
#include <QStyledItemDelegate>
#include <QTableView>

namespace {

// The column read from the visible page's row and matched in tbIndividuals to find the same
// person.
const QString fieldKey = QStringLiteral("key");

// The search page lists nothing before the first search of a run.
const Filter noSearchYet{QStringLiteral("0"), {}};

// Shows a person's date column as it reads ("12 Mar 1900"), the stored digits kept for sorting.
class PersonDateDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The value is always read as text, so a null value gives an empty string and shows empty
    // through FormatPersonDate's length check.
    QString displayText(const QVariant& value, const QLocale& locale) const override {
        return FormatPersonDate(value.toString(), locale);
    }
};

void showPersonDates(ListPage* list, const QStringList& fields) {
    // One delegate, parented to the list page so it lives as long as the page, serves every column
    // given.
    auto* delegate = new PersonDateDelegate(list);
    for (const QString& field : fields)
        list->view()->setItemDelegateForColumn(list->model()->columnOf(field), delegate);
}

} // namespace

TfmPeople::TfmPeople(AppState& state, Tdm& dm, PeopleHost host, QWidget* parent)
    : MasterModuleWindow(QStringLiteral("People"),
                         {"PeopleNavBar", "pcPeople", "tbPeople", "peopleNav"}, parent)
    , state_(state)
    , dm_(dm)
    , host_(std::move(host)) {
    setObjectName(QStringLiteral("fmPeople"));
    setWindowTitle(QStringLiteral("People"));
    // The pages, navigation bar and toolbar built below take these action pointers, so the actions
    // must exist before them.
    buildActions();
    buildLists();
    // Page 0 is the full list and page 1 the search results; ShowPeopleView maps views 1 and 2
    // onto them by subtracting one, so the order of these two calls matters.
    addPage(gPeople, QString(), gPeople);
    addPage(gPeopleSearch, QStringLiteral(" : Search Results"), gPeopleSearch);
    buildNavigationBar();
    buildToolBar();
}

// The search keeps its rows (and its filter) for the next time the window opens in this run.
TfmPeople::~TfmPeople() {
    runReportingErrors([this] {
        // A pending edit on tbIndividuals is dropped before the datasets close.
        dm_.tbIndividuals->cancel();
        for (Dataset* shown : {dm_.tbIndividuals, dm_.tbIndSearch})
            shown->close();
    });
}

// Building ------------------------------------------------------------------------------------

void TfmPeople::buildActions() {
    using W = TfmPeople;
    const QKeySequence noKey;
    // Runs a wizard the host gave through runReportingErrors, as the window's own commands are
    // run.
    const auto wizard = [](const std::function<void()>& run) {
        return [run] { runReportingErrors(run); };
    };
    // Each entry gives the member that receives the action, its object name, text, tip, shortcut
    // (none here), icon name or null, and what it runs.
    const ActionSpec specs[] = {
        {&ePeopleNew, "ePeopleNew", "New", "Add a new individual", noKey, "document-new",
         command(this, &W::ePeopleNewExecute)},
        {&aPeopleEdit, "aPeopleEdit", "Edit", "Edit the selected individual", noKey,
         "document-edit", command(this, &W::aPeopleEditExecute)},
        {&aPeopleDetail, "aPeopleDetail", "Details", "Display the selected individual", noKey,
         nullptr, command(this, &W::aPeopleDetailExecute)},
        {&aPeopleDelete, "aPeopleDelete", "Delete", "Delete the selected individual", noKey,
         "edit-delete", command(this, &W::aPeopleDeleteExecute)},
        {&aPeoplePurgeAll, "aPeoplePurgeAll", "Remove All", "Remove all individuals from the file",
         noKey, "edit-clear-all", command(this, &W::aPeoplePurgeAllExecute)},
        {&aPeopleFileLoad, "aPeopleFileLoad", "Import Wizard", "", noKey, "document-import",
         wizard(host_.importPeopleWizard)},
        {&aPeopleExport, "aPeopleExport", "Export Wizard", "", noKey, "document-export",
         wizard(host_.exportPeopleWizard)},
        {&aPeopleList, "aPeopleList", "List Individuals", "Display the list of all individuals",
         noKey, nullptr, command(this, &W::aPeopleListExecute)},
        {&aPeoplSearchResults, "aPeoplSearchResults", "Search Results",
         "Display the results of the last search", noKey, nullptr,
         command(this, &W::aPeoplSearchResultsExecute)},
        {&aPeopleGo, "aPeopleGo", "Go", "Execute search", noKey, nullptr,
         command(this, &W::aPeopleGoExecute)},
        {&aPeopleReports, "aPeopleReports", "Reports  ", "", noKey, nullptr, host_.showReports},
    };
    makeActions(this, specs);
    // A wizard the host leaves empty still gets an action, but a hidden one.
    aPeopleFileLoad->setVisible(bool(host_.importPeopleWizard));
    aPeopleExport->setVisible(bool(host_.exportPeopleWizard));
}

void TfmPeople::buildLists() {
    // IID and RIN are loaded but hidden; the date columns hold the stored digits until
    // showPersonDates formats them.
    gPeople = new ListPage({.name = "gPeople",
                            .viewName = "gPeopleTv",
                            .dataset = dm_.tbIndividuals,
                            .columns = {{"IID"},
                                        {"RIN"},
                                        {"Surname", "Surname"},
                                        {"GivenName", "Given Names"},
                                        {"BirthDate", "Born"},
                                        {"BapDate", "Baptised/Chr"},
                                        {"DeathDate", "Died"},
                                        {"BurialDate", "Buried"}},
                            .hidden = {"IID", "RIN"},
                            .wide = {{"Surname", 20}, {"GivenName", 30}},
                            .searchColumn = "Surname",
                            .hint = QStringLiteral("Right click for options"),
                            .menu = "puPeople",
                            .tools = {"PeopleGroupBox", "PeopleFilterBar", "PeopleEnableCell"},
                            .actions = {ePeopleNew, aPeopleEdit, nullptr, aPeopleDelete},
                            .viewAction = aPeopleDetail});
    // Besides birthplace and death place, this page has the hidden key column the person is
    // located by. It has no search column, tools or editing actions, only aPeopleDetail as its
    // view action.
    gPeopleSearch = new ListPage({.name = "gPeopleSearch",
                                  .viewName = "gPeopleSearch",
                                  .dataset = dm_.tbIndSearch,
                                  .columns = {{"key"},
                                              {"IID"},
                                              {"RIN"},
                                              {"Surname", "Surname"},
                                              {"GivenName", "Given Names"},
                                              {"BirthDate", "Born"},
                                              {"BirthLoc", "Birthplace"},
                                              {"DeathDate", "Died"},
                                              {"DeathLoc", "Died At"}},
                                  .hidden = {"key", "IID", "RIN"},
                                  .wide = {{"Surname", 20}, {"GivenName", 30}},
                                  .hint = QStringLiteral("Right click for options"),
                                  .menu = "puPeopleSearch",
                                  .viewAction = aPeopleDetail});
}

void TfmPeople::buildNavigationBar() {
    // The View group links the same actions the View menu holds.
    PeopleNavBar = navigationBar()->addGroup(QStringLiteral("View"));
    for (QAction* link : {aPeopleDetail, aPeopleList, aPeoplSearchResults})
        PeopleNavBar->addLink(link);
}

void TfmPeople::buildToolBar() {
    QList<QAction*> edit{ePeopleNew, aPeopleEdit, nullptr, aPeopleDelete, nullptr, aPeoplePurgeAll};
    // The separator and both wizard entries come when the host gives at least one wizard; one left
    // empty sits in the menu hidden.
    if (host_.importPeopleWizard || host_.exportPeopleWizard)
        edit << nullptr << aPeopleFileLoad << aPeopleExport;
    addToolMenu("mbPeopleEdit", QStringLiteral("Edit   "), edit);
    addToolMenu("mbPeopleView", QStringLiteral("View   "),
                {aPeopleDetail, aPeopleList, nullptr, aPeoplSearchResults});
    if (host_.showReports)
        addToolAction(aPeopleReports);
    QComboBox* box = addSearchBox("SearchBox", aPeopleGo);
    box->setToolTip(QStringLiteral("Search for an individual"));
    // The text is copied as it is typed; search() reads this copy, not the box.
    connect(box, &QComboBox::editTextChanged, this,
            [this](const QString& text) { searchText_ = text; });
}

// Showing --------------------------------------------------------------------------------------

void TfmPeople::showEvent(QShowEvent* event) {
    // Runs on every show, but FormShow does its work only the first time, through shown_.
    ModuleWindow::showEvent(event);
    FormShow();
}

void TfmPeople::FormShow() {
    if (shown_)
        return;
    // Set before the work, so a failure inside does not make the next show try again.
    shown_ = true;
    runReportingErrors([this] {
        applyGridSettings(state_.SystemSettings);
        dm_.tbIndividuals->setAutoEdit(false);
        dm_.tbIndividuals->open();
        Dataset& found = *dm_.tbIndSearch;
        // A search filter left on tbIndSearch from an earlier window in this run is kept; only an
        // unfiltered cursor gets the filter that shows no rows.
        if (!found.filtered()) {
            found.setFilter(noSearchYet);
            found.setFiltered(true);
        }
        found.open();
        // The grids know their columns once the datasets are open.
        showPersonDates(gPeople, {QStringLiteral("BirthDate"), QStringLiteral("BapDate"),
                                  QStringLiteral("DeathDate"), QStringLiteral("BurialDate")});
        showPersonDates(gPeopleSearch, {QStringLiteral("BirthDate"), QStringLiteral("DeathDate")});
        // The list page is shown first, even when earlier search results were kept.
        ShowPeopleView(ListView);
    });
}

QString TfmPeople::headerTitle() const {
    return QStringLiteral("People");
}

void TfmPeople::ShowPeopleView(int view) {
    // View 1 is page 0 and view 2 is page 1, in the order of the addPage calls.
    if (view == ListView || view == SearchView)
        showPage(view - 1);
}

bool TfmPeople::locateFocusedPerson() {
    const Dataset& focused = *currentPageList()->dataset();
    // An inactive or empty page gives key 0. Only keys above zero are looked up, so key 0 returns
    // false without a locate.
    const qint64 key = focused.active() && !focused.isEmpty() ? focused.integer(fieldKey) : 0;
    return key > 0 && dm_.tbIndividuals->locate(Filter::equals(fieldKey, key));
}

void TfmPeople::showFocusedPerson(int mode) {
    if (locateFocusedPerson())
        showPersonDetail(mode);
    else
        ShowNoRecordsFound();
}

void TfmPeople::showPersonDetail(int mode) {
    {
        // The window lives in this inner block, so it is gone before the cancel below drops
        // anything it left unsaved.
        TfmPeopleDetail window(dm_, this);
        showModalWindow(window, mode);
    }
    dm_.tbIndividuals->cancel();
    refreshShown();
}

void TfmPeople::refreshShown() {
    // Only open datasets are read again; a closed one stays closed.
    for (Dataset* shown : {dm_.tbIndividuals, dm_.tbIndSearch}) {
        if (shown->active())
            shown->refresh();
    }
}

// Commands -------------------------------------------------------------------------------------

void TfmPeople::ePeopleNewExecute() {
    // A new person needs no located row, so Person Details opens directly.
    runReportingErrors([this] { showPersonDetail(DetailWindow::NewRow); });
}

void TfmPeople::aPeopleEditExecute() {
    runReportingErrors([this] { showFocusedPerson(DetailWindow::EditRow); });
}

void TfmPeople::aPeopleDetailExecute() {
    runReportingErrors([this] { showFocusedPerson(DetailWindow::ShowRow); });
}

void TfmPeople::aPeopleDeleteExecute() {
    runReportingErrors([this] { deletePerson(); });
}

void TfmPeople::aPeoplePurgeAllExecute() {
    runReportingErrors([this] { PurgePeople(); });
}

void TfmPeople::aPeopleListExecute() {
    ShowPeopleView(ListView);
}

void TfmPeople::aPeoplSearchResultsExecute() {
    ShowPeopleView(SearchView);
}

void TfmPeople::aPeopleGoExecute() {
    runReportingErrors([this] { search(); });
}

// Every search adds its text to the drop-down list of the search box, repeats included; one
// that finds nothing leaves the search results as they were.
void TfmPeople::search() {
    // Reads the copy kept from the box's edits; text that is blank or only spaces is refused
    // before anything is stored.
    const QString text = searchText_;
    if (text.trimmed().isEmpty()) {
        ShowNotice(NoticeKind::Information, QStringLiteral("Input Error"),
                   QStringLiteral("Input required to enable searching"));
        return;
    }
    // The history keeps the text as typed, spaces included, while the search uses the trimmed
    // text.
    searchHistory_ << text;
    setSearchHistory(searchHistory_);
    Dataset& found = *dm_.tbIndSearch;
    found.open();
    // Kept so a search with no match can put it back. The no-search filter counts too, so a first
    // search that fails still lists nothing.
    const Filter previous = found.filter();
    found.setFilter(
        Filter::textSearch(text.trimmed(), {QStringLiteral("SURNAME"), QStringLiteral("GIVENNAME"),
                                            QStringLiteral("BIRTHLOC"), QStringLiteral("BAPLOC"),
                                            QStringLiteral("DEATHLOC"), QStringLiteral("BURIALLOC"),
                                            QStringLiteral("NOTES")}));
    if (found.isEmpty()) {
        found.setFilter(previous);
        ShowNoRecordsFound();
        return;
    }
    ShowPeopleView(SearchView);
}

// A person goes with their links to events and Notes.
void TfmPeople::deletePerson() {
    // Locating first makes tbIndividuals' current row the person whose key and IID are read below.
    if (!locateFocusedPerson()) {
        ShowNoRecordsFound();
        return;
    }
    if (!ConfirmDeletion(QStringLiteral("delete a Person")))
        return;
    Dataset& people = *dm_.tbIndividuals;
    const QVariant key = people.value(fieldKey);
    const QVariant iid = people.value(QStringLiteral("IID"));
    // Declared before the transaction, so it runs after the transaction ends, on every way out:
    // commit, early return or exception.
    const auto reread = qScopeGuard([this] { refreshShown(); });
    Transaction transaction(dm_.dBase);
    // Persons without a number of their own (IID 0) share no links.
    if (iid.toLongLong() != 0) {
        // Link rows are removed by IID, while the person's own row is removed by KEY.
        dm_.RunSQL(QStringLiteral("DELETE FROM pelevi WHERE IID = ?"), {iid});
        dm_.RunSQL(QStringLiteral("DELETE FROM pelinn WHERE IID = ?"), {iid});
    }
    dm_.RunSQL(QStringLiteral("DELETE FROM pelidv WHERE KEY = ?"), {key});
    transaction.commit();
}

void TfmPeople::PurgePeople() {
    if (!AskYesNo(NoticeKind::Information, QStringLiteral("Confirm"),
                  QStringLiteral("You are about to remove all Individals from Pelmar. \r\n\r\nIf "
                                 "you click Yes, you won't be able to undo this Purge "
                                 "operation.\r\nAre you sure you want to purge all records?")))
        return;
    dm_.tbIndividuals->cancel();
    // Closed so none of these datasets holds rows of the tables emptied below.
    for (Dataset* linked : {dm_.tbIndividuals, dm_.tbIndivNote_Fix, dm_.tbIndivEvent_fix})
        linked->close();
    {
        // Declared before the transaction, so it runs after the transaction ends, committed or
        // not. It reopens only tbIndividuals and reads the lists again; the note and event
        // datasets stay closed.
        const auto reopen = qScopeGuard([this] {
            dm_.tbIndividuals->open();
            refreshShown();
        });
        Transaction transaction(dm_.dBase);
        for (const char* table : {"pelidv", "pelevi", "pelinn"})
            dm_.RunSQL(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
        transaction.commit();
    }
    // Reached only when the deletes went through without an exception.
    ShowMessage(QStringLiteral("All People records removed from file"));
}
