/*
 * Brings every table in line with its layout inside one transaction. UpgradeSchema reads
 * sqlite_schema into a snapshot and reads the metadata, each once. For each layout it creates a
 * missing table and compares the stored CREATE TABLE text with the generated text. On a difference
 * it rebuilds the table; otherwise it repairs only the indexes, triggers and full-text objects
 * that differ. Metadata is written only when the upgraded version or descriptions changed.
 * Everything rests on exact text comparison, so the LayoutSql builders must keep giving identical
 * text.
 */
#include "Schema.h"

#include "LayoutSql.h"
#include "Metadata.h"
#include "Sqlite.h"

#include <QHash>

namespace {

struct StoredObject {
    QString type;
    QString name;
    QString table;
    QString sql;
};

// What sqlite_schema holds, read once, so that the check of an up-to-date database is a
// matter of comparing texts. SQLite's names are case-insensitive, and so are the lookups.
class SchemaSnapshot {
public:
    // Objects are keyed by lower-cased name, so lookups ignore case. tbl_name is kept so that
    // triggers can be found by the table they belong to.
    static SchemaSnapshot read(Database& db) {
        SchemaSnapshot snapshot;
        Statement rows =
            db.prepare(QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_schema"));
        while (rows.next()) {
            StoredObject object{rows.value(0).toString(), rows.value(1).toString(),
                                rows.value(2).toString(), rows.value(3).toString()};
            snapshot.objects_.insert(object.name.toLower(), object);
        }
        return snapshot;
    }

    const StoredObject* find(const QString& name) const {
        const auto found = objects_.constFind(name.toLower());
        return found == objects_.constEnd() ? nullptr : &*found;
    }

    bool hasTable(const QString& name) const {
        const StoredObject* object = find(name);
        return object && object->type == QLatin1StringView("table");
    }

    // This scans every object; it finds the triggers stored on a table so that ones the layout no
    // longer has can be dropped.
    std::vector<StoredObject> triggersOn(const QString& table) const {
        std::vector<StoredObject> result;
        for (const StoredObject& object : objects_) {
            if (object.type == QLatin1StringView("trigger") &&
                object.table.compare(table, Qt::CaseInsensitive) == 0)
                result.push_back(object);
        }
        return result;
    }

private:
    QHash<QString, StoredObject> objects_;
};

struct ExistingColumn {
    QString name;
    QString type;
};

std::vector<ExistingColumn> existingColumns(Database& db, const QString& table) {
    std::vector<ExistingColumn> columns;
    Statement rows =
        db.prepare(QStringLiteral("SELECT name, type FROM pragma_table_info(?)"), {table});
    while (rows.next())
        columns.push_back({rows.value(0).toString(), rows.value(1).toString()});
    return columns;
}

const ExistingColumn* findExisting(const std::vector<ExistingColumn>& columns,
                                   const QString& name) {
    for (const ExistingColumn& column : columns) {
        if (column.name.compare(name, Qt::CaseInsensitive) == 0)
            return &column;
    }
    return nullptr;
}

// Columns of an older table that its layout does not know and does not retire: they are kept,
// so that no data is lost.
std::vector<ExistingColumn> unknownColumns(const TableLayout& table,
                                           const std::vector<ExistingColumn>& existing) {
    // A column is kept unless the layout has it or lists it as obsolete; both checks ignore case.
    std::vector<ExistingColumn> unknown;
    for (const ExistingColumn& column : existing) {
        if (!table.findColumn(column.name) &&
            !table.obsoleteColumns.contains(column.name, Qt::CaseInsensitive))
            unknown.push_back(column);
    }
    return unknown;
}

QStringList columnDefinitions(const std::vector<ExistingColumn>& columns) {
    QStringList definitions;
    for (const ExistingColumn& column : columns) {
        // A column declared without a type is redefined without one, so its recreated definition
        // matches the old text.
        definitions << (column.type.isEmpty()
                            ? quoteIdentifier(column.name)
                            : quoteIdentifier(column.name) + QLatin1Char(' ') + column.type);
    }
    return definitions;
}

void drop(Database& db, const StoredObject& object) {
    // The snapshot is not reread after changes. IF EXISTS keeps the statement from failing when an
    // object it names is already gone.
    db.exec(QStringLiteral("DROP %1 IF EXISTS %2")
                .arg(object.type.toUpper(), quoteIdentifier(object.name)));
}

// The full-text table is created, then its triggers, then it is filled. The fill uses a plain
// INSERT, so it relies on the table being new and empty.
void createFullText(Database& db, const TableLayout& table) {
    const std::vector<SchemaObject> objects = fullTextObjects(table);
    if (objects.empty())
        return;
    for (const SchemaObject& object : objects)
        db.exec(object.sql);
    db.exec(fillFullTextSql(table));
}

// The statement that copies every row of the old table into the rebuilt one. Row ids are kept;
// values are made to fit the new rules; missing columns take their defaults.
QString copyRowsSql(const TableLayout& table, const QString& target,
                    const std::vector<ExistingColumn>& existing,
                    const std::vector<ExistingColumn>& unknown) {
    QStringList targets;
    QStringList sources;
    // Without an AutoInc column, rowid is copied explicitly to keep row ids. With one, that column
    // is the rowid. An AutoInc column that the old table lacked takes the old rowid.
    if (!table.autoIncColumn()) {
        targets << QStringLiteral("rowid");
        sources << QStringLiteral("rowid");
    }
    for (const ColumnLayout& column : table.columns) {
        const ExistingColumn* old = findExisting(existing, column.name);
        if (column.type == ColumnType::AutoInc) {
            targets << quoteIdentifier(column.name);
            sources << (old ? quoteIdentifier(old->name) : QStringLiteral("rowid"));
        } else if (old) {
            targets << quoteIdentifier(column.name);
            sources << fittedValueSql(column, quoteIdentifier(old->name));
        } else if (column.notNull && !column.defaultValue.isValid()) {
            targets << quoteIdentifier(column.name);
            sources << fittedValueSql(column, QStringLiteral("NULL"));
        }
    }
    for (const ExistingColumn& column : unknown) {
        targets << quoteIdentifier(column.name);
        sources << quoteIdentifier(column.name);
    }
    return QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
        .arg(quoteIdentifier(target), targets.join(QStringLiteral(", ")),
             sources.join(QStringLiteral(", ")), quoteIdentifier(table.name));
}

// The AUTOINCREMENT counter: numbers once given out are never given again, also after a rebuild.
std::optional<qint64> sequenceValue(Database& db, const QString& table) {
    const QVariant value =
        db.scalar(QStringLiteral("SELECT seq FROM sqlite_sequence WHERE name = ?"), {table});
    // nullopt means the table has no counter row yet.
    return value.isValid() ? std::optional<qint64>(value.toLongLong()) : std::nullopt;
}

// max keeps a counter that the copied rows have already raised from being lowered. For example, an
// emptied table whose counter stood at 50 gets its row back with 50. When the renamed table has no
// counter row, one is inserted.
void restoreSequence(Database& db, const QString& table, std::optional<qint64> old) {
    if (!old)
        return;
    const int updated =
        db.run(QStringLiteral("UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?"),
               {*old, table});
    if (updated == 0) {
        db.run(QStringLiteral("INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)"),
               {table, *old});
    }
}

// Redefines a table the only way SQLite can: a new table with the layout, every row copied,
// the old table dropped and the new one renamed; then its indexes, triggers and full-text
// index are made anew.
void rebuildTable(Database& db, const TableLayout& table,
                  const std::vector<ExistingColumn>& existing,
                  const std::vector<ExistingColumn>& unknown) {
    const QString rebuilt = table.name + QStringLiteral("__rebuild");
    // sqlite_sequence exists only once an AUTOINCREMENT table has been created, so it is looked
    // for before it is queried. The counter has to be read before the old table is dropped,
    // because the drop removes its counter row.
    const bool sequenced =
        table.autoIncColumn() &&
        db.scalar(QStringLiteral("SELECT 1 FROM sqlite_schema WHERE name = 'sqlite_sequence'"))
            .isValid();
    const std::optional<qint64> sequence = sequenced ? sequenceValue(db, table.name) : std::nullopt;

    // The old full-text table is dropped first, because createFullText fills the new one with a
    // plain INSERT, which needs an empty table.
    db.exec(QStringLiteral("DROP TABLE IF EXISTS ") + quoteIdentifier(fullTextTableName(table)));
    db.exec(createTableSql(table, rebuilt, -1, columnDefinitions(unknown)));
    db.exec(copyRowsSql(table, rebuilt, existing, unknown));
    // Dropping the old table also drops its indexes and triggers, which is why all of them are
    // made again below.
    db.exec(QStringLiteral("DROP TABLE ") + quoteIdentifier(table.name));
    db.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2")
                .arg(quoteIdentifier(rebuilt), quoteIdentifier(table.name)));
    restoreSequence(db, table.name, sequence);

