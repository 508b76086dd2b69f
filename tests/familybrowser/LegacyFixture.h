#pragma once

#include "store/AppState.h"
#include "store/FamilyFileReader.h"
#include "store/Sqlite.h"

#include <QFile>
#include <QStringList>
#include <QVariant>

#include <map>
#include <utility>
#include <vector>

// A Legacy family file described as data, and a reader that copies it into the program's
// database as the real reader copies a file's tables: each table with the columns the program
// reads, and the rows added to it. Tables may be left out or laid out otherwise, to show what
// the program makes of a file that lacks them.
class LegacyFixture {
public:
    using Values = std::vector<std::pair<QString, QVariant>>;

    LegacyFixture() {
        layouts_ = {
            {"tblIR",
             "ID INTEGER, IDIR INTEGER, Surname TEXT, GivenName TEXT, SoundsLike TEXT, Prefix "
             "TEXT, "
             "Title TEXT, Gender INTEGER, Living INTEGER, BirthD TEXT, IDLRBirth INTEGER, "
             "BirthNote TEXT, ChrisD TEXT, IDLRChris INTEGER, ChrisNote TEXT, DeathD TEXT, "
             "IDLRDeath INTEGER, DeathNote TEXT, DeathCause TEXT, BuriedD TEXT, IDLRBuried "
             "INTEGER, BuriedNote TEXT, IDMRParents INTEGER, UserRef TEXT, NeverMarried INTEGER, "
             "Notes TEXT, \"References\" TEXT, Medical TEXT"},
            {"tblMR",
             "IDMR INTEGER, IDIRHusb INTEGER, IDIRWife INTEGER, HusbSurname TEXT, HusbGivenName "
             "TEXT, WifeSurname TEXT, WifeGivenName TEXT, MarD TEXT, IDLRMar INTEGER"},
            {"tblCR", "IDMR INTEGER, IDIR INTEGER"},
            {"tblER", "IDIR INTEGER, EventD TEXT, IDET INTEGER, \"Desc\" TEXT, IDLREvent INTEGER"},
            {"tblET", "IDET INTEGER, EventType TEXT"},
            {"tblLR", "IDLR INTEGER, Location TEXT"},
            {"tblTD",
             "IDIR INTEGER, ToDoName TEXT, Status INTEGER, ToDoType INTEGER, OpenedD TEXT, "
             "ClosedD TEXT, Priority INTEGER, \"Desc\" TEXT, Results TEXT, FilingRef TEXT"},
        };
    }

    LegacyFixture& add(const char* table, Values values) {
        rows_.push_back({QString::fromLatin1(table), std::move(values)});
        return *this;
    }
    // A person of tblIR: record id, RIN and names; further columns in `more`.
    LegacyFixture& person(qint64 id, qint64 rin, const QVariant& surname, const QVariant& given,
                          Values more = {}) {
        Values values{{QStringLiteral("ID"), id},
                      {QStringLiteral("IDIR"), rin},
                      {QStringLiteral("Surname"), surname},
                      {QStringLiteral("GivenName"), given}};
        values.insert(values.end(), more.begin(), more.end());
        return add("tblIR", std::move(values));
    }
    LegacyFixture& withoutTable(const char* table) {
        layouts_.erase(table);
        return *this;
    }
    LegacyFixture& layout(const char* table, const char* columns) {
        layouts_[table] = columns;
        return *this;
    }

    // Copies the named tables of the file that it holds into `into`, as a reader does, every
    // row in one transaction.
    void copyInto(Database& into, const QStringList& tables) const {
        const auto copied = [&](const QString& table) {
            return tables.contains(table) && layouts_.contains(table.toStdString());
        };
        Transaction transaction(into);
        for (const auto& [table, columns] : layouts_) {
            if (copied(QString::fromLatin1(table))) {
                into.exec(QStringLiteral("CREATE TABLE %1 (%2)")
                              .arg(QString::fromLatin1(table), QString::fromLatin1(columns)));
            }
        }
        for (const auto& [table, values] : rows_) {
            if (!copied(table))
                continue;
            QStringList names;
            QVariantList bound;
            for (const auto& [column, value] : values) {
                names << QLatin1Char('"') + column + QLatin1Char('"');
                bound << value;
            }
            into.run(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(table, names.join(QLatin1Char(',')),
                              QStringLiteral("?,").repeated(int(bound.size())).chopped(1)),
                     bound);
        }
        transaction.commit();
    }

    // A reader of this file, whatever path it is given.
    FamilyFileReader reader() const {
        return [fixture = *this](const QString&, const QStringList& tables, Database& into) {
            fixture.copyInto(into, tables);
            return QString();
        };
    }

private:
    std::map<std::string, const char*> layouts_;
    std::vector<std::pair<QString, Values>> rows_;
};

// A reader that cannot read the file, as when the file is damaged or the reading gave up.
inline FamilyFileReader failingReader(const QString& message) {
    return [message](const QString&, const QStringList&, Database&) { return message; };
}

// Links the state's Notebook to a Legacy family file at `path`, which is made (empty) so that
// the program finds a file there; the fixture's reader gives its contents. False when it cannot
// be made.
inline bool linkLegacyFile(AppState& state, const QString& path) {
    QFile file(path);
    state.FamilyFilePath = path;
    state.FamilyFileType = 1;
    return file.open(QIODevice::WriteOnly);
}
