#pragma once

#include <QString>
#include <QStringList>

struct AppState;
class Tdm;

// Searching Notes fills the search table pelsnb, which the Notebook window's Search Results view
// shows through tbNBSearch. The table holds the last search (or Active list) only, for all
// Notebooks together, and survives the program.

enum class NoteSearchKind {
    AllNotebooks = 0,
    CurrentNotebook = 1, // the Notebook `notebookId` names
    Category = 2,        // every Note of one category, in all Notebooks, sorted by Subject
};

// Empties pelsnb and fills it with the Notes that `value` finds, with the name of each Note's
// Notebook. A word search looks in Details (as plain text), FileNo, Title, Source, Category,
// Repository and Subject; a Note is found when one of them holds every word of the value. The
// category search compares the category exactly. Runs as one transaction; returns the number of
// Notes found.
int fillSearchResults(Tdm& dm, NoteSearchKind kind, const QString& value, qint64 notebookId = 0);

// Empties pelsnb and fills it with the Notes of a Notebook that are tagged Active.
int fillActiveList(Tdm& dm, qint64 notebookId);

// Opens tbNBSearch; when it has no rows, tells the user that nothing was found. True when there
// are results to show.
bool openSearchResults(Tdm& dm);

// The Notebook window's search, without the window: the searched texts of the window's life
// (the "Search for" drop-down list) and the Go menu's search commands. A window that gets true
// from a search shows the Search Results view.
class NoteSearch {
public:
    NoteSearch(Tdm& dm, AppState& state);

    // Every change of the "Search for" text.
    void setSearchText(const QString& text);

    // Current Notebook and Search All Notebooks: with a blank search text nothing happens.
    bool searchCurrentNotebook();
    bool searchAllNotebooks();
    // The Notes of one category in every Notebook (the Category window's Related Notes).
    bool searchCategory(const QString& category);

    // Records the value in the history, then fills pelsnb (tbNBSearch is closed meanwhile).
    void SearchNotes(NoteSearchKind kind, const QString& value);

    // Every searched text in order, a repeated search repeated.
    const QStringList& history() const { return history_; }

private:
    bool searchFor(NoteSearchKind kind, const QString& value);

    Tdm& dm_;
    AppState& state_;
    QStringList history_;
};
