/*
 * Reads and writes delimited text records. detectEncoding scans a device in chunks with a
 * streaming UTF-8 check and then rewinds. DelimitedReader decodes its file one chunk at a time in
 * fill(), keeping any UTF-8 sequence cut at a chunk's end in pendingBytes_. next() parses one
 * record from buffer_ and position_ and calls fill() whenever the buffer runs out. DelimitedWriter
 * quotes fields where needed and writes UTF-8 lines ending in CR LF to a QSaveFile, which replaces
 * the target only at commit(). formulaSafe and withoutFormulaEscape add and remove an apostrophe
 * so that a written cell reads back unchanged.
 */
#include "DelimitedText.h"

#include "richtext/SingleByteCodePages.h"

#include <QFile>
#include <QStringDecoder>

namespace {

// 1 << 20 bytes per read, so detection and reading keep about one chunk of the file in memory
// rather than the whole file.
constexpr qint64 chunkSize = 1 << 20;

// Tracks whether a stream of bytes is valid UTF-8 across the chunks it arrives in.
class Utf8Check {
public:
    // Returns false at the first byte that cannot stand where it is. continuations_ carries the
    // bytes a sequence still needs into the next call, so a sequence split across chunks is still
    // checked. Lead bytes C2–DF, E0–EF and F0–F4 start sequences of 2, 3 and 4 bytes, and bytes
    // below 0x80 pass alone. Stray continuation bytes, C0, C1 and F5–FF are rejected.
    bool feed(const QByteArray& bytes) {
        for (const char byte : bytes) {
            const auto b = static_cast<unsigned char>(byte);
            if (continuations_ > 0) {
                if ((b & 0xC0) != 0x80)
                    return false;
                --continuations_;
            } else if (b >= 0xC2 && b <= 0xDF) {
                continuations_ = 1;
            } else if (b >= 0xE0 && b <= 0xEF) {
                continuations_ = 2;
            } else if (b >= 0xF0 && b <= 0xF4) {
                continuations_ = 3;
            } else if (b >= 0x80) {
                return false;
            }
        }
        return true;
    }
    // False while a sequence is still open, so text that ends mid-sequence is rejected even though
    // every chunk fed to it passed.
    bool complete() const { return continuations_ == 0; }

private:
    int continuations_ = 0;
};

// An empty text never starts a formula.
bool startsFormula(QStringView text) {
    static const QString starts = QStringLiteral("=+-@\t\r");
    return !text.isEmpty() && starts.contains(text.front());
}

// Whether the text is what formulaSafe() makes of some text: an apostrophe before a formula
// start or before another such escape.
bool isFormulaEscape(QStringView text) {
    // Strips apostrophes one at a time. "'=1" and "''=1" are escapes. "'abc" and "'" are not,
    // because no formula start follows any of their apostrophes.
    while (text.startsWith(QLatin1Char('\''))) {
        text = text.mid(1);
        if (startsFormula(text))
            return true;
    }
    return false;
}

QString notUtf8() {
    return QStringLiteral("the text is not UTF-8. Choose Windows-1252 as its encoding, or let the "
                          "encoding be detected.");
}

} // namespace

