/*
 * Converts a version 3 folder into the database inside one transaction. Each version 3 table must
 * be exported to a .csv file beside its .dat file. load reads each export into a temporary work
 * table through storedValue. SQL then drops rows that are already present, refuses conflicts,
 * copies the rest into the real tables, and rewrites keys so that details follow their new Note
 * and resources their new entry. Notebooks come first, then categories, then the address book. Any
 * problem throws ConversionProblem, and the transaction is committed only when nothing was caught.
 * The result counts the rows added to each table in countedTables.
 */
#include "Version3Conversion.h"

#include "DelimitedText.h"
#include "TransferValues.h"

#include "store/Sqlite.h"

#include <QDir>
#include <QFileInfo>

#include <vector>

namespace {

// The name is matched against the export's title row without regard to case, and the type decides
// how storedValue reads the cell text.
struct WorkColumn {
    const char* name;
    ColumnType type;
};

// A version 3 table and the columns its work table holds, read from the export by name.
struct WorkTable {
    // Serves both as the base name of the .dat and .csv files and, through workName, as the name
    // of the work table.
    const char* name;
    std::vector<WorkColumn> columns;
};

using enum ColumnType;

// Export columns that are not listed are ignored, and listed columns that the export lacks load as
// NULL (0 for a Boolean).
const WorkTable configuration{"pelcfg",
                              {{"key", LargeInt},
                               {"nbName", VarChar},
                               {"nbPath", VarChar},
                               {"fPrefix", VarChar},
                               {"fSuffix", VarChar},
                               {"fNumber", Integer},
                               {"fDelimiter", VarChar},
                               {"snFileno", VarChar},
                               {"snSubject", VarChar},
                               {"snTitle", VarChar},
                               {"snSource", VarChar},
                               {"snRepository", VarChar},
                               {"LegacyPath", VarChar},
                               {"fAutoAssign", Integer},
                               {"noteCounter", Integer},
                               {"FamilyFile", VarChar},
                               {"DefNotebook", Boolean}}};
const WorkTable categories{
    "pelcgy", {{"Classification", VarChar}, {"Description", VarChar}, {"Definition", Memo}}};
const WorkTable entries{"peladm",
                        {{"contactid", Integer},
                         {"sname", VarChar},
                         {"gname", VarChar},
                         {"address1", VarChar},
                         {"address2", VarChar},
                         {"city", VarChar},
                         {"pcode", VarChar},
                         {"state", VarChar},
                         {"country", VarChar},
                         {"shortname", VarChar},
                         {"type", VarChar},
                         {"comment", Memo},
                         {"CTRL", LargeInt}}};
const WorkTable contactPoints{"peladd",
                              {{"contactid", Integer},
                               {"contactname", VarChar},
                               {"contactype", VarChar},
                               {"contactlocation", VarChar},
                               {"contactno", VarChar},
                               {"contactnote", VarChar},
                               {"CTRL", LargeInt}}};
const WorkTable resources{"peladr",
                          {{"contkey", Integer},
                           {"contactid", Integer},
                           {"contactdata", VarChar},
                           {"contactperiod", VarChar},
                           {"contactref", VarChar},
                           {"contactformat", VarChar},
                           {"contactloc", VarChar},
                           {"contactnote", VarChar},
                           {"author", VarChar},
                           {"publisher", VarChar},
                           {"published", VarChar},
                           {"CTRL", LargeInt},
                           {"sid", LargeInt}}};
const WorkTable notes{"pelmar",
                      {{"Item", Integer},
                       {"Classification", VarChar},
                       {"Subject", VarChar},
                       {"Name", VarChar},
                       {"Rin", Integer},
                       {"Details", Memo},
                       {"Date", Date},
                       {"Source", VarChar},
                       {"FileNo", VarChar},
                       {"Repository", VarChar},
                       {"FLinkID", LargeInt},
                       {"c_tcntrl", VarChar},
                       {"TAG", Boolean}}};
const WorkTable correspondence{"pelcor",
                               {{"item", Integer},
                                {"type", VarChar},
                                {"name", VarChar},
                                {"method", VarChar},
                                {"todate", Date},
                                {"reply", Date},
                                {"reference", Memo},
                                {"c_tcntrl", VarChar}}};
const WorkTable documents{"peldoc",
                          {{"item", Integer},
                           {"document", VarChar},
                           {"pathname", VarChar},
                           {"fileno", VarChar},
                           {"format", VarChar},
                           {"comments", Memo},
                           {"c_tcntrl", VarChar}}};
const WorkTable persons{"pelper",
                        {{"key", Integer},
                         {"item", Integer},
                         {"rin", Integer},
                         {"sname", VarChar},
                         {"gname", VarChar},
                         {"age", VarChar},
                         {"event", VarChar},
                         {"date", Date},
                         {"date_type", VarChar},
                         {"location", VarChar},
                         {"role", VarChar},
                         {"c_tcntrl", VarChar},
                         {"marriage_id", LargeInt},
                         {"source_id", LargeInt}}};
const WorkTable research{"pelres",
                         {{"item", Integer},
                          {"repository", VarChar},
                          {"document", VarChar},
                          {"dockey", Integer},
                          {"checked", Boolean},
                          {"datechk", Date},
                          {"results", Memo},
                          {"fileref", VarChar},
                          {"c_tcntrl", VarChar},
                          {"Info_Required", VarChar}}};

// dataTables are looked for in the data folder, and notebookTables in each Notebook's own folder.
// detailTables are the Notebook tables whose rows hang on a Note through item.
const std::vector<const WorkTable*> dataTables{&configuration, &categories, &entries,
                                               &contactPoints, &resources};
const std::vector<const WorkTable*> notebookTables{&notes, &correspondence, &documents, &persons,
                                                   &research};
const std::vector<const WorkTable*> detailTables{&correspondence, &documents, &persons, &research};

// The tables whose added rows the result counts.
const char* const countedTables[] = {"pelcfg", "pelmar", "pelcor", "peldoc", "pelper", "pelres",
                                     "pelcgy", "peladm", "peladn", "peladd", "pelsrc", "pelads"};

QString text(const char* latin1) {
    return QString::fromLatin1(latin1);
}

// "pelmar" gives "temp.tpelmar", a table in SQLite's temp schema of this connection.
QString workName(const WorkTable& table) {
    return QStringLiteral("temp.t") + text(table.name);
}

// A file of the folder by name, whatever the case of its letters; empty when there is none.
QString fileIn(const QString& folder, const QString& name) {
    // When several files match, the first one in the listing is taken.
    const QStringList found = QDir(folder).entryList({name}, QDir::Files);
    return found.isEmpty() ? QString() : QDir(folder).filePath(found.first());
}

// The problem that stops the conversion, naming the table and the row.
struct ConversionProblem {
    QString text;
};

class Conversion {
public:
    // progress_ holds a reference, so the callback must outlive the Conversion;
    // ConvertVersion3Files creates it and runs it within the same call.
    Conversion(Database& db, const QString& folder, const ConversionProgress& progress)
        : db_(db)
        , folder_(folder)
        , dataFolder_(QDir(folder).filePath(QStringLiteral("data")))
        , progress_(progress) {}

