#pragma once

#include "LegacyFamilyFile.h"
#include "store/FamilyFileReader.h"
#include "store/Sqlite.h"

#include <QStringList>

#include <optional>
#include <vector>

// The tables of a Relatively Yours 3 family folder, with the code table of its shared folder,
// as the reader copied them into memory, where the program's queries run. The folders themselves
// are only read, by the reader.
//
// Besides the tables the copy holds the view qPerson: each person's main name row (BACKREF 0)
// with the given names joined, the names the details look partners, parents and children up by.
class Ry3FamilyFile {
public:
    Ry3FamilyFile();

    // The tables read from the family folder, and the one read from the shared folder.
    static const QStringList& tables();
    static QString codeTable() { return QStringLiteral("CODES"); }

    // Reads the family folder afresh through `reader`, and the code table from `sharedFolder`
    // unless that is empty; what went wrong, for the user, when either could not be read (the
    // copy is empty then).
    std::optional<QString> read(const FamilyFileReader& reader, const QString& folder,
                                const QString& sharedFolder);
    void clear();
    bool isRead() const { return read_; }

    Database& database() { return db_; }

private:
    void openEmpty();
    std::optional<QString> readCodes(const FamilyFileReader& reader, const QString& sharedFolder);
    void prepareQueries();

    Database db_;
    bool read_ = false;
};

// The person list of a Relatively Yours 3 family folder as the browser shows it (main name rows
// only, in the order of PERSONREF), each row with the display rules applied: IID, Surname,
// First Name, Second Name, Gender, Born, Died, Living.
FamilyFilePersons ry3FamilyFilePersons(const FamilyFileReader& reader, const QString& folder);
// The headings of those columns.
QStringList ry3FamilyFilePersonHeadings();
