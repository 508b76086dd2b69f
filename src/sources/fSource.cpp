/*
 * Runs the Sources module: one page lists every source in tbSource, the other the search results
 * in tbSrcSearch, reached through the View links, the tool menus and a search box. Setup runs at
 * the first show and opens the datasets the pages need. Each command that opens Source Detail
 * shows it modally on the current row of tbSource, then cancels what it left unposted and
 * refreshes the open lists. Typed search text goes to state_.SourceSearchText, and Go filters
 * tbSrcSearch with it. The destructor closes the datasets and restores the tbSource order and
 * auto-edit setting recorded at construction.
 */
#include "fSource.h"

#include "SourceSearch.h"
#include "fSrcDetail.h"
#include "store/AppState.h"
#include "store/datamod.h"
#include "ui/MessageBoxes.h"
#include "widgets/Actions.h"
#include "widgets/ErrorReport.h"
#include "widgets/ListPage.h"
#include "widgets/ListSearch.h"
#include "widgets/ModalWindow.h"
#include "widgets/NavigationBar.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>

namespace {

const QString fieldSid = QStringLiteral("sid");

// The search page lists nothing before the first search of a run.
const Filter noSearchYet{QStringLiteral("0"), {}};

} // namespace

// The order and auto-edit setting are recorded before FormShow turns auto-edit off, so the
// destructor can put them back.
TfmSource::TfmSource(AppState& state, Tdm& dm, SourcesHost host, QWidget* parent)
    : MasterModuleWindow(QStringLiteral("Sources"),
                         {"SourceNavBar", "pcSource", "tbSource", "sourceNav"}, parent)
    , state_(state)
    , dm_(dm)
    , host_(std::move(host))
    , sourcesOrder_(dm.tbSource->order())
    , sourcesAutoEdit_(dm.tbSource->autoEdit()) {
    setObjectName(QStringLiteral("fmSource"));
    setWindowTitle(QStringLiteral("Sources"));
    buildActions();
    buildLists();
    buildPages();
    buildNavigationBar();
    buildToolBar();
}

// The search keeps its rows (and its filter) for the next time the window opens in this run.
TfmSource::~TfmSource() {
    runReportingErrors([this] {
        Dataset& sources = *dm_.tbSource;
        // Unposted changes are dropped before the datasets close. tbSrcSearch keeps its filter
        // while closed, so when the window is made again FormShow finds it filtered and reopens
        // the last search.
        sources.cancel();
        for (Dataset* shown : {dm_.tbSrcRepository, dm_.tbSource, dm_.tbSrcSearch})
            shown->close();
        sources.setOrder(sourcesOrder_);
        sources.setAutoEdit(sourcesAutoEdit_);
    });
}

// Building ------------------------------------------------------------------------------------

void TfmSource::buildActions() {
    using W = TfmSource;
    // No command here has a shortcut.
    const QKeySequence noKey;
    const ActionSpec specs[] = {
        {&SoueceAdd, "SoueceAdd", "&New", "Add a new source record", noKey, "document-new",
         command(this, &W::SoueceAddExecute)},
        {&SourceEdit, "SourceEdit", "&Edit", "Edit the current source record", noKey,
         "document-edit", command(this, &W::SourceEditExecute)},
        {&SourceDelete, "SourceDelete", "&Delete", "Delete the current source record", noKey,
         "edit-delete", command(this, &W::SourceDeleteExecute)},
        {&SourcesPurge, "SourcesPurge", "Remove All", "", noKey, "edit-clear-all",
         command(this, &W::SourcesPurgeExecute)},
        {&SourceShowDetails, "SourceShowDetails", "Source Details", "Display the source details",
         noKey, nullptr, command(this, &W::SourceShowDetailsExecute)},
        {&SourceViewList, "SourceViewList", "Sources", "Display the list of all sources", noKey,
         nullptr, command(this, &W::SourceViewListExecute)},
        {&SourceViewSearch, "SourceViewSearch", "Search Results",
         "Display the results of the last search", noKey, nullptr,
         command(this, &W::SourceViewSearchExecute)},
        {&SourceGo, "SourceGo", "Go", "Search for all sources containing the search for value",
         noKey, nullptr, command(this, &W::SourceGoExecute)},
        {&SourceReports, "SourceReports", "Reports   ", "Display list of source reports", noKey,
         nullptr, host_.showReports},
    };
    makeActions(this, specs);
}

