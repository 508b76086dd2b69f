/*
 * Turns files into Note bodies and Note bodies into files. A file is read whole, up to
 * maxNoteFileBytes, and is taken as RTF when its first bytes look like RTF, otherwise decoded as
 * text; either way it goes through the RTF reader and writer, so the stored body is the writer's
 * RTF. importNoteFile checks the file, the Notebook, the Category and the Subject before it opens
 * a transaction that takes the next file number and inserts the Note row. Export goes the other
 * way: noteBodyAs turns a stored DETAILS value into RTF bytes, UTF-8 plain text or HTML, and
 * writeFileAtomically puts the result on disk through a QSaveFile.
 */
#include "NoteFiles.h"

#include "FileNumbering.h"
#include "richtext/RtfKeptGroup.h"
#include "richtext/RtfParser.h"
#include "richtext/RtfPlainText.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "store/Sqlite.h"
#include "store/TableLayout.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QSaveFile>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <algorithm>
#include <variant>

namespace {

// Text files come from Windows as often as not: UTF-8 or UTF-16 with a byte order mark,
// UTF-8 without one, and otherwise the Windows code page of Western Europe.
std::optional<QString> decodedText(const QByteArray& bytes) {
    // An encoding comes back here only when the data starts with a recognized byte order mark;
    // without one, strict UTF-8 is tried first and Windows-1252 is used only after the UTF-8
    // decoder reports an error, for example on a lone 0xE9 byte from Latin text.
    const std::optional<QStringConverter::Encoding> marked =
        QStringConverter::encodingForData(bytes);
    QString text;
    if (marked) {
        text = QStringDecoder(*marked)(bytes);
    } else {
        QStringDecoder utf8(QStringConverter::Utf8);
        text = utf8(bytes);
        if (utf8.hasError())
            text = QStringDecoder("windows-1252")(bytes);
    }
    // Drops a leading U+FEFF left in the decoded text, so it does not end up as the first
    // character of the Note.
    if (text.startsWith(QChar::ByteOrderMark))
        text.remove(0, 1);
    // UTF-16 text without a byte order mark is also refused here, since its ASCII characters each
    // carry a zero byte that UTF-8 decodes as U+0000.
    if (text.contains(QChar(0)))
        return std::nullopt; // a picture, a word-processor file or other binary data
    return text;
}

// RTF sources and plain text alike go through the reader into a document and back out through the
// writer, so the result is the writer's RTF whatever the input was.
QString documentRtf(const QString& text) {
    QTextDocument document;
    RtfReader::read(text, &document);
    return RtfWriter::write(document);
}

// The reader takes RTF byte for byte, so a body of characters up to U+00FF goes back to the
// bytes it came from; anything else can only be UTF-8.
QByteArray storedBytes(const QString& rtf) {
    // Example: a body whose only non-ASCII character is é (U+00E9) is stored with the single byte
    // 0xE9; if any character at U+0100 or above is also present, the whole string becomes UTF-8
    // and that é becomes the two bytes 0xC3 0xA9.
    const bool bytes =
        std::all_of(rtf.cbegin(), rtf.cend(), [](QChar c) { return c.unicode() < 0x100; });
    return bytes ? rtf.toLatin1() : rtf.toUtf8();
}

QByteArray textBytes(const QString& details) {
    QByteArray text = rtfToTextWithFootnotes(details).toUtf8();
    // The file ends with a line break, and an empty body stays an empty file of zero bytes.
    if (!text.isEmpty() && !text.endsWith('\n'))
        text += '\n';
    return text;
}

// The reader keeps every picture as the bytes of a PNG or JPEG file.
QString dataUrl(const QVariant& resource) {
    const QByteArray data = resource.toByteArray();
    const char* type = data.startsWith("\xFF\xD8\xFF") ? "image/jpeg"
                       : data.startsWith("\x89PNG")    ? "image/png"
                                                       : nullptr;
    // A resource that is not a QByteArray, or whose bytes start with neither signature, gives an
    // empty URL, and embedPictures then leaves that picture's name as it was.
    if (resource.userType() != QMetaType::QByteArray || !type)
        return {};
    return QStringLiteral("data:%1;base64,%2")
        .arg(QLatin1String(type), QLatin1String(data.toBase64()));
}

// The pictures of the document, named by data URLs so that an HTML file carries them.
void embedPictures(QTextDocument& document) {
    // Changes are gathered during the walk and applied after it, because setting a format while
    // iterating would alter the fragments being walked; setCharFormat changes no lengths, so the
    // saved cursor positions stay valid.
    QList<std::pair<QTextCursor, QTextImageFormat>> pictures;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat())
                continue;
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            const QString url =
                dataUrl(document.resource(QTextDocument::ImageResource, QUrl(format.name())));
            if (url.isEmpty())
                continue;
            // The picture's name becomes the data URL itself, so toHtml writes the picture's bytes
            // into the file instead of a reference to a resource.
            format.setName(url);
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            pictures.append({cursor, format});
        }
    }
    for (auto& [cursor, format] : pictures)
        cursor.setCharFormat(format);
}

