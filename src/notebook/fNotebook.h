#pragma once

#include "NoteSearch.h"
#include "widgets/ListPage.h"
#include "widgets/MasterModuleWindow.h"

#include <QStringList>

class Dataset;
class NavigationGroup;
class NotePage;
class NotebookHost;
class QAction;
class QMenu;
class SubRecordPage;
struct AppState;
class Tdm;

// The Notebook module: the open Notebook's Notes, one at a time on the "Current Note" page or
// in the list views, with the commands that create, edit, save and delete them.
//
// A master module window: its pages are the views below, its lists ListPages built from their
// descriptions. The window works on the shared notes dataset tbNote, filtered to the open
// Notebook; the current Note is tbNote's current row in every view. The Note commands are also
// the main window's Note tool buttons (NotebookHost::setNoteActions).
class TfmNotebook : public MasterModuleWindow {
    Q_OBJECT
public:
    // The pages of pcNotebook, in the order they are added.
    enum View {
        ViewCurrentNote = 0,
        ViewFamilyFile = 1,
        ViewAllNotes = 2,
        ViewSearchResults = 3,
        ViewDocuments = 4,
        ViewCorrespondence = 5,
        ViewResearch = 6,
        ViewPersons = 7,
    };

    TfmNotebook(AppState& state, Tdm& dm, NotebookHost& host, QWidget* parent = nullptr);
    // Leaving the window saves a Note being edited (without the Save checks) and closes the
    // Notebook datasets; closing the window does it first and is refused while a pending row
    // cannot be stored.
    ~TfmNotebook() override;

    // Before the Notebooks themselves are changed (the Notebook Manager): a Note being edited
    // is saved or its changes dropped, as the user chooses; entries left open by sub-record
    // windows are stored. False while something is still pending.
    bool settlePendingNote();

    // Sets the window up from the open Notebook and shows the first view: the Notes of
    // RelatedCategory when it is set, else the Note last shown (LastNoteItem), else All Notes.
    // Showing the window runs it once.
    void FormShow();
    void LoadNotebookIntoWindow();
    void ApplyNotebookGridSettings();
    void ShowView(int view);
    void ShowNotePage(int subPage);
    // Shows the Note; one of another Notebook after asking, by opening that Notebook.
    void GoToNote(qint64 item);
    // CurrentNoteItem := the Note chosen in the visible view.
    void TakeSelectedNoteItem();

    // Note operations.
    void NewNote();
    void EditNote();
    void CopyNote();
    void SaveNote();
    void ValidateSubject();
    // Posts a Note being edited or inserted, without checks and without a number.
    void PostNote();
    void CancelNote();
    void DeleteNote();
    qint64 GenerateFileNumber();
    // Locked: posts a pending edit, shows the Note and locks its sub-pages.
    enum class SubPages { Locked = 1, Unlocked = 0 };
    void PageLock(SubPages lock);
    // Which Note commands are enabled: those that end an edit, or those that start one.
    enum class NoteEditing { Editing = 0, Browsing = 1 };
    void SetNoteEditing(NoteEditing mode);
    bool SaveAllowed = false;

    int currentView() const;
    // The Current Note page, built the first time it is needed.
    NotePage* notePage();
    DataGrid* notesGrid() const { return gNotesAll; }
    DataGrid* searchGrid() { return listOf(ViewSearchResults); }
    NavigationGroup* maintainGroup() const { return nbgItems; }
    QMenu* noteMenu() const { return pnNoteMenu; }
    QMenu* notesMenu() const { return gNotesAll->menu(); }
    QMenu* searchMenu() { return listOf(ViewSearchResults)->menu(); }
    // The Note's sub-record pages and the Notebook-wide lists of sub-records (views 4 to 7).
    SubRecordPage* personsPage() const { return personsPage_; }
    SubRecordPage* correspondencePage() const { return correspondencePage_; }
    SubRecordPage* researchPage() const { return researchPage_; }
    SubRecordPage* documentsPage() const { return documentsPage_; }
    DataGrid* documentsList() { return listOf(ViewDocuments); }
    DataGrid* correspondenceList() { return listOf(ViewCorrespondence); }
    DataGrid* researchList() { return listOf(ViewResearch); }
    DataGrid* personsList() { return listOf(ViewPersons); }
    QMenu* additionalMenu() const { return mbAdditional; }

