/*
 * The main window: it keeps one module window at a time in a stacked display panel next to the
 * Notebook Manager panel, and builds its commands from a table of action specs that are sorted
 * into menus and tool bars by category. The start waits until the window is first exposed, then
 * connects the database, upgrades its schema, loads the system settings into the shared AppState
 * and opens the active Notebook or the Introduction. Every module switch goes through ShowModule,
 * which asks the current module to close before the next is created. File maintenance, backup and
 * restore first switch to the Introduction so no module holds datasets, and run their work through
 * runWithProgress. Closing disconnects the database and then makes an automatic backup when one is
 * due.
 */
#include "fMain.h"

#include "ConvertLoad.h"
#include "DataDirectoryChoice.h"
#include "NotebookManagerPanel.h"
#include "NotebookOperations.h"
#include "OpenLink.h"
#include "TransferWizard.h"
#include "addressbook/fAddressBook.h"
#include "browser/fBrowser.h"
#include "categories/fCategory.h"
#include "events/fDateCalculator.h"
#include "events/fEvents.h"
#include "fConfiguration.h"
#include "fIntroduction.h"
#include "fNoteBookPreferences.h"
#include "fTitle.h"
#include "familybrowser/dmLegacy.h"
#include "familybrowser/fLegacy.h"
#include "familybrowser/dmRy3.h"
#include "familybrowser/fRy3.h"
#include "familyfile/FamilyFileInChild.h"
#include "help/SupportRequest.h"
#include "help/fAbout.h"
#include "help/fUpdate.h"
#include "locations/LocationPicker.h"
#include "locations/fLocations.h"
#include "notebook/fNotebook.h"
#include "notebook/fRepositoryAvailable.h"
#include "people/fPeople.h"
#include "reports/ReportPreview.h"
#include "reports/Trm.h"
#include "reports/fForms.h"
#include "reports/fRptSelector.h"
#include "sources/fSource.h"
#include "store/AppState.h"
#include "store/Archive.h"
#include "store/AutoBackup.h"
#include "store/DataDirectory.h"
#include "store/DataMaintenance.h"
#include "store/Schema.h"
#include "store/StoreDatabase.h"
#include "store/datamod.h"
#include "ui/Interaction.h"
#include "ui/MessageBoxes.h"
#include "widgets/Actions.h"
#include "widgets/ModalWindow.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QShortcut>
#include <QStackedWidget>
#include <QStandardPaths>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

// openUrl is a replaceable member: mail links, external web addresses, local documents and the
// update window's open-folder call all go through it.
TfmMain::TfmMain(AppState& state, Tdm& dm, QWidget* parent)
    : QMainWindow(parent)
    , openUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); })
    , state_(state)
    , dm_(dm)
    , notebookOps_(std::make_unique<NotebookOperations>(dm, state))
    , addresses_(readInternetAddresses(state.SettingsFile))
    , reportWindows_(std::make_unique<ReportWindows>())
    , rm_(std::make_unique<Trm>(dm, state, *reportWindows_)) {
    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(state.ProductName + QLatin1Char(' ') + state.FileVersion);
    resize(1180, 760);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // The header label is shown only with the Notebook Manager; every module switch hides it
    // again.
    LblHeader = new QLabel(central);
    LblHeader->setObjectName(QStringLiteral("LblHeader"));
    LblHeader->setAutoFillBackground(true);
    LblHeader->setBackgroundRole(QPalette::Highlight);
    LblHeader->setForegroundRole(QPalette::HighlightedText);
    LblHeader->hide();
    // The display panel holds the Notebook Manager panel as a fixed page and the current module as
    // a page added and removed per switch.
    DisplayPanel = new QStackedWidget(central);
    DisplayPanel->setObjectName(QStringLiteral("DisplayPanel"));
    layout->addWidget(LblHeader);
    layout->addWidget(DisplayPanel, 1);
    setCentralWidget(central);

    // The order matters: buildMenus reads actions_ from buildActions, and buildNotebookManager
    // needs the tool bars and the File menu (found by its object name) made by buildMenus, as well
    // as ResetPAth.
    buildActions();
    buildMenus();
    buildStatusBar();
    buildNotebookManager();

    // The data module's progress reports drive the status bar's progress bar.
    connect(&dm_, &Tdm::progressChanged, this, &TfmMain::SetProgress);
    connect(&dm_, &Tdm::ruleNotice, this, [](const QString& caption, const QString& text) {
        ShowNotice(NoticeKind::Information, caption, text);
    });
}

// The module window ends first: a Family File browser in it reads the Legacy data module.
TfmMain::~TfmMain() {
    // Deleting in the destructor body runs before any member is destroyed, so the Legacy data
    // module still exists while the module window ends.
    delete module_.data();
}

