/*
 * Builds descriptions of Legacy family databases for the Jet writer from a fixed catalog of seven
 * table definitions. emptyTable copies one definition with no rows, and emptyFamily copies every
 * one in catalog order. smallFamily and generatedFamily find those copies by name with tableOf and
 * fill them through addRow, which lays values out in column order and rejects unknown fields. The
 * catalog is a function-local static built once on first use and never given rows, so every family
 * starts from the same empty tables.
 */
#include "LegacyFixture.h"

#include <algorithm>
#include <stdexcept>

namespace legacy {
namespace {

using jet::Type;

// Each definition's third member is an empty row list. The order of this list fixes the order of
// tableNames and of the tables in every database emptyFamily builds.
const std::vector<jet::Table>& definitions() {
    static const std::vector<jet::Table> tables{
        {QStringLiteral("tblIR"),
         {{"ID", Type::LongInteger},
          {"IDIR", Type::LongInteger},
          {"Surname", Type::Text},
          {"GivenName", Type::Text},
          {"SoundsLike", Type::Text},
          {"Prefix", Type::Text},
          {"Title", Type::Text},
          {"Gender", Type::Integer},
          {"Living", Type::Integer},
          {"BirthD", Type::Text},
          {"IDLRBirth", Type::LongInteger},
          {"BirthNote", Type::Memo},
          {"ChrisD", Type::Text},
          {"IDLRChris", Type::LongInteger},
          {"ChrisNote", Type::Memo},
          {"DeathD", Type::Text},
          {"IDLRDeath", Type::LongInteger},
          {"DeathNote", Type::Memo},
          {"DeathCause", Type::Text},
          {"BuriedD", Type::Text},
          {"IDLRBuried", Type::LongInteger},
          {"BuriedNote", Type::Memo},
          {"IDMRParents", Type::LongInteger},
          {"UserRef", Type::Text},
          {"NeverMarried", Type::Boolean},
          {"Notes", Type::Memo},
          {"References", Type::Memo},
          {"Medical", Type::Memo}},
         {}},
        {QStringLiteral("tblMR"),
         {{"IDMR", Type::LongInteger},
          {"IDIRHusb", Type::LongInteger},
          {"IDIRWife", Type::LongInteger},
          {"HusbSurname", Type::Text},
          {"HusbGivenName", Type::Text},
          {"WifeSurname", Type::Text},
          {"WifeGivenName", Type::Text},
          {"MarD", Type::Text},
          {"IDLRMar", Type::LongInteger}},
         {}},
        {QStringLiteral("tblCR"), {{"IDMR", Type::LongInteger}, {"IDIR", Type::LongInteger}}, {}},
        {QStringLiteral("tblER"),
         {{"IDIR", Type::LongInteger},
          {"EventD", Type::Text},
          {"IDET", Type::LongInteger},
          {"Desc", Type::Memo},
          {"IDLREvent", Type::LongInteger}},
         {}},
        {QStringLiteral("tblET"), {{"IDET", Type::LongInteger}, {"EventType", Type::Text}}, {}},
        {QStringLiteral("tblLR"), {{"IDLR", Type::LongInteger}, {"Location", Type::Text}}, {}},
        {QStringLiteral("tblTD"),
         {{"IDIR", Type::LongInteger},
          {"ToDoName", Type::Text},
          {"Status", Type::Integer},
          {"ToDoType", Type::Integer},
          {"OpenedD", Type::Text},
          {"ClosedD", Type::Text},
          {"Priority", Type::Integer},
          {"Desc", Type::Memo},
          {"Results", Type::Memo},
          {"FilingRef", Type::Text}},
         {}},
    };
    return tables;
}

// Exact, case-sensitive name match that throws when no table has the name. The returned reference
// points into database.tables, so it stays valid only while that vector is not resized; neither
// family builder adds tables after emptyFamily.
jet::Table& tableOf(jet::Database& database, const QString& name) {
    for (jet::Table& table : database.tables)
        if (table.name == name)
            return table;
    throw std::invalid_argument("no such table");
}

// encodingKey keeps its default of 0, so every family built here is written unencoded.
jet::Database emptyFamily() {
    jet::Database database;
    for (const QString& name : tableNames())
        database.tables.push_back(emptyTable(name));
    return database;
}

} // namespace

// Follows the catalog's order, so the names line up with the tables of emptyFamily's database.
QStringList tableNames() {
    QStringList names;
    for (const jet::Table& table : definitions())
        names << table.name;
    return names;
}

// Returns a copy, so rows added by callers never reach the shared catalog. A name the catalog
// lacks throws instead of yielding an empty table.
jet::Table emptyTable(const QString& name) {
    for (const jet::Table& table : definitions())
        if (table.name == name)
            return table;
    throw std::invalid_argument("not a table of a Legacy family file");
}

// One value per column in column order; values.value gives a null QVariant for any field not
// named. For example, tblCR with only IDIR 3 becomes [NULL, 3].
void addRow(jet::Table& table, const QVariantMap& values) {
    QVariantList row;
    for (const jet::Column& column : table.columns)
        row << values.value(column.name);
    // Every named field must match a column exactly. One unknown or misspelt key throws before
    // push_back, so a failing call leaves the table unchanged.
    for (auto value = values.keyBegin(); value != values.keyEnd(); ++value)
        if (std::none_of(table.columns.begin(), table.columns.end(),
                         [&](const jet::Column& column) { return column.name == *value; }))
            throw std::invalid_argument("a value for a field the table does not have");
    table.rows.push_back(row);
}

jet::Database smallFamily() {
    jet::Database family = emptyFamily();
    // Captures family by reference and looks the table up on each call, so rows land in this
    // database's copies.
    const auto add = [&family](const char* table, const QVariantMap& values) {
        addRow(tableOf(family, QString::fromLatin1(table)), values);
    };
    add("tblLR", {{"IDLR", 1}, {"Location", "Boston, Suffolk, Massachusetts"}});
    // Non-ASCII place names, one within Latin-1 and one beyond it, test text that is not plain
    // ASCII.
    add("tblLR", {{"IDLR", 2}, {"Location", QString::fromUtf8("Ærøskøbing, Danmark")}});
    add("tblLR", {{"IDLR", 3}, {"Location", QString::fromUtf8("Москва")}});
    add("tblET", {{"IDET", 1}, {"EventType", "Census"}});
    add("tblET", {{"IDET", 2}, {"EventType", "Occupation"}});
    // John Smith has memos of three sizes: a short BirthNote, a DeathNote of 3010 characters and a
    // short Notes. Fields he leaves out, such as Prefix, are stored as NULL.
    add("tblIR", {{"ID", 1},
                  {"IDIR", 1},
                  {"Surname", "Smith"},
                  {"GivenName", "John"},
                  {"Gender", 1},
                  {"Living", 0},
                  {"BirthD", "0012031850"},
                  {"IDLRBirth", 1},
                  {"BirthNote", "Born at home."},
                  {"DeathD", "0005061920"},
                  {"IDLRDeath", 1},
                  {"DeathCause", "Pneumonia"},
                  {"DeathNote", QStringLiteral("Obituary: ") + QString(3000, QLatin1Char('o'))},
                  {"Notes", "Census 1880 checked."},
                  {"NeverMarried", false}});
    add("tblIR", {{"ID", 2},
                  {"IDIR", 2},
                  {"Surname", "O'Brien"},
                  {"GivenName", "Mary"},
                  {"Gender", 2},
                  {"Living", 0},
                  {"BirthD", "1000001852"},
                  {"IDLRBirth", 2}});
    // Medical holds 6000 repeated letters between a non-Latin-1 character and a short tail, so its
    // first and last characters can both be checked.
    add("tblIR", {{"ID", 3},
                  {"IDIR", 3},
                  {"Surname", "Smith"},
                  {"GivenName", "William"},
                  {"Gender", 1},
                  {"Living", 1},
                  {"IDMRParents", 1},
                  {"BirthD", "0001011880"},
                  {"IDLRBirth", 3},
                  {"Medical", QString::fromUtf8("Ω ") + QString(6000, QLatin1Char('m')) +
                                  QStringLiteral(" end")}});
    // IDIR 0 with names but no Gender or Living.
    add("tblIR", {{"ID", 4}, {"IDIR", 0}, {"Surname", "Hidden"}, {"GivenName", "Nobody"}});
    // A person with no names, no parents and no marriage; NeverMarried is the only yes/no value
    // set to true.
    add("tblIR", {{"ID", 5}, {"IDIR", 5}, {"Gender", 0}, {"NeverMarried", true}});
    add("tblMR", {{"IDMR", 1},
                  {"IDIRHusb", 1},
                  {"IDIRWife", 2},
                  {"HusbSurname", "Smith"},
                  {"HusbGivenName", "John"},
                  {"WifeSurname", "O'Brien"},
                  {"WifeGivenName", "Mary"},
                  {"MarD", "0014061875"},
                  {"IDLRMar", 1}});
    add("tblCR", {{"IDMR", 1}, {"IDIR", 3}});
    add("tblER", {{"IDIR", 1},
                  {"EventD", "0000001880"},
                  {"IDET", 1},
                  {"Desc", "Living in Boston with wife and son."},
                  {"IDLREvent", 1}});
    add("tblER", {{"IDIR", 3},
                  {"EventD", "0000001900"},
                  {"IDET", 2},
                  {"Desc", "Carpenter"},
                  {"IDLREvent", 2}});
    add("tblTD", {{"IDIR", 1},
                  {"ToDoName", "Find the death record"},
                  {"Status", 0},
                  {"ToDoType", 1},
                  {"OpenedD", "0001012020"},
                  {"Priority", 2},
                  {"Desc", "Write to the city archives."},
                  {"FilingRef", "F-12"}});
    return family;
}

// Person p's parents are marriage (p+1)/2 - 1, and each even p closes marriage p/2 as wife of p-1.
// Tracing it: p=1 and p=2 have no parents, and p=2 creates marriage 1 (husband 1, wife 2). p=3 and
// p=4 are children of marriage 1, and p=4 creates marriage 2. Every reference therefore points at
// a marriage already added.
jet::Database generatedFamily(int persons) {
    static const QStringList surnames{"Smith",
                                      "Jones",
                                      "Brown",
                                      "Taylor",
                                      "Wilson",
                                      "Davies",
                                      "Evans",
                                      "Thomas",
                                      "Johnson",
                                      "Roberts",
                                      "Walker",
                                      "O'Neill",
                                      QString::fromUtf8("Müller"),
                                      "Martin"};
    static const QStringList givenNames{"John",  "Mary",   "William", "Elizabeth", "James",
                                        "Sarah", "George", "Ann",     "Thomas",    "Margaret"};
    // Every location reference below has the form 1 + n % locationCount, so it always falls within
    // IDLR 1 to 1000.
    constexpr int locationCount = 1000;
    jet::Database family = emptyFamily();
    // References are taken once. Adding rows changes only a table's rows vector, not
    // family.tables, so these references stay valid for the whole loop.
    jet::Table& people = tableOf(family, QStringLiteral("tblIR"));
    jet::Table& marriages = tableOf(family, QStringLiteral("tblMR"));
    jet::Table& children = tableOf(family, QStringLiteral("tblCR"));
    jet::Table& events = tableOf(family, QStringLiteral("tblER"));
    // Location l is named "Parish l, County l%40". For example, l=41 gives "Parish 41, County 1",
    // so county names repeat every 40 locations.
    for (int l = 1; l <= locationCount; ++l)
        addRow(
            tableOf(family, QStringLiteral("tblLR")),
            {{"IDLR", l}, {"Location", QStringLiteral("Parish %1, County %2").arg(l).arg(l % 40)}});
    // These are the only event types. The loop below uses IDET values 1 and 2 and nothing else.
    addRow(tableOf(family, QStringLiteral("tblET")), {{"IDET", 1}, {"EventType", "Census"}});
    addRow(tableOf(family, QStringLiteral("tblET")), {{"IDET", 2}, {"EventType", "Residence"}});
    for (int p = 1; p <= persons; ++p) {
        // The name lists cycle with p. Surnames repeat every 14 persons, so p=14 gets index 0,
        // "Smith", and the list includes names with an apostrophe and a non-ASCII letter.
        const QString surname = surnames[p % surnames.size()];
        // Birth years run from 1700 to 1999 and repeat every 300 persons.
        const QString year = QString::number(1700 + p % 300);
        // Persons 2m-1 and 2m share m. For example, p=5 and p=6 both give 3.
        const int marriage = (p + 1) / 2;
        // BirthD is "00" followed by a two-digit day, a two-digit month and the year. For example,
        // p=1 gives day 2, month 2 and year 1701, which is "0002021701". Living is 1 only for p %
        // 300 from 281 to 299, 19 in every 300. DeathD is set when p is not a multiple of 3, and
        // Notes only when p is a multiple of 4.
        addRow(people,
               {{"ID", p},
                {"IDIR", p},
                {"Surname", surname},
                {"GivenName", givenNames[p % givenNames.size()]},
                {"Gender", 1 + p % 2},
                {"Living", p % 300 > 280 ? 1 : 0},
                {"BirthD", QStringLiteral("00%1%2%3")
                               .arg(p % 28 + 1, 2, 10, QLatin1Char('0'))
                               .arg(p % 12 + 1, 2, 10, QLatin1Char('0'))
                               .arg(year)},
                {"IDLRBirth", 1 + p % locationCount},
                {"DeathD",
                 p % 3 ? QVariant(QStringLiteral("1000000%1").arg(year.toInt() + 60)) : QVariant()},
                {"IDMRParents", marriage > 1 ? marriage - 1 : 0},
                {"Notes", p % 4 ? QVariant() : QVariant(QStringLiteral("Found in the census."))}});
        // Only even persons close a marriage, so persons/2 marriages are added, rounded down.
        if (p % 2 == 0) {
            addRow(marriages, {{"IDMR", marriage},
                               {"IDIRHusb", p - 1},
                               {"IDIRWife", p},
                               {"HusbSurname", surnames[(p - 1) % surnames.size()]},
                               {"HusbGivenName", givenNames[(p - 1) % givenNames.size()]},
                               {"WifeSurname", surname},
                               {"WifeGivenName", givenNames[p % givenNames.size()]},
                               {"MarD", QStringLiteral("0000001%1").arg(year.left(3))},
                               {"IDLRMar", 1 + p % locationCount}});
        }
        // From p=3 onward each person is a child of marriage (p+1)/2 - 1, matching the IDMRParents
        // just stored.
        if (marriage > 1)
            addRow(children, {{"IDMR", marriage - 1}, {"IDIR", p}});
        // Two events per person, one of each type. Their locations differ because they are offset
        // by e.
        for (int e = 1; e <= 2; ++e)
            addRow(events, {{"IDIR", p},
                            {"EventD", QStringLiteral("000000%1").arg(year)},
                            {"IDET", e},
                            {"Desc", "Listed with the household."},
                            {"IDLREvent", 1 + (p + e) % locationCount}});
        // One to-do item for every 20 persons. Its date and memo fields are left NULL.
        if (p % 20 == 0)
            addRow(tableOf(family, QStringLiteral("tblTD")), {{"IDIR", p},
                                                              {"ToDoName", "Look for the will"},
                                                              {"Status", 0},
                                                              {"ToDoType", 1},
                                                              {"Priority", 1}});
    }
    return family;
}

} // namespace legacy