    // File
    QAction *NoteNew, *NoteEdit, *NoteSave, *NoteCancel, *NoteDelete, *NoteCopy;
    // Views
    QAction *NoteViewCurrent, *NoteAllNotesList, *NoteActiveList, *NoteSearchList, *NoteFamilyFile;
    // Lists and search
    QAction *SelectNoteAll, *SearchSelectNote, *NoteSearchCurrentNotebook, *NoteSearchAll;
    QAction* NotesAllMove;
    QAction* NoteReports;
    // The Note menu's editing commands, on the editor last right-clicked.
    QAction *EditCut, *EditCopy, *EditPaste, *EditUndo;
    // The "Addtional   " menu: a new sub-record of the Note.
    QAction *NoteAddPerson, *NoteAddCorrespondence, *NoteAddResearch, *NoteAddDocument;
    // The sub-record lists and their commands.
    QAction *NotePersonList, *NoteCorrespondenceList, *NoteResearchList, *NoteDocumentList;
    QAction *ViewPersonSelect, *ViewCorrespendSelect, *ViewResearchSelect, *ViewDocumentSelect;
    QAction *PersonsDisplayPersonDetails, *ViewDocumentOpen;

public Q_SLOTS:
    void NoteNewExecute();
    void NoteEditExecute();
    void NoteSaveExecute();
    void NoteCancelExecute();
    void NoteDeleteExecute();
    void NoteCopyExecute();
    void NoteViewCurrentExecute();
    void NoteAllNotesListExecute();
    void NoteActiveListExecute();
    void NoteSearchListExecute();
    void NoteFamilyFileExecute();
    void SelectNoteAllExecute();
    void SearchSelectNoteExecute();
    void NoteSearchCurrentNotebookExecute();
    void NoteSearchAllExecute();
    void NotePersonListExecute();
    void NoteCorrespondenceListExecute();
    void NoteResearchListExecute();
    void NoteDocumentListExecute();
    void ViewPersonSelectExecute();
    void ViewCorrespendSelectExecute();
    void ViewResearchSelectExecute();
    void ViewDocumentSelectExecute();
    void PersonsDisplayPersonDetailsExecute();
    void ViewDocumentOpenExecute();
    void NotesAllMoveExecute();
    void NoteReportsExecute();

    // Editor events of the Note header and the General page.
    void dbeCategoryExit();
    void dbeSubjectExit();
    void dbeRinPropertiesEditValueChanged();
    void dbeRinPropertiesButtonClick();
    void dbeRepositoryPropertiesButtonClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    QString headerTitle() const override;

private:
    void buildActions();
    void buildNavigationBar();
    void buildToolBar();
    void buildPages();
    NotePage* buildNotePage();
    void setUpNotePage();
    void buildNoteLists();
    ListPage* buildSearchList();
    void groupNoteList(DataGrid* grid);
    // A list page of the window, built when it was not yet.
    ListPage* listOf(View view);
    void buildNoteMenu();
    void runOnMenuTarget(const char* slot);
    void ShowSearchResults(bool everyNotebook);
    void runSearch(bool (NoteSearch::*search)(), bool everyNotebook);
    // The Notebook a new Note belongs to, as the program fills it in.
    QVariantMap ownNotebook() const;
    void closeListQueries();
    bool FormClose();
    void buildRecordPages();
    void buildRecordActions();
    ListPage* buildRecordList(View view);
    ListPage* buildDocumentsList();
    ListPage* buildCorrespondenceList();
    ListPage* buildResearchList();
    ListPage* buildPersonsList();
    void addMaintainLinks();
    QAction* followingAction(QAction* command, const char* name, const QString& caption);
    // Runs a Notebook-wide list's query for the open Notebook and shows it.
    void showRecordList(View view);
    void chooseListNote(const Dataset& list);
    // Puts the open Notebook's Family File browser on the Family File page, in place of the
    // one shown there.
    void showFamilyFileBrowser();

    AppState& state_;
    Tdm& dm_;
    NotebookHost& host_;
    NoteSearch search_;
    bool shown_ = false;
    bool closed_ = false;
    // What the Current Note page is set up from when it is built after the Notebook was loaded.
    bool notebookLoaded_ = false;
    bool subPagesLocked_ = false;
    // The datasets' orders when the window opened; grouping changes them while it is shown.
    QStringList notesOrder_, searchOrder_;

    NavigationGroup *nbgNBView, *nbgItems;
    NotePage* notePage_ = nullptr;
    ListPage* gNotesAll;
    QMenu *pnNoteMenu, *mbAdditional;
    SubRecordPage *personsPage_, *correspondencePage_, *researchPage_, *documentsPage_;
    QWidget* tsFamilyFile;
    QWidget* familyBrowser_ = nullptr;
};