TextEncoding detectEncoding(QIODevice& device) {
    // The position is restored afterwards, and the scan stops at the first chunk that fails.
    const qint64 start = device.pos();
    Utf8Check check;
    bool valid = true;
    while (valid && !device.atEnd())
        valid = check.feed(device.read(chunkSize));
    device.seek(start);
    // A file whose last sequence is cut short counts as Windows-1252; an empty device counts as
    // UTF-8.
    return valid && check.complete() ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

// Reader ------------------------------------------------------------------------------------

DelimitedReader::DelimitedReader(const QString& path, const DelimitedFormat& format)
    : path_(path)
    , format_(format)
    , file_(std::make_unique<QFile>(path)) {
    if (!file_->open(QIODevice::ReadOnly))
        throw TransferError(QStringLiteral("%1 cannot be read: %2. Check the file's name and "
                                           "that you may read it.")
                                .arg(path, file_->errorString()));
    // With Detect, the whole file is scanned once before the first record is parsed, and reading
    // then resumes from the start.
    encoding_ = format.encoding == TextEncoding::Detect ? detectEncoding(*file_) : format.encoding;
}

DelimitedReader::~DelimitedReader() = default;

int DelimitedReader::percentRead() const {
    const qint64 size = file_->size();
    // An empty file reports 100. pos() counts the bytes fill() has read, so the figure can run up
    // to a chunk ahead of next().
    return size > 0 ? int(file_->pos() * 100 / size) : 100;
}

void DelimitedReader::fail(const QString& why) const {
    // recordNumber_ counts the records already returned, so a fault while parsing the third record
    // reports row 3.
    throw TransferError(
        QStringLiteral("%1, row %2: %3").arg(path_).arg(recordNumber_ + 1).arg(why));
}

namespace {

// The length of the bytes' leading whole UTF-8 sequences: a sequence cut by a chunk's end waits
// for the rest of it.
qsizetype wholeUtf8Length(const QByteArray& bytes) {
    // Walks back over at most three trailing continuation bytes to the last lead byte, then checks
    // whether that lead's sequence fits. For bytes ending in E2 82, lead stops two from the end; 2
    // + 3 exceeds what remains, so those two bytes are left out.
    qsizetype lead = bytes.size() - 1;
    while (lead >= 0 && bytes.size() - lead <= 3 &&
           (static_cast<unsigned char>(bytes[lead]) & 0xC0) == 0x80)
        --lead;
    // An empty array, or one of at most three continuation bytes only, is returned whole, and
    // Utf8Check decides on it.
    if (lead < 0)
        return bytes.size();
    const auto byte = static_cast<unsigned char>(bytes[lead]);
    const qsizetype length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
    return lead + length > bytes.size() ? lead : bytes.size();
}

} // namespace

// Replaces the text read with the next chunk of the file; false at its end.
bool DelimitedReader::fill() {
    if (atEnd_)
        return false;
    QByteArray bytes = file_->read(chunkSize);
    if (bytes.isEmpty()) {
        atEnd_ = true;
        // Bytes still pending at the end of the file are a sequence that never finished.
        if (!pendingBytes_.isEmpty())
            fail(notUtf8());
        return false;
    }
    if (encoding_ == TextEncoding::Windows1252) {
        // Each byte maps to one character, so a chunk decodes on its own.
        buffer_ = decodeSingleByte(bytes, *singleByteCodePage(1252));
    } else {
        // The cut bytes of the previous chunk go in front, and the new cut tail is held back for
        // the next call.
        bytes.prepend(pendingBytes_);
        const qsizetype whole = wholeUtf8Length(bytes);
        pendingBytes_ = bytes.mid(whole);
        bytes.truncate(whole);
        // Only the first chunk can carry the byte order mark. It is dropped so it does not become
        // part of the first field.
        if (!started_ && bytes.startsWith("\xEF\xBB\xBF"))
            bytes.remove(0, 3);
        // Each chunk now starts and ends on sequence boundaries, so checking it alone is enough.
        if (!Utf8Check().feed(bytes))
            fail(notUtf8());
        buffer_ = QString::fromUtf8(bytes);
    }
    started_ = true;
    // buffer_ is replaced, not appended to, so a record that spans chunks is built up in next()'s
    // local field instead.
    position_ = 0;
    return true;
}

// Returns nullopt only when the file ends while nothing but line breaks has been read for this
// record.
std::optional<QStringList> DelimitedReader::next() {
    QStringList fields;
    QString field;
    bool inQuotes = false;
    bool blank = true; // nothing but line breaks read so far: blank lines are skipped
    qsizetype length = 0;
    // Looks at the character after the current one, loading the next chunk if needed. At the end
    // of the file it gives a null QChar, which equals neither a quote nor a line feed.
    const auto peek = [this]() -> QChar {
        if (position_ == buffer_.size() && !fill())
            return {};
        return buffer_.at(position_);
    };
    for (;;) {
        // At the end of the file, a record with content is still returned even without a final
        // line break.
        if (position_ == buffer_.size() && !fill()) {
            if (inQuotes)
                fail(QStringLiteral("a quoted field is not closed. Check the quotes of this "
                                    "row."));
            if (blank)
                return std::nullopt;
            fields << field;
            ++recordNumber_;
            return fields;
        }
        const QChar c = buffer_.at(position_++);
        if (c.isNull())
            fail(QStringLiteral("the file holds a NUL character, so it is not text. Export it "
                                "again as delimited text."));
        // length counts every character of the record, including line breaks inside quotes. Only
        // the blank lines before the record reset it.
        if (++length > maxRecordLength)
            fail(QStringLiteral("the row is longer than %1 characters; a quote is probably not "
                                "closed.")
                     .arg(maxRecordLength));
        if (inQuotes) {
            // Inside quotes a doubled quote is one quote character, and a single quote ends the
            // quoted part. Later characters join the same field, so "a""b" reads as a"b.
            if (c != QLatin1Char('"'))
                field += c;
            else if (peek() == QLatin1Char('"'))
                field += buffer_.at(position_++);
            else
                inQuotes = false;
            continue;
        }
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            // CR LF counts as one break; a CR or LF alone also ends a record.
            if (c == QLatin1Char('\r') && peek() == QLatin1Char('\n'))
                ++position_;
            // Blank lines produce no record and do not advance recordNumber_.
            if (blank) {
                length = 0;
                continue;
            }
            fields << field;
            ++recordNumber_;
            return fields;
        }
        blank = false;
        if (c == format_.delimiter) {
            fields << field;
            field.clear();
        } else if (c == QLatin1Char('"') && field.isEmpty()) {
            inQuotes = true;
        } else {
            field += c;
        }
    }
}

