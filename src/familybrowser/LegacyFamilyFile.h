#pragma once

#include "store/FamilyFileReader.h"
#include "store/Sqlite.h"

#include <QStringList>

#include <optional>
#include <vector>

// The tables of a Legacy Family Tree file as the reader copied them into memory, where the
// program's queries run. The family file itself is only read, by the reader.
class LegacyFamilyFile {
public:
    LegacyFamilyFile();

    // The tables the program reads.
    static const QStringList& tables();

    // Reads the family file afresh through `reader` and indexes what the person list needs;
    // what went wrong, for the user, when it could not be read (the copy is empty then).
    std::optional<QString> read(const FamilyFileReader& reader, const QString& path);
    // Forgets the copy.
    void clear();
    bool isRead() const { return read_; }

    // Indexes the keys a person's families, events and to-do items are found by; done once
    // per copy, as soon as the program is idle after reading or when a person is first shown.
    void indexPersonDetails();

    Database& database() { return db_; }

private:
    void openEmpty();
    void createIndexes(std::initializer_list<const char*> statements);

    Database db_;
    bool read_ = false;
    bool detailsIndexed_ = false;
};

// The person list of a Legacy family file as the browser shows it (persons whose RIN is 0 left
// out, ordered by surname and given name), each row with the display rules applied: RIN,
// Surname, Given names, Gender, Born, Died, Buried, Living.
struct FamilyFilePersons {
    std::optional<QString> problem;
    std::vector<QStringList> rows;
};
FamilyFilePersons legacyFamilyFilePersons(const FamilyFileReader& reader, const QString& path);
// The headings of those columns.
QStringList familyFilePersonHeadings();
