#include "ParadoxTable.h"

#include "MemoFile.h"

#include <QDate>
#include <QFileInfo>
#include <QTime>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Where the header keeps what the reader needs.
constexpr int recordSizeAt = 0x00;
constexpr int headerSizeAt = 0x02;
constexpr int fileTypeAt = 0x04;
constexpr int blockKilobytesAt = 0x05;
constexpr int firstBlockAt = 0x0E;
constexpr int fieldCountAt = 0x21;
constexpr int encryptionAt = 0x25;
constexpr int versionAt = 0x39;
constexpr int commonHeaderSize = 0x58;
// From version 4 on, a second part of the header follows the first in table files.
constexpr int encryptionInSecondPartAt = 0x5C;
constexpr int codePageAt = 0x6A;
constexpr int twoPartHeaderSize = 0x78;
constexpr int firstVersionWithSecondPart = 5;
constexpr int firstVersionWithLongNames = 12;
constexpr quint32 encryptionInSecondPart = 0xFF00FF00;
constexpr int blockHeaderSize = 6;
constexpr int pointerSize = 4;
constexpr int memoPointerSize = 10;
constexpr int bcdWidth = 17;
// The day of the Julian calendar before 1 January of year 1, from which Paradox counts days.
constexpr qint64 julianDayBeforeYearOne = 1721425;
constexpr qint64 millisecondsPerDay = 86400000;
constexpr qint64 readAheadBytes = 1 << 20;

enum FileType : char { KeyedTable = 0, UnkeyedTable = 2 };

quint32 littleEndian16(const char* p) {
    return quint32(quint8(p[0])) | quint32(quint8(p[1])) << 8;
}

quint32 littleEndian32(const char* p) {
    return littleEndian16(p) | littleEndian16(p + 2) << 16;
}

bool allZero(const char* p, int size) {
    for (int i = 0; i < size; ++i) {
        if (p[i] != 0)
            return false;
    }
    return true;
}

// Paradox keeps numbers big-endian with the sign bit flipped, so that their bytes sort as the
// numbers do; all bytes zero is a blank value.
quint64 bigEndian(const char* p, int size) {
    quint64 value = 0;
    for (int i = 0; i < size; ++i)
        value = value << 8 | quint8(p[i]);
    return value;
}

qint64 sortableInteger(const char* p, int size) {
    return qint64(bigEndian(p, size)) - (qint64(1) << (size * 8 - 1));
}