// Writer ------------------------------------------------------------------------------------

DelimitedWriter::DelimitedWriter(const QString& path, const DelimitedFormat& format)
    : file_(path)
    , format_(format) {
    if (!file_.open(QIODevice::WriteOnly))
        throw TransferError(QStringLiteral("%1 cannot be written: %2. Choose a folder you may "
                                           "write to.")
                                .arg(path, file_.errorString()));
    // The mark comes before any record.
    if (format_.byteOrderMark)
        file_.write("\xEF\xBB\xBF");
}

QString DelimitedWriter::quoted(const QString& field) const {
    // With a comma delimiter, the field say "hi", x becomes "say ""hi"", x".
    const bool needsQuotes =
        field.contains(format_.delimiter) || field.contains(QLatin1Char('"')) ||
        field.contains(QLatin1Char('\r')) || field.contains(QLatin1Char('\n')) ||
        (!field.isEmpty() && (field.front().isSpace() || field.back().isSpace()));
    if (!needsQuotes)
        return field;
    QString result = field;
    result.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + result + QLatin1Char('"');
}

void DelimitedWriter::write(const QStringList& fields) {
    QString line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += format_.delimiter;
        line += quoted(fields.at(i));
    }
    // The reader accepts CR LF, LF and CR alike.
    line += QLatin1String("\r\n");
    file_.write(line.toUtf8());
}

void DelimitedWriter::commit() {
    // The temporary file is renamed over the target only here. An earlier failed write also makes
    // commit() fail.
    if (!file_.commit())
        throw TransferError(QStringLiteral("%1 could not be written: %2. Check the free space "
                                           "and try again; an earlier file of that name is "
                                           "unchanged.")
                                .arg(file_.fileName(), file_.errorString()));
}

// Formula escapes ---------------------------------------------------------------------------

QString formulaSafe(const QString& text) {
    // =1 is written as '=1 and reads back as =1. '=1 is written as ''=1 and reads back as '=1.
    return startsFormula(text) || isFormulaEscape(text) ? QLatin1Char('\'') + text : text;
}

QString withoutFormulaEscape(const QString& text) {
    // Removes one apostrophe, and only from text formulaSafe could have produced; 'abc stays as it
    // is.
    return isFormulaEscape(text) ? text.mid(1) : text;
}
