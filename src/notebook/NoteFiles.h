#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <variant>

class Database;

// Note bodies to and from files, for researchers who keep their transcriptions in files: a file
// becomes a new Note as if it had been typed into the editor and saved, and a Note's body is
// written out as RTF, plain text or HTML.

// Larger files are refused: a Note body is read whole into memory and into the editor.
constexpr qint64 maxNoteFileBytes = 64 * 1024 * 1024;

// The body a Note gets from a file, as the editor would save it: an RTF file read by the RTF
// reader, any other text file taken as paragraphs, one a line (UTF-8, UTF-16 with a byte order
// mark, or Windows-1252 when it is not UTF-8). Either the RTF or an error text.
struct NoteBody {
    QString rtf;
    QString error;
};
NoteBody noteBodyFromFile(const QString& path);

// The NBID of the one Notebook with this name (trimmed, compared exactly), or a message saying
// that no Notebook or more than one has it.
std::variant<qint64, QString> notebookNamed(Database& db, const QString& name);

struct NoteFileImport {
    QString notebook; // the Notebook's name
    QString subject;  // empty: the file's name without its extension
    QString category; // empty: the Notes' default category
    QString path;
};

struct ImportedNote {
    qint64 item = 0;
    QString fileReference;
    QString error; // set when nothing was added
};

// Adds a Note to the Notebook from the file, in one transaction: the Notebook and the Category
// must exist, and the Note gets the next file reference of the Notebook's numbering as Save
// gives it, using up one number.
ImportedNote importNoteFile(Database& db, const NoteFileImport& request);

enum class NoteFormat { Rtf, Text, Html };

std::optional<NoteFormat> noteFormatNamed(const QString& name); // "rtf", "txt" or "html"

// A Note body in a format: RTF exactly as stored (a body that is plain text is written as the
// editor saves it), the plain text the text search reads (UTF-8), or the HTML of the document
// the editor shows, with its pictures inside the file.
QByteArray noteBodyAs(const QString& details, NoteFormat format);

struct ExportedNote {
    QByteArray data;
    QString error;
};

// The body of the Note with this Item in `format`, or an error when there is no such Note.
ExportedNote exportNoteBody(Database& db, qint64 item, NoteFormat format);

// Writes the file whole or not at all, keeping an existing file when writing fails; the error
// text, or nothing.
std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& data);
