/*
 * Keeps an in-memory copy of a Legacy family file, read through a reader callback in two phases.
 * read loads the individuals' table and its name index. prepareTheRest adds the list's other
 * indexes and starts reading the detail tables into a separate database in the background.
 * readPersonDetails waits for that reading, copies the result into an attached schema named
 * details and indexes it. openEmpty resets everything and runs before each read.
 */
#include "LegacyFamilyFile.h"

#include "DisplayRules.h"

#include <sqlite3.h>

namespace {

const QString inMemory = QStringLiteral(":memory:");

} // namespace

LegacyFamilyFile::LegacyFamilyFile() {
    openEmpty();
}

// A reading of the details still under way is waited for: it uses the reader and the file.
LegacyFamilyFile::~LegacyFamilyFile() {
    if (readingDetails_.valid())
        readingDetails_.wait();
}

const QStringList& LegacyFamilyFile::listTables() {
    // Static locals are built once, and their first initialisation is thread-safe; this matters
    // because detailTables is also called from the reading thread.
    static const QStringList names{QStringLiteral("tblIR")};
    return names;
}

const QStringList& LegacyFamilyFile::detailTables() {
    static const QStringList names{QStringLiteral("tblMR"), QStringLiteral("tblCR"),
                                   QStringLiteral("tblER"), QStringLiteral("tblET"),
                                   QStringLiteral("tblLR"), QStringLiteral("tblTD")};
    return names;
}

void LegacyFamilyFile::openEmpty() {
    // A reading still running for the previous file is waited for before its result is dropped and
    // the copy is reopened.
    if (readingDetails_.valid())
        readingDetails_.wait();
    readingDetails_ = {};
    db_.open(inMemory);
    // The display rules are registered as SQL functions on the new connection, so queries and
    // filter conditions can call them by these names.
    addDisplayRuleFunction(db_, "legacy_date", FormatLegacyDate);
    addDisplayRuleFunction(db_, "legacy_gender", FormatLegacyGender);
    addDisplayRuleFunction(db_, "legacy_living", FormatLegacyLiving);
    read_ = false;
    detailsRead_ = false;
    detailsProblem_.reset();
}

void LegacyFamilyFile::clear() {
    openEmpty();
}

std::optional<QString> LegacyFamilyFile::read(const FamilyFileReader& reader, const QString& path) {
    openEmpty();
    const QString problem = reader(path, listTables(), db_);
    if (!problem.isEmpty()) {
        openEmpty(); // whatever the reader left behind
        return problem;
    }
    read_ = true;
    // The list opens ordered by surname and given name.
    createIndexes({"CREATE INDEX ir_name ON tblIR (Surname, GivenName)"});
    // The reader and path are kept for prepareTheRest, whose thread reads the same file again for
    // the detail tables.
    reader_ = reader;
    path_ = path;
    return std::nullopt;
}

void LegacyFamilyFile::prepareTheRest() {
    // Runs at most once per read: not before a successful read, not after the details are
    // attached, and not while a reading is pending.
    if (!read_ || detailsRead_ || readingDetails_.valid())
        return;
    // The other two orders of the list's headers; the RIN also finds a Note's person.
    createIndexes({"CREATE INDEX ir_given ON tblIR (GivenName, Surname)",
                   "CREATE INDEX ir_rin ON tblIR (IDIR)"});
    // The thread gets copies of the reader and path and its own database, so it never touches db_.
    // SQL errors are caught there and come back as the problem, not as an exception from get().
    readingDetails_ = std::async(std::launch::async, [reader = reader_, path = path_] {
        ReadDetails details{QString(), std::make_unique<Database>()};
        try {
            details.tables->open(inMemory);
            details.problem = reader(path, detailTables(), *details.tables);
        } catch (const SqlError& error) {
            details.problem = error.message();
        }
        return details;
    });
}

