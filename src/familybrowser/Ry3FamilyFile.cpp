/*
 * Keeps an in-memory SQLite copy of a family folder's tables, filled by a reader the caller
 * supplies, and builds the person list from it. Each read first reopens an empty database with the
 * display-rule SQL functions registered. The reader then fills the family tables, the shared
 * folder's code table is optionally copied in from a separate database, and finally the qPerson
 * view and the indexes are created. A reported problem, or an SqlError while preparing the
 * queries, reopens an empty database, and read_ is set only after every step has passed.
 * ry3FamilyFilePersons uses a short-lived instance to turn the main name rows into display
 * strings.
 */
#include "Ry3FamilyFile.h"

#include "DisplayRules.h"

namespace {

// SQLite's name for a private in-memory database; every open of it starts with no tables.
const QString inMemory = QStringLiteral(":memory:");

// A missing given-name part counts as empty, so that a person without a third or fourth name
// still has given names; the blanks of the missing parts are dropped from the end.
const char* const personView =
    "CREATE VIEW qPerson AS SELECT PERSONREF, SURNAME AS Surname, "
    "RTRIM(IFNULL(FIRST, '') || ' ' || IFNULL(\"SECOND\", '') || ' ' || IFNULL(THIRD, '') || ' ' "
    "|| IFNULL(FOURTH, '')) AS Given, SEX AS Gender, BORN_YMD AS Born, DIED_YMD AS Died, "
    "DECEASED AS Living, BACKREF FROM NAME WHERE BACKREF = 0";

// The same list is used for the CREATE TABLE and the SELECT in readCodes, so the columns line up
// with the four placeholders of its INSERT.
const char* const codeColumns = "CODECLASS, CODE, DESCR, AGCI_SRCE";

} // namespace

// Opening at once lets database() be used, for instance to build datasets on it, before any folder
// has been read.
Ry3FamilyFile::Ry3FamilyFile() {
    openEmpty();
}

// Built once, on the first call. These are the only names passed to the reader for the family
// folder.
const QStringList& Ry3FamilyFile::tables() {
    static const QStringList names{QStringLiteral("NAME"),     QStringLiteral("CHILDREN"),
                                   QStringLiteral("MARRIAGE"), QStringLiteral("EVENTS"),
                                   QStringLiteral("EVENTSPL"), QStringLiteral("TEXT"),
                                   QStringLiteral("RESEARCH")};
    return names;
}

// SQL functions are registered per connection, so every fresh database needs them again before
// queries such as the person list call ry3_name. Clearing read_ makes isRead false until a full
// read succeeds.
void Ry3FamilyFile::openEmpty() {
    db_.open(inMemory);
    addDisplayRuleFunction(db_, "ry3_name", FormatRy3Name);
    addDisplayRuleFunction(db_, "ry3_date", FormatRy3Date);
    addDisplayRuleFunction(db_, "ry3_gender", FormatRy3Gender);
    read_ = false;
}

void Ry3FamilyFile::clear() {
    openEmpty();
}

// The family tables are read first, and the codes only when that worked and sharedFolder is not
// empty. For example, if the family read reports nothing but the codes fail, problem is empty and
// codesProblem is set, so the copy is emptied and the codes message is returned.
std::optional<QString> Ry3FamilyFile::read(const FamilyFileReader& reader, const QString& folder,
                                           const QString& sharedFolder) {
    openEmpty();
    QString problem = reader(folder, tables(), db_);
    std::optional<QString> codesProblem;
    if (problem.isEmpty() && !sharedFolder.isEmpty())
        codesProblem = readCodes(reader, sharedFolder);
    if (!problem.isEmpty() || codesProblem) {
        openEmpty(); // whatever the reader left behind
        return problem.isEmpty() ? *codesProblem : problem;
    }
    // prepareQueries throws SqlError when NAME lacks a column that the view or its indexes name,
    // and the message then blames NAME.
    try {
        prepareQueries();
    } catch (const SqlError& error) {
        openEmpty();
        return QStringLiteral("The family folder's NAME table lacks what the person list needs "
                              "(%1).")
            .arg(error.message());
    }
    read_ = true;
    return std::nullopt;
}

