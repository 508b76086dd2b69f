#pragma once

#include <QString>

#include <functional>

struct AppState;
class Tdm;

// A Notebook as the Notebook Manager's list shows it, such as its focused row.
struct NotebookRow {
    qint64 nbid = 0;
    QString name;
};

enum class SampleLoadResult {
    Loaded,
    ArchiveMissing, // no "sample.zip" among the program's files
    NameTaken,      // a Notebook "Sample" exists already
    Failed,         // the archive or its data was refused; nothing was changed
};

// What is done to whole Notebooks: opening one into the application state, creating,
// emptying, deleting, renaming, merging, the default Notebook and the sample Notebook. The
// Notebook Manager panel calls these with its focused row and owns the widgets; the main
// window supplies the hooks. Messages go through the shared message boxes.
//
// Operations whose statements stand or fall together (emptying, deleting and merging
// Notebooks, loading the sample) run in one transaction: an engine error rolls everything
// back and then reaches the caller as SqlError.
//
// Notebook names are trimmed of blanks at both ends wherever they are entered; a name of only
// blanks, a name longer than the column's 32 characters and a name another Notebook has
// (compared case-sensitively) are refused with a notice, on creating and on renaming alike.
class NotebookOperations {
public:
    NotebookOperations(Tdm& dm, AppState& state);

    // Shows or hides the main window's progress bar; its position comes through the data
    // module's progress callback.
    std::function<void(bool visible)> showProgressBar;
    // The main window's OpenActiveNotebook: opens ActiveNotebookId and shows the Notebook.
    std::function<void()> openActiveNotebook;
    // Connects the opened Notebook's Family File (1 Legacy Family Tree, 2 Relatively Yours 3);
    // the reader reports its own failure and the Notebook stays open.
    std::function<void(int familyFileType, const QString& path)> connectFamilyFile;
    // The open Notebook was deleted or merged into another: ActiveNotebookId is 0 now, and
    // the main window's Notebook command must wait for another Notebook to be opened.
    std::function<void()> activeNotebookRemoved;
    // The merge source or destination was chosen or forgotten (the panel enables the buttons
    // of the choices not made).
    std::function<void()> mergeChoiceChanged;

    // Set when CreateNotebook refused a name; cleared at its start.
    bool NotebookCreateRefused = false;

    static constexpr int maxNameLength = 32;

    // Loads the Notebook's configuration into the application state, leaving tbConfig filtered
    // to its row. False (after the "File Error" notice) when there is no such Notebook.
    bool OpenNotebook(qint64 nbid);
    // Adds a Notebook with the default labels and announces it. False when the name is
    // refused (NotebookCreateRefused is then set).
    bool CreateNotebook(const QString& name);
    // Deletes every Note of the Notebook with its correspondence, research, person and
    // document rows, and clears the default Notebook when it was this one. Shows the progress
    // bar and leaves it shown; callers hide it.
    void EmptyNotebook(qint64 nbid);

    // The data side of showing the manager: tbConfig open and unfiltered, ActiveNotebookId set
    // to the first Notebook by name when none is active, merge choices forgotten. True when
    // there are Notebooks to list.
    bool prepareManager();
    // True when there are Notebooks; otherwise shows ShowNoRecordsFound.
    bool requireNotebooks();

    // Open: makes the Notebook the active one and opens it; nbid 0 (nothing listed) does
    // nothing.
    void OpenSelectedNotebook(qint64 nbid);
    // Delete: asks, then deletes the Notebook with all its Notes. True when deleted.
    bool DeleteNotebook(qint64 nbid);
    // Deletes the Notebook with all its Notes without asking (the command line's delete).
    void removeNotebook(qint64 nbid);
    // Empty Notebook: asks, removes every Note and announces it; the Notebook stays.
    bool EmptyNotebookCommand(const NotebookRow& notebook);
    // Rename: asks for the new name and for confirmation. True when renamed.
    bool RenameNotebook(const QString& oldName);
    void SetDefaultNotebook(const NotebookRow& notebook);
    void ClearDefaultNotebook();

    void setMergeSource(const NotebookRow& notebook);
    void setMergeDestination(const NotebookRow& notebook);
    const NotebookRow& mergeSource() const { return mergeSource_; }
    const NotebookRow& mergeDestination() const { return mergeDestination_; }
    // Merge Notebooks: moves the source's Notes into the destination and deletes the source.
    // The choices are forgotten afterwards in every case. True when merged.
    bool MergeNotebooks();

    // Load Sample: creates the Notebook "Sample" from the program's "sample.zip".
    SampleLoadResult LoadSampleNotebook();

private:
    // The notice that refuses `name`, shown; false when the name is refused.
    bool acceptName(const QString& name);
    void forgetMergeChoices();
    void setProgressBarVisible(bool visible);
    void refreshNotebookList();
    void refreshNoteDatasets();
    // A Notebook that no longer exists is not the open one (its statements saw to the default).
    void forgetRemovedNotebook(qint64 nbid);
    void deleteNotesOf(qint64 nbid);
    void copySampleIntoNotebook(qint64 nbid);

    Tdm& dm_;
    AppState& state_;
    NotebookRow mergeSource_;
    NotebookRow mergeDestination_;
};
