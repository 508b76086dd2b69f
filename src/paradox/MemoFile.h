#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>

// The memo file (.MB) of a Paradox table, held in memory: the memo, formatted memo and binary
// values that do not fit in their records. The file is a row of 4 KB blocks after a header
// block; a value lies either alone in a run of blocks (type 2) or in one of the 64 slots of a
// block shared by small values (type 3, sub-allocated in 16-byte units). Every pointer and
// length is checked against the file before it is used.
class MemoFile {
public:
    static constexpr int blockSize = 4096;

    // `name` names the file in messages.
    MemoFile(const QString& name, QByteArray bytes);
    // Reads the file whole; throws ParadoxError when it cannot be read or is no memo file.
    static MemoFile read(const QString& path);

    // The value a field's memo pointer names: `pointer` is the block's offset in the file with
    // the slot in its lowest byte (0xff for a block of its own), `length` the value's size as
    // the record gives it. `skipped` bytes at the start of the value are not part of it (the
    // size header of a graphic). Throws ParadoxError when the pointer does not lead to a value
    // of that length inside the file.
    QByteArray value(std::uint32_t pointer, std::uint32_t length, int skipped = 0) const;

private:
    QByteArray singleBlockValue(qint64 at, std::uint32_t slot, std::uint32_t length) const;
    QByteArray subAllocatedValue(qint64 at, std::uint32_t slot, std::uint32_t length) const;
    [[noreturn]] void fail(const QString& problem) const;

    QString name_;
    QByteArray bytes_;
};