QByteArray htmlBytes(const QString& details) {
    QTextDocument document;
    RtfReader::read(details, &document);
    RtfKept::replaceKeptObjects(&document);
    embedPictures(document);
    return document.toHtml().toUtf8();
}

QString megabytes(qint64 bytes, int decimals = 1) {
    // Example: 67108864 bytes with 0 decimals gives "64"; 70000000 bytes with the default 1
    // decimal gives 66.757… shown as "66.8".
    return QString::number(double(bytes) / (1024 * 1024), 'f', decimals);
}

} // namespace

std::variant<qint64, QString> notebookNamed(Database& db, const QString& name) {
    QList<qint64> found;
    // Only the lookup name is trimmed; the stored NAME must equal it exactly, so a match differing
    // only in case or in spaces stored in the column is not found.
    for (Statement rows =
             db.prepare(QStringLiteral("SELECT NBID FROM pelcfg WHERE NAME = ?"), {name.trimmed()});
         rows.next();)
        found << rows.int64(0);
    if (found.size() == 1)
        return found.first();
    if (found.isEmpty()) {
        return QStringLiteral("there is no Notebook named '%1'. Run 'pelmar notebooks' for "
                              "their names.")
            .arg(name);
    }
    return QStringLiteral("%1 Notebooks are named '%2'; rename all but one in the Notebook "
                          "Manager first.")
        .arg(QString::number(found.size()), name);
}