double sortableDouble(const char* p) {
    quint64 bits = bigEndian(p, 8);
    bits = (bits & (quint64(1) << 63)) ? bits & ~(quint64(1) << 63) : ~bits;
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The width a field takes in the record, or 0 when `size` does not suit its type.
int widthInRecord(ParadoxType type, int size) {
    switch (type) {
    case ParadoxType::Alpha:
    case ParadoxType::Bytes:
        return size;
    case ParadoxType::Short:
        return size == 2 ? 2 : 0;
    case ParadoxType::Date:
    case ParadoxType::Long:
    case ParadoxType::Time:
    case ParadoxType::AutoIncrement:
        return size == 4 ? 4 : 0;
    case ParadoxType::Currency:
    case ParadoxType::Number:
    case ParadoxType::Timestamp:
        return size == 8 ? 8 : 0;
    case ParadoxType::Logical:
        return size == 1 ? 1 : 0;
    case ParadoxType::Memo:
    case ParadoxType::Blob:
    case ParadoxType::FormattedMemo:
    case ParadoxType::Ole:
    case ParadoxType::Graphic:
        return size > memoPointerSize ? size : 0;
    case ParadoxType::Bcd:
        return size <= 32 ? bcdWidth : 0;
    }
    return 0;
}

bool isKnownType(quint8 type) {
    switch (ParadoxType(type)) {
    case ParadoxType::Alpha:
    case ParadoxType::Date:
    case ParadoxType::Short:
    case ParadoxType::Long:
    case ParadoxType::Currency:
    case ParadoxType::Number:
    case ParadoxType::Logical:
    case ParadoxType::Memo:
    case ParadoxType::Blob:
    case ParadoxType::FormattedMemo:
    case ParadoxType::Ole:
    case ParadoxType::Graphic:
    case ParadoxType::Time:
    case ParadoxType::Timestamp:
    case ParadoxType::AutoIncrement:
    case ParadoxType::Bcd:
    case ParadoxType::Bytes:
        return true;
    }
    return false;
}

bool keepsValueInMemoFile(ParadoxType type) {
    switch (type) {
    case ParadoxType::Memo:
    case ParadoxType::Blob:
    case ParadoxType::FormattedMemo:
    case ParadoxType::Ole:
    case ParadoxType::Graphic:
        return true;
    default:
        return false;
    }
}

void setText(ParadoxValue& value, const QString& text) {
    value.kind = ParadoxValue::Text;
    value.bytes = text.toUtf8();
}

void decodeDateTime(qint64 days, qint64 milliseconds, ParadoxValue& value) {
    const QDate date = QDate::fromJulianDay(days + julianDayBeforeYearOne);
    if (!date.isValid() || days <= 0)
        return;
    setText(value, date.toString(QStringLiteral("yyyy-MM-dd ")) +
                       QTime::fromMSecsSinceStartOfDay(int(milliseconds))
                           .toString(QStringLiteral("HH:mm:ss")));
}

void decodeTimestamp(const char* p, ParadoxValue& value) {
    const double milliseconds = sortableDouble(p);
    if (!std::isfinite(milliseconds) || milliseconds < 0 || milliseconds > 1e17)
        return;
    const auto whole = qint64(milliseconds);
    decodeDateTime(whole / millisecondsPerDay, whole % millisecondsPerDay, value);
}

void decodeTime(const char* p, ParadoxValue& value) {
    const qint64 milliseconds = sortableInteger(p, 4);
    if (milliseconds >= 0 && milliseconds < millisecondsPerDay)
        setText(value, QTime::fromMSecsSinceStartOfDay(int(milliseconds))
                           .toString(QStringLiteral("HH:mm:ss")));
}

// A BCD field: a sign bit and the number of decimals, then 32 digits in nibbles, inverted for
// negative numbers.
void decodeBcd(const char* p, int decimals, ParadoxValue& value) {
    const bool negative = !(quint8(p[0]) & 0x80);
    const quint8 flip = negative ? 0x0F : 0x00;
    QByteArray digits = negative ? "-" : "";
    constexpr int nibbles = 2 * bcdWidth;
    for (int i = 2; i < nibbles; ++i) {
        if (i == nibbles - decimals)
            digits += '.';
        const quint8 byte = quint8(p[i / 2]);
        const quint8 nibble = ((i % 2) ? byte & 0x0F : byte >> 4) ^ flip;
        digits += char('0' + (nibble % 10));
    }
    value.kind = ParadoxValue::Real;
    value.real = digits.toDouble();
}

} // namespace

void appendAsUtf8(const char* bytes, qsizetype count, const UpperHalf& upperHalf,
                  QByteArray& utf8) {
    const qsizetype start = utf8.size();
    utf8.resize(start + 3 * count); // the most a byte of a single-byte code page takes
    char* out = utf8.data() + start;
    for (qsizetype i = 0; i < count; ++i) {
        const auto byte = quint8(bytes[i]);
        if (byte < 0x80) {
            *out++ = char(byte);
            continue;
        }
        const char16_t c = upperHalf[byte - 0x80];
        if (c < 0x800) {
            *out++ = char(0xC0 | (c >> 6));
        } else {
            *out++ = char(0xE0 | (c >> 12));
            *out++ = char(0x80 | ((c >> 6) & 0x3F));
        }
        *out++ = char(0x80 | (c & 0x3F));
    }
    utf8.resize(out - utf8.constData());
}

ParadoxTable::ParadoxTable(const QString& path)
    : file_(path) {
    if (!file_.open(QIODevice::ReadOnly)) {
        throw ParadoxError(QStringLiteral("The table %1 cannot be read (%2).")
                               .arg(QFileInfo(path).fileName(), file_.errorString()));
    }
    fileSize_ = file_.size();
    readHeader();
}

