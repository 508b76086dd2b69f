#pragma once

#include <QString>
#include <QStringList>

// The values of the single system settings row, as the program uses them.
struct SystemSettingsValues {
    QString UserName;
    QString UserAddress;
    // Until a settings row is loaded, the defaults of its columns: text typed into a new Note
    // keeps a family of its own rather than whatever the system's default font is.
    QString DefaultFont = QStringLiteral("Arial");
    int DefaultFontSize = 8;
    int ExternalBrowser = 0;
    int IncludeUser = 0;
    int IncludeLogo = 0;
    int ShowHint = 0;
    int CloseBox = 0;
    int GridLine = 0;
    int GridStyle = 0;
    int GroupLists = 0;
    // The colour of the grids' group-by box, as a colour name ("#rrggbb"): the active-caption
    // colour once a settings row was loaded; empty, the grids' own colour.
    QString GroupBoxColor;
};

// Application state that lives for the whole run, created by the program start and handed
// to the windows that read or change it.
struct AppState {
    // The folder of the program file, ending in '/'.
    QString ProgramDir;
    // Where the settings file and the default data directory live: beside the program when
    // that folder is writable, else in the user's configuration and data folders.
    QString SettingsFile;
    QString DefaultDataDir;

    QString DataDir;
    bool DataDirChoiceCancelled = false;
    // Set when the data directory was given on the command line: it is used without asking
    // and the settings file is left untouched.
    bool DataDirFixed = false;

    QString ProductName;
    QString FileVersion;
    QString CompanyName;
    QString LegalNotice;
    QStringList MonthNames;

    // The folder of the program's own files (sample.zip, events.lst, Reports/, HTML/): the
    // program's folder when they lie beside it, as in a build; once installed, the prefix's
    // share/pelmar/.
    // Ends in '/'.
    QString ResourcesDir;
    QString ReportsDir;
    QString HtmlDir;
    // The module shown (written by the main window's ShowModule) and the Note to return to in
    // the Notebook module (written by ShowModule as the Notebook module is left).
    int ActiveModule = 0;
    qint64 LastNoteItem = 0;
    // The address the Web Browser module opens with (written by the main window's OpenLink).
    QString BrowserStartUrl;
    // The web map service's search address; ShowMap appends the location.
    QString MapSearchAddress = QStringLiteral("https://www.openstreetmap.org/search?query=");

    // The open Notebook: its number (0 for none), name, screen labels, file numbering and
    // Family File.
    qint64 ActiveNotebookId = 0;
    QString ActiveNotebookName;
    QString NotebookLabelSubject;
    QString NotebookLabelTitle;
    QString NotebookLabelSource;
    QString NotebookLabelRepository;
    QString NotebookLabelFileNo;
    QString FileNoPrefix;
    QString FileNoSuffix;
    qint64 FileNoStart = 0;
    qint64 FileNoCounter = 0;
    bool FileNoAutoAssign = false;
    int FamilyFileType = 0; // 0 none, 1 Legacy Family Tree, 2 Relatively Yours 3
    QString FamilyFilePath;

    // Kept current by the data module as the current Note and Address Book entry move.
    qint64 CurrentNoteItem = 0;
    qint64 CurrentContactId = 0;

    // Loaded by the main window from the settings row at start and after Options.
    SystemSettingsValues SystemSettings;

    // Mailboxes between windows:
    // the text of the last Note search (written by the Note search of the Notebook window);
    QString NoteSearchText;
    // the text of the last Address Book search (written by the Address Book's search box);
    QString AddressSearchText;
    // the text of the last Sources search (written by the Sources window's search box), and the
    // source last chosen in the Select Source picker (0 for one without a source number);
    QString SourceSearchText;
    qint64 SelectedSourceId = 0;
    // the Notebook that tagged Notes move to (written by the Notebook list window, read and
    // cleared by the move);
    qint64 TargetNotebookId = 0;
    // a category whose Notes the Notebook window lists when it is next shown (written by the
    // Categories module);
    QString RelatedCategory;
    // the included person chosen in the Notebook window's lists (read by the Family File
    // browsers).
    qint64 CurrentIncludedPersonKey = 0;
};

// The state at program start for a program file in `programDir`: version information, month
// names and the placement of the settings file and the default data directory.
AppState initialAppState(const QString& programDir);

// "Jan" to "Dec", whatever the locale: the month names family-file dates are shown with.
const QStringList& monthAbbreviations();