    // The export check for the data folder runs before any table is touched, so a missing export
    // stops the conversion before any change is made.
    void run() {
        refuseMissingExports(dataFolder_, dataTables);
        convertNotebooks();
        convertCategories();
        convertAddressBook();
        report(100);
    }

private:
    // When progress_ tests false, nothing is reported.
    void report(int position, const QString& status = {}) {
        if (progress_)
            progress_(position, status);
    }

    // A table whose ".dat" file is there must have its export beside it.
    static void refuseMissingExports(const QString& folder,
                                     const std::vector<const WorkTable*>& tables) {
        // A table with no .dat file needs no export. Example: pelcgy.dat without pelcgy.csv adds
        // "pelcgy.csv" to the list.
        QStringList missing;
        for (const WorkTable* table : tables) {
            if (!fileIn(folder, text(table->name) + QStringLiteral(".dat")).isEmpty() &&
                fileIn(folder, text(table->name) + QStringLiteral(".csv")).isEmpty())
                missing << text(table->name) + QStringLiteral(".csv");
        }
        if (!missing.isEmpty())
            throw ConversionProblem{
                QStringLiteral("%1 lacks the export of its tables %2: export each table of "
                               "version 3 as delimited text of the same name beside its .dat "
                               "file (see the README), then convert again.")
                    .arg(QDir::toNativeSeparators(folder), missing.join(QStringLiteral(", ")))};
    }

