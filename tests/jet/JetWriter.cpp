/*
 * Builds a Jet database file in memory from a Database of tables, typed columns and rows. Writer
 * appends zero-filled 4096-byte pages to pages_, in this order: page 0 for the header, page 1 for
 * a global usage map and page 2 reserved for the catalog definition. Then, for each table, it adds
 * a definition page, a usage-map page and data pages, and memo text over the inline limit spills
 * onto shared long-value pages. The catalog table, with one row per table pointing at its
 * definition page, is written last into page 2, and then page 0 is filled in. When encodingKey is
 * nonzero, every page after page 0 is RC4-encoded before all the pages are joined.
 */
#include "JetWriter.h"

#include <QDate>
#include <QDateTime>
#include <QFile>

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>

namespace jet {
namespace {

constexpr int pageSize = 4096;
// Data pages keep their row count at byte 12 and 2-byte row offsets from byte 14. The rows
// themselves grow downward from the end of the page.
constexpr int rowCountOffset = 12;
constexpr int firstRowOffset = rowCountOffset + 2;
// A row's place on its page is one byte of a row pointer.
constexpr int maxRowsPerPage = 255;
// Memos of at most this many bytes stay in their row, longer ones go to long-value pages.
constexpr int inlineMemoLimit = 64;
// The most a long-value row holds: a page less its header, one offset and the next pointer.
constexpr int longValueChunk = pageSize - firstRowOffset - 2 - 4;
// Each column descriptor on a definition page is 25 bytes long, and the descriptors start at byte
// 63.
constexpr int columnEntrySize = 25;
constexpr int firstColumnOffset = 63;
// write() throws unless the catalog's definition lands on this page.
constexpr quint32 catalogPage = 2;

// libmdb's column type codes.
enum Code : unsigned char {
    Bool = 0x01,
    Byte = 0x02,
    Int = 0x03,
    Long = 0x04,
    DoubleCode = 0x07,
    Date = 0x08,
    TextCode = 0x0a,
    Ole = 0x0b,
    MemoCode = 0x0c,
};

// Little-endian; only the low 16 bits of value are kept.
void put16(QByteArray& bytes, int at, quint32 value) {
    bytes[at] = char(value & 0xff);
    bytes[at + 1] = char(value >> 8 & 0xff);
}

void put32(QByteArray& bytes, int at, quint32 value) {
    put16(bytes, at, value & 0xffff);
    put16(bytes, at + 2, value >> 16);
}

// Reads a little-endian 16-bit value as 0 to 65535.
int get16(const QByteArray& bytes, int at) {
    return int(uchar(bytes[at])) | int(uchar(bytes[at + 1])) << 8;
}

QByteArray little32(quint32 value) {
    QByteArray bytes(4, 0);
    put32(bytes, 0, value);
    return bytes;
}

// RC4 over `bytes` in place, keyed by the four little-endian bytes of `key`.
void rc4(char* bytes, int length, quint32 key) {
    const QByteArray keyBytes = little32(key);
    std::array<uchar, 256> state{};
    for (int i = 0; i < 256; ++i)
        state[size_t(i)] = uchar(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        // The key schedule cycles through the four key bytes.
        j = (j + state[size_t(i)] + uchar(keyBytes[i % 4])) % 256;
        std::swap(state[size_t(i)], state[size_t(j)]);
    }
    // The keystream is XORed into the bytes, so a second run with the same key restores them.
    for (int n = 0, i = 0, j = 0; n < length; ++n) {
        i = (i + 1) % 256;
        j = (j + state[size_t(i)]) % 256;
        std::swap(state[size_t(i)], state[size_t(j)]);
        bytes[n] =
            char(uchar(bytes[n]) ^ state[size_t((state[size_t(i)] + state[size_t(j)]) % 256)]);
    }
}

struct CodedColumn {
    QString name;
    Code code;
};

// Any Type not listed throws. No Type maps to Ole; the catalog uses that code directly.
Code codeOf(Type type) {
    switch (type) {
    case Type::Boolean:
        return Bool;
    case Type::Byte:
        return Byte;
    case Type::Integer:
        return Int;
    case Type::LongInteger:
        return Long;
    case Type::Double:
        return DoubleCode;
    case Type::DateTime:
        return Date;
    case Type::Text:
        return TextCode;
    case Type::Memo:
        return MemoCode;
    }
    throw std::invalid_argument("unknown column type");
}

// Bytes a fixed column takes in a row; variable columns (text, memo, OLE) take none there.
int fixedSize(Code code) {
    // Bool falls to the default and takes no bytes: its value lives in the null mask, as encodeRow
    // shows.
    switch (code) {
    case Byte:
        return 1;
    case Int:
        return 2;
    case Long:
        return 4;
    case DoubleCode:
    case Date:
        return 8;
    default:
        return 0;
    }
}

// Bool counts as fixed although its size is 0, so it gets a fixedOffset but does not advance it.
bool isFixed(Code code) {
    return code != TextCode && code != MemoCode && code != Ole;
}

// number is the column's position. fixedOffset is the running fixed offset when the column is
// reached, and variableIndex is its place among the variable columns.
struct ColumnLayout {
    CodedColumn coded;
    int number = 0;
    int fixedOffset = 0;
    int variableIndex = 0;
};

struct TableLayout {
    std::vector<ColumnLayout> columns;
    int variableCount = 0;
};

// For example, Long, Text, Int and Memo give fixedOffset 0, 4, 4, 6, variableIndex 0, 0, 0, 1, and
// variableCount 2.
TableLayout layOut(const std::vector<CodedColumn>& codedColumns) {
    TableLayout layout;
    int fixedOffset = 0;
    for (const CodedColumn& coded : codedColumns) {
        ColumnLayout column{coded, int(layout.columns.size()), fixedOffset, 0};
        if (isFixed(coded.code))
            fixedOffset += fixedSize(coded.code);
        else
            column.variableIndex = layout.variableCount++;
        layout.columns.push_back(column);
    }
    return layout;
}

// Text as Jet 4 keeps it: UCS-2, or "compressed" (FF FE, then one byte for each character of
// the first 256, with a zero byte switching to UCS-2 and back) when the column allows it and
// there is something to gain. A UCS-2 character whose low byte is zero would read as a switch,
// so text holding one stays UCS-2.
QByteArray encodeText(const QString& text, bool mayCompress) {
    // Characters 1 to 255 are narrow; NUL counts as wide.
    const auto narrow = [](QChar c) { return c.unicode() > 0 && c.unicode() < 256; };
    // At least one narrow character is needed. No character may have a zero low byte, and since
    // NUL is such a character, any NUL also keeps the text in UCS-2.
    const bool compressible =
        mayCompress && std::any_of(text.begin(), text.end(), narrow) &&
        std::none_of(text.begin(), text.end(), [](QChar c) { return (c.unicode() & 0xff) == 0; });
    QByteArray bytes;
    bytes.reserve(text.size() * 2 + 2);
    if (compressible)
        bytes.append("\xff\xfe", 2);
    bool compressed = compressible;
    for (QChar c : text) {
        // Trace for "Aж" with compression: FF FE, then 41 for A, then 00 to switch, then 36 04 for
        // U+0436.
        if (compressible && narrow(c) != compressed) {
            bytes.append(char(0));
            compressed = !compressed;
        }
        // The low byte comes first; the high byte follows only in UCS-2 mode.
        bytes.append(char(c.unicode() & 0xff));
        if (!compressed)
            bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

double jetDate(const QDateTime& value) {
    // Counts days from 1899-12-30. Before that date the time is subtracted, so 1899-12-29 06:00
    // gives -1 - 0.25 = -1.25.
    const qint64 days = QDate(1899, 12, 30).daysTo(value.date());
    const double fraction = value.time().msecsSinceStartOfDay() / 86400000.0;
    return days >= 0 ? double(days) + fraction : double(days) - fraction;
}

class Writer {
public:
    QByteArray write(const Database& database) {
        newPage();     // the database definition page, filled last
        newRowPage(0); // the global usage map, which readers do not need
        // Reserved now so that it lands on page 2, though the catalog rows are known only after
        // every table is written.
        const int catalogDefinition = newPage();
        std::vector<QVariantList> catalogRows{
            {int(catalogPage), 0, QStringLiteral("MSysObjects"), 1, int(0x80000002), QVariant()}};
        for (const Table& table : database.tables) {
            std::vector<CodedColumn> codedColumns;
            for (const Column& column : table.columns)
                codedColumns.push_back({column.name, codeOf(column.type)});
            const int definition = writeTable(codedColumns, table.rows, false);
            // A user table's row: its definition page as Id, Type 1, flags 0 and no LvProp.
            catalogRows.push_back({definition, 0, table.name, 1, 0, QVariant()});
        }
        const std::vector<CodedColumn> catalogColumns{
            {QStringLiteral("Id"), Long},       {QStringLiteral("ParentId"), Long},
            {QStringLiteral("Name"), TextCode}, {QStringLiteral("Type"), Int},
            {QStringLiteral("Flags"), Long},    {QStringLiteral("LvProp"), Ole}};
        // Passing catalogDefinition makes writeTable fill the reserved page instead of allocating
        // a new one.
        if (writeTable(catalogColumns, catalogRows, true, catalogDefinition) != catalogPage)
            throw std::logic_error("the catalog must be defined on page 2");
        writeDefinitionPage(database.encodingKey);
        QByteArray file;
        for (size_t n = 0; n < pages_.size(); ++n) {
            // Page 0 is left as built, since its block was encoded in writeDefinitionPage. Page n
            // uses key XOR n, so key 0x10 gives 0x13 on page 3.
            if (n > 0 && database.encodingKey != 0)
                rc4(pages_[n].data(), pageSize, database.encodingKey ^ quint32(n));
            file += pages_[n];
        }
        return file;
    }

private:
    int newPage() {
        // A page's number is its index in pages_.
        pages_.emplace_back(pageSize, char(0));
        return int(pages_.size()) - 1;
    }

    // A data page of the table defined on page `owner`, or a long-value page.
    int newRowPage(quint32 owner, const QByteArray& ownerBytes = {}) {
        const int n = newPage();
        QByteArray& page = pages_[size_t(n)];
        // Type byte 1 marks a data page. Bytes 2-3 hold the free space, here everything but the
        // 14-byte header.
        page[0] = 0x01;
        page[1] = 0x01;
        put16(page, 2, pageSize - firstRowOffset);
        // When given, ownerBytes replace the four owner bytes; long-value pages pass LVAL.
        if (ownerBytes.isEmpty())
            put32(page, 4, owner);
        else
            page.replace(4, 4, ownerBytes);
        return n;
    }

    // Free space runs from the end of the offset table, counted one entry larger, to the start of
    // the lowest row, which is the last row's offset. On an empty page 4096 - 16 = 4080 bytes are
    // free.
    bool fits(int pageNumber, const QByteArray& row) const {
        const QByteArray& page = pages_[size_t(pageNumber)];
        const int rows = get16(page, rowCountOffset);
        const int end = rows == 0 ? pageSize : get16(page, firstRowOffset + 2 * (rows - 1));
        // The row count is capped so that each index fits in the low byte of a row pointer.
        return rows < maxRowsPerPage && end - (firstRowOffset + 2 * (rows + 1)) >= row.size();
    }

    // Puts `row` below the page's last row; its row pointer (page and place).
    quint32 addRow(int pageNumber, const QByteArray& row) {
        QByteArray& page = pages_[size_t(pageNumber)];
        const int rows = get16(page, rowCountOffset);
        const int end = rows == 0 ? pageSize : get16(page, firstRowOffset + 2 * (rows - 1));
        // Rows stack downward: the new row ends where the previous one begins.
        const int start = end - int(row.size());
        page.replace(start, row.size(), row);
        put16(page, firstRowOffset + 2 * rows, quint32(start));
        put16(page, rowCountOffset, quint32(rows + 1));
        // The free space is recomputed as the gap between the grown offset table and the new row.
        put16(page, 2, quint32(start - (firstRowOffset + 2 * (rows + 1))));
        // Row pointer: the page number shifted up 8 bits, with the row index below, so row 2 of
        // page 5 is 0x502.
        return quint32(pageNumber) << 8 | quint32(rows);
    }

    quint32 addLongValueRow(const QByteArray& row) {
        // Memo rows from every table share the current long-value page until a row does not fit;
        // then a new LVAL page starts.
        if (longValuePage_ < 0 || !fits(longValuePage_, row))
            longValuePage_ = newRowPage(0, QByteArrayLiteral("LVAL"));
        return addRow(longValuePage_, row);
    }

    // The 12 bytes a memo keeps in its row (length and kind, long-value pointer), followed by
    // the text itself when it is short.
    QByteArray memoField(const QString& text) {
        constexpr int compressibleMemoLimit = 1024;
        // Text of up to 1024 characters may be compressed; longer memos are always stored as
        // UCS-2.
        const QByteArray data = encodeText(text, text.size() <= compressibleMemoLimit);
        QByteArray field(12, 0);
        const auto length = quint32(data.size());
        // Encoded data of up to 64 bytes follows the 12-byte field inline, and the length carries
        // bit 0x80000000.
        if (data.size() <= inlineMemoLimit) {
            put32(field, 0, length | 0x80000000);
            return field + data;
        }
        // Up to 4076 bytes go into one long-value row. The length carries bit 0x40000000 and the
        // row pointer sits at byte 4.
        if (data.size() <= longValueChunk) {
            put32(field, 0, length | 0x40000000);
            put32(field, 4, addLongValueRow(data));
            return field;
        }
        // A chain: each row starts with the pointer to the next, so write the last one first.
        quint32 next = 0;
        // Rounds up, so 10000 bytes make chunks of 4076, 4076 and 1848. Each row is 4 + 4076 =
        // 4080 bytes at most, exactly the free space of an empty page. The last chunk's next
        // pointer is 0, and the field keeps the first chunk's pointer.
        const qsizetype chunks = (data.size() + longValueChunk - 1) / longValueChunk;
        for (qsizetype c = chunks - 1; c >= 0; --c)
            next = addLongValueRow(little32(next) + data.mid(c * longValueChunk, longValueChunk));
        put32(field, 0, length);
        put32(field, 4, next);
        return field;
    }

    QByteArray fixedValue(Code code, const QVariant& value) {
        // A null value gives zero bytes of the column's size; Bool gets an empty array, because
        // its size is 0.
        QByteArray bytes(fixedSize(code), 0);
        if (value.isNull())
            return bytes;
        switch (code) {
        case Byte:
            bytes[0] = char(value.toInt());
            break;
        case Int:
            // Values are cut to 16 or 32 bits; negative numbers keep their two's-complement bits,
            // so -1 becomes FF FF.
            put16(bytes, 0, quint32(value.toInt()) & 0xffff);
            break;
        case Long:
            put32(bytes, 0, quint32(value.toLongLong()));
            break;
        case DoubleCode:
        case Date: {
            const double number = code == Date ? jetDate(value.toDateTime()) : value.toDouble();
            std::memcpy(bytes.data(), &number, sizeof number);
            break;
        }
        default:
            break;
        }
        return bytes;
    }

    QByteArray variableValue(Code code, const QVariant& value) {
        // Null and OLE values take no bytes, so their offset equals that of the next value.
        if (value.isNull() || code == Ole)
            return {};
        if (code == MemoCode)
            return memoField(value.toString());
        const QString text = value.toString();
        // 255 characters in UCS-2 fill exactly the 510 bytes that columnEntry declares for text.
        if (text.size() > 255)
            throw std::invalid_argument("a text value longer than 255 characters");
        return encodeText(text, true);
    }

    // One row: column count, fixed values, variable values, their end and offsets (last
    // first), their count and the null mask, where yes/no columns keep their value.
    QByteArray encodeRow(const TableLayout& layout, const QVariantList& values) {
        // Values are matched to columns by position.
        if (values.size() != qsizetype(layout.columns.size()))
            throw std::invalid_argument("a row with a value for each column is needed");
        QByteArray row = little32(quint32(layout.columns.size())).left(2);
        // One bit per column, rounded up, so 9 columns take 2 bytes.
        QByteArray nullMask((layout.columns.size() + 7) / 8, 0);
        const auto present = [&nullMask](int column) {
            nullMask[column / 8] = char(nullMask[column / 8] | 1 << column % 8);
        };
        for (const ColumnLayout& column : layout.columns) {
            const QVariant& value = values[column.number];
            // For Bool the bit is the value itself; for other columns it marks a value that is not
            // null.
            if (column.coded.code == Bool ? value.toBool() : !value.isNull())
                present(column.number);
            if (isFixed(column.coded.code))
                row += fixedValue(column.coded.code, value);
        }
        // Without variable columns the row ends with the mask and has no offset table.
        if (layout.variableCount == 0)
            return row + nullMask;
        std::vector<int> offsets;
        for (const ColumnLayout& column : layout.columns) {
            if (isFixed(column.coded.code))
                continue;
            // Each offset is where the value starts, counted from the row's first byte.
            offsets.push_back(int(row.size()));
            row += variableValue(column.coded.code, values[column.number]);
        }
        // Trace for one Long and the Text "ab": 2 + 4 = 6 is the text's offset, and FF FE 61 62
        // ends at 10. The tail is then 10, 6, 1 as 16-bit values, followed by a 1-byte mask.
        QByteArray tail = little32(quint32(row.size())).left(2);
        for (auto offset = offsets.rbegin(); offset != offsets.rend(); ++offset)
            tail += little32(quint32(*offset)).left(2);
        tail += little32(quint32(layout.variableCount)).left(2);
        return row + tail + nullMask;
    }

    // Writes a table's rows on data pages of its own, then its usage map and definition;
    // the page of the definition.
    int writeTable(const std::vector<CodedColumn>& codedColumns,
                   const std::vector<QVariantList>& rows, bool system, int definition = -1) {
        // Allocated before the map and data pages, so a new definition's number is always lower
        // than theirs.
        if (definition < 0)
            definition = newPage();
        const int mapPage = newRowPage(0);
        const TableLayout layout = layOut(codedColumns);
        std::vector<int> dataPages;
        for (const QVariantList& values : rows) {
            const QByteArray row = encodeRow(layout, values);
            // The largest row an empty page takes is 4096 - 14 - 2 = 4080 bytes.
            if (row.size() > pageSize - firstRowOffset - 2)
                throw std::invalid_argument("a row too long for a page");
            // Long-value pages can be opened between rows, so a table's data pages need not be
            // consecutive; the usage map marks each one.
            if (dataPages.empty() || !fits(dataPages.back(), row))
                dataPages.push_back(newRowPage(quint32(definition)));
            addRow(dataPages.back(), row);
        }
        // The usage map is stored as a row on its own page, and the definition refers to it by row
        // pointer.
        const quint32 usageMap = addRow(mapPage, usageMapRow(dataPages));
        writeDefinition(definition, layout, int(rows.size()), usageMap, system);
        return definition;
    }

    // A map of type 0: the first page it covers, then one bit a page from there.
    static QByteArray usageMapRow(const std::vector<int>& dataPages) {
        // Data pages 5, 6 and 9 give first 5, span 5 and the bitmap byte 0x13 (bits 0, 1 and 4).
        // An empty table gives first 0 and one zero byte.
        const int first = dataPages.empty() ? 0 : dataPages.front();
        const int span = dataPages.empty() ? 1 : dataPages.back() - first + 1;
        QByteArray row =
            QByteArray(1, 0) + little32(quint32(first)) + QByteArray((span + 7) / 8, 0);
        // At most 4076 bytes, which covers a span of (4076 - 5) × 8 = 32568 pages.
        if (row.size() > longValueChunk)
            throw std::invalid_argument("a table too large for one usage map");
        for (int page : dataPages)
            row[5 + (page - first) / 8] =
                char(row[5 + (page - first) / 8] | 1 << (page - first) % 8);
        return row;
    }

    void writeDefinition(int pageNumber, const TableLayout& layout, int rowCount, quint32 usageMap,
                         bool system) {
        QByteArray& page = pages_[size_t(pageNumber)];
        // Type byte 2 marks a table definition page; the row count goes at byte 16.
        page[0] = 0x02;
        page[1] = 0x01;
        put32(page, 16, quint32(rowCount));
        // Byte 40 holds one value for the system catalog and another for user tables.
        page[40] = char(system ? 0x53 : 0x4e);
        // The column count is written at both 41 and 45, with the variable-column count between
        // them.
        put16(page, 41, quint32(layout.columns.size()));
        put16(page, 43, quint32(layout.variableCount));
        put16(page, 45, quint32(layout.columns.size()));
        // The same usage-map pointer goes at both 55 and 59.
        put32(page, 55, usageMap);
        put32(page, 59, usageMap);
        QByteArray entries;
        QByteArray names;
        for (const ColumnLayout& column : layout.columns)
            entries += columnEntry(column);
        for (const ColumnLayout& column : layout.columns) {
            // Names are always stored uncompressed, each behind its 2-byte byte length.
            const QByteArray name = encodeText(column.coded.name, false);
            names += little32(quint32(name.size())).left(2) + name;
        }
        const QByteArray body = entries + names;
        if (firstColumnOffset + body.size() > pageSize)
            throw std::invalid_argument("a table definition too long for one page");
        page.replace(firstColumnOffset, body.size(), body);
        // Byte 8 holds the definition's length counted from byte 8 to the end of the names.
        put32(page, 8, quint32(firstColumnOffset + body.size() - 8));
        put16(page, 2, quint32(pageSize - firstColumnOffset - body.size()));
    }

    static QByteArray columnEntry(const ColumnLayout& column) {
        const Code code = column.coded.code;
        QByteArray entry(columnEntrySize, 0);
        entry[0] = char(code);
        // The column number goes at 5 and at 9, with variableIndex between them at 7.
        put16(entry, 5, quint32(column.number));
        put16(entry, 7, quint32(column.variableIndex));
        put16(entry, 9, quint32(column.number));
        const bool textual = code == TextCode || code == MemoCode;
        if (textual)
            put16(entry, 11, 0x409);                   // general sort order
        entry[15] = char(isFixed(code) ? 0x03 : 0x02); // fixed length, updatable
        entry[16] = char(textual ? 0x01 : 0x00);       // compressed Unicode allowed
        put16(entry, 21, quint32(column.fixedOffset));
        // Text declares 510 bytes; other codes declare their fixed size, which is 0 for memo, OLE
        // and Bool.
        put16(entry, 23, quint32(code == TextCode ? 510 : fixedSize(code)));
        return entry;
    }

    // Page 0: signature, format version, and the RC4-veiled block with the code page and the
    // encoding key.
    void writeDefinitionPage(quint32 encodingKey) {
        QByteArray& page = pages_[0];
        page[1] = 0x01;
        page.replace(4, 15, "Standard Jet DB");
        put32(page, 0x14, 1);
        put16(page, 0x3c, 1252);
        // The code page, the key and the value at 0x6e all lie in 0x18 to 0x97, so they must be
        // written before the block is veiled below.
        put32(page, 0x3e, encodingKey);
        put16(page, 0x6e, 0x409);
        constexpr quint32 headerKey = 0x6b39dac7;
        rc4(page.data() + 0x18, 128, headerKey);
    }

    std::vector<QByteArray> pages_;
    // Stays -1 until the first memo needs a long-value page.
    int longValuePage_ = -1;
};

} // namespace

QByteArray write(const Database& database) {
    // A fresh Writer for each call, so neither the pages nor the current long-value page carry
    // over between databases.
    return Writer().write(database);
}

bool writeFile(const Database& database, const QString& path) {
    const QByteArray bytes = write(database);
    QFile file(path);
    // False when the file cannot be opened or fewer bytes are written than were built.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

} // namespace jet