void TfmMain::buildActions() {
    // show(module) makes a handler that switches to that module when its command fires.
    const auto show = [this](int module) { return [this, module] { ShowModule(module); }; };
    const QKeySequence noKey;
    // The last string of each spec is its category: buildMenus and the hiding below select actions
    // by that name, so a spec whose category no menu asks for appears in no menu.
    const ActionSpec specs[] = {
        {&aOpen, "aOpen", "Open", "", noKey, "document-open", show(NotebookManager), "File"},
        {&FileMaintenance, "FileMaintenance", "Repair Data Files", "", noKey, "database-index",
         [this] { FileMaintenanceExecute(); }, "File"},
        {&BackUpNotebooks, "BackUpNotebooks", "Backup All Files",
         "Backup all file data to a comressed archive file", noKey, "document-save-all",
         [this] { BackUpNotebooksExecute(); }, "File"},
        {&RestoreNotebooks, "RestoreNotebooks", "Restore All Files", "", noKey, "document-revert",
         [this] { RestoreNotebooksExecute(); }, "File"},
        {&ResetPAth, "ResetPAth", "Reset Data Path", "", noKey, "folder-open",
         [this] { ResetDataDirectory(); }, "File"},
        {&FileExit1, "FileExit1", "Exit", "", noKey, "application-exit", [this] { close(); },
         "Exit"},
        {&OpenNotebookManager, "OpenNotebookManager", "Notebook Manager",
         "Open the Notebook Manager", noKey, "view-list-details", show(NotebookManager), "Modules"},
        {&aNotebook, "aNotebook", "Notebook", "Open the active Notebook", noKey, "view-pim-notes",
         show(Notebook), "Modules"},
        {&aAddressBook, "aAddressBook", "Address Book", "Open the Address Book", noKey,
         "addressbook-details", show(AddressBook), "Modules"},
        {&aSource, "aSource", "Sources", "Open Sources Module", noKey, "bookmarks", show(Sources),
         "Modules"},
        {&aCategories, "aCategories", "Categories", "Open the Categories Module", noKey, "tag",
         show(Categories), "Modules"},
        {&aBrowser, "aBrowser", "Web Browser", "Open the Web Browser", noKey, "globe",
         show(WebBrowser), "Modules"},
        // Commands the main window holds but never shows.
        {&aEvents, "aEvents", "Events", "", noKey, nullptr, show(Events), "Hidden modules"},
        {&aPeople, "aPeople", "People", "", noKey, nullptr, show(People), "Hidden modules"},
        {&aForms, "aForms", "Forms", "View the Forms list", noKey, nullptr, nullptr,
         "Hidden modules"},
        {&aLocationsMaster, "aLocationsMaster", "Location Master", "", noKey, "mark-location",
         [this] { manageLocations(state_, dm_, this, [this](const QString& l) { ShowMap(l); }); },
         "Tools"},
        {nullptr, "ConvertLoad", "Convert from Pelmar 3", "", noKey, nullptr,
         [this] { ConvertLoad(*this, dm_); }, "Tools"},
        // Held out of the Tools menu, which never shows it.
        {&aDateCalculator, "aDateCalculator", "Date Calculator", "", noKey, nullptr,
         [this] {
             TfmDateCalculator calculator(this);
             showModal(calculator);
         },
         "Hidden tools"},
        {&SystemConfiguration, "SystemConfiguration", "Options . . .", "", noKey, "configure",
         [this] { SystemConfigurationExecute(); }, "Tools"},
        {&aGettingStarted, "aGettingStarted", "Getting Started", "", noKey, "help-contents",
         [this] { OpenLink(state_.HtmlDir + QStringLiteral("gettingstarted.html")); }, "Help"},
        {&CheckforUpdates, "CheckforUpdates", "Check for Updates",
         "Check for the latest Pelmar updates", noKey, "download",
         [this] { CheckforUpdatesExecute(); }, "Internet"},
        {&PelmarOnTheWeb, "PelmarOnTheWeb", "Pelmar on the Web", "", noKey, "globe",
         [this] { OpenLink(addresses_.homePage); }, "Internet"},
        {&PelmarSupport, "PelmarSupport", "Contact Support", "", noKey, "mail-message-new",
         [this] { ::PelmarSupport(MAPIMail, state_, addresses_); }, "Internet"},
        {&aForum, "aForum", "Pelmar Forum", "", noKey, nullptr, nullptr, "Hidden Internet"},
        {&aHelpContents, "aHelpContents", "Pelmar Help", "", QKeySequence::HelpContents,
         "help-contents", [this] { HelpContentsExecute(); }, "Help contents"},
        {&AboutPelmar, "AboutPelmar", "About . . .", "", noKey, "help-about",
         [this] { AboutPelmarExecute(); }, "About"},
    };
    actions_ = makeActions(this, specs);
    // Hidden modules are still added to the Modules menu and tool bar; this keeps them invisible
    // there.
    for (QAction* hidden :
         actions_.category("Hidden modules") + actions_.category("Hidden Internet"))
        hidden->setVisible(false);
    // The Date Calculator's category, "Hidden tools", is in neither list above and is added to no
    // menu, so it is hidden on its own.
    aDateCalculator->setVisible(false);
    // The menus keep these commands out of sight; the keyboard reaches them.
    const std::pair<QAction*, QKeySequence> hiddenCommandKeys[] = {
        {aEvents, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)},
        {aPeople, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P)},
        {aDateCalculator, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D)},
    };
    // Each shortcut belongs to the main window, is named after its command plus "Key", and
    // triggers the command itself, so the command's own handler runs though no menu or bar shows
    // it.
    for (const auto& [command, key] : hiddenCommandKeys) {
        auto* shortcut = new QShortcut(key, this);
        shortcut->setObjectName(command->objectName() + QStringLiteral("Key"));
        connect(shortcut, &QShortcut::activated, command, &QAction::trigger);
    }
}

