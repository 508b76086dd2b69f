#pragma once

#include "widgets/MasterModuleWindow.h"

#include <QStringList>

#include <functional>

class Dataset;
class ListPage;
class NavigationGroup;
class QAction;
struct AppState;
class Tdm;

// What the Sources module asks of the main window that shows it.
struct SourcesHost {
    // Lets the user choose a repository, which then holds the current source (a resource row
    // of the repository pointing to it). Without it Source Detail offers no Link.
    std::function<void()> linkRepository = {};
    // Opens the Report Selector on the module's reports. Without it there is no Reports
    // command.
    std::function<void()> showReports = {};
};

// The Sources module: the master list of the sources a researcher consults (registers,
// censuses, books, films, indexes), listed by title and by the last search, each shown, added,
// copied, edited and deleted in Source Detail.
//
// A master module window on the shared sources dataset tbSource, which edits only on command;
// Edit and Delete act on its current row, the focused row of the list, also while the search
// results are shown. The search results are a second cursor, tbSrcSearch, which keeps the last
// search's rows while the program runs.
class TfmSource : public MasterModuleWindow {
    Q_OBJECT
public:
    enum Page { PageList = 0, PageSearch = 1 };

    TfmSource(AppState& state, Tdm& dm, SourcesHost host, QWidget* parent = nullptr);
    ~TfmSource() override;

    // Applies the display settings, opens the sources and shows the list; showing the window
    // runs it once.
    void FormShow();
    void ShowSourcePage(int page);
    // Shows the focused row's source in Source Detail, or says that there is none.
    void OpenFocusedSource();

    ListPage* sourceList() const { return gSource; }
    ListPage* searchList() const { return gSourceSearch; }

    QAction* SourceReports;
    QAction *SoueceAdd, *SourceEdit, *SourceDelete, *SourcesPurge, *SourceShowDetails,
        *SourceViewList, *SourceViewSearch, *SourceGo;

public Q_SLOTS:
    void SoueceAddExecute();
    void SourceEditExecute();
    void SourceDeleteExecute();
    void SourcesPurgeExecute();
    void SourceShowDetailsExecute();
    void SourceViewListExecute();
    void SourceViewSearchExecute();
    void SourceGoExecute();

protected:
    void showEvent(QShowEvent* event) override;
    QString headerTitle() const override;

private:
    void buildActions();
    void buildLists();
    void buildPages();
    void buildNavigationBar();
    void buildToolBar();
    // Source Detail in `mode` (a DetailWindow mode) on the current source; what is left pending
    // when it closes is dropped, and the lists read their rows again.
    void showSourceDetail(int mode);
    void search();
    void deleteSource();
    void removeAllSources();
    void refreshShown();

    AppState& state_;
    Tdm& dm_;
    SourcesHost host_;
    bool shown_ = false;
    // The sources' order and automatic editing when the window opened; sorting, grouping and
    // editing on command change them while it is shown.
    QStringList sourcesOrder_;
    bool sourcesAutoEdit_;
    QStringList searchHistory_;

    NavigationGroup* SourceNavView;
    ListPage *gSource, *gSourceSearch;
};