void ParadoxTable::readHeader() {
    header_ = readBytes(0, commonHeaderSize, "its header");
    const char* h = header_.constData();
    const char fileType = h[fileTypeAt];
    if (fileType != KeyedTable && fileType != UnkeyedTable)
        fail(QStringLiteral("it is no Paradox table"));
    const int version = quint8(h[versionAt]);
    const bool twoPartHeader = version >= firstVersionWithSecondPart;
    recordSize_ = int(littleEndian16(h + recordSizeAt));
    headerSize_ = int(littleEndian16(h + headerSizeAt));
    blockSize_ = quint8(h[blockKilobytesAt]) * 1024;
    firstBlock_ = int(littleEndian16(h + firstBlockAt));
    const int fieldsAt = twoPartHeader ? twoPartHeaderSize : commonHeaderSize;
    if (recordSize_ == 0 || blockSize_ == 0 || blockSize_ > 32 * 1024 ||
        recordSize_ > blockSize_ - blockHeaderSize || headerSize_ < fieldsAt ||
        headerSize_ > fileSize_)
        fail(QStringLiteral("its header is damaged"));
    header_ = readBytes(0, headerSize_, "its header");
    h = header_.constData();

    quint32 encryption = littleEndian32(h + encryptionAt);
    if (twoPartHeader && encryption == encryptionInSecondPart)
        encryption = littleEndian32(h + encryptionInSecondPartAt);
    if (encryption != 0 && encryption != encryptionInSecondPart) {
        throw ParadoxError(
            QStringLiteral("The table %1 is protected by a password, and Pelmar cannot read "
                           "protected tables. Remove the password with the program that "
                           "keeps the table, then open the family file again.")
                .arg(QFileInfo(file_.fileName()).fileName()));
    }
    // Tables of Paradox 3 and some other programs' tables name no code page: they were
    // written in the DOS default.
    codePage_ = twoPartHeader ? int(littleEndian16(h + codePageAt)) : 0;
    if (codePage_ == 0)
        codePage_ = 437;
    upperHalf_ = singleByteCodePage(codePage_);
    if (!upperHalf_) {
        throw ParadoxError(
            QStringLiteral("The table %1 is written in code page %2, which Pelmar cannot read. "
                           "Pelmar reads tables in the code pages 437, 850 and 1250 to 1258.")
                .arg(QFileInfo(file_.fileName()).fileName())
                .arg(codePage_));
    }

    const int fieldCount = int(qint16(littleEndian16(h + fieldCountAt)));
    if (fieldCount <= 0 || fieldsAt + 2 * qint64(fieldCount) > headerSize_)
        fail(QStringLiteral("its list of fields is damaged"));
    int offset = 0;
    for (int i = 0; i < fieldCount; ++i) {
        const quint8 type = quint8(h[fieldsAt + 2 * i]);
        const int size = quint8(h[fieldsAt + 2 * i + 1]);
        const int width = isKnownType(type) ? widthInRecord(ParadoxType(type), size) : 0;
        if (width == 0)
            fail(QStringLiteral("field %1 has a type (%2, %3 bytes) Pelmar does not read")
                     .arg(i + 1)
                     .arg(type)
                     .arg(size));
        fields_.push_back({QString(), ParadoxType(type), size, offset});
        offset += width;
    }
    if (offset != recordSize_)
        fail(QStringLiteral("its fields take %1 bytes of records of %2")
                 .arg(offset)
                 .arg(recordSize_));
    const int tableNameSize = version >= firstVersionWithLongNames ? 261 : 79;
    readFieldNames(fieldsAt + fieldCount * (2 + pointerSize) + pointerSize + tableNameSize);
}

void ParadoxTable::readFieldNames(int at) {
    for (ParadoxField& f : fields_) {
        const qsizetype end = at < headerSize_ ? header_.indexOf('\0', at) : -1;
        if (end < 0)
            fail(QStringLiteral("the names of its fields run past its header"));
        QByteArray utf8;
        appendAsUtf8(header_.constData() + at, end - at, *upperHalf_, utf8);
        f.name = QString::fromUtf8(utf8);
        if (f.name.isEmpty())
            fail(QStringLiteral("a field has no name"));
        if (field(f.name) != &f)
            fail(QStringLiteral("two fields are named %1").arg(f.name));
        at = int(end) + 1;
    }
}

const ParadoxField* ParadoxTable::field(const QString& name) const {
    for (const ParadoxField& f : fields_) {
        if (f.name.compare(name, Qt::CaseInsensitive) == 0)
            return &f;
    }
    return nullptr;
}

bool ParadoxTable::needsMemoFile() const {
    return std::any_of(fields_.begin(), fields_.end(),
                       [](const ParadoxField& f) { return keepsValueInMemoFile(f.type); });
}