    // Creates the table's work table and fills it from its export, each column's text read as
    // the import reads it.
    void load(const WorkTable& table, const QString& folder) {
        // The work table declares no column types, so each cell keeps the type of the value
        // storedValue returns. The table is dropped first so that one left from an earlier load is
        // replaced.
        QStringList definitions;
        QStringList names;
        for (const WorkColumn& column : table.columns) {
            names << QLatin1Char('"') + text(column.name) + QLatin1Char('"');
            definitions << names.back();
        }
        db_.exec(QStringLiteral("DROP TABLE IF EXISTS %1; CREATE TABLE %1 (%2)")
                     .arg(workName(table), definitions.join(QLatin1Char(','))));
        const QString path = fileIn(folder, text(table.name) + QStringLiteral(".csv"));
        // With no export, the work table stays empty and every later step finds no rows in it.
        if (path.isEmpty())
            return;
        DelimitedFormat format;
        format.titleRow = true;
        DelimitedReader reader(path, format);
        // With a title row, the first record gives the column titles; a file with no records
        // leaves the table empty.
        const std::optional<QStringList> header = reader.next();
        if (!header)
            return;
        // For each work column, this finds the index of the first title that equals its name once
        // trimmed, ignoring case. Example: the titles "Item", " subject " match Item to 0 and
        // Subject to 1. A column with no title gets -1, and every one of its cells reads as empty.
        std::vector<int> sources;
        for (const WorkColumn& column : table.columns) {
            int source = -1;
            for (int i = 0; i < header->size() && source < 0; ++i) {
                if (header->at(i).trimmed().compare(text(column.name), Qt::CaseInsensitive) == 0)
                    source = i;
            }
            sources.push_back(source);
        }
        QStringList marks;
        for (qsizetype i = 0; i < names.size(); ++i)
            marks << QStringLiteral("?");
        Statement insert = db_.prepare(
            QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                .arg(workName(table), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))));
        while (const std::optional<QStringList> row = reader.next()) {
            for (std::size_t c = 0; c < table.columns.size(); ++c) {
                ColumnLayout layout;
                layout.name = text(table.columns[c].name);
                layout.type = table.columns[c].type;
                const int source = sources[c];
                // A row shorter than the title row gives empty text for its missing cells.
                const TransferValue value = storedValue(
                    source >= 0 && source < row->size() ? row->at(source) : QString(), layout);
                // The first cell that is not a value of its column stops the whole conversion,
                // naming the file, the record number and the column.
                if (!value.problem.isEmpty())
                    throw ConversionProblem{QStringLiteral("%1, row %2, column %3: %4.")
                                                .arg(QDir::toNativeSeparators(path))
                                                .arg(reader.recordNumber())
                                                .arg(layout.name, value.problem)};
                // Every parameter is bound on every row, so no value from the previous row
                // remains.
                insert.bind(int(c) + 1, value.value);
            }
            insert.exec();
            // reset lets the same prepared statement run again for the next row.
            insert.reset();
        }
    }

    void drop(const std::vector<const WorkTable*>& tables) {
        for (const WorkTable* table : tables)
            db_.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(workName(*table)));
    }

    // The first row of a query as a problem, when it has one: `describe` words it.
    void refuseWhen(const QString& sql, const std::function<QString(const Statement&)>& describe,
                    const QVariantList& values = {}) {
        // Only the first row found is reported; describe reads its columns.
        Statement found = db_.prepare(sql, values);
        if (found.next())
            throw ConversionProblem{describe(found)};
    }

    // Notebooks --------------------------------------------------------------------------

    void convertNotebooks() {
        // Every Notebook already stored is tagged 'X', so that afterwards the rows whose TAG is
        // not 'X' are exactly the ones this conversion inserts.
        db_.run(QStringLiteral("UPDATE pelcfg SET TAG = 'X'"));
        report(5);
        load(configuration, dataFolder_);
        // A configuration row with no key cannot become a Notebook.
        db_.run(QStringLiteral("DELETE FROM temp.tpelcfg WHERE \"key\" IS NULL"));
        report(10, QStringLiteral("Converting : Configuration Table"));
        // A Notebook whose name is already stored is taken as converted before and is skipped.
        db_.run(
            QStringLiteral("DELETE FROM temp.tpelcfg WHERE nbName IN (SELECT NAME FROM pelcfg)"));
        report(15);
        // The conflicts are refused before the insert, since the inserted Notebook keeps its
        // version 3 key as NBID.
        refuseConflictingNotebooks();
        // The conflict checks ensure each key has one name, so keeping the first row of each key
        // loses nothing. USER1 keeps the version 3 folder path for notebookFolder, and a NULL
        // fAutoAssign becomes 0.
        db_.run(QStringLiteral(
            "INSERT INTO pelcfg (NBID, NAME, PREFIX, SUFFIX, STARTNO, DELIMITER, SNFILENO, "
            "SNSUBJECT, SNTITLE, SNSOURCE, SNREPOSITORY, FAMILYPATH, AUTOASSIGN, COUNTER, "
            "FAMILYFILE, \"DEFAULT\", USER1) "
            "SELECT \"key\", nbName, fPrefix, fSuffix, fNumber, fDelimiter, snFileno, snSubject, "
            "snTitle, snSource, snRepository, LegacyPath, coalesce(fAutoAssign, 0), noteCounter, "
            "FamilyFile, DefNotebook, nbPath FROM temp.tpelcfg "
            "WHERE rowid IN (SELECT min(rowid) FROM temp.tpelcfg GROUP BY \"key\") ORDER BY "
            "\"key\""));
        report(20);
        drop({&configuration});

        // Every new Notebook's folder is found and its exports checked before any Notebook is
        // converted, so one missing export stops the conversion before any notes are copied.
        std::vector<std::pair<qint64, QString>> added;
        for (Statement rows = db_.prepare(QStringLiteral(
                 "SELECT NBID, NAME, USER1 FROM pelcfg WHERE TAG IS NOT 'X' ORDER BY NBID"));
             rows.next();) {
            const QString folder = notebookFolder(rows.value(2).toString());
            refuseMissingExports(folder, notebookTables);
            added.emplace_back(rows.int64(0), folder);
            names_[rows.int64(0)] = rows.value(1).toString();
        }
        for (const auto& [notebook, folder] : added) {
            report(25, QStringLiteral("Converting : Notebook ") + names_[notebook]);
            // A Notebook whose folder is not found is still added, but it gets no notes.
            if (!folder.isEmpty())
                convertNotebook(notebook, folder);
        }
    }

    // A version 3 Notebook keeps its number, so it must not be another Notebook's; nor may
    // the export give one number or one name twice.
    void refuseConflictingNotebooks() {
        // The same name was removed at the step above, so a key found here belongs to a different
        // stored Notebook.
        refuseWhen(QStringLiteral("SELECT t.nbName, t.\"key\", c.NAME FROM temp.tpelcfg t "
                                  "JOIN pelcfg c ON c.NBID = t.\"key\""),
                   [](const Statement& row) {
                       return QStringLiteral("pelcfg: the Notebook \"%1\" of version 3 has the "
                                             "number %2, which the Notebook \"%3\" has already. "
                                             "Rename one of them so that the names agree, or "
                                             "give the old one another key, and convert again.")
                           .arg(row.value(0).toString())
                           .arg(row.int64(1))
                           .arg(row.value(2).toString());
                   });
        // group_concat joins the names with the separator "\", \"", so the names A and B appear in
        // the message as "A", "B".
        refuseWhen(
            QStringLiteral("SELECT \"key\", group_concat(nbName, '\", \"') FROM "
                           "temp.tpelcfg GROUP BY \"key\" HAVING count(DISTINCT nbName) > 1"),
            [](const Statement& row) {
                return QStringLiteral("pelcfg: the number %1 is the key of the Notebooks "
                                      "\"%2\"; give each Notebook a key of its own.")
                    .arg(row.int64(0))
                    .arg(row.value(1).toString());
            });
        refuseWhen(QStringLiteral("SELECT nbName FROM temp.tpelcfg GROUP BY nbName "
                                  "HAVING count(DISTINCT \"key\") > 1"),
                   [](const Statement& row) {
                       return QStringLiteral("pelcfg: two Notebooks are named \"%1\"; rename one "
                                             "of them.")
                           .arg(row.value(0).toString());
                   });
    }

    // The Notebook's version 3 folder: as stored, or when that path is not here (a folder
    // copied from another computer), the folder of that name beside the data folder.
    QString notebookFolder(const QString& stored) const {
        // Example: a stored "C:\PEL\Family\" that is not a folder here becomes "C:/PEL/Family/".
        // Its last non-empty section is "Family", so the folder "Family" inside folder_ is used
        // when it exists.
        if (!stored.isEmpty() && QFileInfo(stored).isDir())
            return stored;
        const QString name = QString(stored)
                                 .replace(QLatin1Char('\\'), QLatin1Char('/'))
                                 .section(QLatin1Char('/'), -1, -1, QString::SectionSkipEmpty);
        const QString beside = QDir(folder_).filePath(name);
        return !name.isEmpty() && QFileInfo(beside).isDir() ? beside : QString();
    }

    void convertNotebook(qint64 notebook, const QString& folder) {
        for (const WorkTable* table : notebookTables)
            load(*table, folder);
        // Details find their Note by Item, so two Notes with the same Item would make the links
        // ambiguous.
        refuseWhen(QStringLiteral("SELECT Item FROM temp.tpelmar WHERE Item IS NOT NULL "
                                  "GROUP BY Item HAVING count(*) > 1"),
                   [&](const Statement& row) {
                       return QStringLiteral("pelmar of the Notebook \"%1\": two Notes have the "
                                             "Item %2; give each Note a number of its own.")
                           .arg(names_[notebook])
                           .arg(row.int64(0));
                   });
        // The index serves the per-row subqueries that look up Notes by Item.
        db_.exec(QStringLiteral("CREATE INDEX temp.tpelmar_item ON tpelmar (Item)"));
        report(30);
        // Each row gets a link key from its own item: item 12 gives "G12". A NULL item gives NULL,
        // which the delete below removes. The Notes carry this key into pelmar.USER1 because their
        // new ITEM numbers are not yet known.
        for (const WorkTable* table : notebookTables)
            db_.run(QStringLiteral("UPDATE %1 SET c_tcntrl = 'G' || item").arg(workName(*table)));
        report(35);
        // A Note whose Details match a stored Note's DETAILS counts as converted before and is
        // marked for deletion.
        db_.run(QStringLiteral("UPDATE temp.tpelmar SET c_tcntrl = 'DEL' "
                               "WHERE Details IN (SELECT DETAILS FROM pelmar)"));
        report(40);
        // Details follow their Note; those of no Note of the export have none to follow.
        for (const WorkTable* table : detailTables)
            db_.run(QStringLiteral("UPDATE %1 SET c_tcntrl = (SELECT m.c_tcntrl FROM temp.tpelmar "
                                   "m WHERE m.Item = %1.item)")
                        .arg(workName(*table)));
        report(50);
        // This removes the Notes that were converted before and the Notes with no Item, together
        // with their details and any orphan details.
        for (const WorkTable* table : notebookTables)
            db_.run(QStringLiteral("DELETE FROM %1 WHERE c_tcntrl = 'DEL' OR c_tcntrl IS NULL")
                        .arg(workName(*table)));
        report(55);
        // The Notes inserted next are later found as the rows of this Notebook with an ITEM above
        // this value.
        const qint64 lastItem =
            db_.scalar(QStringLiteral("SELECT coalesce(max(ITEM), 0) FROM pelmar")).toLongLong();
        // ITEM is not given, so pelmar numbers the new Notes. Missing categories and subjects get
        // fixed defaults.
        db_.run(QStringLiteral(
                    "INSERT INTO pelmar (NBID, CATEGORY, SUBJECT, TITLE, RIN, DETAILS, \"DATE\", "
                    "SOURCE, FILENO, REPOSITORY, FID, USER1, TAG) "
                    "SELECT ?, coalesce(Classification, 'UNASSIGNED'), coalesce(Subject, 'NEW "
                    "SUBJECT'), Name, Rin, Details, \"Date\", Source, FileNo, Repository, FLinkID, "
                    "c_tcntrl, TAG FROM temp.tpelmar WHERE Item IS NOT NULL ORDER BY rowid"),
                {notebook});
        report(60);
        report(65);
        // tnotes maps each link key, such as "G12", to the Note's new ITEM. Items are unique after
        // the check above, so no key repeats.
        db_.exec(QStringLiteral("DROP TABLE IF EXISTS temp.tnotes; "
                                "CREATE TABLE temp.tnotes (ctrl TEXT PRIMARY KEY, item INTEGER)"));
        db_.run(QStringLiteral("INSERT INTO temp.tnotes SELECT USER1, ITEM FROM pelmar "
                               "WHERE ITEM > ? AND NBID = ?"),
                {lastItem, notebook});
        // The details' version 3 item is replaced with the new ITEM of their Note.
        for (const WorkTable* table : detailTables)
            db_.run(QStringLiteral("UPDATE %1 SET item = (SELECT n.item FROM temp.tnotes n "
                                   "WHERE n.ctrl = %1.c_tcntrl)")
                        .arg(workName(*table)));
        report(70);
        insertDetails(notebook);
        // The link keys are cleared once the details point at the new Notes.
        db_.run(QStringLiteral("UPDATE pelmar SET USER1 = NULL WHERE ITEM > ? AND NBID = ?"),
                {lastItem, notebook});
        report(95);
        drop(notebookTables);
        db_.exec(QStringLiteral("DROP TABLE temp.tnotes"));
    }

    void insertDetails(qint64 notebook) {
        // Each insert copies one detail table with the Notebook's number bound as NBID, and is
        // followed by its progress position. A missing rin or dockey becomes 0, and a missing
        // checked becomes 0.
        const std::pair<const char*, int> statements[] = {
            {"INSERT INTO pelcor (NBID, ITEM, TYPE, NAME, METHOD, TODATE, REPLY, REFERENCE) "
             "SELECT ?, item, type, name, method, todate, reply, reference FROM temp.tpelcor",
             75},
            {"INSERT INTO peldoc (NBID, ITEM, DOCUMENT, PATHNAME, FILENO, FORMAT, COMMENTS) "
             "SELECT ?, item, document, pathname, fileno, format, comments FROM temp.tpeldoc",
             80},
            {"INSERT INTO pelper (NBID, ITEM, RIN, SNAME, GNAME, AGE, EVENT, \"DATE\", DATE_TYPE, "
             "LOCATION, ROLE) SELECT ?, item, coalesce(rin, 0), sname, gname, age, event, "
             "\"date\", date_type, location, role FROM temp.tpelper",
             85},
            {"INSERT INTO pelres (NBID, ITEM, REPOSITORY, DOCUMENT, RID, CHECKED, DATECHK, "
             "RESULTS, CALLNO) SELECT ?, item, repository, document, coalesce(dockey, 0), "
             "coalesce(checked, 0), datechk, results, fileref FROM temp.tpelres",
             90},
        };
        for (const auto& [sql, position] : statements) {
            db_.run(text(sql), {notebook});
            report(position);
        }
    }

    // Categories --------------------------------------------------------------------------

    void convertCategories() {
        report(0, QStringLiteral("Converting : Categories"));
        load(categories, dataFolder_);
        // Rows with a blank classification are dropped, since it is the category's name.
        db_.run(QStringLiteral(
            "DELETE FROM temp.tpelcgy WHERE trim(coalesce(Classification, '')) = ''"));
        report(10);
        // Categories are stored in capitals, so a lower-case one of version 3 is the same.
        db_.run(QStringLiteral("DELETE FROM temp.tpelcgy WHERE upper(Classification) IN "
                               "(SELECT CATEGORY FROM pelcgy)"));
        report(25);
        report(50);
        // Of several classifications that differ only in case, the first in the export is kept,
        // with the letters as the export has them.
        db_.run(QStringLiteral("INSERT INTO pelcgy (CATEGORY, DESCRIPTION, DEFINITION) "
                               "SELECT Classification, Description, Definition FROM temp.tpelcgy "
                               "WHERE rowid IN (SELECT min(rowid) FROM temp.tpelcgy "
                               "GROUP BY upper(Classification)) ORDER BY rowid"));
        report(75);
        drop({&categories});
        report(100);
    }

    // Address Book -------------------------------------------------------------------------

    void convertAddressBook() {
        report(0, QStringLiteral("Converting : Address Book tables"));
        // Rows with no contactid cannot be linked between the three tables, so they are dropped.
        for (const WorkTable* table : {&entries, &contactPoints, &resources}) {
            load(*table, dataFolder_);
            db_.run(QStringLiteral("DELETE FROM %1 WHERE contactid IS NULL").arg(workName(*table)));
        }
        report(10);
        // An entry is there already by its abbreviated name, or without one by its names.
        db_.run(QStringLiteral(
            "DELETE FROM temp.tpeladm WHERE shortname IN (SELECT SHORTNAME FROM peladm) "
            "OR (coalesce(shortname, '') = '' AND EXISTS (SELECT 1 FROM peladm a WHERE "
            "coalesce(a.SHORTNAME, '') = '' AND a.SNAME IS tpeladm.sname AND a.GNAME IS "
            "tpeladm.gname))"));
        report(20);
        // With no new entry, nothing is added, and the contact points and resources of entries
        // already stored are dropped with the work tables.
        if (db_.scalar(QStringLiteral("SELECT count(*) FROM temp.tpeladm")).toLongLong() > 0)
            addEntries();
        drop({&entries, &contactPoints, &resources});
    }

    // Entries are inserted one at a time so that each new row id can be written back into the
    // entry's CTRL column as the link for its contact points and resources.
    void addEntries() {
        // Each entry's new number, for its contact points, resources and note.
        Statement insert = db_.prepare(QStringLiteral(
            "INSERT INTO peladm (SNAME, GNAME, ADDRESS1, ADDRESS2, CITY, PCODE, STATE, COUNTRY, "
            "SHORTNAME, TYPE, COMMENT) SELECT sname, gname, address1, address2, city, pcode, "
            "state, country, shortname, type, comment FROM temp.tpeladm WHERE rowid = ?"));
        // The row ids are collected first, so the loop's updates of tpeladm do not run while a
        // query is reading it.
        std::vector<qint64> rows;
        for (Statement all =
                 db_.prepare(QStringLiteral("SELECT rowid FROM temp.tpeladm ORDER BY rowid"));
             all.next();)
            rows.push_back(all.int64(0));
        for (const qint64 row : rows) {
            try {
                insert.bind(1, row);
                insert.exec();
                insert.reset();
            } catch (const SqlError& error) {
                // The failing row's contactid is looked up so that the message names the version 3
                // entry.
                throw ConversionProblem{
                    QStringLiteral("peladm, the entry of contactid %1: %2.")
                        .arg(db_.scalar(QStringLiteral("SELECT contactid FROM temp.tpeladm "
                                                       "WHERE rowid = ?"),
                                        {row})
                                 .toString(),
                             error.message())};
            }
            db_.run(QStringLiteral("UPDATE temp.tpeladm SET CTRL = ? WHERE rowid = ?"),
                    {db_.lastInsertRowId(), row});
        }
        report(30);
        report(40);
        // Contact points and resources take the CTRL of the first entry with their contactid.
        // Those of entries dropped as present get NULL and are left out below.
        for (const WorkTable* table : {&contactPoints, &resources})
            db_.run(QStringLiteral("UPDATE %1 SET CTRL = (SELECT m.CTRL FROM temp.tpeladm m "
                                   "WHERE m.contactid = %1.contactid ORDER BY m.rowid LIMIT 1)")
                        .arg(workName(*table)));
        report(50);
        report(60, QStringLiteral("Converting : Loading Sources"));
        db_.run(
            QStringLiteral("INSERT INTO peladd (CID, NAME, METHOD, ADDRESS, NOTES) SELECT CTRL, "
                           "contactname, contactype, contactno, contactnote FROM temp.tpeladd "
                           "WHERE CTRL IS NOT NULL ORDER BY rowid"));
        report(70);
        addResources();
        // The new entries' COMMENT becomes a note row, and then the COMMENT of every peladm row is
        // set to NULL.
        db_.run(QStringLiteral("INSERT INTO peladn (CID, NOTE) SELECT CID, COMMENT FROM peladm "
                               "WHERE CID IN (SELECT CTRL FROM temp.tpeladm)"));
        db_.run(QStringLiteral("UPDATE peladm SET COMMENT = NULL"));
        report(95);
    }

    // Each resource becomes a Source of its title and a resource of its entry linked to it.
    void addResources() {
        // The Sources inserted below are found by a SID above this value.
        const qint64 lastSource =
            db_.scalar(QStringLiteral("SELECT coalesce(max(SID), 0) FROM pelsrc")).toLongLong();
        // A resource of a new entry needs a title, since the Source it becomes is found again by
        // that title.
        refuseWhen(QStringLiteral("SELECT contkey FROM temp.tpeladr WHERE CTRL IS NOT NULL AND "
                                  "trim(coalesce(contactdata, '')) = ''"),
                   [](const Statement& row) {
                       return QStringLiteral("peladr, the resource of contkey %1: a resource "
                                             "needs a title (contactdata) to become a Source.")
                           .arg(row.value(0).toString());
                   });
        db_.run(QStringLiteral("INSERT INTO pelsrc (TITLE_FULL, MEDIA, AUTHOR, PUBLISHER, "
                               "PUBLISHED, PERIOD, ONFILE) SELECT contactdata, contactformat, "
                               "author, publisher, published, contactperiod, 0 FROM "
                               "temp.tpeladr WHERE CTRL IS NOT NULL ORDER BY rowid"));
        report(80);
        // Each resource links to the lowest new SID with its title. Example: with lastSource 40,
        // two resources titled "Census 1881" insert Sources 41 and 42, and both resources get sid
        // 41.
        db_.run(QStringLiteral("UPDATE temp.tpeladr SET sid = (SELECT min(SID) FROM pelsrc WHERE "
                               "SID > ? AND TITLE_FULL = temp.tpeladr.contactdata)"),
                {lastSource});
        db_.run(QStringLiteral("INSERT INTO pelads (CID, SID, TITLE, LOCATION, PERIOD, CALLNO, "
                               "NOTE) SELECT CTRL, sid, contactdata, contactloc, contactperiod, "
                               "contactref, contactnote FROM temp.tpeladr WHERE CTRL IS NOT NULL "
                               "ORDER BY rowid"));
        report(90);
    }

    Database& db_;
    QString folder_;
    QString dataFolder_;
    const ConversionProgress& progress_;
    // Notebook names by NBID, used in progress text and in messages.
    std::map<qint64, QString> names_;
};

