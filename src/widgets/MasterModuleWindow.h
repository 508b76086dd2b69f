#pragma once

#include "widgets/ModuleWindow.h"

#include <QList>
#include <QPointer>

#include <functional>
#include <memory>
#include <vector>

class DataGrid;
class NavigationBar;
class QAction;
class QComboBox;
class QMenu;
class QStackedWidget;
class QToolBar;
class RecordNavigator;
struct SystemSettingsValues;

// The object names of a module window's parts, by which tests and settings find them.
struct ModuleParts {
    const char* navigationBar;
    const char* pages;
    const char* toolBar;
    const char* navigator;
};

// The shape of a module window that keeps a master list: the header, a navigation bar of link
// groups on the left, and beside it a tool bar over pages whose tabs are hidden. The tool bar
// holds the module's menu buttons ("Edit   ", "View   ", ...), the "Search for" box with its
// Go command, and a record navigator (first, prior, next, last) that drives the list of the
// visible page.
//
// A module adds its pages in the order of their numbers, each with its header suffix and the
// list the navigator drives on it (a ListPage built from its description is both). A page may
// also be added unbuilt, with the function that builds it: it is built the first time it is
// shown or asked for, so the window opens without building pages nobody looks at.
class MasterModuleWindow : public ModuleWindow {
    Q_OBJECT
public:
    ~MasterModuleWindow() override;

    NavigationBar* navigationBar() const { return navigationBar_; }
    RecordNavigator* navigator() const { return navigator_; }
    QComboBox* searchBox() const { return searchBox_; }
    QToolBar* toolBar() const { return toolBar_; }

    int currentPage() const;
    int pageCount() const;
    // The list the navigator drives on a page, building the page when it was not yet; null for
    // a page without one.
    DataGrid* pageList(int page);
    // The list of the page shown, which is always built; null when it has none.
    DataGrid* currentPageList() const;
    // The page's widget, building it when it was not yet.
    QWidget* pageWidget(int page);
    bool pageBuilt(int page) const;
    // Shows a page and its header text (headerTitle() followed by the page's suffix), and puts
    // the navigator on the page's list; a page without a list hides the navigator.
    void showPage(int page);

protected:
    MasterModuleWindow(const QString& header, const ModuleParts& parts, QWidget* parent);

    // The text before each page's header suffix.
    virtual QString headerTitle() const = 0;

    // Adds the next page; `list` is the grid the navigator drives while it is shown.
    int addPage(QWidget* page, const QString& headerSuffix, DataGrid* list);
    // What a page's builder hands back: the page and the list the navigator drives on it.
    struct BuiltPage {
        QWidget* page;
        DataGrid* list;
    };
    // Adds the next page unbuilt: `build` makes it when it is first shown or asked for. The
    // grid settings last applied are applied to its grids as it is built.
    int addPage(std::function<BuiltPage()> build, const QString& headerSuffix);

    // A menu of the window named `name` with `actions` in order (a null entry is a separator).
    QMenu* makeMenu(const char* name, const QList<QAction*>& actions);
    // A menu button of the tool bar, after those added before it and ahead of the search box.
    QMenu* addToolMenu(const char* name, const QString& caption, const QList<QAction*>& actions);
    // A button of the tool bar for one command, after those added before it.
    void addToolAction(QAction* action);
    // The "Search for" box named `name`: Enter in it runs `search`; the Go button drops down
    // `go` when given, else runs `search`.
    QComboBox* addSearchBox(const char* name, QAction* search, QMenu* go = nullptr);
    // Lists the searched texts in the box's drop-down, keeping the text typed in it.
    void setSearchHistory(const QStringList& texts);

    // The display settings every module window applies when it is shown: every grid's, and
    // the navigation bar's hints.
    void applyGridSettings(const SystemSettingsValues& settings);

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Page {
        QString headerSuffix;
        QPointer<DataGrid> list;
        // Set while the page is unbuilt and an empty stand-in holds its place.
        std::function<BuiltPage()> build;
    };

    void buildPage(int page);
    static void applyGridSettingsWithin(QWidget& part, const SystemSettingsValues& settings);

    NavigationBar* navigationBar_;
    QToolBar* toolBar_;
    QStackedWidget* pages_;
    RecordNavigator* navigator_;
    // The tool bar's entries that stay at its end: the search box's, then the navigator.
    QAction* toolBarEnd_;
    QComboBox* searchBox_ = nullptr;
    QAction* search_ = nullptr;
    std::vector<Page> pageInfo_;
    std::unique_ptr<SystemSettingsValues> gridSettings_;
};
