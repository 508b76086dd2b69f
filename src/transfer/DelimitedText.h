#pragma once

#include <QIODevice>
#include <QSaveFile>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <stdexcept>

// Delimited text (comma, semicolon or tab separated values) as the table import and export and
// the version 3 conversion read and write it: fields in double quotes may hold delimiters,
// quotes (doubled) and line breaks; records end with CR LF, LF or CR alone.

enum class TextEncoding {
    Detect, // UTF-8 (with or without a byte order mark) when the file is valid UTF-8,
            // else Windows-1252
    Utf8,
    Windows1252,
};

struct DelimitedFormat {
    QChar delimiter = QLatin1Char(',');
    TextEncoding encoding = TextEncoding::Detect;
    bool titleRow = false;      // the first record names the columns
    bool byteOrderMark = false; // written before the text, which is always written as UTF-8
};

// A file that cannot be read or written as delimited text; the message says where and why.
class TransferError : public std::runtime_error {
public:
    explicit TransferError(const QString& message)
        : std::runtime_error(message.toStdString())
        , message_(message) {}
    QString message() const { return message_; }

private:
    QString message_;
};

// The encoding a file's bytes are in: Utf8 when they are valid UTF-8 (a byte order mark
// included), else Windows-1252. Reads the device through from its current position and goes
// back there.
TextEncoding detectEncoding(QIODevice& device);

// Reads records one at a time, so a file of any size is read in little memory.
class DelimitedReader {
public:
    // Opens the file; throws TransferError when it cannot be read.
    DelimitedReader(const QString& path, const DelimitedFormat& format);
    ~DelimitedReader();
    DelimitedReader(const DelimitedReader&) = delete;
    DelimitedReader& operator=(const DelimitedReader&) = delete;

    // The next record's fields, or nothing at the end of the file. Throws TransferError for a
    // quoted field that is never closed, a NUL character or a record too long to be text.
    std::optional<QStringList> next();
    // The number of the record next() returned last, counting from 1 (the title row counts).
    qint64 recordNumber() const { return recordNumber_; }
    // How far through the file reading is, 0 to 100.
    int percentRead() const;
    TextEncoding encoding() const { return encoding_; }

    // A record may be at most this many characters long: a longer one means an unbalanced
    // quote swallowed the rest of the file.
    static constexpr qsizetype maxRecordLength = 16 * 1024 * 1024;

private:
    bool fill();
    [[noreturn]] void fail(const QString& why) const;

    QString path_;
    DelimitedFormat format_;
    std::unique_ptr<QIODevice> file_;
    TextEncoding encoding_;
    QString buffer_; // decoded text not read yet
    qsizetype position_ = 0;
    QByteArray pendingBytes_; // the start of a UTF-8 sequence cut by a chunk's end
    bool atEnd_ = false;
    bool started_ = false; // a byte order mark can only come first
    qint64 recordNumber_ = 0;
};

// Writes records to a temporary file beside the target, which takes the target's name only at
// commit(): a failed or abandoned export leaves any earlier file as it was.
class DelimitedWriter {
public:
    // Throws TransferError when the folder cannot be written.
    DelimitedWriter(const QString& path, const DelimitedFormat& format);

    void write(const QStringList& fields);
    // Throws TransferError when the file could not be written whole.
    void commit();

private:
    QString quoted(const QString& field) const;

    QSaveFile file_;
    DelimitedFormat format_;
};

// Text cells that a spreadsheet would take for a formula (starting with =, +, -, @, a tab or a
// carriage return) are written behind an apostrophe, which spreadsheets show as text; a cell
// that starts with the apostrophe of such an escape gets one more, so that reading undoes
// exactly what writing did.
QString formulaSafe(const QString& text);
QString withoutFormulaEscape(const QString& text);