void TfmSource::buildLists() {
    gSource = new ListPage({.name = "gSource",
                            .dataset = dm_.tbSource,
                            .columns = {{"type", "Source Type"},
                                        {"title_full", "Title"},
                                        {"period", "Period"},
                                        {"onfile", "On File"},
                                        {"sid", "SID"},
                                        {"media", "Media"},
                                        {"author", "Author"},
                                        {"publisher", "Publisher"},
                                        {"published", "Published"}},
                            .hidden = {"sid", "media", "author", "publisher", "published"},
                            .wide = {{"type", 18}, {"title_full", 60}, {"period", 14}},
                            .searchColumn = "title_full",
                            .menu = "puSourceList",
                            .tools = {"SourceGroupBox", "SourceFilterBar", "SourceEnableCell"},
                            .viewAction = SourceShowDetails});
    gSource->setTypeColumn(QStringLiteral("type"));
    gSourceSearch = new ListPage({.name = "gSourceSearch",
                                  .dataset = dm_.tbSrcSearch,
                                  .columns = {{"title_full", "Title"},
                                              {"period", "Period"},
                                              {"type", "Type"},
                                              {"sid", "SID"}},
                                  .hidden = {"sid"},
                                  .wide = {{"title_full", 60}, {"period", 14}, {"type", 18}},
                                  .menu = "puSourceSearch",
                                  .viewAction = SourceShowDetails});
}

void TfmSource::buildPages() {
    addPage(gSource, QString(), gSource);
    addPage(gSourceSearch, QStringLiteral(" : Search Results"), gSourceSearch);
}

void TfmSource::buildNavigationBar() {
    // The View group links the same three commands as the View tool menu.
    SourceNavView = navigationBar()->addGroup(QStringLiteral("View"));
    for (QAction* link : {SourceShowDetails, SourceViewList, SourceViewSearch})
        SourceNavView->addLink(link);
}

void TfmSource::buildToolBar() {
    addToolMenu("mbSourceEdit", QStringLiteral("Edit   "),
                {SoueceAdd, SourceEdit, SourceDelete, nullptr, SourcesPurge});
    addToolMenu("mbSourceView", QStringLiteral("View   "),
                {SourceShowDetails, SourceViewList, SourceViewSearch});
    if (host_.showReports)
        addToolAction(SourceReports);
    QComboBox* box = addSearchBox("SearchBox", SourceGo);
    // Every edit of the box is saved in state_.SourceSearchText, which search reads instead of the
    // box.
    connect(box, &QComboBox::editTextChanged, this,
            [this](const QString& text) { state_.SourceSearchText = text; });
}

// Showing --------------------------------------------------------------------------------------

void TfmSource::showEvent(QShowEvent* event) {
    ModuleWindow::showEvent(event);
    // FormShow is called on every show; its shown_ flag limits the setup to the first.
    FormShow();
}

void TfmSource::FormShow() {
    if (shown_)
        return;
    shown_ = true;
    runReportingErrors([this] {
        // The list's type column follows GroupLists with the other settings.
        applyGridSettings(state_.SystemSettings);
        Dataset& sources = *dm_.tbSource;
        // Auto-edit stays off for the window's life; the destructor puts back the recorded
        // setting.
        sources.setAutoEdit(false);
        sources.open();
        // The repository dataset is opened only when there are sources, and closed otherwise.
        if (sources.isEmpty())
            dm_.tbSrcRepository->close();
        else
            dm_.tbSrcRepository->open();
        Dataset& found = *dm_.tbSrcSearch;
        // A filter left from an earlier search in this run is kept, so its results show again;
        // noSearchYet is set only when there is none.
        if (!found.filtered()) {
            found.setFilter(noSearchYet);
            found.setFiltered(true);
        }
        found.open();
        ShowSourcePage(PageList);
    });
}

QString TfmSource::headerTitle() const {
    return QStringLiteral("Sources");
}