std::optional<QString> LegacyFamilyFile::readPersonDetails() {
    // After the first call the stored result is returned, whether success or a problem; before a
    // successful read the stored result is empty.
    if (!read_ || detailsRead_)
        return detailsProblem_;
    // Starts the reading if it has not started yet, so the get below always has a future to wait
    // on.
    prepareTheRest();
    detailsRead_ = true;
    ReadDetails details = readingDetails_.get();
    detailsProblem_ = details.problem.isEmpty() ? attachDetails(*details.tables)
                                                : std::optional<QString>(details.problem);
    if (!detailsProblem_) {
        // Indexes named details.* are created in the attached schema, on the tables copied there;
        // ir_id stays in main.
        createIndexes({"CREATE INDEX ir_id ON tblIR (ID)",
                       "CREATE INDEX details.mr_id ON tblMR (IDMR)",
                       "CREATE INDEX details.mr_husband ON tblMR (IDIRHusb)",
                       "CREATE INDEX details.mr_wife ON tblMR (IDIRWife)",
                       "CREATE INDEX details.cr_family ON tblCR (IDMR)",
                       "CREATE INDEX details.er_person ON tblER (IDIR)",
                       "CREATE INDEX details.et_id ON tblET (IDET)",
                       "CREATE INDEX details.lr_id ON tblLR (IDLR)",
                       "CREATE INDEX details.td_person ON tblTD (IDIR)"});
    }
    return detailsProblem_;
}

// The details' database copied whole into an empty one attached to the copy.
std::optional<QString> LegacyFamilyFile::attachDetails(Database& details) {
    try {
        db_.exec(QStringLiteral("ATTACH DATABASE ':memory:' AS details"));
    } catch (const SqlError& error) {
        return error.message();
    }
    // SQLite's online backup copies the main schema of the details database into the attached one;
    // when init fails, the error is read from the destination connection.
    sqlite3_backup* backup = sqlite3_backup_init(db_.handle(), "details", details.handle(), "main");
    if (!backup)
        return QString::fromUtf8(sqlite3_errmsg(db_.handle()));
    // A page count of -1 copies every page in one step; finish is always called to release the
    // backup, and only SQLITE_DONE counts as success.
    const int stepped = sqlite3_backup_step(backup, -1);
    sqlite3_backup_finish(backup);
    if (stepped != SQLITE_DONE)
        return QString::fromUtf8(sqlite3_errstr(stepped));
    return std::nullopt;
}

// An index over a table or column the file lacks is left out: the query that needs them says
// what is missing when it runs.
void LegacyFamilyFile::createIndexes(std::initializer_list<const char*> statements) {
    for (const char* statement : statements) {
        try {
            db_.exec(QString::fromLatin1(statement));
        } catch (const SqlError&) {
        }
    }
}

QStringList familyFilePersonHeadings() {
    return {QStringLiteral("RIN"),    QStringLiteral("Surname"), QStringLiteral("Given names"),
            QStringLiteral("Gender"), QStringLiteral("Born"),    QStringLiteral("Died"),
            QStringLiteral("Buried"), QStringLiteral("Living")};
}

FamilyFilePersons legacyFamilyFilePersons(const FamilyFileReader& reader, const QString& path) {
    // A separate copy used only for this list; its detail tables are never read.
    LegacyFamilyFile file;
    if (std::optional<QString> problem = file.read(reader, path))
        return {problem, {}};
    // One rule per selected column, in SELECT order; a null rule leaves RIN, surname and given
    // names as stored.
    const DisplayRule rules[] = {
        nullptr,          nullptr,          nullptr,          FormatLegacyGender,
        FormatLegacyDate, FormatLegacyDate, FormatLegacyDate, FormatLegacyLiving};
    FamilyFilePersons persons;
    try {
        Statement list = file.database().prepare(QStringLiteral(
            "SELECT IDIR, Surname, GivenName, Gender, BirthD, DeathD, BuriedD, Living FROM tblIR "
            "WHERE IDIR <> 0 ORDER BY Surname, GivenName, rowid"));
        while (list.next()) {
            QStringList row;
            for (int column = 0; column < list.columnCount(); ++column) {
                const QString stored = list.value(column).toString();
                row << (rules[column] ? rules[column](stored) : stored);
            }
            persons.rows.push_back(row);
        }
    } catch (const SqlError& error) {
        return {
            QStringLiteral("The family file's person list cannot be read: %1").arg(error.message()),
            {}};
    }
    return persons;
}