void TfmMain::buildMenus() {
    // The object name is what buildNotebookManager later searches for to insert the Load Sample
    // command.
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    file->addActions(actions_.category("File"));
    // Shown, unlike the program's earlier releases: they take tables to spreadsheets and back.
    file->addSeparator();
    // Both functions share one signature, so the direction only picks which one is called with the
    // same data module, Notebook operations, kind and parent.
    addTransferMenus(file, [this](TransferDirection direction, TableKind kind) {
        (direction == TransferDirection::Import ? ImportTable : ExportTable)(dm_, *notebookOps_,
                                                                             kind, this);
    });
    file->addSeparator();
    file->addActions(actions_.category("Exit"));

    QMenu* modules = menuBar()->addMenu(QStringLiteral("&Modules"));
    // The Modules menu and the tool bar share the same QAction objects, so enabling or hiding a
    // command such as aNotebook affects both at once.
    ModulesBar = addToolBar(QStringLiteral("Modules"));
    ModulesBar->setObjectName(QStringLiteral("Modules"));
    ModulesBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    ModulesBar->setMovable(false);
    const QList<QAction*> moduleActions =
        actions_.category("Modules") + actions_.category("Hidden modules");
    modules->addActions(moduleActions);
    ModulesBar->addActions(moduleActions);
    // Both bars start hidden: ShowNotebookManager shows the manager bar, and setNoteActions shows
    // the Note bar only when a module hands it commands.
    NotebookManagerBar = addToolBar(QStringLiteral("NotebookManager"));
    NotebookManagerBar->setObjectName(QStringLiteral("NotebookManager"));
    NotebookManagerBar->setMovable(false);
    NotebookManagerBar->hide();
    NoteBar = addToolBar(QStringLiteral("Note"));
    NoteBar->setObjectName(QStringLiteral("NoteBar"));
    NoteBar->setMovable(false);
    NoteBar->hide();

    QMenu* tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    tools->addActions(actions_.category("Tools"));
    QMenu* internet = menuBar()->addMenu(QStringLiteral("&Internet"));
    internet->addActions(actions_.category("Internet") + actions_.category("Hidden Internet"));
    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    // Help lists the contents command first, then the Help category, then About.
    help->addActions(actions_.category("Help contents") + actions_.category("Help") +
                     actions_.category("About"));
}

void TfmMain::buildStatusBar() {
    // An empty first panel, then the status text panel, which takes the spare width.
    statusBar()->addWidget(new QLabel(this)); // first panel
    statusPanel_ = new QLabel(this);
    statusBar()->addWidget(statusPanel_, 1);
    // The progress bar sits at the right as a permanent widget, hidden until runWithProgress or
    // the Notebook operations show it.
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setMaximumWidth(240);
    ProgressBar->hide();
    statusBar()->addPermanentWidget(ProgressBar);
}

void TfmMain::buildNotebookManager() {
    // The manager panel is a page of the display panel for the whole life of the window.
    managerPanel_ = new NotebookManagerPanel(dm_, state_, *notebookOps_, DisplayPanel);
    DisplayPanel->addWidget(managerPanel_);
    managerPanel_->showPreferences = [this] { ShowNotebookPreferences(); };
    // These callbacks let the Notebook operations reach the window without knowing it: the
    // progress bar, opening the active Notebook and disabling the Notebook command when the active
    // one is removed.
    notebookOps_->showProgressBar = [this](bool visible) { ProgressBar->setVisible(visible); };
    notebookOps_->openActiveNotebook = [this] { OpenActiveNotebook(); };
    notebookOps_->activeNotebookRemoved = [this] { aNotebook->setEnabled(false); };
    // Family file type 1 opens the Legacy data module and type 2 the Ry3 one, each created on
    // first use; any other type does nothing, and the second argument is not used.
    notebookOps_->connectFamilyFile = [this](int familyFileType, const QString&) {
        if (familyFileType == 1)
            legacyData().OpenLegacy();
        if (familyFileType == 2)
            ry3Data().OpenRy3();
    };

    auto* edit = new QToolButton(NotebookManagerBar);
    edit->setText(QStringLiteral("Edit"));
    edit->setMenu(managerPanel_->editMenu);
    edit->setPopupMode(QToolButton::InstantPopup);
    NotebookManagerBar->addWidget(edit);
    NotebookManagerBar->addSeparator();
    NotebookManagerBar->addWidget(
        new QLabel(QStringLiteral(" New Notebook  "), NotebookManagerBar));
    // The panel's new-Notebook text box is moved onto the manager tool bar and shown there.
    managerPanel_->edNewNotebook->setParent(NotebookManagerBar);
    managerPanel_->edNewNotebook->setMaximumWidth(260);
    NotebookManagerBar->addWidget(managerPanel_->edNewNotebook);
    NotebookManagerBar->addAction(managerPanel_->NBMCreate);
    // The File menu is found by the object name buildMenus gave it, and Load Sample goes in just
    // above Reset Data Path.
    QMenu* file = menuBar()->findChild<QMenu*>(QStringLiteral("mnuFile"));
    file->insertAction(ResetPAth, managerPanel_->NBMLoadSample);
}

// Unlike ShowModule, this does not close the current module: it stays alive in the display panel
// behind the manager page.
void TfmMain::ShowNotebookManager() {
    // The Notebooks themselves may change now: nothing may stay pending in the Notebook
    // window, and its Note commands are out of reach until a module is shown again.
    if (auto* notebook = qobject_cast<TfmNotebook*>(module_.data())) {
        // A Note that cannot be settled keeps the Notebook window in view.
        if (!notebook->settlePendingNote())
            return;
    }
    // The Note commands are disabled as well as hidden, so their shortcuts cannot reach the
    // Notebook while the manager is shown.
    for (QAction* noteCommand : NoteBar->actions())
        noteCommand->setEnabled(false);
    NoteBar->hide();
    LblHeader->setText(QStringLiteral("Notebook Manager"));
    LblHeader->show();
    managerPanel_->ShowNotebookManager();
    NotebookManagerBar->show();
    DisplayPanel->setCurrentWidget(managerPanel_);
}

void TfmMain::OpenActiveNotebook() {
    // The Notebook configuration table is open only for the length of OpenNotebook, and the
    // Notebook module is shown only when opening succeeded.
    dm_.tbConfig->open();
    const bool opened = notebookOps_->OpenNotebook(state_.ActiveNotebookId);
    dm_.tbConfig->close();
    if (opened)
        ShowModule(Notebook);
}

