#pragma once

#include "help/InternetAddresses.h"
#include "help/MapiMail.h"
#include "notebook/NotebookHost.h"
#include "widgets/Actions.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <memory>

class QAction;
class QLabel;
class QProgressBar;
class QStackedWidget;
class QToolBar;
class QUrl;
struct AppState;
class NotebookManagerPanel;
class NotebookOperations;
class Tdm;
class TdmLegacy;
class TdmRy3;
class TfmUMessage;
class Trm;
class ReportWindows;

// The program's frame for the whole run: menus, the Modules toolbar, the status bar with its
// progress bar, and the display panel that holds the one module window shown.
class TfmMain : public QMainWindow, public NotebookHost {
    Q_OBJECT
public:
    // state.DataDir is settled and locked before the main window is made.
    TfmMain(AppState& state, Tdm& dm, QWidget* parent = nullptr);
    ~TfmMain() override;

    // Module numbers of ShowModule.
    enum Module {
        Introduction = 0,
        Notebook = 1,
        NotebookManager = 2,
        WebBrowser = 3,
        Categories = 4,
        AddressBook = 5,
        Sources = 7,
        Events = 8,
        People = 9,
        Forms = 10
    };

    // The start: connect the database, check its tables, load the system settings and show the
    // first module. Runs once, right after the window's first paint, so that the program is on
    // the screen at once however large the Notebook it opens.
    void FormShow();

    // Shows a module window in place of the one shown; false when that one keeps a pending
    // row it cannot store (the user has been told), or `module` is not a module.
    bool ShowModule(int module);
    QWidget* moduleWindow() const { return module_; }
    // Opens an e-mail address, a web address or a document; never lets an error escape.
    void OpenLink(const QString& text);
    void ShowMap(const QString& location);
    void SetProgress(int position);
    void SetStatusText(const QString& text);
    // Shows a window modally with its mode number as its tag; the window's result.
    int showModal(QDialog& window, int mode = 0) override;
    // Opens the Notebook ActiveNotebookId and shows it.
    void OpenActiveNotebook();
    NotebookOperations& notebookOperations() const { return *notebookOps_; }
    NotebookManagerPanel* notebookManager() const { return managerPanel_; }

    // What the Notebook window asks of its main window.
    void setNotebookCommandEnabled(bool enabled) override;
    void setNoteActions(const QList<QAction*>& actions) override;
    bool openNotebook(qint64 notebookId) override;
    void createNotebook(const QString& name) override;
    void showNotebookPreferences() override { ShowNotebookPreferences(); }
    void openLink(const QString& link) override { OpenLink(link); }
    QWidget* createFamilyFileBrowser() override;
    void showFamilyFilePerson(qint64 recordId) override;
    std::optional<qint64> resolveFamilyRin(qint64 rin) override;
    // The Family File data modules, made the first time a Family File is used.
    TdmLegacy& legacyData();
    TdmRy3& ry3Data();
    void showNotebookReports() override { showReportSelector(Notebook); }
    // Opens the Report Selector on the reports of a module (its report group).
    void showReportSelector(Module module);

    // How links are opened; tests replace it.
    std::function<bool(const QUrl&)> openUrl;

    QAction *aOpen, *FileMaintenance, *BackUpNotebooks, *RestoreNotebooks, *ResetPAth, *FileExit1;
    QAction *OpenNotebookManager, *aNotebook, *aAddressBook, *aSource, *aCategories, *aBrowser,
        *aEvents, *aPeople, *aForms;
    QAction *aLocationsMaster, *SystemConfiguration, *aGettingStarted, *aDateCalculator;
    QAction *CheckforUpdates, *PelmarOnTheWeb, *PelmarSupport, *aForum, *aHelpContents,
        *AboutPelmar;
    TMAPIMail MAPIMail;
    QToolBar *ModulesBar, *NotebookManagerBar, *NoteBar;
    QProgressBar* ProgressBar;

public Q_SLOTS:
    void ResetDataDirectory();
    // Repair Data Files: checks the main tables and rebuilds their indexes; damage that
    // remains is told, with the offer to restore a backup.
    void FileMaintenanceExecute();
    // Backup All Files: a verified archive of the data directory.
    void BackUpNotebooksExecute();
    // Restore All Files: replaces the data with a backup's, or leaves it as it was.
    void RestoreNotebooksExecute();
    // Options . . .: the system settings; Save posts them and applies them at once.
    void SystemConfigurationExecute();
    // The current Notebook row of tbConfig in the Notebook Preferences window, posted on close.
    void ShowNotebookPreferences();
    void LoadSystemSettings();
    void LoadSystemValues();
    // Check for Updates: the update window, with the download folder it saves into.
    void CheckforUpdatesExecute();
    void AboutPelmarExecute();
    // Pelmar Help: the user guide's contents, in the browser the ExternalBrowser setting names.
    void HelpContentsExecute();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildActions();
    void buildMenus();
    void buildStatusBar();
    void buildNotebookManager();
    void ShowNotebookManager();
    static bool isModule(int module);
    QWidget* createModule(int module);
    bool closeModule();
    QSize toolBarIconSize(bool large) const;
    void reportStartError(const QString& text);
    // Runs a long operation with the progress bar shown, the busy cursor and `status` in the
    // status bar, all put back however it ends.
    void runWithProgress(const QString& status, const std::function<void()>& work);
    // Makes the automatic backup when the settings say one is due at closing; a failure is
    // told and closing goes on.
    void makeAutomaticBackup();
    // Opens the database again after the data directory changed under the program.
    void reconnectDatabase();
    // Opens a web address in the Web Browser module, or the system browser when the
    // ExternalBrowser setting says so; false when the system browser could not take it.
    bool openWebAddress(const QString& address);

    AppState& state_;
    Tdm& dm_;
    ActionList actions_; // the commands by menu
    QLabel* LblHeader;
    QStackedWidget* DisplayPanel;
    QLabel* statusPanel_;
    QPointer<QWidget> module_;
    bool started_ = false;
    std::unique_ptr<NotebookOperations> notebookOps_;
    std::unique_ptr<TdmLegacy> dmLegacy_;
    std::unique_ptr<TdmRy3> dmRy3_;
    NotebookManagerPanel* managerPanel_ = nullptr;
    InternetAddresses addresses_;
    // The update check's "searching" message, made at the first check and kept for the run.
    std::unique_ptr<TfmUMessage> updateMessage_;
    // The report data module and where its reports go, for the whole run.
    std::unique_ptr<ReportWindows> reportWindows_;
    std::unique_ptr<Trm> rm_;
};
