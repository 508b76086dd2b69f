#pragma once

#include <QString>

#include <functional>

struct AppState;
class Tdm;

// Moving Notes between Notebooks: the user tags Notes of the open Notebook in the All Notes list
// (Tag2) and picks the destination in the Notebook list window. A moved Note keeps its Item, so
// its correspondence, research, persons and documents, which hang on the Item, go with it; they
// keep their own rows. File references and the destination's numbering stay as they are.

// Moves the tagged Notes of `fromNotebookId` into `toNotebookId` (none when it is 0), then
// clears the tag of every Note in every Notebook, as one transaction.
void moveTaggedNotes(Tdm& dm, qint64 fromNotebookId, qint64 toNotebookId);

// Move Tagged Notes to another Notebook: posts a pending edit of tbNote, sets TargetNotebookId
// to 0 and calls `chooseTargetNotebook` (the Notebook list window, which sets TargetNotebookId),
// moves the tagged Notes of the open Notebook there and filters tbNote to the open Notebook
// again, so that the moved Notes leave the list.
void NotesAllMove(Tdm& dm, AppState& state, const std::function<void()>& chooseTargetNotebook);

// The Notebook list window's Create: asks for a name and hands it to `createNotebook` (which
// refuses a name that exists); without a name, says that one is needed.
void createNotebookFromList(const std::function<void(const QString& name)>& createNotebook);