bool TfmMain::openNotebook(qint64 notebookId) {
    // The id is stored before the attempt, so it stays the active id even when opening fails.
    state_.ActiveNotebookId = notebookId;
    dm_.tbConfig->open();
    const bool opened = notebookOps_->OpenNotebook(notebookId);
    dm_.tbConfig->close();
    return opened;
}

void TfmMain::createNotebook(const QString& name) {
    notebookOps_->CreateNotebook(name);
}

void TfmMain::setNotebookCommandEnabled(bool enabled) {
    aNotebook->setEnabled(enabled);
}

void TfmMain::setNoteActions(const QList<QAction*>& actions) {
    NoteBar->clear();
    NoteBar->addActions(actions);
    // The Note bar is visible only while it holds commands; an empty list hides it.
    NoteBar->setVisible(!actions.isEmpty());
}

void TfmMain::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The window handle exists once the window is shown; the filter is installed only while the
    // start has not run.
    if (!started_)
        windowHandle()->installEventFilter(this);
}

// The window paints while it handles its first exposure; the start runs right after.
bool TfmMain::eventFilter(QObject* watched, QEvent* event) {
    if (watched == windowHandle() && event->type() == QEvent::Expose &&
        windowHandle()->isExposed()) {
        // The filter removes itself, so only the first exposure starts the program; the zero-delay
        // timer runs FormShow after this exposure's paint, once control is back in the event loop.
        windowHandle()->removeEventFilter(this);
        QTimer::singleShot(0, this, &TfmMain::FormShow);
    }
    return QMainWindow::eventFilter(watched, event);
}

void TfmMain::FormShow() {
    // started_ keeps a second call from connecting the database again.
    if (started_)
        return;
    started_ = true;
    // A store error is described with the data directory in view; any other standard exception
    // passes on its own text. Either one ends the start with no module shown.
    try {
        reconnectDatabase();
        LoadSystemSettings();
    } catch (const SqlError& error) {
        reportStartError(describeStoreError(error, state_.DataDir));
        return;
    } catch (const std::exception& error) {
        reportStartError(QString::fromUtf8(error.what()));
        return;
    }
    if (module_) // the user chose a module before the start
        return;
    // An active Notebook id of 0 means none is open, so the Introduction is shown; otherwise the
    // Notebook opens, and the Notebook module is shown only if it could be opened.
    if (state_.ActiveNotebookId == 0)
        ShowModule(Introduction);
    else
        OpenActiveNotebook();
}

// An error at start ends the start; the window stays open without a module so the user can
// read the message, reset the data path or exit. Commands that need the data stay disabled:
// the database is not open.
void TfmMain::reportStartError(const QString& text) {
    Interaction::current().showMessage(
        {MessageIcon::Error, QStringLiteral("Pelmar could not open its data"),
         text + QStringLiteral("\r\n\r\nCheck the data directory with File > Reset Data Path, "
                               "or restore the data from a backup."),
         MessageButton::Ok, MessageButton::Ok, true});
    // Every command without a submenu is disabled except Exit, Reset Data Path and Getting
    // Started; commands with submenus stay enabled, so the menus still open.
    const QList<QAction*> needNoData{FileExit1, ResetPAth, aGettingStarted};
    for (QAction* command : findChildren<QAction*>()) {
        if (!command->menu() && !needNoData.contains(command))
            command->setEnabled(false);
    }
}

void TfmMain::LoadSystemSettings() {
    Dataset& sys = *dm_.tbSys;
    // Values are read only from the first row and only when the table has one; an empty table
    // leaves the earlier settings in place.
    sys.open();
    if (!sys.isEmpty()) {
        sys.first();
        LoadSystemValues();
        sys.close();
        // The grids' group-by box takes the active-caption colour, as the header does.
        state_.SystemSettings.GroupBoxColor = palette().color(QPalette::Highlight).name();
    }
    // LoadSystemValues may have filled the active id from the stored default; if it is still 0,
    // the Notebook command is disabled.
    if (state_.ActiveNotebookId == 0)
        aNotebook->setEnabled(false);
}

void TfmMain::LoadSystemValues() {
    const Dataset& sys = *dm_.tbSys;
    // Integer columns are truncated to int, so flags such as SHOWHINT come through as 0 or 1 just
    // as they are stored.
    const auto number = [&](const char* column) {
        return int(sys.integer(QString::fromLatin1(column)));
    };
    SystemSettingsValues& s = state_.SystemSettings;
    s.UserName = sys.text(QStringLiteral("USERNAME"));
    s.DefaultFont = sys.text(QStringLiteral("DEFAULTFONT"));
    s.DefaultFontSize = number("DEFAULTFONTSIZE");
    s.ExternalBrowser = number("EXTERNALBROWSER");
    s.IncludeUser = number("INCLUDEUSER");
    s.IncludeLogo = number("INCLUDELOGO");
    // The four columns are joined with single spaces even when some are empty: "1 High St", "",
    // "Vic", "" gives "1 High St  Vic ".
    s.UserAddress =
        QStringList{sys.text(QStringLiteral("ADDRESS1")), sys.text(QStringLiteral("CITY")),
                    sys.text(QStringLiteral("STATE")), sys.text(QStringLiteral("COUNTRY"))}
            .join(QLatin1Char(' '));
    // LARGEFONTS turns on the large tool bar icons; see toolBarIconSize.
    setIconSize(toolBarIconSize(number("LARGEFONTS") != 0));
    // The stored default Notebook is used only when no Notebook id is active yet.
    if (state_.ActiveNotebookId == 0)
        state_.ActiveNotebookId = sys.integer(QStringLiteral("DEFAULTNBID"));
    // The window is maximised or restored to match MAXSTARTWINDOW each time the settings are
    // loaded, not only at the start.
    if (number("MAXSTARTWINDOW"))
        showMaximized();
    else if (isMaximized())
        showNormal();
    s.ShowHint = number("SHOWHINT");
    s.CloseBox = number("CLOSEBOX");
    s.GridLine = number("GRIDLINE");
    s.GridStyle = number("GRIDSTYLE");
    s.GroupLists = number("GROUPLISTS");
    // The built-in browser command is shown only for 0, while openWebAddress goes outside only for
    // exactly 1; with 2, for example, the command is hidden but links still open in the built-in
    // browser.
    aBrowser->setVisible(s.ExternalBrowser == 0);
}

