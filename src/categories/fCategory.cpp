/*
 * Runs the Category Master window over two datasets: tbCgy holds all categories and tbCtgySearch
 * holds the search results, each shown on its own ListPage. The datasets open the first time the
 * window shows, the search one under a filter that lists nothing, and they are closed when the
 * window closes. Commands on a row take the focused category code from the visible page and locate
 * it in tbCgy, then show, edit or delete that row. After any change, whichever of the two datasets
 * is open is refreshed. Related Notes passes the code to the Notebook window through
 * AppState::RelatedCategory.
 */
#include "fCategory.h"

#include "fCategoryDetail.h"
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

namespace {

const QString fieldCategory = QStringLiteral("Category");

// The search page lists nothing before the first search after the window opens.
const Filter noSearchYet{QStringLiteral("0"), {}};

} // namespace

// The search text is matched against the CATEGORY and DESCRIPTION columns, in whatever way
// Filter::textSearch matches.
Filter categorySearchFilter(const QString& text) {
    return Filter::textSearch(text, {QStringLiteral("CATEGORY"), QStringLiteral("DESCRIPTION")});
}

// showReports and showNotebook in host may be empty; buildToolBar and showRelatedNotes check them
// before use.
TfmCategory::TfmCategory(AppState& state, Tdm& dm, CategoriesHost host, QWidget* parent)
    : MasterModuleWindow(QStringLiteral("Categories"),
                         {"CtgyNavBar", "pcCategories", "tbCategories", "CgyNavigator"}, parent)
    , state_(state)
    , dm_(dm)
    , host_(std::move(host)) {
    setObjectName(QStringLiteral("fmCategory"));
    setWindowTitle(QStringLiteral("Category Master"));
    // The actions come first because the lists, the navigation bar and the tool bar all take them.
    buildActions();
    buildLists();
    addPage(gCategories, QString(), gCategories);
    addPage(gCatSearch, QStringLiteral(" : Search Results"), gCatSearch);
    buildNavigationBar();
    buildToolBar();
}

// Closing lets go of the datasets at once: the window is deleted later, when the next module
// (the Notebook window, which lists categories too) may have opened them again.
void TfmCategory::closeEvent(QCloseEvent* event) {
    runReportingErrors([this] {
        // Any pending change to tbCgy is cancelled before it closes.
        dm_.tbCgy->cancel();
        dm_.tbCgy->close();
        dm_.tbCtgySearch->close();
    });
    MasterModuleWindow::closeEvent(event);
}

// Building ------------------------------------------------------------------------------------

void TfmCategory::buildActions() {
    using W = TfmCategory;
    const QKeySequence noKey;
    const ActionSpec specs[] = {
        {&CategoryAdd, "CategoryAdd", "&New", "Add a new category", noKey, "document-new",
         command(this, &W::CategoryAddExecute)},
        {&CategoryEdit, "CategoryEdit", "&Edit", "Edit the current category", noKey,
         "document-edit", command(this, &W::CategoryEditExecute)},
        {&aCategoryDelete, "aCategoryDelete", "&Delete", "Delete the current category from file",
         noKey, "edit-delete", command(this, &W::aCategoryDeleteExecute)},
        {&CategoriesEmpty, "CategoriesEmpty", "Remove All ", "", noKey, "edit-clear-all",
         command(this, &W::CategoriesEmptyExecute)},
        {&CategoryShowDetail, "CategoryShowDetail", "Category Detail",
         "Display the category details view", noKey, nullptr,
         command(this, &W::CategoryShowDetailExecute)},
        {&CatItemList, "CatItemList", "Categories", "Display the list of available categories",
         noKey, nullptr, command(this, &W::CatItemListExecute)},
        {&CatSearchList, "CatSearchList", "Search Results",
         "Display the results of the most recent search", noKey, nullptr,
         command(this, &W::CatSearchListExecute)},
        {&ShowRelatedNotes, "ShowRelatedNotes", "Related Notes",
         "Return a list of all notes related to the current category", noKey, nullptr,
         command(this, &W::ShowRelatedNotesExecute)},
        {&CategorySearch, "CategorySearch", "Go",
         "Search for all categories containing the search value", noKey, nullptr,
         command(this, &W::CategorySearchExecute)},
        {&aReports, "aReports", "Reports", "Display the report selection dialog", noKey, nullptr,
         host_.showReports},
    };
    makeActions(this, specs);
}