// Counts taken before and after the conversion; their differences are the rows added to each
// table.
std::map<QString, qint64> tableCounts(Database& db) {
    std::map<QString, qint64> counts;
    for (const char* table : countedTables)
        counts[text(table)] =
            db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(text(table))).toLongLong();
    return counts;
}

} // namespace

// A blank folder, or one whose data folder has no pelcfg.dat, sets noConfiguration and returns
// before the database is touched. Otherwise the conversion runs in a transaction that is committed
// only when none of the three caught errors occurred, and each error becomes result.problem.
ConversionResult ConvertVersion3Files(Database& db, const QString& folder,
                                      const ConversionProgress& progress) {
    ConversionResult result;
    const QString dataFolder = QDir(folder.trimmed()).filePath(QStringLiteral("data"));
    if (folder.trimmed().isEmpty() || fileIn(dataFolder, QStringLiteral("pelcfg.dat")).isEmpty()) {
        result.noConfiguration = true;
        return result;
    }
    const std::map<QString, qint64> before = tableCounts(db);
    Transaction transaction(db);
    try {
        Conversion(db, folder.trimmed(), progress).run();
    } catch (const ConversionProblem& problem) {
        result.problem = problem.text + QStringLiteral(" Nothing was converted.");
    } catch (const TransferError& error) {
        result.problem = error.message() + QStringLiteral(" Nothing was converted.");
    } catch (const SqlError& error) {
        result.problem = QStringLiteral("The conversion failed: %1. Nothing was converted.")
                             .arg(error.message());
    }
    if (!result.problem.isEmpty())
        return result;
    transaction.commit();
    // Both counts come from the same countedTables list, so before.at always finds the table.
    for (const auto& [table, count] : tableCounts(db))
        result.added[table] = count - before.at(table);
    return result;
}
