#pragma once

#include "widgets/MasterModuleWindow.h"

#include <QStringList>

#include <functional>

class ListPage;
class NavigationGroup;
class QAction;
struct AppState;
class Tdm;

// What the People module asks of the main window that shows it.
struct PeopleHost {
    // The table import and export wizards on pelidv, every field of the table a column. Without
    // them (as in tests of the window alone) the Edit menu offers no Import Wizard and no Export
    // Wizard.
    std::function<void()> importPeopleWizard = {};
    std::function<void()> exportPeopleWizard = {};
    // Opens the Report Selector on the module's reports. Without it there is no Reports
    // command.
    std::function<void()> showReports = {};
};

// The People module: the master list of individuals, independent of any Notebook, ordered by
// surname and given names, searched by name, places and notes; each shown, added, copied,
// edited and deleted in Person Details.
//
// A master module window on the shared individuals dataset tbIndividuals; the search results
// are a second cursor, tbIndSearch, filtered by the last search. Edit, Details and Delete act
// on the focused row of the visible page. Deleting a person, or all of them (Remove All), deletes
// their links to events and Notes with them, all or nothing.
class TfmPeople : public MasterModuleWindow {
    Q_OBJECT
public:
    enum View { ListView = 1, SearchView = 2 };

    TfmPeople(AppState& state, Tdm& dm, PeopleHost host, QWidget* parent = nullptr);
    ~TfmPeople() override;

    // Applies the display settings, opens the individuals and shows the list; showing the
    // window runs it once.
    void FormShow();
    // 1 shows the list, 2 the search results; other values do nothing.
    void ShowPeopleView(int view);

    ListPage* peopleList() const { return gPeople; }
    ListPage* searchList() const { return gPeopleSearch; }

    QAction* aPeopleReports;
    QAction *ePeopleNew, *aPeopleEdit, *aPeopleDetail, *aPeopleDelete, *aPeoplePurgeAll,
        *aPeopleFileLoad, *aPeopleExport, *aPeopleList, *aPeoplSearchResults, *aPeopleGo;

public Q_SLOTS:
    void ePeopleNewExecute();
    void aPeopleEditExecute();
    void aPeopleDetailExecute();
    void aPeopleDeleteExecute();
    void aPeoplePurgeAllExecute();
    void aPeopleListExecute();
    void aPeoplSearchResultsExecute();
    void aPeopleGoExecute();

protected:
    void showEvent(QShowEvent* event) override;
    QString headerTitle() const override;

private:
    void buildActions();
    void buildLists();
    void buildNavigationBar();
    void buildToolBar();
    // Moves tbIndividuals to the focused row of the visible page; false when there is none.
    bool locateFocusedPerson();
    // Person Details in `mode` (a DetailWindow mode) on the current person; a row left pending
    // when it closes is dropped, and the lists read their rows again.
    void showPersonDetail(int mode);
    // Person Details in `mode` on the focused person, or the notice that there is none.
    void showFocusedPerson(int mode);
    void refreshShown();
    void search();
    void deletePerson();
    void PurgePeople();

    AppState& state_;
    Tdm& dm_;
    PeopleHost host_;
    bool shown_ = false;
    QString searchText_;
    QStringList searchHistory_;

    NavigationGroup* PeopleNavBar;
    ListPage *gPeople, *gPeopleSearch;
};
