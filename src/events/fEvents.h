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

// The Events module: the master list of events (births, marriages, censuses, ...), independent
// of any Notebook, ordered by title; each shown, added, copied and edited in Event Detail.
//
// A master module window with one list on the shared events dataset tbEvents. A search filters
// that list (header " : Search Results") and List Events shows every event again; Edit, Event
// Detail and Delete act on its focused row. Deleting an event, or all of them, deletes their
// links to persons and Notes with them, all or nothing.
class TfmEvents : public MasterModuleWindow {
    Q_OBJECT
public:
    // `showReports` opens the Report Selector; without it there is no Reports command.
    TfmEvents(AppState& state, Tdm& dm, std::function<void()> showReports = {},
              QWidget* parent = nullptr);
    ~TfmEvents() override;

    // Applies the display settings, opens the events and shows them all; showing the window
    // runs it once.
    void FormShow();

    ListPage* eventList() const { return gEvents; }
    // Whether the list shows the last search's events rather than all.
    bool showsSearchResults() const;

    QAction* aEventReports;
    QAction *eEventNew, *aEVentEdit, *aEventDetail, *aEventDelete, *aEventPurgeAll, *aEventList,
        *aEventSearchResults, *aEventGo;

public Q_SLOTS:
    void eEventNewExecute();
    void aEVentEditExecute();
    void aEventDetailExecute();
    void aEventDeleteExecute();
    void aEventPurgeAllExecute();
    void aEventListExecute();
    void aEventSearchResultsExecute();
    void aEventGoExecute();

protected:
    void showEvent(QShowEvent* event) override;
    QString headerTitle() const override;

private:
    void buildActions();
    void buildNavigationBar();
    void buildToolBar();
    // Event Detail in `mode` (a DetailWindow mode) on the current event; a row left pending
    // when it closes is dropped, and the list reads its rows again.
    void showEventDetail(int mode);
    // Shows every event, or the events of the last search.
    void showEvents(bool searchResults);
    void search();
    void deleteEvent();
    void removeAllEvents();

    AppState& state_;
    Tdm& dm_;
    std::function<void()> showReports_;
    bool shown_ = false;
    QString searchText_;
    QStringList searchHistory_;
    Filter lastSearch_;

    NavigationGroup* EventsNavBar;
    ListPage* gEvents;
};

// The events whose type, title, date, notes or location holds every word of `text`
// (Textsearch, without regard to case).
Filter eventSearchFilter(const QString& text);
