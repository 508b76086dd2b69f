#pragma once

#include "FamilyTransfers.h"
#include "FilterConditionEditor.h"
#include "widgets/ListPage.h"

#include <QWidget>

#include <functional>

class QAction;
class QPushButton;
class QLabel;

// What makes one family-file browser: its names, its list's columns and orders, the columns a
// condition may be put on, and how the focused row becomes a person.
struct FamilyBrowserSpec {
    const char* name; // the window's object name
    const char* grid; // the list grid and its view
    const char* view;
    const char* ruleWindow; // the window the display rules name
    const char* menu;       // the right-click menu
    const char* filterEditor;
    const char* category; // of the actions
    const char* hint;
    // The action names, in the order filter, link to Note, link to included person, create
    // included person, create Note, details.
    const char* actionNames[6];
    std::vector<ListColumn> columns;
    std::vector<const char*> hidden;
    QList<QStringList> headerOrders;
    std::vector<FilterColumn> filterColumns;
    // The person of the list's current row.
    std::function<FamilyPerson(const Dataset&)> person;
    // The record id that "Details" shows for the list's current row.
    std::function<qint64(const Dataset&)> detailId;
    PersonsRefresh createPersonRefresh;
    bool addToPersonRefreshes;
};

// A family-file browser on the Notebook window's Family File page: the persons of the family
// file, a filter the user builds, and the transfers of the focused person into the Notebook.
// The list's dataset starts filtered by its base condition, so that the first use of the
// filter toggle lists every person.
class FamilyBrowser : public QWidget {
    Q_OBJECT
public:
    FamilyBrowser(FamilyBrowserSpec spec, Dataset* list, Tdm& dm, AppState& state,
                  std::function<void(qint64 id)> showPerson, QWidget* parent = nullptr);

    ListPage* list() const { return list_; }
    FilterConditionEditor* filterEditor() const { return filterEditor_; }
    QAction *FilterPersons, *AddtoNoteAction, *AddtoPersonAction, *CreatePersonAction,
        *CreateNoteAction, *ViewPerson;

public Q_SLOTS:
    void FilterPersonsExecute();
    void AddtoNoteExecute();
    void AddtoPersonExecute();
    void CreatePersonExecute();
    void CreateNoteExecute();
    void ViewPersonExecute();

private:
    void buildActions();
    QWidget* buildBottomPanel();
    QLabel* commandLink(const char* name, const QString& caption, QAction* action);
    // Runs a transfer on the focused person; nothing when the list has no row.
    void transfer(const std::function<void(const FamilyPerson&)>& run);

    FamilyBrowserSpec spec_;
    Dataset* dataset_;
    Tdm& dm_;
    AppState& state_;
    std::function<void(qint64)> showPerson_;
    ListPage* list_ = nullptr;
    FilterConditionEditor* filterEditor_ = nullptr;
};
