/*
 * Runs the Events master window: one list page on the shared tbEvents dataset, with commands for
 * adding, editing, showing and deleting events and for a word search. Each Execute slot runs its
 * work through runReportingErrors. After any detail dialog or deletion the list is reread, so it
 * matches the database. A search becomes a Filter kept in lastSearch_, which showEvents applies to
 * tbEvents before opening it, while List Events opens it with an empty filter. Because the dataset
 * outlives the window, the destructor closes it and drops its filter.
 */
#include "fEvents.h"

#include "fEventDetail.h"
#include "store/AppState.h"
#include "store/datamod.h"
#include "ui/MessageBoxes.h"
#include "widgets/Actions.h"
#include "widgets/ErrorReport.h"
#include "widgets/ListPage.h"
#include "widgets/ModalWindow.h"
#include "widgets/NavigationBar.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QScopeGuard>

namespace {

const QString searchSuffix = QStringLiteral(" : Search Results");

} // namespace

Filter eventSearchFilter(const QString& text) {
    // The placeholder values are joined in the same order as their conditions appear in the text,
    // own before place, so each value binds to its own placeholder. A location match counts
    // through the event's LID, so an event is also found by a word of its location.
    const Filter own =
        Filter::textSearch(text, {QStringLiteral("TYPE"), QStringLiteral("NAME"),
                                  QStringLiteral("EVENTDATE"), QStringLiteral("NOTES")});
    const Filter place = Filter::textSearch(text, {QStringLiteral("LOCATION")});
    return {QStringLiteral("%1 or (LID IN (SELECT LID FROM pelloc WHERE %2))")
                .arg(own.condition, place.condition),
            own.values + place.values};
}

TfmEvents::TfmEvents(AppState& state, Tdm& dm, std::function<void()> showReports, QWidget* parent)
    : MasterModuleWindow(QStringLiteral("Events"),
                         {"EventsNavBar", "pcEvents", "tbEvents", "eventsNav"}, parent)
    , state_(state)
    , dm_(dm)
    , showReports_(std::move(showReports)) {
    setObjectName(QStringLiteral("fmEvents"));
    setWindowTitle(QStringLiteral("Events"));
    // The actions must exist before the list page is built, because its spec copies the action
    // pointers.
    buildActions();
    gEvents = new ListPage(
        {.name = "gEvents",
         .dataset = dm_.tbEvents,
         .columns = {{"EID"}, {"Name", "Event"}, {"EventDate", "Date"}, {"SortDate"}, {"Location"}},
         .hidden = {"EID", "SortDate"},
         .wide = {{"Name", 40}, {"EventDate", 24}, {"Location", 40}},
         .searchColumn = "Name",
         .hint = QStringLiteral("Right click for options"),
         .menu = "puEvents",
         .tools = {"EventsGroupBox", "EventsFilterBar", "EventsEnableCell"},
         .actions = {eEventNew, aEVentEdit, nullptr, aEventDelete},
         .viewAction = aEventDetail});
    addPage(gEvents, QString(), gEvents);
    buildNavigationBar();
    buildToolBar();
}

// A filter left by a search is not kept for the next window.
TfmEvents::~TfmEvents() {
    runReportingErrors([this] {
        Dataset& events = *dm_.tbEvents;
        // Any row still being edited is dropped before the dataset closes.
        events.cancel();
        events.close();
        events.setFiltered(false);
        events.setFilter({});
    });
}

