/*
 * Reads a Paradox memo file whole into memory and extracts a value from it, given the pointer,
 * length and skip count taken from a table record. The pointer's low byte is a slot number and the
 * rest is a block offset. A single block holds one value after a 9-byte header; a sub-allocated
 * block holds up to 64 values, found through 5-byte slot entries. Each mismatch between the record
 * and the file goes through fail, which throws ParadoxError naming the file.
 */
#include "MemoFile.h"

#include "ParadoxTable.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The first byte of a block gives its type, and the file's first block must be the header block.
enum BlockType : char { HeaderBlock = 0, SingleBlock = 2, SubAllocatedBlock = 3 };

constexpr int singleHeaderSize = 9;
constexpr int subAllocatedHeaderSize = 12;
constexpr int slotSize = 5;
constexpr std::uint32_t slotCount = 64;
// A low pointer byte of 0xff marks a value that has a single block to itself.
constexpr std::uint32_t ownBlockSlot = 0xff;

// Each byte is cast to uint8_t before widening so that bytes above 0x7f do not sign-extend; for
// example, bytes 0x34 0x12 give 0x1234.
std::uint32_t littleEndian16(const char* p) {
    return std::uint32_t(std::uint8_t(p[0])) | std::uint32_t(std::uint8_t(p[1])) << 8;
}

std::uint32_t littleEndian32(const char* p) {
    return littleEndian16(p) | littleEndian16(p + 2) << 16;
}

} // namespace

MemoFile::MemoFile(const QString& name, QByteArray bytes)
    : name_(name)
    , bytes_(std::move(bytes)) {
    // A file shorter than one block, or one whose first byte is not the header type, is rejected
    // at construction, so every constructed MemoFile starts with a header block.
    if (bytes_.size() < blockSize || bytes_.at(0) != HeaderBlock)
        fail(QStringLiteral("it does not begin with the header block of a memo file"));
}

MemoFile MemoFile::read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw ParadoxError(QStringLiteral("The memo file %1 cannot be read (%2).")
                               .arg(QFileInfo(path).fileName(), file.errorString()));
    }
    return MemoFile(QFileInfo(path).fileName(), file.readAll());
}

QByteArray MemoFile::value(std::uint32_t pointer, std::uint32_t length, int skipped) const {
    // Clearing the low byte gives the block offset, and the low byte itself is the slot: pointer
    // 0x00001203 gives offset 0x1200 and slot 3.
    const qint64 at = pointer & ~std::uint32_t(0xff);
    const std::uint32_t slot = pointer & 0xff;
    // Offsets inside the first block are rejected because that block is the header. Checking 12
    // bytes is enough for either kind of block header.
    if (at < blockSize || at + subAllocatedHeaderSize > bytes_.size())
        fail(QStringLiteral("a value points to offset %1, outside its blocks").arg(at));
    if (length < std::uint32_t(skipped))
        fail(QStringLiteral("a value at offset %1 is shorter than its own header").arg(at));
    QByteArray value;
    switch (bytes_.at(at)) {
    case SingleBlock:
        value = singleBlockValue(at, slot, length);
        break;
    case SubAllocatedBlock:
        value = subAllocatedValue(at, slot, length);
        break;
    default:
        fail(QStringLiteral("a value points to offset %1, which holds no value").arg(at));
    }
    // The first skipped bytes are dropped from the extracted value; the length check above ensures
    // that at least that many bytes exist.
    return value.mid(skipped);
}

QByteArray MemoFile::singleBlockValue(qint64 at, std::uint32_t slot, std::uint32_t length) const {
    const char* head = bytes_.constData() + at;
    if (slot != ownBlockSlot)
        fail(QStringLiteral("a value names slot %1 of the unshared block at offset %2")
                 .arg(slot)
                 .arg(at));
    // A single block repeats the value's length in header bytes 3 to 6, and that length must agree
    // with the record's length.
    if (littleEndian32(head + 3) != length)
        fail(QStringLiteral("the block at offset %1 holds %2 bytes where its record says %3")
                 .arg(at)
                 .arg(littleEndian32(head + 3))
                 .arg(length));
    // Header bytes 1 and 2 count the blocks the value spans. For example, 2 blocks at offset
    // 0x1000 end at 0x1000 + 2 × blockSize, and the data after the 9-byte header must fit inside
    // them and inside the file.
    const qint64 blocksEnd = at + qint64(littleEndian16(head + 1)) * blockSize;
    const qint64 end = at + singleHeaderSize + qint64(length);
    if (end > blocksEnd || end > bytes_.size())
        fail(QStringLiteral("the value at offset %1 runs past the end of its blocks").arg(at));
    return bytes_.mid(at + singleHeaderSize, length);
}

QByteArray MemoFile::subAllocatedValue(qint64 at, std::uint32_t slot, std::uint32_t length) const {
    if (slot >= slotCount)
        fail(QStringLiteral("a value names slot %1 of the shared block at offset %2, which "
                            "has %3")
                 .arg(slot)
                 .arg(at)
                 .arg(slotCount));
    // Slot entries follow the 12-byte header at 5 bytes each, so slot 3 sits at the block offset
    // plus 12 + 15 = 27.
    const qint64 slotAt = at + subAllocatedHeaderSize + slot * slotSize;
    // The whole block must be present, because the slot table and the data it points to both lie
    // inside that one block.
    if (at + blockSize > bytes_.size())
        fail(QStringLiteral("the shared block at offset %1 is cut short").arg(at));
    const char* entry = bytes_.constData() + slotAt;
    const int units = std::uint8_t(entry[1]);
    const int lastUnit = std::uint8_t(entry[4]);
    if (units == 0)
        fail(QStringLiteral("a value names the empty slot %1 of the block at offset %2")
                 .arg(slot)
                 .arg(at));
    // The length is stored as a count of 16-byte units plus the byte count of the last unit: 3
    // units with 5 bytes in the last give (3 − 1) × 16 + 5 = 37 bytes.
    const std::uint32_t stored = std::uint32_t(units - 1) * 16 + std::uint32_t(lastUnit);
    if (stored != length)
        fail(QStringLiteral("slot %1 of the block at offset %2 holds %3 bytes where its record "
                            "says %4")
                 .arg(slot)
                 .arg(at)
                 .arg(stored)
                 .arg(length));
    // The start is also counted in 16-byte units from the start of the block. It must lie past the
    // slot table (12 + 64 × 5 = 332 bytes), and the value must end inside the block.
    const qint64 start = qint64(std::uint8_t(entry[0])) * 16;
    if (start < subAllocatedHeaderSize + slotCount * slotSize || start + length > blockSize)
        fail(QStringLiteral("slot %1 of the block at offset %2 lies outside the block")
                 .arg(slot)
                 .arg(at));
    return bytes_.mid(at + start, length);
}

void MemoFile::fail(const QString& problem) const {
    // fail always throws and never returns, and the default case in value depends on that.
    throw ParadoxError(QStringLiteral("The memo file %1 is damaged: %2.").arg(name_, problem));
}