// Every tool bar of the window follows the window's icon size. Small is the style's size, which
// the window starts with; large the style's large icons, or twice the small size in a style
// whose large icons are no larger.
QSize TfmMain::toolBarIconSize(bool large) const {
    const int small = style()->pixelMetric(QStyle::PM_ToolBarIconSize, nullptr, this);
    const int bigger = style()->pixelMetric(QStyle::PM_LargeIconSize, nullptr, this);
    // With a small size of 24 and large icons of 32, large gives 32; with both at 32, large gives
    // 64.
    const int size = !large ? small : bigger > small ? bigger : small * 2;
    return {size, size};
}

// Each module gets callbacks into this window rather than the window itself; the Notebook Manager
// is not built here, and any number not listed gives null.
QWidget* TfmMain::createModule(int module) {
    switch (module) {
    case Introduction:
        return new TfmIntroduction(state_);
    case Notebook:
        return new TfmNotebook(state_, dm_, *this);
    case WebBrowser:
        return new TfmBrowser(state_);
    case Categories:
        return new TfmCategory(state_, dm_,
                               {.notebookAvailable = [this] { return aNotebook->isEnabled(); },
                                .showNotebook = [this] { ShowModule(Notebook); },
                                .showReports = [this] { showReportSelector(Categories); }});
    case AddressBook:
        return new TfmAddressBook(
            state_, dm_,
            {.showMap = [this](const QString& location) { ShowMap(location); },
             .pickLocation = [this] { return pickLocation(state_, dm_, this).value_or(0); },
             .openLink = [this](const QString& link) { OpenLink(link); },
             .showReports = [this] { showReportSelector(AddressBook); }});
    case Sources:
        return new TfmSource(state_, dm_,
                             {.linkRepository =
                                  [this] {
                                      // The repository picker runs modally in its source
                                      // repository mode.
                                      TfmRepositoryAvailable picker(dm_, this);
                                      showModalWindow(picker,
                                                      TfmRepositoryAvailable::SourceRepository);
                                  },
                              .showReports = [this] { showReportSelector(Sources); }});
    case Events:
        return new TfmEvents(state_, dm_, [this] { showReportSelector(Events); });
    case People:
        // The People module gets import and export of the People table kind, plus its own reports.
        return new TfmPeople(state_, dm_,
                             {[this] { ImportTable(dm_, *notebookOps_, TableKind::People, this); },
                              [this] { ExportTable(dm_, *notebookOps_, TableKind::People, this); },
                              [this] { showReportSelector(People); }});
    case Forms:
        return new TfmForms;
    }
    return nullptr;
}

bool TfmMain::ShowModule(int module) {
    // The current Note is remembered whenever the Notebook was the active module, even if the
    // switch then fails or goes to the Notebook Manager.
    if (state_.ActiveModule == Notebook)
        state_.LastNoteItem = state_.CurrentNoteItem;
    // Module number 99 is treated as the Introduction.
    if (module == 99)
        module = Introduction;
    // The Notebook Manager neither closes the current module nor changes ActiveModule.
    if (module == NotebookManager) {
        ShowNotebookManager();
        return true;
    }
    // An unknown module number is refused before the current module is asked to close, so it stays
    // in view.
    if (!isModule(module) || !closeModule())
        return false;
    LblHeader->hide();
    NotebookManagerBar->hide();
    // The bars are hidden before the new module is built; a module that wants Note commands hands
    // them over through setNoteActions.
    NoteBar->hide();
    QWidget* next = createModule(module);
    // ActiveModule changes only once the old module has closed.
    state_.ActiveModule = module;
    module_ = next;
    DisplayPanel->addWidget(next);
    DisplayPanel->setCurrentWidget(next);
    return true;
}

bool TfmMain::isModule(int module) {
    // The list holds every module createModule can build; the Notebook Manager is not among them
    // because ShowModule handles it first.
    static const QList<int> modules{Introduction, Notebook, WebBrowser, Categories, AddressBook,
                                    Sources,      Events,   People,     Forms};
    return modules.contains(module);
}

// The shown module lets go of its datasets before the next one opens them; one that keeps a
// pending row it cannot store refuses and stays. It is deleted once control is back in the
// event loop: the switch may come from inside one of its own events (a link in a Note).
bool TfmMain::closeModule() {
    if (!module_)
        return true;
    // QWidget::close returns false when the module ignores its close event, for example over a row
    // it cannot store.
    if (!module_->close())
        return false;
    DisplayPanel->removeWidget(module_);
    module_->deleteLater();
    module_ = nullptr;
    return true;
}

