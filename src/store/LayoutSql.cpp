/*
 * Builds the text of the SQLite statements that give a table its layout: CREATE TABLE with its
 * column definitions, the unique index standing for a primary key, the layout's indexes, the
 * triggers that fit text to a width and capitals, the single-row guard, and the FTS5 table with
 * the triggers that keep it in step. Every builder works from the layout alone, quoting names
 * through quoteIdentifier and values through sqlLiteral, so one layout always gives the same text
 * to compare with what sqlite_schema stores. ruleObjects gathers the indexes and rule triggers and
 * fullTextObjects the full-text objects. fittedValueSql reuses the fitting expressions when rows
 * are copied into a rebuilt table.
 */
#include "LayoutSql.h"

namespace {

// Date is stored as text. AutoInc never reaches here because columnDefinition returns before
// calling this. Every type not named in the switch becomes INTEGER.
QString sqlType(ColumnType type) {
    switch (type) {
    case ColumnType::VarChar:
    case ColumnType::Char:
    case ColumnType::Memo:
    case ColumnType::Date:
        return QStringLiteral("TEXT");
    case ColumnType::Float:
        return QStringLiteral("REAL");
    case ColumnType::Graphic:
        return QStringLiteral("BLOB");
    default:
        return QStringLiteral("INTEGER");
    }
}

// Each name is quoted, then all are joined with ", ": {Item, Qty} becomes "Item", "Qty".
QString quotedList(const QStringList& names) {
    QStringList quoted;
    for (const QString& name : names)
        quoted << quoteIdentifier(name);
    return quoted.join(QStringLiteral(", "));
}

// An index's terms: column names quoted, expressions as written.
QString indexTerms(const QStringList& terms) {
    // A term holding a parenthesis, such as upper(Name), is an expression and is kept as written.
    // Quoting it would make SQLite read the whole term as one column name.
    QStringList sql;
    for (const QString& term : terms)
        sql << (term.contains(QLatin1Char('(')) ? term : quoteIdentifier(term));
    return sql.join(QStringLiteral(", "));
}

// The CHECK is named after the readable rule, so a failed check reports that name. For example,
// Qty with minimum 0 and maximum 99 gives CONSTRAINT "Qty between 0 and 99" CHECK ("Qty" BETWEEN 0
// AND 99). With no bound set, the result is empty and nothing is appended.
QString rangeConstraint(const ColumnLayout& c) {
    const QString column = quoteIdentifier(c.name);
    QString name;
    QString check;
    if (c.minimum && c.maximum) {
        name = QStringLiteral("%1 between %2 and %3").arg(c.name).arg(*c.minimum).arg(*c.maximum);
        check = QStringLiteral("%1 BETWEEN %2 AND %3").arg(column).arg(*c.minimum).arg(*c.maximum);
    } else if (c.minimum) {
        name = QStringLiteral("%1 at least %2").arg(c.name).arg(*c.minimum);
        check = QStringLiteral("%1 >= %2").arg(column).arg(*c.minimum);
    } else if (c.maximum) {
        name = QStringLiteral("%1 at most %2").arg(c.name).arg(*c.maximum);
        check = QStringLiteral("%1 <= %2").arg(column).arg(*c.maximum);
    } else {
        return {};
    }
    return QStringLiteral(" CONSTRAINT %1 CHECK (%2)").arg(quoteIdentifier(name), check);
}

// An AutoInc column becomes the rowid alias and takes no other clause. Other columns get their
// type, then NOT NULL, DEFAULT and CHECK in this fixed order. The text comparison with
// sqlite_schema depends on that order staying the same.
QString columnDefinition(const ColumnLayout& c) {
    const QString name = quoteIdentifier(c.name);
    if (c.type == ColumnType::AutoInc)
        return name + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    QString definition = name + QLatin1Char(' ') + sqlType(c.type);
    if (c.notNull)
        definition += QStringLiteral(" NOT NULL");
    if (c.defaultValue.isValid())
        definition += QStringLiteral(" DEFAULT ") + sqlLiteral(c.defaultValue);
    return definition + rangeConstraint(c);
}

// True only when the primary key is exactly the AutoInc column and nothing else. In that case the
// rowid already is the key, and no separate unique index is made.
bool isAutoIncKey(const TableLayout& table) {
    const ColumnLayout* autoInc = table.autoIncColumn();
    return autoInc && table.primaryKey == QStringList{autoInc->name};
}

// The columns whose text the fit triggers correct: widths and upper case.
std::vector<const ColumnLayout*> fittedColumns(const TableLayout& table) {
    // The pointers point into table.columns, so they are valid only while the layout lives. A
    // column counts only when it is text and has a width above zero or is upper case.
    std::vector<const ColumnLayout*> result;
    for (const ColumnLayout& c : table.columns) {
        if (c.isText() && (c.width > 0 || c.upperCase))
            result.push_back(&c);
    }
    return result;
}

// The text is cut first and put in capitals second. A column of width 4 with upper case turns X
// into upper(substr(X, 1, 4)).
QString fittedText(const ColumnLayout& c, QString expression) {
    if (c.isText() && c.width > 0)
        expression = QStringLiteral("substr(%1, 1, %2)").arg(expression).arg(c.width);
    if (c.isText() && c.upperCase)
        expression = QStringLiteral("upper(%1)").arg(expression);
    return expression;
}

// This is the trigger's test for one column. Width 4 with upper case gives length(NEW."Code") > 4
// OR NEW."Code" <> upper(NEW."Code"). For a null value both tests are null, so they never select
// the row.
QString needsFitting(const ColumnLayout& c) {
    const QString value = QStringLiteral("NEW.") + quoteIdentifier(c.name);
    QStringList tests;
    if (c.width > 0)
        tests << QStringLiteral("length(%1) > %2").arg(value).arg(c.width);
    if (c.upperCase)
        tests << QStringLiteral("%1 <> upper(%1)").arg(value);
    return tests.join(QStringLiteral(" OR "));
}

// One body serves both triggers. When any fitted column of the new row needs fitting, the row is
// found by rowid and every fitted column is rewritten at once. Once the values fit, the WHEN
// condition is false, so the rewrite does not repeat.
std::vector<SchemaObject> fitTriggers(const TableLayout& table) {
    const auto columns = fittedColumns(table);
    if (columns.empty())
        return {};
    QStringList names;
    QStringList conditions;
    QStringList assignments;
    for (const ColumnLayout* c : columns) {
        const QString name = quoteIdentifier(c->name);
        names << name;
        conditions << needsFitting(*c);
        assignments << name + QStringLiteral(" = ") + fittedText(*c, name);
    }
    const QString t = quoteIdentifier(table.name);
    // For table Item with Code of width 4 the body reads: WHEN length(NEW."Code") > 4 BEGIN UPDATE
    // "Item" SET "Code" = substr("Code", 1, 4) WHERE rowid = NEW.rowid; END.
    const QString body =
        QStringLiteral("WHEN %1 BEGIN UPDATE %2 SET %3 WHERE rowid = NEW.rowid; END")
            .arg(conditions.join(QStringLiteral(" OR ")), t,
                 assignments.join(QStringLiteral(", ")));
    const QString insert = table.name + QStringLiteral("_fit_insert");
    const QString update = table.name + QStringLiteral("_fit_update");
    std::vector<SchemaObject> triggers;
    // The insert trigger is made only when the layout does not mark inserted rows as already
    // fitted. The update trigger is always made, and it fires only for updates that name a fitted
    // column.
    if (!table.insertsFittedCopies) {
        triggers.push_back({QStringLiteral("trigger"), insert,
                            QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 %3")
                                .arg(quoteIdentifier(insert), t, body)});
    }
    triggers.push_back(
        {QStringLiteral("trigger"), update,
         QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 %4")
             .arg(quoteIdentifier(update), names.join(QStringLiteral(", ")), t, body)});
    return triggers;
}

// The values the full-text index takes from a row: memo columns by their plain text.
QString fullTextValues(const TableLayout& table) {
    // rowid comes first, so each index row carries the id of its table row. Memo columns go
    // through the SQL function rtf_search_text, which the connection has to provide. Other
    // columns, and names the layout does not know, are taken as they stand.
    QStringList values{QStringLiteral("rowid")};
    for (const QString& name : table.fullTextColumns) {
        const ColumnLayout* c = table.findColumn(name);
        const QString column = quoteIdentifier(name);
        values << (c && c->type == ColumnType::Memo
                       ? QStringLiteral("rtf_search_text(%1)").arg(column)
                       : column);
    }
    return values.join(QStringLiteral(", "));
}

// The verb is INSERT for the first fill and INSERT OR REPLACE for one row; callers add their own
// WHERE. For a memo column Body of table Note this gives INSERT INTO "Note_fts" (rowid, "Body")
// SELECT rowid, rtf_search_text("Body") FROM "Note".
QString fullTextInsert(const TableLayout& table, const QString& verb) {
    return QStringLiteral("%1 INTO %2 (rowid, %3) SELECT %4 FROM %5")
        .arg(verb, quoteIdentifier(fullTextTableName(table)), quotedList(table.fullTextColumns),
             fullTextValues(table), quoteIdentifier(table.name));
}

} // namespace