    for (const SchemaObject& object : ruleObjects(table))
        db.exec(object.sql);
    createFullText(db, table);
}

// A match has to be exact in both name and text; a missing object counts as not current.
bool isCurrent(const SchemaSnapshot& snapshot, const SchemaObject& object) {
    const StoredObject* stored = snapshot.find(object.name);
    return stored && stored->sql == object.sql;
}

// Recreates the indexes and triggers that are missing or differ from the layout, drops the
// triggers the layout no longer has, and rebuilds the full-text index when any part of it is
// missing or different (an index that missed changes cannot be trusted).
void repairDependents(Database& db, const TableLayout& table, const SchemaSnapshot& snapshot) {
    // The full-text names are added to the expected names, so that its triggers are not dropped as
    // strays.
    const std::vector<SchemaObject> rules = ruleObjects(table);
    const std::vector<SchemaObject> fullText = fullTextObjects(table);
    QStringList expected;
    for (const SchemaObject& object : rules) {
        expected << object.name.toLower();
        if (isCurrent(snapshot, object))
            continue;
        if (const StoredObject* stored = snapshot.find(object.name))
            drop(db, *stored);
        db.exec(object.sql);
    }
    for (const SchemaObject& object : fullText)
        expected << object.name.toLower();
    for (const StoredObject& trigger : snapshot.triggersOn(table.name)) {
        if (!expected.contains(trigger.name.toLower()))
            drop(db, trigger);
    }
    // With no full-text columns, all_of over an empty list is true, so nothing is rebuilt.
    // Full-text triggers left from before were already dropped above, because their names were not
    // expected.
    const bool fullTextCurrent =
        std::all_of(fullText.begin(), fullText.end(),
                    [&](const SchemaObject& object) { return isCurrent(snapshot, object); });
    if (fullTextCurrent)
        return;
    for (const SchemaObject& object : fullText) {
        if (const StoredObject* stored = snapshot.find(object.name))
            drop(db, *stored);
    }
    createFullText(db, table);
}

// Makes the table match its layout. The common case, a table that already does, costs a
// comparison of the statement texts.
void conformTable(Database& db, const TableLayout& table, const SchemaSnapshot& snapshot) {
    // find never returns null here, because upgradeTable has made sure the table exists. A table
    // that keeps unknown columns matches only the second text, so it is not rebuilt on every run.
    const QString stored = snapshot.find(table.name)->sql;
    if (stored != createTableSql(table, table.name)) {
        const std::vector<ExistingColumn> existing = existingColumns(db, table.name);
        const std::vector<ExistingColumn> unknown = unknownColumns(table, existing);
        if (stored != createTableSql(table, table.name, -1, columnDefinitions(unknown))) {
            rebuildTable(db, table, existing, unknown);
            return;
        }
    }
    repairDependents(db, table, snapshot);
}

void upgradeTable(Database& db, const TableLayout& table, SchemaSnapshot& snapshot,
                  const Metadata& metadata) {
    UserVersion version;
    // A new table starts with initialColumnCount columns at version 1.0, and the snapshot is
    // reread so conformTable sees it. conformTable then brings in the remaining columns by
    // rebuilding. A table without a metadata record starts from a default UserVersion.
    if (!snapshot.hasTable(table.name)) {
        createInitialTable(db, table);
        snapshot = SchemaSnapshot::read(db);
        version = {1, 0};
    } else if (const TableMetadata* recorded = metadata.find(table.name)) {
        version = recorded->version;
    }
    conformTable(db, table, snapshot);
    const UserVersion upgraded = table.upgradedVersion(version);
    if (!metadata.records(table, upgraded))
        Metadata::write(db, table, upgraded);
}

} // namespace