// Each link kind opens in its own way, and any failure ends in the same generic notice; a kind
// outside the switch leaves opened false and gets that notice too.
void TfmMain::OpenLink(const QString& text) {
    bool opened = false;
    switch (classifyLink(text)) {
    case LinkKind::Mail:
        // A mail address gets the mailto: scheme after surrounding spaces are trimmed.
        opened = openUrl(QUrl(QStringLiteral("mailto:") + text.trimmed()));
        break;
    case LinkKind::Web:
        opened = openWebAddress(text);
        break;
    case LinkKind::File: {
        const QString document = resolveDocumentPath(text);
        // An unresolvable document gets its own notice and returns before the generic one.
        if (document.isEmpty()) {
            ShowNotice(NoticeKind::Information, QStringLiteral("File Not Found"),
                       QStringLiteral("The document cannot be located. It may have been moved to "
                                      "a different\r\ndirectory, renamed or deleted. \r\n\r\nIf "
                                      "the document is stored on this computer access the Note "
                                      "to\r\nwhich it is linked and correct the file path."));
            return;
        }
        // The resolved document is opened through its absolute path as a file URL.
        opened = openUrl(QUrl::fromLocalFile(QFileInfo(document).absoluteFilePath()));
        break;
    }
    }
    if (!opened) {
        ShowNotice(NoticeKind::Information, QStringLiteral("File Not Found"),
                   QStringLiteral("The URL or Document requested cannot be located or its format "
                                  "may \r\nnot be supported.\r\n\r\nPlease check the file path "
                                  "for the document and/or file \r\nassociations on this "
                                  "computer."));
    }
}

bool TfmMain::openWebAddress(const QString& address) {
    if (state_.SystemSettings.ExternalBrowser == 1)
        return openUrl(QUrl::fromUserInput(address.trimmed()));
    // Otherwise the built-in browser opens at this address, and the result counts as opened
    // whether or not the switch succeeded.
    state_.BrowserStartUrl = address;
    ShowModule(WebBrowser);
    return true;
}

void TfmMain::HelpContentsExecute() {
    const QString contents = state_.HtmlDir + QStringLiteral("help.html");
    // The help page must exist on disk; it is then opened as a file URL in whichever browser
    // openWebAddress picks.
    if (!QFileInfo::exists(contents) || !openWebAddress(QUrl::fromLocalFile(contents).toString())) {
        ShowNotice(NoticeKind::Information, QStringLiteral("Pelmar Help"),
                   QStringLiteral("The user guide %1 cannot be opened.\r\n\r\nInstall Pelmar "
                                  "again to restore its help pages.")
                       .arg(QDir::toNativeSeparators(contents)));
    }
}

void TfmMain::CheckforUpdatesExecute() {
    QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // Without a download location, the home folder takes its place.
    if (downloads.isEmpty())
        downloads = QDir::homePath();
    // The update message object is created once and kept for later checks.
    if (!updateMessage_)
        updateMessage_ = std::make_unique<TfmUMessage>();
    TfmUpdate window({.installedVersion = state_.FileVersion,
                      .updatePage = QUrl(addresses_.updatePage),
                      .downloadFolder = downloads,
                      .openFolder = openUrl},
                     *updateMessage_, this);
    showModal(window);
}

void TfmMain::AboutPelmarExecute() {
    TfmAbout window(state_, addresses_, programPicture(128), this);
    showModal(window);
}

void TfmMain::ShowMap(const QString& location) {
    // The location is percent-encoded before it is added to the map search address: "St Kilda"
    // becomes "St%20Kilda".
    OpenLink(state_.MapSearchAddress + QString::fromUtf8(QUrl::toPercentEncoding(location)));
}