void TfmEvents::buildActions() {
    using W = TfmEvents;
    const QKeySequence noKey;
    const ActionSpec specs[] = {
        {&eEventNew, "eEventNew", "New", "Add a new Event", noKey, "document-new",
         command(this, &W::eEventNewExecute)},
        {&aEVentEdit, "aEVentEdit", "Edit", "Edit the selected Event", noKey, "document-edit",
         command(this, &W::aEVentEditExecute)},
        {&aEventDetail, "aEventDetail", "Event Detail", "Display the selected Event", noKey,
         nullptr, command(this, &W::aEventDetailExecute)},
        {&aEventDelete, "aEventDelete", "Delete", "Delete the selected Event", noKey, "edit-delete",
         command(this, &W::aEventDeleteExecute)},
        {&aEventPurgeAll, "aEventPurgeAll", "Remove All", "Remove all Events form the file", noKey,
         "edit-clear-all", command(this, &W::aEventPurgeAllExecute)},
        {&aEventList, "aEventList", "List Events", "Display the list of all Events", noKey, nullptr,
         command(this, &W::aEventListExecute)},
        {&aEventSearchResults, "aEventSearchResults", "Search Results",
         "Display the results of the last search", noKey, nullptr,
         command(this, &W::aEventSearchResultsExecute)},
        {&aEventGo, "aEventGo", "Go", "Execute search", noKey, nullptr,
         command(this, &W::aEventGoExecute)},
        {&aEventReports, "aEventReports", "Reports  ", "", noKey, nullptr, showReports_},
    };
    // makeActions fills each pointer named in specs. aEventReports gets showReports_ as its
    // command, which may be empty, so it is put on the tool bar only when showReports_ is set.
    makeActions(this, specs);
}

void TfmEvents::buildNavigationBar() {
    EventsNavBar = navigationBar()->addGroup(QStringLiteral("View"));
    for (QAction* link : {aEventDetail, aEventList, aEventSearchResults})
        EventsNavBar->addLink(link);
}

void TfmEvents::buildToolBar() {
    addToolMenu("mbEventsEdit", QStringLiteral("Edit   "),
                {eEventNew, aEVentEdit, nullptr, aEventDelete, nullptr, aEventPurgeAll});
    addToolMenu("mbEventsView", QStringLiteral("View   "),
                {aEventDetail, aEventList, nullptr, aEventSearchResults});
    if (showReports_)
        addToolAction(aEventReports);
    QComboBox* box = addSearchBox("SearchBox", aEventGo);
    box->setToolTip(QStringLiteral("Search for an Event"));
    // searchText_ follows every edit of the box, so Go searches whatever text is shown, whether
    // typed or picked from the history.
    connect(box, &QComboBox::editTextChanged, this,
            [this](const QString& text) { searchText_ = text; });
}

// Showing --------------------------------------------------------------------------------------

void TfmEvents::showEvent(QShowEvent* event) {
    ModuleWindow::showEvent(event);
    FormShow();
}

void TfmEvents::FormShow() {
    // showEvent runs on every show, so without this guard each reshow would reset the list to all
    // events and reapply the settings.
    if (shown_)
        return;
    shown_ = true;
    runReportingErrors([this] {
        applyGridSettings(state_.SystemSettings);
        dm_.tbEvents->setAutoEdit(false);
        showEvents(false);
    });
}

QString TfmEvents::headerTitle() const {
    return QStringLiteral("Events");
}

bool TfmEvents::showsSearchResults() const {
    return dm_.tbEvents->filtered();
}

void TfmEvents::showEvents(bool searchResults) {
    Dataset& events = *dm_.tbEvents;
    // The filter is set before filtering is turned on and before the dataset opens, so the rows
    // read already respect it; for the full list the filter is also emptied. The header then
    // reads, for example, "Events : Search Results".
    events.setFilter(searchResults ? lastSearch_ : Filter{});
    events.setFiltered(searchResults);
    events.open();
    showPage(0);
    header()->setText(headerTitle() + (searchResults ? searchSuffix : QString()));
}

void TfmEvents::showEventDetail(int mode) {
    {
        // The window lives in its own block, so it is destroyed before the dataset is cancelled
        // and refreshed.
        TfmEventDetail window(state_, dm_, this);
        showModalWindow(window, mode);
    }
    Dataset& events = *dm_.tbEvents;
    events.cancel();
    events.refresh();
}

// Commands -------------------------------------------------------------------------------------

void TfmEvents::eEventNewExecute() {
    runReportingErrors([this] { showEventDetail(DetailWindow::NewRow); });
}

