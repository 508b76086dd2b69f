#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <vector>

#include "richtext/SingleByteCodePages.h"

// Something wrong with a Paradox table or its memo file, in words for the user.
class ParadoxError : public std::runtime_error {
public:
    explicit ParadoxError(const QString& message)
        : std::runtime_error(message.toStdString())
        , message_(message) {}
    QString message() const { return message_; }

private:
    QString message_;
};

// The field types of a Paradox table, as its header numbers them.
enum class ParadoxType : std::uint8_t {
    Alpha = 0x01,
    Date = 0x02,
    Short = 0x03,
    Long = 0x04,
    Currency = 0x05,
    Number = 0x06,
    Logical = 0x09,
    Memo = 0x0C,
    Blob = 0x0D,
    FormattedMemo = 0x0E,
    Ole = 0x0F,
    Graphic = 0x10,
    Time = 0x14,
    Timestamp = 0x15,
    AutoIncrement = 0x16,
    Bcd = 0x17,
    Bytes = 0x18,
};

struct ParadoxField {
    QString name;
    ParadoxType type;
    int size = 0;   // bytes in the record; for BCD the number of decimals
    int offset = 0; // from the start of the record
};

// One value of a record, decoded: text as UTF-8, date-times as "yyyy-MM-dd HH:mm:ss".
struct ParadoxValue {
    enum Kind { Null, Integer, Real, Text, Binary };
    Kind kind = Null;
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes; // Text and Binary; kept between values so that decoding rarely allocates
};

// Decodes memo and binary fields whose contents lie in the table's memo file (.MB).
class MemoFile;

// A Paradox table file (.DB) opened for reading: its header, checked against the file's size,
// and its records, read block by block along the chain of data blocks. Every length and pointer
// the file holds is checked before it is used, so a damaged or hostile file is a ParadoxError,
// never a read outside the file.
class ParadoxTable {
public:
    // Opens `path` read-only and reads its header; throws ParadoxError.
    explicit ParadoxTable(const QString& path);

    const std::vector<ParadoxField>& fields() const { return fields_; }
    // The field of that name, compared without regard to case; null when there is none.
    const ParadoxField* field(const QString& name) const;
    int codePage() const { return codePage_; }
    int recordSize() const { return recordSize_; }
    // Whether a field keeps (part of) its value in the memo file.
    bool needsMemoFile() const;

    // Calls `record` with the bytes of each record in the order of the data blocks, at most
    // `limit` of them; throws ParadoxError when the chain of blocks is damaged.
    void forEachRecord(qint64 limit, const std::function<void(const char* record)>& record);

    // Decodes `field` of `record` into `value`; `memo` is the table's memo file, or null when
    // the table has none. Throws ParadoxError.
    void decode(const char* record, const ParadoxField& field, const MemoFile* memo,
                ParadoxValue& value) const;

private:
    void readHeader();
    void readFieldNames(int at);
    QByteArray readBytes(qint64 at, qint64 count, const char* what);
    [[noreturn]] void fail(const QString& problem) const;

    QFile file_;
    qint64 fileSize_ = 0;
    int recordSize_ = 0;
    int headerSize_ = 0;
    int blockSize_ = 0;
    int firstBlock_ = 0;
    int codePage_ = 437;
    const UpperHalf* upperHalf_ = nullptr;
    QByteArray header_;
    std::vector<ParadoxField> fields_;
};

// Appends `bytes` in the code page whose upper half is `upperHalf` to `utf8`, as UTF-8.
void appendAsUtf8(const char* bytes, qsizetype count, const UpperHalf& upperHalf, QByteArray& utf8);
