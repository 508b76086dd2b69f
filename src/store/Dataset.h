#pragma once

#include "Sqlite.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <vector>

enum class FieldType { Integer, Float, Text, Boolean, Date, Blob };

// A field of a dataset: a column of its table or query, or a lookup computed from another
// table by key.
struct Field {
    QString name; // as the table spells it
    QString displayLabel;
    FieldType type = FieldType::Text;
    bool visible = true;
    bool required = false;
    bool autoIncrement = false;
    bool notNull = false; // the column refuses NULL, so an emptied text is stored as ''
    int size = 0;         // characters of a VARCHAR or CHAR column, else 0
    QVariant defaultValue;

    // A lookup field shows `resultColumn` of the row of `table` whose `keyColumn` equals this
    // dataset's `sourceField`.
    struct Lookup {
        QString table;
        QString keyColumn;
        QString resultColumn;
        QString sourceField;
    };
    std::optional<Lookup> lookup;

    QString label() const { return displayLabel.isEmpty() ? name : displayLabel; }
};

// How a dataset's persistent field is declared: a column (with an optional label) or a lookup.
struct FieldDef {
    QString name;
    QString label = {};
    std::optional<Field::Lookup> lookup = std::nullopt;
};

// A condition on a table dataset, built in code with bound values.
struct Filter {
    QString condition; // SQL with '?' placeholders, column names from the program's own layouts
    QVariantList values;

    bool isEmpty() const { return condition.isEmpty(); }
    bool operator==(const Filter& other) const = default;
    static Filter equals(const QString& column, const QVariant& value,
                         Qt::CaseSensitivity cs = Qt::CaseSensitive);
    // `column` starts with `prefix`.
    static Filter startsWith(const QString& column, const QString& prefix,
                             Qt::CaseSensitivity cs = Qt::CaseSensitive);
    // One of `columns` holds every word of `text` (textsearch, without regard to case).
    static Filter textSearch(const QString& text, const QStringList& columns);
    Filter operator&&(const Filter& other) const;
};

// A refused post or a misuse of the dataset (not an engine error).
class DatasetError : public std::runtime_error {
public:
    explicit DatasetError(const QString& message)
        : std::runtime_error(message.toStdString())
        , message_(message) {}
    QString message() const { return message_; }

private:
    QString message_;
};

// A post that a rule of the data module refused (a duplicate key the user typed, say), with
// the notice that tells the user why. The row stays in edit, and the command that needed the
// post (a move, a filter, a Save) stops here.
class PostRefused : public DatasetError {
public:
    PostRefused(const QString& caption, const QString& message)
        : DatasetError(message)
        , caption_(caption) {}
    QString caption() const { return caption_; }

private:
    QString caption_;
};

