/*
 * Carries a family-file person into the Notebook's data: it links the current Note or an included
 * person to the person's identities, or creates a Note or an included person from it. Most
 * outcomes are reported to the user through a notice. The persons dataset is refreshed after an
 * insert into pelper, and after an update when the caller asks for it.
 */
#include "FamilyTransfers.h"

#include "store/AppState.h"
#include "store/Dataset.h"
#include "store/datamod.h"
#include "ui/MessageBoxes.h"

#include <QDate>

namespace {

const QString fieldRecordId = QStringLiteral("FID");
const QString fieldRin = QStringLiteral("RIN");

// Writes both identities the Note keeps, FID and RIN, into the current record; the caller decides
// when the record is posted.
void setIdentity(Dataset& note, const FamilyPerson& person) {
    note.setValue(fieldRecordId, person.noteRecordId);
    note.setValue(fieldRin, person.noteRin);
}

} // namespace

void AddtoNote(Tdm& dm, const FamilyPerson& person) {
    Dataset& notes = *dm.tbNote;
    if (!notes.active() || notes.isEmpty()) {
        ShowNotice(NoticeKind::Warning, QStringLiteral("Link Unsuccessful"),
                   QStringLiteral("A note must exist before an individual can be linked to "
                                  "it.\r\nAlternatively select : Create a Note for the Person"));
        return;
    }
    // While the user is editing, the values are only set and the save or cancel is left to them;
    // otherwise the record is opened, set and posted at once.
    if (notes.editing()) {
        setIdentity(notes, person);
    } else {
        notes.edit();
        setIdentity(notes, person);
        notes.post();
    }
    ShowNotice(NoticeKind::Information, QStringLiteral("Link Successful"),
               person.name + QStringLiteral("\r\nhas been linked to the active note"));
}

void CreateNote(Tdm& dm, AppState& state, const FamilyPerson& person) {
    if (person.name.isEmpty()) {
        ShowNotice(NoticeKind::Warning, QStringLiteral("Note Creation Unsuccessful"),
                   QStringLiteral("A note cannot be created as a Name has not been "
                                  "assigned\r\nfor the selected person."));
        return;
    }
    Dataset& notes = *dm.tbNote;
    // An edit in progress is saved first, so its changes are kept before the new record is
    // inserted.
    if (notes.editing())
        notes.post();
    notes.insert({{QStringLiteral("NBID"), state.ActiveNotebookId},
                  {fieldRecordId, person.noteRecordId},
                  {fieldRin, person.noteRin},
                  {QStringLiteral("Subject"), person.name},
                  {QStringLiteral("Date"), QDate::currentDate()}});
    notes.post();
    ShowNotice(NoticeKind::Information, QStringLiteral("Note Created"),
               QStringLiteral("A Note for ") + person.name + QStringLiteral(" has been created."));
}

void CreatePerson(Tdm& dm, AppState& state, const FamilyPerson& person, PersonsRefresh refresh) {
    // A CurrentNoteItem below 1 is taken as no current Note; on this refusal the persons list is
    // refreshed only with PersonsRefresh::Always.
    if (state.CurrentNoteItem < 1) {
        ShowNotice(NoticeKind::Warning, QStringLiteral("Link Unsuccessful"),
                   QStringLiteral("Cannot add ") + person.name +
                       QStringLiteral(" as an Included Person.\r\nA note must exist before an "
                                      "individual can be linked to it."));
        if (refresh == PersonsRefresh::Always)
            dm.tbPer->refresh();
        return;
    }
    dm.RunSQL(QStringLiteral("INSERT INTO pelper (item, sname, gname, rin) VALUES (?, ?, ?, ?)"),
              {state.CurrentNoteItem, person.surname, person.givenNames, person.includedRin});
    ShowNotice(NoticeKind::Information, QStringLiteral("Link Successful"),
               person.name + QStringLiteral("\r\nhas been added to the active note"));
    dm.tbPer->refresh();
}

void AddtoPerson(Tdm& dm, AppState& state, const FamilyPerson& person, bool refreshPersons) {
    // The row is matched by both the current Note's item and the included person's key; when no
    // row matches, nothing changes and no notice says so.
    dm.RunSQL(QStringLiteral("UPDATE pelper SET rin = ? WHERE item = ? AND key = ?"),
              {person.includedRin, state.CurrentNoteItem, state.CurrentIncludedPersonKey});
    if (refreshPersons)
        dm.tbPer->refresh();
}