void TfmCategory::buildLists() {
    // Both pages share the same columns and widths, so the search results look like the full list.
    const std::vector<ListColumn> columns{{"Category", "Category"}, {"Description", "Description"}};
    const std::vector<WideColumn> wide{{"Category", 16}, {"Description", 60}};
    const QString hint = QStringLiteral("Right click for options");
    // Only the full list gets a search column and cell selection.
    gCategories = new ListPage({.name = "gCategories",
                                .dataset = dm_.tbCgy,
                                .columns = columns,
                                .wide = wide,
                                .searchColumn = "Category",
                                .hint = hint,
                                .menu = "puCategory",
                                .tools = {.cellSelection = "CategoryEnableCell"},
                                .actions = {ShowRelatedNotes},
                                .viewAction = CategoryShowDetail});
    gCatSearch = new ListPage({.name = "gCatSearch",
                               .dataset = dm_.tbCtgySearch,
                               .columns = columns,
                               .wide = wide,
                               .hint = hint,
                               .menu = "puCategorySearch",
                               .actions = {ShowRelatedNotes},
                               .viewAction = CategoryShowDetail});
}

void TfmCategory::buildNavigationBar() {
    CtgyNavView = navigationBar()->addGroup(QStringLiteral("View"));
    for (QAction* link : {CategoryShowDetail, CatItemList, CatSearchList, ShowRelatedNotes})
        CtgyNavView->addLink(link);
}

void TfmCategory::buildToolBar() {
    addToolMenu("mbCategoryEdit", QStringLiteral("Edit   "),
                {CategoryAdd, CategoryEdit, aCategoryDelete, nullptr, CategoriesEmpty});
    addToolMenu("mbCategoryView", QStringLiteral("View   "),
                {CategoryShowDetail, CatItemList, CatSearchList, ShowRelatedNotes});
    if (host_.showReports)
        addToolAction(aReports);
    QComboBox* box = addSearchBox("SearchBox", CategorySearch);
    // The box text is kept in searchText_, which search reads when Go runs.
    connect(box, &QComboBox::editTextChanged, this,
            [this](const QString& text) { searchText_ = text; });
}

// Showing --------------------------------------------------------------------------------------

void TfmCategory::showEvent(QShowEvent* event) {
    ModuleWindow::showEvent(event);
    FormShow();
}

void TfmCategory::FormShow() {
    // FormShow runs on every show, but the datasets open only the first time.
    if (shown_)
        return;
    shown_ = true;
    runReportingErrors([this] {
        applyGridSettings(state_.SystemSettings);
        ShowCategoryPage(PageList);
        dm_.tbCgy->open();
        Dataset& found = *dm_.tbCtgySearch;
        // The search dataset is filtered before it opens, so it opens empty until the first
        // search.
        found.setFilter(noSearchYet);
        found.setFiltered(true);
        found.open();
    });
}

QString TfmCategory::headerTitle() const {
    return QStringLiteral("Categories");
}

void TfmCategory::ShowCategoryPage(int page) {
    // Any other page number is ignored.
    if (page == PageList || page == PageSearch)
        showPage(page);
}

// Acting on the focused category -----------------------------------------------------------------

QString TfmCategory::focusedCategory() const {
    // The code is read from whichever page is visible, so a search result gives it too. It is
    // empty when that dataset is closed or has no rows.
    const Dataset& focused = *currentPageList()->dataset();
    return focused.active() && !focused.isEmpty() ? focused.text(fieldCategory) : QString();
}

void TfmCategory::ActOnFocusedCategory(Operation operation) {
    const QString code = focusedCategory();
    Dataset& categories = *dm_.tbCgy;
    // The code may come from the search results, so the row is located in tbCgy, which every
    // operation below works on.
    categories.open();
    // An empty code, or a code no longer in tbCgy, shows the no-records notice and does nothing
    // else.
    if (code.isEmpty() || !categories.locate(Filter::equals(fieldCategory, code))) {
        ShowNoRecordsFound();
        return;
    }
    switch (operation) {
    case Operation::View:
        showCategoryDetail(DetailWindow::ShowRow);
        break;
    case Operation::Delete:
        deleteCurrentCategory();
        break;
    case Operation::Edit:
        showCategoryDetail(DetailWindow::EditRow);
        break;
    }
}