// The insert trigger indexes the new row and the delete trigger removes the old one. The update
// trigger does both, removing by OLD.rowid and indexing by NEW.rowid, because an update may change
// the rowid. The returned list puts the table first, because the triggers name it.
std::vector<SchemaObject> fullTextObjects(const TableLayout& table) {
    if (table.fullTextColumns.isEmpty())
        return {};
    const QString t = quoteIdentifier(table.name);
    const QString fts = quoteIdentifier(fullTextTableName(table));
    const QString reindexRow = fullTextInsert(table, QStringLiteral("INSERT OR REPLACE")) +
                               QStringLiteral(" WHERE rowid = NEW.rowid;");
    const QString removeRow = QStringLiteral("DELETE FROM %1 WHERE rowid = OLD.rowid;").arg(fts);
    // The AutoInc column is the rowid, so changing it moves the row in the index; the update
    // trigger therefore watches it as well.
    QStringList watched = table.fullTextColumns;
    if (const ColumnLayout* autoInc = table.autoIncColumn())
        watched.prepend(autoInc->name);

    const auto trigger = [&](const char* suffix, const QString& event, const QString& body) {
        const QString name = table.name + QLatin1StringView(suffix);
        return SchemaObject{QStringLiteral("trigger"), name,
                            QStringLiteral("CREATE TRIGGER %1 %2 ON %3 BEGIN %4 END")
                                .arg(quoteIdentifier(name), event, t, body)};
    };
    return {
        {QStringLiteral("table"), fullTextTableName(table),
         QStringLiteral("CREATE VIRTUAL TABLE %1 USING fts5(%2, tokenize = 'pelmar')")
             .arg(fts, quotedList(table.fullTextColumns))},
        trigger("_fts_insert", QStringLiteral("AFTER INSERT"), reindexRow),
        trigger("_fts_update", QStringLiteral("AFTER UPDATE OF %1").arg(quotedList(watched)),
                removeRow + QLatin1Char(' ') + reindexRow),
        trigger("_fts_delete", QStringLiteral("AFTER DELETE"), removeRow),
    };
}