// A data-aware dataset over a table or a query: a current row, the states Browse, Edit and
// Insert, and row-at-a-time editing. A table dataset keeps only the ordered row ids of its rows
// and reads row values in small pages on demand. Opening reads the ids of the first page alone;
// the rest follow in small steps while the program is idle, or at once when a command needs
// them, so a million rows show at once.
class Dataset : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    Dataset(Database& db, const QString& name, QObject* parent = nullptr);
    ~Dataset() override;

    QString name() const { return objectName(); }

    // Source: a table ordered by columns (rowid order when none), or a query.
    void setTable(const QString& table, const QStringList& orderColumns = {});
    void setOrder(const QStringList& orderColumns, bool descending = false);
    QStringList order() const { return order_; }
    bool orderDescending() const { return descending_; }
    // A query: one or more statements separated by semicolons; `values` are bound to their
    // parameters in order. Opening runs them and keeps the last statement's result.
    void setSql(const QString& sql, const QVariantList& values = {});
    QString sql() const { return sql_; }
    QString tableName() const { return table_; }
    bool isQuery() const { return table_.isEmpty(); }

    // Persistent fields; without a declaration every column of the source is a field.
    void setFields(const std::vector<FieldDef>& fields);
    void setHiddenFields(const QStringList& names);
    void setRequiredFields(const QStringList& names);

    // Filter: the rows shown while `filtered` is on.
    void setFilter(const Filter& filter);
    const Filter& filter() const { return filter_; }
    void setFiltered(bool on);
    bool filtered() const { return filtered_; }
    // Whether text conditions built by equalsFilter() compare case-sensitively.
    void setFilterCaseSensitivity(Qt::CaseSensitivity cs) { filterCase_ = cs; }
    Filter equalsFilter(const QString& column, const QVariant& value) const {
        return Filter::equals(column, value, filterCase_);
    }
    // Detail rows follow the master's current row: detailField = master's masterField. Before
    // the master leaves its row, its details leave theirs (see checkBrowseMode()).
    void setMaster(Dataset* master, const QString& masterField, const QString& detailField);
    QList<Dataset*> details() const;

    void open();
    void close();
    bool active() const { return state_ != State::Inactive; }
    // Reads the rows again, staying on the current row where it still exists. A pending edit
    // is posted first when something was changed (as before a filter or order change).
    void refresh();
    // Leaves a pending edit before the row is left: the bound editors write what they show,
    // then a changed row is posted and an unchanged one (also a new row nobody typed into) is
    // cancelled. Every move, filter, refresh and master change goes through here, so a row
    // whose post fails stays current until the user saves or cancels it.
    void checkBrowseMode();

    State state() const { return state_; }
    bool editing() const { return state_ == State::Edit || state_ == State::Insert; }
    // Whether the pending row differs from what it started as.
    bool modified() const;
    // Asks every editor bound to the row to write what it shows into it, as leaving the
    // editor would; post() and checkBrowseMode() do this first.
    void updateRecord();
    // Every row: reads the ids of the rows not read yet first.
    int recordCount();
    // The rows read so far, which are all there are once allRowsRead().
    int readRecordCount() const;
    bool allRowsRead() const { return isQuery() || allRowsRead_; }
    bool isEmpty() const { return readRecordCount() == 0; }
    int recNo() const { return current_; } // 0-based; -1 when empty
    void setRecNo(int row);
    void first();
    void prior();
    void next();
    void last();
    bool eof() const { return eof_; }
    bool bof() const { return bof_; }
    // Moves to the first row whose field equals the value; false (not moving) when none does.
    bool locate(const QString& field, const QVariant& value);
    // Moves to the first row, in the dataset's order, that meets the condition (table datasets).
    bool locate(const Filter& condition);

    // Starts a new row. `initialValues` are the program's own values for it (the Notebook a
    // Note belongs to, say): like the master key and the defaults they are not a change of
    // the user's, so a new row left with nothing else typed is cancelled, not stored.
    void insert(const QVariantMap& initialValues = {});
    void append(const QVariantMap& initialValues = {}) { insert(initialValues); }
    void edit();
    // Writes the pending row. A refused row stays in edit and the post throws: DatasetError
    // for a missing required value, PostRefused when the post-error rule turned the engine's
    // error into a notice, the engine's SqlError otherwise.
    void post();
    void cancel();
    void deleteRecord();
    // The next insert starts as a copy of the current row, but for its auto-increment column.
    void setCopyOnAppend(bool on) { copyOnAppend_ = on; }
    // Data-aware editors put a browsing dataset into Edit on their first change.
    void setAutoEdit(bool on) { autoEdit_ = on; }
    bool autoEdit() const { return autoEdit_; }

    const std::vector<Field>& fields() const { return fields_; }
    int fieldIndex(const QString& name) const; // case-insensitive; -1 when unknown
    const Field& field(const QString& name) const;
    QVariant value(const QString& field) const;
    QString text(const QString& field) const { return value(field).toString(); }
    qint64 integer(const QString& field) const { return value(field).toLongLong(); }
    void setValue(const QString& field, const QVariant& value);
    // Value of any row read so far, for grids.
    QVariant valueAt(int row, int fieldIndex) const;
    qint64 rowIdAt(int row) const;

    // Rules of the data module, which owns the dataset and outlives every window. Windows
    // never set these: they connect to the signals, which end with the window.
    std::function<void(Dataset&)> beforePost;
    std::function<void(Dataset&)> afterPost;
    std::function<void(Dataset&)> onNewRecord;
    // May throw PostRefused in place of the engine's error; returning lets that error through.
    std::function<void(Dataset&, const SqlError&)> onPostError;

