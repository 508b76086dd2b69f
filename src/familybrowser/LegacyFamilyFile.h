#pragma once

#include "store/FamilyFileReader.h"
#include "store/Sqlite.h"

#include <QStringList>

#include <future>
#include <memory>
#include <optional>
#include <vector>

// The tables of a Legacy Family Tree file as the reader copied them into memory, where the
// program's queries run. The family file itself is only read, by the reader.
//
// The person list needs only the individuals' table, so that is read first and the list shows
// as soon as it is there; the tables of a person's families, events, places and to-do items
// are read meanwhile on a thread of their own into a second database, which joins the first
// (attached under the name "details", where the queries' unqualified table names find them)
// when a person's details are first wanted.
class LegacyFamilyFile {
public:
    LegacyFamilyFile();
    ~LegacyFamilyFile();

    // The tables the program reads: the person list's, and those of a person's details.
    static const QStringList& listTables();
    static const QStringList& detailTables();

    // Reads the person list's table of the family file afresh through `reader` and indexes
    // what the list needs; what went wrong, for the user, when it could not be read (the copy
    // is empty then).
    std::optional<QString> read(const FamilyFileReader& reader, const QString& path);
    // Indexes the list's other orders and starts reading the details' tables on a thread of
    // their own: the rest of what the copy may be asked for, once the list is on the screen.
    void prepareTheRest();
    // Forgets the copy.
    void clear();
    bool isRead() const { return read_; }

    // Makes the details' tables part of the copy, indexed by the keys a person's families,
    // events and to-do items are found by, waiting for their reading when it has not finished;
    // what went wrong, for the user, when they could not be read.
    std::optional<QString> readPersonDetails();

    Database& database() { return db_; }

private:
    struct ReadDetails {
        QString problem;
        std::unique_ptr<Database> tables;
    };

    void openEmpty();
    std::optional<QString> attachDetails(Database& details);
    void createIndexes(std::initializer_list<const char*> statements);

    Database db_;
    FamilyFileReader reader_;
    QString path_;
    bool read_ = false;
    std::future<ReadDetails> readingDetails_;
    std::optional<QString> detailsProblem_;
    bool detailsRead_ = false;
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