NoteBody noteBodyFromFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists())
        return {{}, QStringLiteral("%1 does not exist.").arg(path)};
    if (!info.isFile())
        return {{}, QStringLiteral("%1 is not a file.").arg(path)};
    if (info.size() > maxNoteFileBytes) {
        return {{},
                QStringLiteral("%1 is %2 MB; a Note can be made from a file of at most %3 MB.")
                    .arg(path, megabytes(info.size()), megabytes(maxNoteFileBytes, 0))};
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {{}, QStringLiteral("cannot read %1: %2").arg(path, file.errorString())};
    // Reading one byte past the limit lets a file that grew after the size check be recognized as
    // too long rather than silently cut off.
    const QByteArray bytes = file.read(maxNoteFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        return {{}, QStringLiteral("cannot read %1: %2").arg(path, file.errorString())};
    if (bytes.size() > maxNoteFileBytes) // it grew while being read
        return {{},
                QStringLiteral("%1 grew past %2 MB while it was read.")
                    .arg(path, megabytes(maxNoteFileBytes, 0))};
    // RTF is 8-bit text whose bytes the reader decodes itself.
    if (RtfParser::looksLikeRtf(QString::fromLatin1(bytes.left(5))))
        return {documentRtf(QString::fromLatin1(bytes)), {}};
    const std::optional<QString> text = decodedText(bytes);
    if (!text)
        return {{},
                QStringLiteral("%1 is neither RTF nor text; save it as RTF or plain text "
                               "first.")
                    .arg(path)};
    return {documentRtf(*text), {}};
}

ImportedNote importNoteFile(Database& db, const NoteFileImport& request) {
    const NoteBody body = noteBodyFromFile(request.path);
    if (!body.error.isEmpty())
        return {0, {}, body.error};
    const std::variant<qint64, QString> notebook = notebookNamed(db, request.notebook);
    if (const QString* error = std::get_if<QString>(&notebook))
        return {0, {}, *error};
    const qint64 nbid = std::get<qint64>(notebook);

    // The column keeps codes in upper case, as the Note's Category field does.
    const QString category = request.category.trimmed().isEmpty()
                                 ? QStringLiteral("UNASSIGNED")
                                 : request.category.trimmed().toUpper();
    // Only a Category that was given is checked against pelcgy; the UNASSIGNED fallback is used
    // without a lookup.
    if (!request.category.trimmed().isEmpty() &&
        !db.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM pelcgy WHERE CATEGORY = ?)"),
                   {category})
             .toBool()) {
        return {0,
                {},
                QStringLiteral("there is no Category '%1'. Add it in the Categories module "
                               "first, or leave out --category.")
                    .arg(category)};
    }
    // A null subject (none given) falls back to the file name, e.g. "field.notes.txt" gives
    // "field.notes"; an empty but non-null subject is kept and refused just below.
    const QString subject =
        request.subject.isNull() ? QFileInfo(request.path).completeBaseName() : request.subject;
    if (subject.trimmed().isEmpty())
        return {0, {}, QStringLiteral("A Subject has not been assigned to this source")};
    // The column would cut a longer subject short without a word.
    const int maxSubject = findLayout(u"pelmar")->findColumn(u"SUBJECT")->width;
    if (const qsizetype length = characterCount(subject); length > maxSubject) {
        return {0,
                {},
                QStringLiteral("a Subject can have at most %1 characters, but this one has %2. "
                               "Give a shorter one with --subject.")
                    .arg(QString::number(maxSubject), QString::number(length))};
    }

    // The counter update, the insert and reading the new row id all happen before commit(), so the
    // number is written only together with the Note that uses it.
    Transaction transaction(db);
    const IssuedFileNumber issued = issueFileNumber(FileNumbering::stored(db, nbid), QString());
    // Storing issued.number as COUNTER is what makes the next import or Save get the following
    // number.
    db.run(QStringLiteral("UPDATE pelcfg SET COUNTER = ? WHERE NBID = ?"), {issued.number, nbid});
    db.run(QStringLiteral("INSERT INTO pelmar (NBID, CATEGORY, SUBJECT, DETAILS, FILENO) "
                          "VALUES (?, ?, ?, ?, ?)"),
           {nbid, category, subject, body.rtf, issued.fileReference});
    // The row id is read on the same connection before commit and becomes the Note's Item.
    const qint64 item = db.lastInsertRowId();
    transaction.commit();
    return {item, issued.fileReference, {}};
}

std::optional<NoteFormat> noteFormatNamed(const QString& name) {
    if (name == QStringLiteral("rtf"))
        return NoteFormat::Rtf;
    if (name == QStringLiteral("txt"))
        return NoteFormat::Text;
    if (name == QStringLiteral("html"))
        return NoteFormat::Html;
    return std::nullopt;
}

QByteArray noteBodyAs(const QString& details, NoteFormat format) {
    switch (format) {
    case NoteFormat::Rtf:
        // A stored body that is already RTF is written as it is; plain text is first passed
        // through the reader and writer.
        return storedBytes(RtfParser::looksLikeRtf(details) ? details : documentRtf(details));
    case NoteFormat::Text:
        return textBytes(details);
    case NoteFormat::Html:
        return htmlBytes(details);
    }
    // Reached only for a value outside the three enumerators.
    return {};
}

ExportedNote exportNoteBody(Database& db, qint64 item, NoteFormat format) {
    Statement note =
        db.prepare(QStringLiteral("SELECT DETAILS FROM pelmar WHERE ITEM = ?"), {item});
    if (!note.next())
        return {{}, QStringLiteral("there is no Note with Item %1.").arg(item)};
    return {noteBodyAs(note.value(0).toString(), format), {}};
}

std::optional<QString> writeFileAtomically(const QString& path, const QByteArray& data) {
    QSaveFile file(path);
    // QSaveFile writes to a separate file and replaces the target only on commit(), so a short
    // write or failed open leaves any existing file untouched.
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size() || !file.commit())
        return QStringLiteral("cannot write %1: %2").arg(path, file.errorString());
    return std::nullopt;
}