Q_SIGNALS:
    // The current row moved or its values changed.
    void dataChanged();
    // Editors bound to the row write what they show into it now (see updateRecord()).
    void recordUpdateRequested();
    void stateChanged(Dataset::State state);
    // The rows were read anew (open, close, refresh, filter or order change).
    void rowsReset();
    // Each insertion of rows (a new row, or ids read after the first page) and each removal of
    // a row is announced before and after it.
    void rowsAboutToBeInserted(int first, int last);
    void rowsInserted(int first, int last);
    void rowAboutToBeRemoved(int row);
    void rowRemoved(int row);
    void rowChanged(int row);

private:
    using Row = QVariantList;

    void loadFields();
    int existingFieldIndex(const QString& name) const; // throws DatasetError for an unknown name
    void loadRows();
    QString rowIdColumns() const;
    bool orderIsKeyed() const;
    std::optional<qint64> firstRowMeeting(const Filter& wanted, int amongFirst);
    Filter rowsAfter(const QVariantList& key) const;
    std::vector<qint64> readRowIds(int limit);
    QVariantList keyOf(qint64 rowId) const;
    void readMoreRows(int limit);
    void readAllRows();
    bool hasRow(int row);
    void readRemainingRowsLater();
    int positionOfRowId(qint64 rowId);
    void loadQueryRows();
    void readQueryResult(Statement& statement);
    QString queryOrderClause() const;
    void reloadRows();
    QString selectList() const;
    Filter activeCondition() const;
    QString whereClause(const Filter& condition) const;
    QString orderClause() const;
    Row newRecord() const;
    const Row& rowAt(int row) const;
    // The rows of page `page` of the rows read, from the table.
    std::vector<Row> readPage(int page) const;
    Row readRow(qint64 rowId) const;
    QVariantList rowValues(const QString& sql, qint64 rowId, int firstColumn) const;
    void refreshCachedRow(int row) const;
    void forgetPage(int page) const;
    void clearCache() const;
    void moveTo(int row);
    void checkRequired() const;
    qint64 writeRow();
    int positionOf(qint64 rowId, bool inserted, bool orderChanged);
    bool sortsAfter(qint64 rowId, qint64 otherRowId);
    bool matchesCondition(qint64 rowId);
    void setState(State state);
    void masterChanged();
    Statement& cached(const QString& sql) const;
    void requireTable(const char* operation) const;

    Database& db_;
    QString table_;
    QString sql_;
    QStringList order_;
    bool descending_ = false;
    std::vector<FieldDef> fieldDefs_;
    QStringList hidden_;
    QStringList required_;
    std::vector<Field> fields_;
    int rowIdAlias_ = -1; // index of the auto-increment column that is the table's rowid

    QVariantList sqlValues_;
    Filter filter_;
    bool filtered_ = false;
    Qt::CaseSensitivity filterCase_ = Qt::CaseSensitive;
    Dataset* master_ = nullptr;
    QList<QPointer<Dataset>> details_;
    QString masterField_;
    QString detailField_;

    State state_ = State::Inactive;
    std::vector<qint64> rowIds_; // table datasets: the rows in order, as far as read
    bool allRowsRead_ = false;
    QVariantList lastKey_;       // the order's values of the last row read, and its rowid
    Filter loadedCondition_;     // the condition the rows were read under
    quint64 loadGeneration_ = 0; // a pending step of reading stops when the rows were read anew
    std::vector<Row> queryRows_; // query datasets: the result
    int current_ = -1;
    bool bof_ = true;
    bool eof_ = true;
    Row buffer_;   // the row being edited or inserted
    Row original_; // its values before editing
    bool copyOnAppend_ = false;
    bool autoEdit_ = true;

    static constexpr int pageSize = 64;
    static constexpr int firstRowIds = 256; // more than a screen of rows
    static constexpr int rowIdsPerStep = 16384;
    static constexpr int rowsLookedAtFirst = 1000; // by locate(), before the whole table
    static constexpr std::size_t maxCachedPages = 32;
    mutable std::map<int, std::vector<Row>> pages_;
    mutable std::deque<int> pageOrder_;
    mutable std::map<QString, Statement> statements_;
};