void UpgradeSchema(Database& db) {
    // The whole upgrade is one transaction: if any table fails, nothing is kept.
    Transaction transaction(db);
    Metadata::ensureTable(db);
    SchemaSnapshot snapshot = SchemaSnapshot::read(db);
    const Metadata metadata = Metadata::read(db);
    for (const TableLayout& table : allLayouts())
        upgradeTable(db, table, snapshot, metadata);
    transaction.commit();
}

// Only the first initialColumnCount columns and the primary-key index are made here; the remaining
// rules come from conformTable. The metadata table is ensured because this function can also run
// on its own.
void createInitialTable(Database& db, const TableLayout& table) {
    Transaction transaction(db);
    db.exec(createTableSql(table, table.name, table.initialColumnCount));
    if (const auto key = primaryKeyIndex(table))
        db.exec(key->sql);
    Metadata::ensureTable(db);
    Metadata::write(db, table, {1, 0});
    transaction.commit();
}

void ensureTransferTable(Database& db) {
    const TableLayout& table = transferLayout();
    // This only creates the transfer table: an existing transfer table is returned from at once,
    // and its layout is not checked.
    if (SchemaSnapshot::read(db).hasTable(table.name))
        return;
    Transaction transaction(db);
    db.exec(createTableSql(table, table.name));
    for (const SchemaObject& object : ruleObjects(table))
        db.exec(object.sql);
    Metadata::ensureTable(db);
    Metadata::write(db, table, table.version());
    transaction.commit();
}

// The layouts and the transfer table are reported only if the table exists. Description and
// version stay empty when there is no metadata record, and the row count comes from count(*).
std::vector<TableSummary> summarizeTables(Database& db) {
    const SchemaSnapshot snapshot = SchemaSnapshot::read(db);
    const Metadata metadata = Metadata::read(db);
    std::vector<const TableLayout*> tables;
    for (const TableLayout& table : allLayouts())
        tables.push_back(&table);
    tables.push_back(&transferLayout());

    std::vector<TableSummary> summaries;
    for (const TableLayout* table : tables) {
        if (!snapshot.hasTable(table->name))
            continue;
        TableSummary summary{table->name, {}, {}, 0};
        if (const TableMetadata* recorded = metadata.find(table->name)) {
            summary.description = recorded->description;
            summary.version = recorded->version;
        }
        summary.rows =
            db.scalar(QStringLiteral("SELECT count(*) FROM ") + quoteIdentifier(table->name))
                .toLongLong();
        summaries.push_back(summary);
    }
    return summaries;
}
