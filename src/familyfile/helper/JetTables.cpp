#include "JetTables.h"

#include "store/Sqlite.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QVariant>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

#include <mdbtools.h>

namespace {

QString tr(const char* text) {
    return QCoreApplication::translate("JetTables", text);
}

constexpr int pageSize = 4096;
constexpr char jetSignature[] = "Standard Jet DB";
constexpr char aceSignature[] = "Standard ACE DB";
constexpr int signatureOffset = 4;
constexpr int versionOffset = 0x14;
constexpr unsigned char jet4Version = 1;

// A fault found in the file's structure while copying, with what the user should hear.
class DamagedFile : public std::runtime_error {
public:
    explicit DamagedFile(const QString& what)
        : std::runtime_error(what.toStdString()) {}
};

// The reason the file is not an Access 2000 database of whole pages, or an empty text. Checked
// before libmdb sees the file, so that the common wrong files get a message of their own.
QString checkJetHeader(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return tr("It cannot be opened for reading: %1.").arg(file.errorString());
    const QByteArray header = file.read(pageSize);
    const auto signatureIs = [&header](const char* signature) {
        return header.mid(signatureOffset, qsizetype(std::strlen(signature))) == signature;
    };
    if (header.size() < pageSize || header.at(0) != 0 ||
        !(signatureIs(jetSignature) || signatureIs(aceSignature)))
        return tr("It is not a Legacy Family Tree file: it is not an Access database at all.");
    if (signatureIs(aceSignature))
        return tr("It is an Access 2007 or later database; Legacy Family Tree files are in the "
                  "Access 2000 format.");
    const auto version = static_cast<unsigned char>(header.at(versionOffset));
    if (version == 0)
        return tr("It is an Access 97 (Jet 3) database; Legacy Family Tree files are in the "
                  "Access 2000 format.");
    if (version != jet4Version)
        return tr("It is an Access database of an unknown version (%1).").arg(version);
    if (file.size() % pageSize != 0)
        return tr("The file is incomplete: it ends part-way through a page. Copy it again "
                  "from where it came from.");
    return {};
}

quint32 littleEndian32(const unsigned char* bytes) {
    return quint32(bytes[0]) | quint32(bytes[1]) << 8 | quint32(bytes[2]) << 16 |
           quint32(bytes[3]) << 24;
}

// Text of a text or memo column: UCS-2, or "compressed" when it starts with FF FE, where each
// byte is a character of the first 256 and a zero byte switches to UCS-2 and back.
QString jetText(const unsigned char* bytes, qsizetype length) {
    const bool compressible = length >= 2 && bytes[0] == 0xff && bytes[1] == 0xfe;
    const auto* characters = reinterpret_cast<const char*>(bytes);
    // The common cases, read whole: all compressed, or all UCS-2.
    if (compressible && !std::memchr(characters + 2, 0, size_t(length - 2)))
        return QString::fromLatin1(characters + 2, length - 2);
    if (!compressible) {
        QString text(length / 2, Qt::Uninitialized);
        qFromLittleEndian<char16_t>(bytes, length / 2, text.data());
        return text;
    }
    bool compressed = true;
    QString text;
    text.reserve(length);
    for (qsizetype i = 2; i < length;) {
        if (bytes[i] == 0) {
            compressed = !compressed;
            ++i;
        } else if (compressed) {
            text.append(QChar(char16_t(bytes[i++])));
        } else if (i + 1 < length) {
            text.append(QChar(char16_t(bytes[i] | bytes[i + 1] << 8)));
            i += 2;
        } else {
            break;
        }
    }
    return text;
}

// A date-time: days since 30 December 1899, the fraction being the time of day (also for days
// before, where the fraction counts forward from the day's midnight).
QString jetDateText(double value) {
    const double wholeDays = std::trunc(value);
    qint64 seconds = std::llround(std::fabs(value - wholeDays) * 86400.0);
    qint64 days = qint64(wholeDays);
    if (seconds >= 86400) {
        seconds -= 86400;
        days += value < 0 ? -1 : 1;
    }
    const QDate date = QDate(1899, 12, 30).addDays(days);
    return QStringLiteral("%1 %2:%3:%4")
        .arg(date.toString(QStringLiteral("yyyy-MM-dd")))
        .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

// A scaled decimal: a sign byte, then a 128-bit whole number as four 32-bit words, the most
// significant first, each little-endian.
double jetNumeric(const unsigned char* bytes, int scale) {
    long double whole = 0;
    for (int word = 0; word < 4; ++word)
        whole = whole * 4294967296.0L + littleEndian32(bytes + 1 + 4 * word);
    const long double value = whole / std::pow(10.0L, scale);
    return double(bytes[0] & 0x80 ? -value : value);
}

// The bytes of a memo or long binary value, whose 12-byte header holds its length and flags
// and either the value itself (inline), or a pointer to one row of a long-value page, or to
// the first of a chain of rows each starting with a pointer to the next.
QByteArray longValue(MdbHandle* mdb, const unsigned char* header, int fieldLength) {
    constexpr quint32 inlineFlag = 0x80000000;
    constexpr quint32 singleRowFlag = 0x40000000;
    const quint32 lengthAndFlags = littleEndian32(header);
    const qsizetype length = qsizetype(lengthAndFlags & 0x3fffffff);
    if (lengthAndFlags & inlineFlag) {
        const qsizetype stored = fieldLength - MDB_MEMO_OVERHEAD;
        return QByteArray(reinterpret_cast<const char*>(header) + MDB_MEMO_OVERHEAD,
                          std::min(stored, length));
    }
    QByteArray value;
    int pageRow = int(littleEndian32(header + 4));
    const bool chained = !(lengthAndFlags & singleRowFlag);
    while (pageRow != 0 && value.size() < length) {
        void* page = nullptr;
        int start = 0;
        size_t rowLength = 0;
        if (mdb_find_pg_row(mdb, pageRow, &page, &start, &rowLength) != 0 ||
            start + qsizetype(rowLength) > pageSize || (chained && rowLength < 4))
            throw DamagedFile(tr("A long text points to a place that does not exist."));
        const auto* row = static_cast<const unsigned char*>(page) + start;
        const int skip = chained ? 4 : 0;
        value.append(reinterpret_cast<const char*>(row) + skip, qsizetype(rowLength) - skip);
        pageRow = chained ? int(littleEndian32(row)) : 0;
        if (chained && rowLength == 4)
            throw DamagedFile(tr("A long text's chain of pages has an empty link."));
    }
    if (value.size() < length)
        throw DamagedFile(tr("A long text is shorter than its length says."));
    value.truncate(length);
    return value;
}

// The SQLite type a column's values take.
QString sqliteType(int mdbType) {
    switch (mdbType) {
    case MDB_BOOL:
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_COMPLEX:
        return QStringLiteral("INTEGER");
    case MDB_MONEY:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_NUMERIC:
        return QStringLiteral("REAL");
    case MDB_TEXT:
    case MDB_MEMO:
    case MDB_DATETIME:
        return QStringLiteral("TEXT");
    default:
        return QStringLiteral("BLOB");
    }
}

// Whether the row that mdb_fetch_row has just read holds a value in `column`, from the null
// mask at the row's end: libmdb hands over an empty text and a NULL alike, as no bytes.
bool holdsValue(const MdbHandle* mdb, const MdbTableDef* table, const MdbColumn& column) {
    constexpr int rowCountOffset = 12;
    constexpr int offsetMask = 0x1fff;
    const auto at16 = [mdb](int offset) {
        return mdb->pg_buf[offset] | mdb->pg_buf[offset + 1] << 8;
    };
    const int row = int(table->cur_row) - 1;
    const int start = at16(rowCountOffset + 2 + 2 * row) & offsetMask;
    const int end = row == 0 ? pageSize : at16(rowCountOffset + 2 * row) & offsetMask;
    const int columns = start + 2 <= end ? at16(start) : 0;
    const int maskBytes = (columns + 7) / 8;
    if (column.col_num >= columns || end - maskBytes < start)
        return false;
    return mdb->pg_buf[end - maskBytes + column.col_num / 8] & 1 << column.col_num % 8;
}

// The current row's value of a column as libmdb left it: its bytes on the current page.
QVariant columnValue(MdbHandle* mdb, const MdbTableDef* table, const MdbColumn& column) {
    // A yes/no column keeps its value in the row's null mask, which libmdb hands over as the
    // length: 0 for a set bit (yes).
    if (column.col_type == MDB_BOOL)
        return column.cur_value_len == 0 ? 1 : 0;
    if (column.cur_value_len == 0) {
        if (!column.is_fixed && holdsValue(mdb, table, column))
            return column.col_type == MDB_TEXT || column.col_type == MDB_MEMO
                       ? QVariant(QString(QLatin1String("")))
                       : QVariant(QByteArray(""));
        return {};
    }
    const unsigned char* bytes = mdb->pg_buf + column.cur_value_start;
    const auto fixed = [&](int size) {
        if (column.cur_value_len < size)
            throw DamagedFile(tr("A value is shorter than its column."));
    };
    switch (column.col_type) {
    case MDB_BYTE:
        fixed(1);
        return int(bytes[0]);
    case MDB_INT:
        fixed(2);
        return int(qint16(bytes[0] | bytes[1] << 8));
    case MDB_LONGINT:
    case MDB_COMPLEX:
        fixed(4);
        return int(qint32(littleEndian32(bytes)));
    case MDB_MONEY: {
        fixed(8);
        const qint64 tenThousandths =
            qint64(quint64(littleEndian32(bytes + 4)) << 32 | littleEndian32(bytes));
        return double(tenThousandths) / 10000.0;
    }
    case MDB_FLOAT: {
        fixed(4);
        float value;
        std::memcpy(&value, bytes, sizeof value);
        return double(value);
    }
    case MDB_DOUBLE:
    case MDB_DATETIME: {
        fixed(8);
        double value;
        std::memcpy(&value, bytes, sizeof value);
        if (column.col_type == MDB_DOUBLE)
            return value;
        return jetDateText(value);
    }
    case MDB_NUMERIC:
        fixed(17);
        // libmdb 1.0 reads the precision into col_scale and the scale into col_prec; the scale
        // is never the larger of the two, whichever way round a version reads them.
        return jetNumeric(bytes, std::min(column.col_prec, column.col_scale));
    case MDB_TEXT:
        return jetText(bytes, column.cur_value_len);
    case MDB_MEMO: {
        fixed(MDB_MEMO_OVERHEAD);
        const QByteArray raw = longValue(mdb, bytes, column.cur_value_len);
        return jetText(reinterpret_cast<const unsigned char*>(raw.constData()), raw.size());
    }
    case MDB_OLE:
        fixed(MDB_MEMO_OVERHEAD);
        return longValue(mdb, bytes, column.cur_value_len);
    default:
        return QByteArray(reinterpret_cast<const char*>(bytes), column.cur_value_len);
    }
}

QString quotedName(const QString& name) {
    return QLatin1Char('"') + QString(name).replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

std::vector<MdbColumn*> columnsOf(MdbTableDef* table) {
    std::vector<MdbColumn*> columns;
    for (unsigned i = 0; i < table->num_cols; ++i)
        columns.push_back(static_cast<MdbColumn*>(g_ptr_array_index(table->columns, i)));
    return columns;
}

// Creates the table in `out` and copies every row into it.
void copyTable(MdbHandle* mdb, MdbTableDef* table, const QString& name, Database& out) {
    if (!mdb_read_columns(table))
        throw DamagedFile(tr("The columns of table %1 cannot be read.").arg(name));
    const std::vector<MdbColumn*> columns = columnsOf(table);
    QStringList definitions;
    QStringList parameters;
    for (const MdbColumn* column : columns) {
        definitions << quotedName(QString::fromUtf8(column->name)) + QLatin1Char(' ') +
                           sqliteType(column->col_type);
        parameters << QStringLiteral("?");
    }
    out.exec(QStringLiteral("CREATE TABLE %1 (%2)")
                 .arg(quotedName(name), definitions.join(QStringLiteral(", "))));
    Statement insert(out, QStringLiteral("INSERT INTO %1 VALUES (%2)")
                              .arg(quotedName(name), parameters.join(QLatin1Char(','))));
    mdb_rewind_table(table);
    qint64 rows = 0;
    while (mdb_fetch_row(table)) {
        for (size_t c = 0; c < columns.size(); ++c)
            insert.bind(int(c) + 1, columnValue(mdb, table, *columns[c]));
        insert.exec();
        insert.reset();
        ++rows;
    }
    // Rows on damaged or missing pages are passed over by libmdb; the count in the table's
    // definition tells.
    if (rows != qint64(table->num_rows))
        throw DamagedFile(tr("Table %1 should hold %2 rows, but only %3 could be read.")
                              .arg(name)
                              .arg(table->num_rows)
                              .arg(rows));
}

MdbCatalogEntry* findTable(MdbHandle* mdb, const QString& name) {
    for (unsigned i = 0; i < mdb->num_catalog; ++i) {
        auto* entry = static_cast<MdbCatalogEntry*>(g_ptr_array_index(mdb->catalog, i));
        if (entry->object_type == MDB_TABLE &&
            QString::fromUtf8(entry->object_name).compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return nullptr;
}

using TableDefinition = std::unique_ptr<MdbTableDef, decltype(&mdb_free_tabledef)>;
using OpenDatabase = std::unique_ptr<MdbHandle, decltype(&mdb_close)>;

QString copyFoundTables(MdbHandle* mdb, const QStringList& tables, Database& out) {
    if (!mdb_read_catalog(mdb, MDB_TABLE))
        return tr("Its list of tables cannot be read; the file is damaged.");
    Transaction transaction(out);
    std::set<MdbCatalogEntry*> copied;
    for (const QString& name : tables) {
        MdbCatalogEntry* entry = findTable(mdb, name);
        if (!entry || copied.count(entry))
            continue;
        const TableDefinition table(mdb_read_table(entry), mdb_free_tabledef);
        if (!table)
            return tr("The definition of table %1 cannot be read; the file is damaged.").arg(name);
        copyTable(mdb, table.get(), QString::fromUtf8(entry->object_name), out);
        copied.insert(entry);
    }
    if (copied.empty() && !tables.isEmpty())
        return tr("It holds none of the tables of a Legacy Family Tree file (%1).")
            .arg(tables.join(QStringLiteral(", ")));
    transaction.commit();
    return {};
}

} // namespace

QString copyJetTables(const QString& path, const QStringList& tables, Database& out) {
    const QString wrongFile = checkJetHeader(path);
    if (!wrongFile.isEmpty())
        return wrongFile;
    const OpenDatabase mdb(mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS), mdb_close);
    if (!mdb)
        return tr("It cannot be opened as an Access database; the file is damaged.");
    try {
        return copyFoundTables(mdb.get(), tables, out);
    } catch (const DamagedFile& damage) {
        return tr("The file is damaged: %1").arg(QString::fromStdString(damage.what()));
    }
}