// Page numbers other than PageList and PageSearch are ignored.
void TfmSource::ShowSourcePage(int page) {
    if (page == PageList || page == PageSearch)
        showPage(page);
}

// The focused row of the visible page is found among all sources, so that Source Detail shows
// the current row of tbSource.
void TfmSource::OpenFocusedSource() {
    // The visible page's dataset is either tbSource or tbSrcSearch.
    const Dataset& focused = *currentPageList()->dataset();
    // A closed or empty list gives 0, which counts as no record. For example, SID 42 focused on
    // the search page moves tbSource to source 42 and shows it; if 42 is no longer in tbSource,
    // locate fails and ShowNoRecordsFound is called.
    const qint64 sid = focused.active() && !focused.isEmpty() ? focused.integer(fieldSid) : 0;
    Dataset& sources = *dm_.tbSource;
    sources.open();
    if (sid > 0 && sources.locate(Filter::equals(fieldSid, sid)))
        showSourceDetail(DetailWindow::ShowRow);
    else
        ShowNoRecordsFound();
}

void TfmSource::showSourceDetail(int mode) {
    {
        // The inner block destroys the detail window before tbSource is cancelled and the lists
        // are refreshed.
        TfmSrcDetail window(dm_, host_.linkRepository, this);
        showModalWindow(window, mode);
    }
    // Whatever the window left unposted on tbSource is dropped.
    dm_.tbSource->cancel();
    refreshShown();
}

void TfmSource::refreshShown() {
    // Only open datasets are refreshed; a closed one stays closed.
    for (Dataset* shown : {dm_.tbSource, dm_.tbSrcSearch}) {
        if (shown->active())
            shown->refresh();
    }
}

// Commands -------------------------------------------------------------------------------------

void TfmSource::SoueceAddExecute() {
    runReportingErrors([this] { showSourceDetail(DetailWindow::NewRow); });
}

void TfmSource::SourceEditExecute() {
    runReportingErrors([this] {
        if (dm_.tbSource->isEmpty())
            ShowNoRecordsFound();
        else
            showSourceDetail(DetailWindow::EditRow);
    });
}

void TfmSource::SourceDeleteExecute() {
    runReportingErrors([this] { deleteSource(); });
}

void TfmSource::SourcesPurgeExecute() {
    runReportingErrors([this] { removeAllSources(); });
}

void TfmSource::SourceShowDetailsExecute() {
    runReportingErrors([this] {
        // Asks the database, not tbSource, whether any source exists at all; with none, Source
        // Details starts a new source instead of reporting no records.
        if (dm_.dBase.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM pelsrc)")).toInt() != 0)
            OpenFocusedSource();
        else
            showSourceDetail(DetailWindow::NewRow);
    });
}

void TfmSource::SourceViewListExecute() {
    ShowSourcePage(PageList);
}

void TfmSource::SourceViewSearchExecute() {
    ShowSourcePage(PageSearch);
}

void TfmSource::SourceGoExecute() {
    runReportingErrors([this] { search(); });
}

// A source goes with every repository's resource row that points to it.
void TfmSource::deleteSource() {
    if (dm_.tbSource->isEmpty()) {
        ShowNoRecordsFound();
        return;
    }
    if (ConfirmDeletion(QStringLiteral("delete a Source")))
        deleteCurrentSource(dm_);
}

// The repositories keep their resources, which then point to no source.
void TfmSource::removeAllSources() {
    if (!ConfirmDeletion(QStringLiteral("delete all Sources")))
        return;
    // One statement clears the whole table; the lists are then refreshed to show it.
    dm_.RunSQL(QStringLiteral("delete from pelsrc"));
    refreshShown();
}

void TfmSource::search() {
    const QString text = state_.SourceSearchText;
    // When takeSearchText returns false nothing further happens; otherwise the kept history is
    // handed back to the search box.
    if (!takeSearchText(text, searchHistory_))
        return;
    setSearchHistory(searchHistory_);
    // The Search Results page is shown only when filterSearchResults returns true; otherwise the
    // visible page stays.
    if (filterSearchResults(*dm_.tbSrcSearch, sourceSearchFilter(text)))
        ShowSourcePage(PageSearch);
}