void TfmEvents::aEVentEditExecute() {
    runReportingErrors([this] {
        if (dm_.tbEvents->isEmpty())
            ShowNoRecordsFound();
        else
            showEventDetail(DetailWindow::EditRow);
    });
}

void TfmEvents::aEventDetailExecute() {
    runReportingErrors([this] {
        if (dm_.tbEvents->isEmpty())
            ShowNoRecordsFound();
        else
            showEventDetail(DetailWindow::ShowRow);
    });
}

void TfmEvents::aEventDeleteExecute() {
    runReportingErrors([this] { deleteEvent(); });
}

void TfmEvents::aEventPurgeAllExecute() {
    runReportingErrors([this] { removeAllEvents(); });
}

void TfmEvents::aEventListExecute() {
    runReportingErrors([this] { showEvents(false); });
}

void TfmEvents::aEventSearchResultsExecute() {
    // Until a search has found something, lastSearch_ is empty, so this shows every event rather
    // than an empty result.
    runReportingErrors([this] { showEvents(!lastSearch_.isEmpty()); });
}

void TfmEvents::aEventGoExecute() {
    runReportingErrors([this] { search(); });
}

// An event goes with its links to persons and Notes.
void TfmEvents::deleteEvent() {
    Dataset& events = *dm_.tbEvents;
    if (events.isEmpty()) {
        ShowNoRecordsFound();
        return;
    }
    if (!ConfirmDeletion(QStringLiteral("delete an Event")))
        return;
    // Both keys are read before any deletion: the pelevi and pelevn rows go by the event's EID,
    // the pelevt row by its key.
    const QVariant eid = events.value(QStringLiteral("EID"));
    const QVariant key = events.value(QStringLiteral("key"));
    // Declared before the transaction, so the transaction ends first and the guard rereads the
    // list afterwards, whether the deletes committed or an exception left them uncommitted.
    const auto reread = qScopeGuard([&events] { events.refresh(); });
    Transaction transaction(dm_.dBase);
    dm_.RunSQL(QStringLiteral("DELETE FROM pelevi WHERE EID = ?"), {eid});
    dm_.RunSQL(QStringLiteral("DELETE FROM pelevn WHERE EID = ?"), {eid});
    dm_.RunSQL(QStringLiteral("DELETE FROM pelevt WHERE KEY = ?"), {key});
    transaction.commit();
}

void TfmEvents::removeAllEvents() {
    if (!ConfirmDeletion(QStringLiteral("delete all Events")))
        return;
    Dataset& events = *dm_.tbEvents;
    // A row pending in the dataset is dropped first, so no edit is left on rows that are about to
    // be deleted.
    events.cancel();
    const auto reread = qScopeGuard([&events] { events.refresh(); });
    Transaction transaction(dm_.dBase);
    // The three tables are emptied inside one transaction, and commit is reached only when every
    // DELETE has returned.
    for (const char* table : {"pelevi", "pelevn", "pelevt"})
        dm_.RunSQL(QStringLiteral("DELETE FROM ") + QString::fromLatin1(table));
    transaction.commit();
}

// Every search adds its text to the drop-down list of the search box, repeats included; a
// search that finds nothing leaves the list as it was.
void TfmEvents::search() {
    // The history keeps the text as typed, while the filter is built from the trimmed text; text
    // of blanks only counts as no search.
    const QString text = searchText_;
    if (text.trimmed().isEmpty()) {
        ShowNoRecordsFound();
        return;
    }
    searchHistory_ << text;
    setSearchHistory(searchHistory_);
    const Filter found = eventSearchFilter(text.trimmed());
    // SELECT EXISTS yields 1 or 0, so a search without matches stops here, and lastSearch_ and the
    // list keep the previous search.
    if (dm_.dBase
            .scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM pelevt WHERE ") + found.condition +
                        QLatin1Char(')'),
                    found.values)
            .toInt() == 0) {
        ShowNoRecordsFound();
        return;
    }
    lastSearch_ = found;
    showEvents(true);
}
