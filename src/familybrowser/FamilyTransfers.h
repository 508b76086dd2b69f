#pragma once

#include <QString>

struct AppState;
class Tdm;

// The person a family-file browser hands to the Notebook: the identities the Notebook keeps
// and the name parts, each null part read as empty.
struct FamilyPerson {
    qint64 noteRecordId = 0; // a Note's FID
    qint64 noteRin = 0;      // a Note's RIN
    qint64 includedRin = 0;  // an included person's rin
    QString name;            // SelectedPersonName: the name parts joined, trimmed
    QString surname;         // as an included person stores them
    QString givenNames;
};

// What the browsers do after a transfer into the included persons.
enum class PersonsRefresh { Always, AfterInsertOnly };

// Links the person to the current Note: saved at once while the Note is browsed, left for the
// user to save while it is being edited. A Notebook without Notes is refused with a notice.
void AddtoNote(Tdm& dm, const FamilyPerson& person);
// A new Note about the person (its Subject the person's name, dated today), after the Note
// being edited is saved; refused with a notice when the person has no name.
void CreateNote(Tdm& dm, AppState& state, const FamilyPerson& person);
// The person as an included person of the current Note; refused with a notice when there is
// no current Note.
void CreatePerson(Tdm& dm, AppState& state, const FamilyPerson& person, PersonsRefresh refresh);
// Links the included person the user last asked to see (CurrentIncludedPersonKey) to the
// family-file person, without a message.
void AddtoPerson(Tdm& dm, AppState& state, const FamilyPerson& person, bool refreshPersons);