// Each double quote is doubled and the name is wrapped in double quotes: a"b becomes "a""b".
QString quoteIdentifier(const QString& name) {
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// Bools become 1 or 0 and Int or LongLong become digits. Doubles keep 17 significant digits so
// they read back unchanged. Every other type is written as quoted text with its single quotes
// doubled: it's becomes 'it''s'.
QString sqlLiteral(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::Int:
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', 17);
    default: {
        QString text = value.toString();
        text.replace(QLatin1Char('\''), QStringLiteral("''"));
        return QLatin1Char('\'') + text + QLatin1Char('\'');
    }
    }
}

QString createTableSql(const TableLayout& table, const QString& tableName, int columnCount,
                       const QStringList& extraColumns) {
    // A negative count takes every column. A count of 3 takes only the first three layout columns;
    // extraColumns always follow after them.
    const int count = columnCount < 0 ? int(table.columns.size()) : columnCount;
    QStringList definitions;
    for (int i = 0; i < count; ++i)
        definitions << columnDefinition(table.columns[size_t(i)]);
    definitions << extraColumns;
    // The AutoInc column already carries PRIMARY KEY, and a table can declare only one. So with an
    // AutoInc column present, the key is made as a unique index by primaryKeyIndex instead.
    if (!table.primaryKey.isEmpty() && !table.autoIncColumn()) {
        definitions << QStringLiteral("PRIMARY KEY (%1)").arg(quotedList(table.primaryKey));
    }
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(quoteIdentifier(tableName), definitions.join(QStringLiteral(", ")));
}

