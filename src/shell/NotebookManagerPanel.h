#pragma once

#include <QWidget>

#include <functional>

class DataGrid;
class NavigationBar;
class NotebookOperations;
class QAction;
class QLineEdit;
class QMenu;
struct AppState;
struct NotebookRow;
class Tdm;

// The Notebook Manager: the list of Notebooks with the commands that open, create, rename,
// delete, empty and merge them, mark the default one, open their preferences and load the
// sample. The main window shows it over the module window, which stays alive behind it.
class NotebookManagerPanel final : public QWidget {
    Q_OBJECT
public:
    NotebookManagerPanel(Tdm& dm, AppState& state, NotebookOperations& operations,
                         QWidget* parent = nullptr);

    DataGrid* gvNotebooks = nullptr;
    QAction *NBMOpen, *NBMCreate, *NBMDelete, *NBMRename, *NBMLoadSample, *NBMDefaultSet,
        *NBMDefaultClear, *NBMPreferences, *NBMMergeSource, *NBMMergeDest, *NBMDoMerge,
        *NBEmptyNotebook;
    // The "NotebookManager" toolbar's contents: the Edit menu and the "New Notebook " box.
    QMenu* editMenu = nullptr;
    QLineEdit* edNewNotebook = nullptr;

    // Prepares the list each time the panel is shown; false when there is no Notebook yet.
    bool ShowNotebookManager();
    // The Notebook Preferences window for the focused row; the main window opens it.
    std::function<void()> showPreferences;

public Q_SLOTS:
    void NBMOpenExecute();
    void NBMCreateExecute();
    void NBMDeleteExecute();
    void NBMRenameExecute();
    void NBMLoadSampleExecute();
    void NBMDefaultSetExecute();
    void NBMDefaultClearExecute();
    void NBMPreferencesExecute();
    void NBMMergeSourceExecute();
    void NBMMergeDestExecute();
    void NBMDoMergeExecute();
    void NBEmptyNotebookExecute();

private:
    void buildActions();
    NotebookRow focusedRow() const;
    void refreshList();
    void updateMergeActions();

    Tdm& dm_;
    AppState& state_;
    NotebookOperations& ops_;
    NavigationBar* sideBar_ = nullptr;
};
