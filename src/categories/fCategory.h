#pragma once

#include "store/Dataset.h"
#include "widgets/MasterModuleWindow.h"

#include <QStringList>

#include <functional>

class ListPage;
class NavigationGroup;
class QAction;
struct AppState;
class Tdm;

// The categories whose code or description holds every word of `text` (Textsearch, without
// regard to case).
Filter categorySearchFilter(const QString& text);

// What the Categories module asks of the main window that shows it.
struct CategoriesHost {
    // Whether a Notebook is open, so that its window can be shown.
    std::function<bool()> notebookAvailable = [] { return false; };
    // Shows the Notebook window, which then lists the Notes of AppState::RelatedCategory.
    std::function<void()> showNotebook = {};
    // Opens the Report Selector on the module's reports. Without it there is no Reports
    // command.
    std::function<void()> showReports = {};
};

// The Categories module: the one list of the category codes that classify the Notes of every
// Notebook, listed by code and by the last search, each shown, added, copied and edited in
// Category Detail.
//
// A master module window on the shared categories dataset tbCgy. The commands act on the
// focused row of the visible page, found by its code among all categories; the search results
// are a second cursor, tbCtgySearch, empty until the first search after the window opens.
// Deleting categories never touches the Notes that carry their codes.
class TfmCategory : public MasterModuleWindow {
    Q_OBJECT
public:
    enum Page { PageList = 0, PageSearch = 1 };
    // What ActOnFocusedCategory does with the category it finds.
    enum class Operation { View, Delete, Edit };

    TfmCategory(AppState& state, Tdm& dm, CategoriesHost host, QWidget* parent = nullptr);

    // Applies the display settings, opens the categories and shows the list; showing the
    // window runs it once.
    void FormShow();
    void ShowCategoryPage(int page);
    // Finds the focused row's category among all categories and views, deletes or edits it;
    // says so when there is none.
    void ActOnFocusedCategory(Operation operation);

    ListPage* categoryList() const { return gCategories; }
    ListPage* searchList() const { return gCatSearch; }

    QAction* aReports;
    QAction *CategoryAdd, *CategoryEdit, *aCategoryDelete, *CategoriesEmpty, *CategoryShowDetail,
        *CatItemList, *CatSearchList, *ShowRelatedNotes, *CategorySearch;

public Q_SLOTS:
    void CategoryAddExecute();
    void CategoryEditExecute();
    void aCategoryDeleteExecute();
    void CategoriesEmptyExecute();
    void CategoryShowDetailExecute();
    void CatItemListExecute();
    void CatSearchListExecute();
    void ShowRelatedNotesExecute();
    void CategorySearchExecute();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    QString headerTitle() const override;

private:
    void buildActions();
    void buildLists();
    void buildNavigationBar();
    void buildToolBar();
    QString focusedCategory() const;
    // Category Detail in `mode` (a DetailWindow mode) on the current category; what is left
    // pending when it closes is dropped, and the lists read their rows again.
    void showCategoryDetail(int mode);
    void deleteCurrentCategory();
    void removeAllCategories();
    void showRelatedNotes();
    void search();
    void refreshShown();

    AppState& state_;
    Tdm& dm_;
    CategoriesHost host_;
    bool shown_ = false;
    QString searchText_;
    QStringList searchHistory_;

    NavigationGroup* CtgyNavView;
    ListPage *gCategories, *gCatSearch;
};
