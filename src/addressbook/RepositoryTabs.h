#pragma once

#include <QTabWidget>

#include <functional>

class FieldBinder;
class QAction;
class QPlainTextEdit;
class SubRecordPage;
struct AppState;
class Tdm;

// The tabs under an Address Book entry (pcRepository): its contact points, its resources and
// its note, each following the current entry.
//
// Contact points and resources are added, copied and edited in their own windows, which need
// an entry to belong to. Internet opens a contact point's address when it is a whole e-mail or
// web address (and says what is wrong otherwise), or a resource's location as any link; View
// Source shows the master source a resource points to. The note is plain text, edited in place
// once its Edit has been chosen, and stored when another entry is shown or the window closes.
class RepositoryTabs : public QTabWidget {
    Q_OBJECT
public:
    // `openLink` opens an e-mail address, a web address or a document; without it there is no
    // Internet command.
    RepositoryTabs(AppState& state, Tdm& dm, std::function<void(const QString&)> openLink,
                   QWidget* parent = nullptr);
    // Gives the note back its editing on command.
    ~RepositoryTabs() override;

    SubRecordPage* contactsPage() const { return tsContacts; }
    SubRecordPage* resourcesPage() const { return tsResources; }
    QWidget* notesPage() const { return tsContactNotes; }

    QPlainTextEdit* dbeABMemo;
    QAction *aContactIntenet, *aResourcesInternet, *aResourcesSource, *aReposNotesEdit,
        *aReposNotesDelete;

public Q_SLOTS:
    void aContactIntenetExecute();
    void aResourcesInternetExecute();
    void aResourcesSourceExecute();
    void aReposNotesEditExecute();
    void aReposNotesDeleteExecute();

private:
    struct ListTab;
    SubRecordPage* buildListTab(const ListTab& tab);
    // A command of the page's own at the end of its tool panel.
    QAction* addTool(SubRecordPage* page, const char* name, const char* caption, const char* icon,
                     void (RepositoryTabs::*execute)());
    SubRecordPage* buildContactsPage();
    SubRecordPage* buildResourcesPage();
    QWidget* buildNotesPage();
    bool hasEntries() const;
    // The note of an entry without one gets a row to type into while its editing is on.
    void offerNoteRow();

    AppState& state_;
    Tdm& dm_;
    std::function<void(const QString&)> openLink_;
    bool notesAutoEdit_;
    bool noteEditing_ = false;
    SubRecordPage *tsContacts, *tsResources;
    QWidget* tsContactNotes;
    FieldBinder* noteBinder_;
};