void ParadoxTable::forEachRecord(qint64 limit,
                                 const std::function<void(const char* record)>& record) {
    const qint64 blockCount = (fileSize_ - headerSize_) / blockSize_;
    std::vector<bool> visited(size_t(blockCount) + 1);
    // Blocks mostly follow each other in the file: read a stretch of them at a time.
    QByteArray stretch;
    qint64 stretchAt = 0;
    qint64 done = 0;
    for (qint64 n = firstBlock_; n != 0 && done < limit;) {
        if (n > blockCount)
            fail(QStringLiteral("a data block points to block %1 of %2").arg(n).arg(blockCount));
        if (visited[size_t(n)])
            fail(QStringLiteral("its chain of data blocks runs in a circle"));
        visited[size_t(n)] = true;
        const qint64 at = headerSize_ + (n - 1) * blockSize_;
        if (at < stretchAt || at + blockSize_ > stretchAt + stretch.size()) {
            stretchAt = at;
            stretch = readBytes(
                at, std::min(fileSize_ - at, std::max<qint64>(readAheadBytes, blockSize_)),
                "a data block");
        }
        const char* block = stretch.constData() + (at - stretchAt);
        const auto lastRecordAt = qint16(littleEndian16(block + 4));
        const qint64 count = lastRecordAt < 0 ? 0 : lastRecordAt / recordSize_ + 1;
        if (blockHeaderSize + count * recordSize_ > blockSize_)
            fail(QStringLiteral("data block %1 claims more records than it holds").arg(n));
        for (qint64 i = 0; i < count && done < limit; ++i, ++done)
            record(block + blockHeaderSize + i * recordSize_);
        n = littleEndian16(block);
    }
}

void ParadoxTable::decode(const char* record, const ParadoxField& field, const MemoFile* memo,
                          ParadoxValue& value) const {
    const char* p = record + field.offset;
    value.kind = ParadoxValue::Null;
    value.bytes.resize(0); // keeps its memory for the next value
    const int width = widthInRecord(field.type, field.size);
    if (allZero(p, width))
        return;
    switch (field.type) {
    case ParadoxType::Alpha:
        value.kind = ParadoxValue::Text;
        appendAsUtf8(p, qsizetype(strnlen(p, size_t(width))), *upperHalf_, value.bytes);
        return;
    case ParadoxType::Short:
    case ParadoxType::Long:
    case ParadoxType::AutoIncrement:
        value.kind = ParadoxValue::Integer;
        value.integer = sortableInteger(p, width);
        return;
    case ParadoxType::Logical:
        value.kind = ParadoxValue::Integer;
        value.integer = (quint8(p[0]) & 0x7F) ? 1 : 0;
        return;
    case ParadoxType::Currency:
    case ParadoxType::Number:
        value.kind = ParadoxValue::Real;
        value.real = sortableDouble(p);
        return;
    case ParadoxType::Bcd:
        decodeBcd(p, field.size, value);
        return;
    case ParadoxType::Date:
        decodeDateTime(sortableInteger(p, 4), 0, value);
        return;
    case ParadoxType::Time:
        decodeTime(p, value);
        return;
    case ParadoxType::Timestamp:
        decodeTimestamp(p, value);
        return;
    case ParadoxType::Bytes:
        value.kind = ParadoxValue::Binary;
        value.bytes = QByteArray(p, width);
        return;
    case ParadoxType::Memo:
    case ParadoxType::Blob:
    case ParadoxType::FormattedMemo:
    case ParadoxType::Ole:
    case ParadoxType::Graphic:
        break;
    }
    const int leader = width - memoPointerSize;
    const quint32 length = littleEndian32(p + leader + 4);
    if (length == 0)
        return;
    QByteArray bytes;
    if (length <= quint32(leader)) {
        bytes = QByteArray(p, qsizetype(length));
    } else if (!memo) {
        fail(QStringLiteral("field %1 keeps its values in a memo file, which is missing")
                 .arg(field.name));
    } else {
        // A graphic begins with 8 bytes of its own size.
        const int skipped = field.type == ParadoxType::Graphic ? 8 : 0;
        bytes = memo->value(littleEndian32(p + leader), length, skipped);
    }
    if (field.type == ParadoxType::Memo) {
        value.kind = ParadoxValue::Text;
        appendAsUtf8(bytes.constData(), bytes.size(), *upperHalf_, value.bytes);
    } else {
        value.kind = ParadoxValue::Binary;
        value.bytes = bytes;
    }
}

QByteArray ParadoxTable::readBytes(qint64 at, qint64 count, const char* what) {
    QByteArray bytes;
    if (at + count <= fileSize_ && file_.seek(at))
        bytes = file_.read(count);
    if (bytes.size() != count)
        fail(QStringLiteral("%1 is cut short").arg(QLatin1String(what)));
    return bytes;
}

void ParadoxTable::fail(const QString& problem) const {
    throw ParadoxError(QStringLiteral("The table %1 is damaged: %2.")
                           .arg(QFileInfo(file_.fileName()).fileName(), problem));
}