// The reader fills an empty database, so the code table is read on its own and its rows copied.
std::optional<QString> Ry3FamilyFile::readCodes(const FamilyFileReader& reader,
                                                const QString& sharedFolder) {
    // A local database that is discarded when this returns; only its CODES rows reach db_.
    Database codes;
    codes.open(inMemory);
    const QString problem = reader(sharedFolder, {codeTable()}, codes);
    if (!problem.isEmpty())
        return QStringLiteral("The shared folder %1 cannot be read: %2").arg(sharedFolder, problem);
    try {
        // The table, its rows and its index are written inside one transaction, and an SqlError
        // skips the commit.
        Transaction transaction(db_);
        db_.exec(QStringLiteral("CREATE TABLE CODES (%1)").arg(QLatin1String(codeColumns)));
        Statement rows =
            codes.prepare(QStringLiteral("SELECT %1 FROM CODES").arg(QLatin1String(codeColumns)));
        while (rows.next())
            db_.run(QStringLiteral("INSERT INTO CODES VALUES (?, ?, ?, ?)"),
                    {rows.value(0), rows.value(1), rows.value(2), rows.value(3)});
        // Serves the events query's join of CODES on CODE.
        db_.exec(QStringLiteral("CREATE INDEX codes_code ON CODES (CODE)"));
        transaction.commit();
    } catch (const SqlError& error) {
        return QStringLiteral("The shared folder %1 has no usable code table CODES.DB (%2).")
            .arg(sharedFolder, error.message());
    }
    return std::nullopt;
}

// The person view and the name index the list needs must be there; the indexes of the details
// are left out for a table the folder lacks, whose query then says what is missing.
void Ry3FamilyFile::prepareQueries() {
    // These three statements are outside the loop's try, so an SqlError from any of them reaches
    // read and fails it.
    db_.exec(QString::fromLatin1(personView));
    db_.exec(QStringLiteral("CREATE INDEX name_person ON NAME (PERSONREF)"));
    db_.exec(QStringLiteral("CREATE INDEX name_xname ON NAME (SURNAME, FIRST, \"SECOND\")"));
    // Each detail index is tried on its own, so a table the folder lacks costs only its own index.
    for (const char* statement : {"CREATE INDEX children_person ON CHILDREN (PERSONREF)",
                                  "CREATE INDEX children_family ON CHILDREN (WEDKEY)",
                                  "CREATE INDEX marriage_husband ON MARRIAGE (HNAMEREF)",
                                  "CREATE INDEX marriage_wife ON MARRIAGE (WNAMEREF)",
                                  "CREATE INDEX eventspl_person ON EVENTSPL (PERSONREF)",
                                  "CREATE INDEX events_id ON EVENTS (EVENTREF)",
                                  "CREATE INDEX text_person ON TEXT (PERSONREF)",
                                  "CREATE INDEX research_person ON RESEARCH (PERSONREF)"}) {
        try {
            db_.exec(QString::fromLatin1(statement));
        } catch (const SqlError&) {
        }
    }
}

// The order must match the columns selected in ry3FamilyFilePersons.
QStringList ry3FamilyFilePersonHeadings() {
    return {QStringLiteral("IID"),         QStringLiteral("Surname"), QStringLiteral("First Name"),
            QStringLiteral("Second Name"), QStringLiteral("Gender"),  QStringLiteral("Born"),
            QStringLiteral("Died"),        QStringLiteral("Living")};
}

// No shared folder is given, so the copy has no CODES table. A read problem returns that message
// with no rows. Ordering by rowid after PERSONREF keeps rows with the same PERSONREF in the order
// they were read.
FamilyFilePersons ry3FamilyFilePersons(const FamilyFileReader& reader, const QString& folder) {
    Ry3FamilyFile file;
    if (std::optional<QString> problem = file.read(reader, folder, QString()))
        return {problem, {}};
    FamilyFilePersons persons;
    Statement list = file.database().prepare(QStringLiteral(
        "SELECT PERSONREF, ry3_name(SURNAME), ry3_name(FIRST), ry3_name(\"SECOND\"), "
        "ry3_gender(SEX), ry3_date(BORN_YMD), ry3_date(DIED_YMD), DECEASED FROM NAME "
        "WHERE BACKREF = 0 ORDER BY PERSONREF, rowid"));
    while (list.next()) {
        QStringList row;
        // Each value becomes a string, so a NULL column shows as an empty cell.
        for (int column = 0; column < list.columnCount(); ++column)
            row << list.value(column).toString();
        persons.rows.push_back(row);
    }
    return persons;
}
