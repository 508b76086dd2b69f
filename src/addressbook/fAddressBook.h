#pragma once

#include "widgets/MasterModuleWindow.h"

#include <QStringList>

#include <functional>

class AddressEntryPage;
class Dataset;
class RepositoryTabs;
class ListPage;
class NavigationGroup;
class QAction;
class QMenu;
struct AppState;
struct LocationParts;
class Tdm;

// What the Address Book asks of the main window that shows it.
struct AddressBookHost {
    // Shows a location text on the web map.
    std::function<void(const QString& location)> showMap = {};
    // Lets the user choose a location of the Location master: its LID, 0 when none was chosen.
    // Without it the city editor offers no choice.
    std::function<qint64()> pickLocation = {};
    // Opens an e-mail address, a web address or a document. Without it the contact points and
    // resources offer no Internet command.
    std::function<void(const QString& link)> openLink = {};
    // Opens the Report Selector on the module's reports. Without it there is no Reports
    // command.
    std::function<void()> showReports = {};
};

// The Address Book module: the repositories, organisations and people the researcher deals
// with, listed by name, by contact point, by resource and by the last search, and shown one at
// a time on the "Repository" page, where the entry commands add, copy, edit and save them and
// the tabs below keep the entry's contact points, resources and note.
//
// A master module window on the shared entries dataset tbAddrM, which edits only on command;
// its current row is the entry shown on every page.
class TfmAddressBook : public MasterModuleWindow {
    Q_OBJECT
public:
    // The pages of pcAddressBook, in the order they are added.
    enum Page {
        PageResources = 0,
        PageRepositories = 1,
        PageSearchResults = 2,
        PageContacts = 3,
        PageRepository = 4,
    };

    TfmAddressBook(AppState& state, Tdm& dm, AddressBookHost host, QWidget* parent = nullptr);
    // Closes the Address Book datasets; closing the window first saves an entry being edited
    // and is refused while it cannot be saved.
    ~TfmAddressBook() override;

    // Applies the display settings, shows the repository list and opens the datasets; showing
    // the window runs it once.
    void FormShow();
    void ShowAddressPage(int page);
    // Shows the entry `cid` on the "Repository" page, or says that there is none.
    void AddressSelect(qint64 cid);
    // CurrentContactId := the entry of the row focused on the visible page.
    void TakeFocusedContactId();

    AddressEntryPage* entryPage() const { return entryPage_; }
    RepositoryTabs* repositoryTabs() const { return pcRepository; }
    ListPage* resourceList() const { return gvResourceList; }
    ListPage* repositoryList() const { return gvRespositoryList; }
    ListPage* searchList() const { return gvAddressBookSearch; }
    ListPage* contactList() const { return gvContactList; }
    NavigationGroup* maintainGroup() const { return ABMaintain; }

    // Entry commands ("Edit   ")
    QAction* AddressReports;
    QAction *AddressBookAdd, *AddressBookCopy, *AddressBookEdit, *AddressBookSave,
        *AddressBookCancel, *AddressBookDelete, *AddressBookEmpty;
    // Views ("View   ") and the search
    QAction *ABookReposDetail, *ViewRepositories, *ViewContactPoints, *ViewResources,
        *AddressSearchList, *SearchAddressBook;
    // The View Repository command of each list
    QAction *SelectFromRepositoryList, *SelectFromSearchResults, *SelectFromContactList,
        *SelectFromResourceList;

public Q_SLOTS:
    void AddressBookAddExecute();
    void AddressBookCopyExecute();
    void AddressBookEditExecute();
    void AddressBookSaveExecute();
    void AddressBookCancelExecute();
    void AddressBookDeleteExecute();
    void AddressBookEmptyExecute();
    void ABookReposDetailExecute();
    void ViewRepositoriesExecute();
    void ViewContactPointsExecute();
    void ViewResourcesExecute();
    void AddressSearchListExecute();
    void SearchAddressBookExecute();
    void SelectFromRepositoryListExecute();
    void SelectFromSearchResultsExecute();
    void SelectFromContactListExecute();
    void SelectFromResourceListExecute();
    void dbeCityPropertiesButtonClick();
    void btnMapClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    QString headerTitle() const override;

private:
    enum class EntryEditing { Editing, Browsing };

    void buildActions();
    void buildNavigationBar();
    void buildToolBar();
    void buildPages();
    void buildLists();
    bool FormClose();

    // Which entry commands are enabled: those that end an edit, or those that start one; the
    // tabs of contact points, resources and note wait while a new entry has no number yet.
    void setEntryCommands(EntryEditing mode);
    // The "Repository" page, with the entry commands of the mode.
    void SetAddressEditState(EntryEditing mode);
    void StartNewEntry();
    void StartCopyEntry();
    void StartEditEntry();
    void SaveEntry();
    bool ValidateEntry();
    void CancelEntry();
    void AddressDelete();
    void EmptyAddressBook();
    // Deletes the entries `condition` selects with their contact points, resources and notes,
    // all or nothing.
    void deleteEntries(const QString& condition, const QVariantList& values);
    LocationParts enteredLocation() const;
    void search();
    // The cid of the focused row of a list; 0 when there is none.
    qint64 focusedContactId(const Dataset& list) const;
    void selectFocusedEntry(const Dataset& list);

    AppState& state_;
    Tdm& dm_;
    AddressBookHost host_;
    bool shown_ = false;
    bool closed_ = false;
    // The entries' order and automatic editing when the window opened; sorting, grouping and
    // editing on command change them while it is shown.
    QStringList entriesOrder_;
    bool entriesAutoEdit_;
    QStringList searchHistory_;

    NavigationGroup *ABView, *ABMaintain;
    AddressEntryPage* entryPage_;
    RepositoryTabs* pcRepository;
    ListPage *gvResourceList, *gvRespositoryList, *gvAddressBookSearch, *gvContactList;
};