void TfmMain::SetProgress(int position) {
    // Positions are clamped to the bar's range: 130 shows as 100 and -5 as 0.
    ProgressBar->setValue(std::clamp(position, 0, 100));
    ProgressBar->repaint();
    // Pending events are handled, but not user input, so the bar repaints during long work without
    // letting clicks start anything else.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void TfmMain::SetStatusText(const QString& text) {
    statusPanel_->setText(text);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Each family-file data module is created on first use and kept for the window's life.
TdmLegacy& TfmMain::legacyData() {
    if (!dmLegacy_)
        dmLegacy_ = std::make_unique<TdmLegacy>(state_, readLegacyFamilyFile);
    return *dmLegacy_;
}

TdmRy3& TfmMain::ry3Data() {
    if (!dmRy3_)
        dmRy3_ =
            std::make_unique<TdmRy3>(state_, readRy3FamilyFolder, readRy3FirstRecordsInChild);
    return *dmRy3_;
}

// File type 1 gives the Legacy browser and type 2 the Ry3 browser, both over the lazily made data
// modules; any other type gives null.
QWidget* TfmMain::createFamilyFileBrowser() {
    if (state_.FamilyFileType == 1)
        return new TfmLegacy(legacyData(), dm_, state_);
    if (state_.FamilyFileType == 2)
        return new TfmRy3(ry3Data(), dm_, state_);
    return nullptr;
}

void TfmMain::showFamilyFilePerson(qint64 recordId) {
    if (state_.FamilyFileType == 1)
        legacyData().ShowLegacyPerson(recordId);
    if (state_.FamilyFileType == 2)
        ry3Data().ShowRy3Person(recordId);
}

std::optional<qint64> TfmMain::resolveFamilyRin(qint64 rin) {
    if (state_.FamilyFileType == 1)
        return legacyData().ResolveFamilyRin(rin);
    if (state_.FamilyFileType == 2)
        return ry3Data().ResolveFamilyRin(rin);
    // For any other family file type the base host's answer is used.
    return NotebookHost::resolveFamilyRin(rin);
}

// The module numbers are the report groups of the Report Selector.
void TfmMain::showReportSelector(Module module) {
    TfmRptSelector selector(*rm_, state_, this);
    showModalWindow(selector, module);
}

int TfmMain::showModal(QDialog& window, int mode) {
    // All modal windows of the main window go through showModalWindow.
    return showModalWindow(window, mode);
}

void TfmMain::SystemConfigurationExecute() {
    // The backup settings come from the settings file, and the RY3 folder is asked for only while
    // it is not stored there.
    const AutoBackupSettings backup = readAutoBackupSettings(state_.SettingsFile);
    const bool askRy3SharedFolder = !TdmRy3::sharedFolderSet(state_.SettingsFile);
    TfmConfiguration window(dm_, this, backup, askRy3SharedFolder);
    // Only a Save counts; any other result drops the pending tbSys edits. The check boxes were
    // already posted as they were ticked.
    if (showModal(window) != QDialog::Accepted) {
        dm_.tbSys->cancel(); // what was typed, and the font and size chosen, are dropped
        return;
    }
    // The settings file is written only for a change, so a run on a data directory given on
    // the command line leaves it alone unless asked.
    if (window.autoBackupSettings() != backup) {
        // A write returns a problem text when it fails, and the text is shown as an error without
        // stopping the rest.
        if (const auto problem =
                writeAutoBackupSettings(state_.SettingsFile, window.autoBackupSettings()))
            ShowNotice(NoticeKind::Error, QStringLiteral("Automatic Backup"), *problem);
    }
    // An empty folder leaves any stored shared folder as it is.
    if (!window.ry3SharedFolder().isEmpty()) {
        if (const auto problem =
                TdmRy3::setSharedFolder(state_.SettingsFile, window.ry3SharedFolder()))
            ShowNotice(NoticeKind::Error, QStringLiteral("Relatively Yours 3"), *problem);
    }
    // The rows that wait for Save, the font and its size, are posted here.
    if (dm_.tbSys->editing())
        dm_.tbSys->post();
    // The window's own settings follow the saved values at once: icon size, maximising, hints and
    // the browser command.
    if (!dm_.tbSys->isEmpty())
        LoadSystemValues();
}

void TfmMain::ShowNotebookPreferences() {
    TfmNoteBookPreferences window(dm_, this);
    showModal(window);
    // Pending Notebook preference edits are posted however the window was closed.
    if (dm_.tbConfig->editing())
        dm_.tbConfig->post();
}

void TfmMain::closeEvent(QCloseEvent* event) {
    // Switching to the Introduction first makes the current module close; a module that refuses,
    // or a No to the exit question when CloseBox is 1, keeps the program running.
    if (!ShowModule(Introduction) ||
        (state_.SystemSettings.CloseBox == 1 &&
         !AskYesNo(NoticeKind::Question, QStringLiteral("Confirm"),
                   QStringLiteral("Are you sure that you want to exit?")))) {
        event->ignore();
        return;
    }
    // The Introduction itself is closed too, so no module holds datasets when the database
    // disconnects.
    closeModule();
    dm_.disconnectDatabase();
    // The backup runs after the disconnect, so it copies the data files while nothing has them
    // open.
    makeAutomaticBackup();
    event->accept();
}

void TfmMain::makeAutomaticBackup() {
    const AutoBackupSettings settings = readAutoBackupSettings(state_.SettingsFile);
    // Whether a backup is due depends on the setting, the day of the last backup found in the
    // folder and today's date.
    if (!autoBackupDue(settings.when, lastAutoBackupDay(settings.folder), QDate::currentDate()))
        return;
    AutoBackupResult result;
    try {
        // The result is filled inside the progress work; an exception skips the rest.
        runWithProgress(QStringLiteral("Making the automatic backup - please wait"), [&] {
            result = makeAutoBackup(state_.DataDir, settings, QDateTime::currentDateTime(),
                                    [this](int position) { SetProgress(position); });
        });
    } catch (const std::exception& error) {
        // Closing goes on regardless: the data itself is whole, only the copy is missing.
        ShowNotice(
            NoticeKind::Warning, QStringLiteral("Automatic Backup"),
            QStringLiteral("The automatic backup into\r\n%1\r\ncould not be made:"
                           "\r\n\r\n%2\r\n\r\nChoose another folder under "
                           "Options, or use Backup All Files next time.")
                .arg(QDir::toNativeSeparators(settings.folder), QString::fromUtf8(error.what())));
        return;
    }
    // A backup that was made but could not remove older copies still warns, listing each copy left
    // behind on its own line.
    if (!result.notDeleted.isEmpty()) {
        ShowNotice(NoticeKind::Warning, QStringLiteral("Automatic Backup"),
                   QStringLiteral("The automatic backup\r\n%1\r\nwas made, but these older "
                                  "backups could not be deleted:\r\n\r\n%2\r\n\r\nDelete "
                                  "them yourself when they are no longer needed.")
                       .arg(QDir::toNativeSeparators(result.archive),
                            result.notDeleted.join(QStringLiteral("\r\n"))));
    }
}

// Forgets the stored data directory and asks for a new one. The running program keeps the
// directory it started with; the new choice takes effect at the next start.
void TfmMain::ResetDataDirectory() {
    // A data directory fixed at start is left alone, and the stored choice is not touched.
    if (state_.DataDirFixed) {
        ShowNotice(NoticeKind::Information, QStringLiteral("Reset Data Path"),
                   QStringLiteral("Pelmar was started with the data directory\r\n%1\r\ngiven "
                                  "on the command line, so the stored data directory is left "
                                  "as it is.\r\n\r\nStart Pelmar without --data-dir to reset "
                                  "it.")
                       .arg(QDir::toNativeSeparators(state_.DataDir)));
        return;
    }
    ShowModule(Introduction);
    // If the stored choice cannot be forgotten, nothing further happens.
    if (!forgetDataDirectory(state_))
        return;
    ResolveDataDirectory(state_);
    // Cancelling the new choice ends the program with exit code 0.
    if (state_.DataDirChoiceCancelled)
        QCoreApplication::exit(0);
}

void TfmMain::runWithProgress(const QString& status, const std::function<void()>& work) {
    struct Restore {
        TfmMain* window;
        // The destructor runs whether the work returns or throws: the status text is cleared, the
        // bar hidden and the wait cursor taken off.
        ~Restore() {
            window->SetStatusText(QString());
            window->ProgressBar->hide();
            QApplication::restoreOverrideCursor();
        }
    };
    // The bar restarts at 0 so a previous run's position never shows.
    ProgressBar->setValue(0);
    ProgressBar->show();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Restore is made only after the override cursor is set, so it never removes a cursor that was
    // not set.
    const Restore restore{this};
    SetStatusText(status);
    work();
}

void TfmMain::reconnectDatabase() {
    // Both the start and a restore open the database this way: connect, bring the schema up to
    // date, then make sure the transfer table exists.
    dm_.ConnectDatabase();
    UpgradeSchema(dm_.dBase);
    ensureTransferTable(dm_.dBase);
}

void TfmMain::FileMaintenanceExecute() {
    // Switching to the Introduction first makes the module let go of its datasets; a module that
    // refuses stops the maintenance.
    if (!ShowModule(Introduction))
        return;
    RepairReport report;
    runWithProgress(QStringLiteral("Performing file maintenance - please wait"), [&] {
        SetProgress(10);
        // The database is disconnected and connected again so the repair starts on a fresh
        // connection.
        dm_.disconnectDatabase();
        dm_.ConnectDatabase();
        report = repairTables(dm_.dBase, [this](int position) { SetProgress(position); });
    });
    // A report that is not sound lists at most its first 10 damage lines and offers a restore;
    // maintenance ends without the success notice either way.
    if (!report.sound()) {
        // Never "complete" over a damaged file: say what is wrong and offer the way out.
        if (AskYesNo(NoticeKind::Warning, QStringLiteral("Damage Found"),
                     QStringLiteral("File Maintenance found damage that rebuilding the indexes "
                                    "cannot mend:\r\n\r\n%1\r\n\r\nRestore your data from "
                                    "the latest backup now?")
                         .arg(report.damage.mid(0, 10).join(QStringLiteral("\r\n")))))
            RestoreNotebooksExecute();
        return;
    }
    ShowNotice(NoticeKind::Information, QStringLiteral("Action Successful"),
               QStringLiteral("File Maintenance complete."));
    ShowModule(NotebookManager);
}

namespace {

// The dialog request names the caption and limits the choice to zip archives.
FileDialogRequest backupDialog(const QString& caption) {
    return {caption, QString(), QStringLiteral("Pelmar Backup (*.zip)"), QStringLiteral("zip")};
}

} // namespace

void TfmMain::BackUpNotebooksExecute() {
    if (!ShowModule(Introduction))
        return;
    const QString file =
        Interaction::current().saveFileName(backupDialog(QStringLiteral("Backup All Files")));
    if (file.isEmpty())
        return;
    // Every dataset is closed before the data directory is archived.
    dm_.CloseAllDatasets();
    // Only archive errors are turned into a notice here; other exceptions pass on to the caller.
    try {
        runWithProgress(QString(), [&] {
            backUpDataDirectory(state_.DataDir, file,
                                [this](int position) { SetProgress(position); });
        });
    } catch (const ArchiveError& error) {
        ShowNotice(NoticeKind::Information, QStringLiteral("Action Unsuccessful"),
                   QStringLiteral("An error has occurred in creating the archive file\r\n\r\n") +
                       error.message());
        return;
    }
    ShowNotice(NoticeKind::Information, QStringLiteral("Action Successful"),
               QStringLiteral("Archive ") + file + QStringLiteral(" created"));
}

void TfmMain::RestoreNotebooksExecute() {
    // A refused module switch or a No stops the restore before any file is chosen.
    if (!ShowModule(Introduction) ||
        !AskYesNo(NoticeKind::Information, QStringLiteral("Confirm"),
                  QStringLiteral("Restoring from a backup file will overwrite all existing "
                                 "data\r\n\r\nAre you sure that you want to continue?")))
        return;
    const QString file =
        Interaction::current().openFileName(backupDialog(QStringLiteral("Restore All Files")));
    if (file.isEmpty())
        return;
    // The database is disconnected before its files are overwritten.
    dm_.disconnectDatabase();
    std::optional<QString> failure;
    try {
        runWithProgress(QString(), [&] {
            restoreDataDirectory(state_.DataDir, file,
                                 [this](int position) { SetProgress(position); });
        });
    } catch (const ArchiveError& error) {
        failure = error.message();
    }
    // Told before the database opens again, since the data kept may be what could not open.
    if (failure) {
        ShowNotice(NoticeKind::Error, QStringLiteral("Action Unsuccessful"),
                   QStringLiteral("Your attempt to restore the file was unsuccessful. "
                                  "\r\n\r\nPlease refer to the User Guide for possible "
                                  "solutions.\r\n\r\n") +
                       *failure);
    }
    // The database opens again whether the restore succeeded or not, so a failed restore reopens
    // the data it left in place.
    reconnectDatabase();
    if (failure)
        return;
    // The Notebook that was open may not exist in the restored data: none is open now, and the
    // settings are the restored ones.
    state_.ActiveNotebookId = 0;
    LoadSystemSettings();
    aNotebook->setEnabled(false);
    ShowNotice(NoticeKind::Information, QStringLiteral("Action Successful"),
               QStringLiteral("Archive ") + file + QStringLiteral(" restored"));
}