void TfmCategory::showCategoryDetail(int mode) {
    {
        // The window lives in its own block, so it is destroyed before tbCgy is cancelled and the
        // lists are refreshed.
        TfmCategoryDetail window(*dm_.tbCgy, this);
        showModalWindow(window, mode);
    }
    dm_.tbCgy->cancel();
    refreshShown();
}

void TfmCategory::refreshShown() {
    // Only open datasets are refreshed; a closed one stays closed.
    for (Dataset* shown : {dm_.tbCgy, dm_.tbCtgySearch}) {
        if (shown->active())
            shown->refresh();
    }
}

void TfmCategory::deleteCurrentCategory() {
    if (!ConfirmDeletion(QStringLiteral("delete a Category")))
        return;
    dm_.tbCgy->deleteRecord();
    refreshShown();
}

void TfmCategory::removeAllCategories() {
    if (!ConfirmDeletion(QStringLiteral("delete all Categories")))
        return;
    // The rows are deleted with one SQL statement rather than through the dataset, so the open
    // datasets show the change only after the refresh.
    dm_.RunSQL(QStringLiteral("delete from pelcgy"));
    refreshShown();
}

// The Notebook window keeps listing the category's Notes whenever it is shown, until Related
// Notes is used again.
void TfmCategory::showRelatedNotes() {
    const QString code = focusedCategory().trimmed();
    // The old code is cleared first, so an empty focus or a missing Notebook leaves no category
    // for the Notebook to list.
    state_.RelatedCategory.clear();
    if (code.isEmpty())
        return;
    if (!host_.notebookAvailable() || !host_.showNotebook) {
        ShowNotice(NoticeKind::Information, QStringLiteral("Action Cancelled"),
                   QStringLiteral("A Notebook must be opened \r\nto view related categories"));
        return;
    }
    state_.RelatedCategory = code;
    host_.showNotebook();
}

void TfmCategory::search() {
    // When takeSearchText refuses the text, the search history and the results stay as they were.
    if (!takeSearchText(searchText_, searchHistory_))
        return;
    setSearchHistory(searchHistory_);
    // The page switches only when filterSearchResults reports success.
    if (filterSearchResults(*dm_.tbCtgySearch, categorySearchFilter(searchText_)))
        ShowCategoryPage(PageSearch);
}

// Commands -------------------------------------------------------------------------------------

void TfmCategory::CategoryAddExecute() {
    runReportingErrors([this] {
        // tbCgy is opened first, so the detail window has an open dataset to add the new row to.
        dm_.tbCgy->open();
        showCategoryDetail(DetailWindow::NewRow);
    });
}

void TfmCategory::CategoryEditExecute() {
    runReportingErrors([this] { ActOnFocusedCategory(Operation::Edit); });
}

void TfmCategory::aCategoryDeleteExecute() {
    runReportingErrors([this] {
        dm_.tbCgy->open();
        // An empty table gets its own notice rather than the no-records one.
        if (dm_.tbCgy->isEmpty())
            ShowNotice(NoticeKind::Information, QStringLiteral("Action Cancelled"),
                       QStringLiteral("No Categories exist on file"));
        else
            ActOnFocusedCategory(Operation::Delete);
    });
}

void TfmCategory::CategoriesEmptyExecute() {
    runReportingErrors([this] { removeAllCategories(); });
}

// Double-click and Enter on a row run it too, and it shows the focused row of the visible page.
void TfmCategory::CategoryShowDetailExecute() {
    runReportingErrors([this] {
        dm_.tbCgy->open();
        // An empty table asks for a category to be created first instead of showing the no-records
        // notice.
        if (dm_.tbCgy->isEmpty())
            ShowNotice(NoticeKind::Information, QStringLiteral("Action Required"),
                       QStringLiteral("A category needs to be created first"));
        else
            ActOnFocusedCategory(Operation::View);
    });
}

void TfmCategory::CatItemListExecute() {
    ShowCategoryPage(PageList);
}

void TfmCategory::CatSearchListExecute() {
    ShowCategoryPage(PageSearch);
}

void TfmCategory::ShowRelatedNotesExecute() {
    runReportingErrors([this] { showRelatedNotes(); });
}

void TfmCategory::CategorySearchExecute() {
    runReportingErrors([this] { search(); });
}