std::optional<SchemaObject> primaryKeyIndex(const TableLayout& table) {
    // An index is made only for a key of other columns in a table that also has an AutoInc column.
    // For example, key {Item, Date} next to AutoInc Id in table T gives CREATE UNIQUE INDEX
    // "T_PrimaryKey" ON "T" ("Item", "Date").
    if (table.primaryKey.isEmpty() || !table.autoIncColumn() || isAutoIncKey(table))
        return std::nullopt;
    const QString name = table.name + QStringLiteral("_PrimaryKey");
    return SchemaObject{
        QStringLiteral("index"), name,
        QStringLiteral("CREATE UNIQUE INDEX %1 ON %2 (%3)")
            .arg(quoteIdentifier(name), quoteIdentifier(table.name), quotedList(table.primaryKey))};
}

// The table prefix keeps names apart, because one index name can serve only one table in a
// database.
QString indexName(const TableLayout& table, const IndexLayout& index) {
    return table.name + QLatin1Char('_') + index.name;
}

// The objects come in this order: the primary-key index, then the layout's indexes as listed, then
// the fit triggers, then the single-row guard. A partial index's WHERE text is inserted exactly as
// the layout gives it.
std::vector<SchemaObject> ruleObjects(const TableLayout& table) {
    std::vector<SchemaObject> objects;
    if (auto key = primaryKeyIndex(table))
        objects.push_back(*key);
    for (const IndexLayout& index : table.indexes) {
        const QString name = indexName(table, index);
        objects.push_back(
            {QStringLiteral("index"), name,
             QStringLiteral("CREATE %1INDEX %2 ON %3 (%4)%5")
                 .arg(index.unique ? QStringLiteral("UNIQUE ") : QString(), quoteIdentifier(name),
                      quoteIdentifier(table.name), indexTerms(index.columns),
                      index.where.isEmpty() ? QString()
                                            : QStringLiteral(" WHERE ") + index.where)});
    }
    for (SchemaObject& trigger : fitTriggers(table))
        objects.push_back(std::move(trigger));
    // The guard is a BEFORE INSERT trigger. Once the table holds a row, RAISE(ABORT) fails the
    // insert and undoes the statement. The table name appears in the message as it stands.
    if (table.singleRow) {
        const QString name = table.name + QStringLiteral("_single_row");
        const QString t = quoteIdentifier(table.name);
        objects.push_back(
            {QStringLiteral("trigger"), name,
             QStringLiteral("CREATE TRIGGER %1 BEFORE INSERT ON %2 WHEN EXISTS (SELECT 1 FROM %2) "
                            "BEGIN SELECT RAISE(ABORT, 'The table %3 holds one row only.'); END")
                 .arg(quoteIdentifier(name), t, table.name)});
    }
    return objects;
}

QString fullTextTableName(const TableLayout& table) {
    return table.name + QStringLiteral("_fts");
}

// There is no WHERE and a plain INSERT, so every row is indexed and the full-text table has to be
// empty beforehand.
QString fillFullTextSql(const TableLayout& table) {
    return fullTextInsert(table, QStringLiteral("INSERT"));
}

// The value is fitted in three steps: a null is replaced first, then the text is cut and
// capitalised, then the number is clamped. For example, a not-null integer with no default and
// range 1 to 9, given NULL, becomes coalesce(NULL, 0), then max(…, 1), then min(…, 9), which is 1.
QString fittedValueSql(const ColumnLayout& column, const QString& source) {
    QString value = source;
    // When there is no default, the fallback is chosen by type: X'' for Graphic, '' for text or
    // Date, and 0 for everything else.
    if (column.notNull) {
        QString fallback;
        if (column.defaultValue.isValid())
            fallback = sqlLiteral(column.defaultValue);
        else if (column.type == ColumnType::Graphic)
            fallback = QStringLiteral("X''");
        else if (column.isText() || column.type == ColumnType::Date)
            fallback = QStringLiteral("''");
        else
            fallback = QStringLiteral("0");
        value = QStringLiteral("coalesce(%1, %2)").arg(value, fallback);
    }
    value = fittedText(column, value);
    // The two-argument max() and min() are null for a null value, which keeps it null.
    if (column.minimum)
        value = QStringLiteral("max(%1, %2)").arg(value).arg(*column.minimum);
    if (column.maximum)
        value = QStringLiteral("min(%1, %2)").arg(value).arg(*column.maximum);
    return value;
}
