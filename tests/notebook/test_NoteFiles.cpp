/*
 * Tests the NoteFiles functions on a database set up by DataDirectoryFixture. importNoteFile turns
 * an RTF or text file into a pelmar row with the Notebook's next file reference. The tests also
 * cover the refusals that leave nothing written, the subject length limit, exportNoteBody in RTF,
 * text and HTML, and writeFileAtomically. The helpers query pelcfg and pelmar directly, so results
 * are checked in the stored rows and not only in the returned structs.
 */
#include "notebook/NoteFiles.h"
#include "richtext/RtfPlainText.h"
#include "support/DataDirectoryFixture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QTextDocument>

namespace {

// Returns the path so a file can be made inline as an argument; the file is closed and flushed
// when it goes out of scope.
QString writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(bytes);
    return path;
}

// Encodes a small picture as JPEG and then as hex, as a \pict group holds it.
QByteArray jpegHex() {
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return jpeg.toHex();
}

class NoteFilesTest : public DataDirectoryFixture {
protected:
    // A Notebook numbering its Notes AB-<1000 + n>-X, with 5 numbers issued so far.
    qint64 addNumberedNotebook(const QString& name, int autoAssign = 1) {
        // autoAssign 0 gives bare numbers; the other values start every such Notebook at counter
        // 5.
        return addNotebook(name, {"AB", "-", "X", 1000, 5, autoAssign});
    }

    qint64 counterOf(qint64 nbid) {
        return dm.dBase.scalar(QStringLiteral("SELECT COUNTER FROM pelcfg WHERE NBID = ?"), {nbid})
            .toLongLong();
    }

    QVariant noteValue(qint64 item, const char* column) {
        return dm.dBase.scalar(
            QStringLiteral("SELECT %1 FROM pelmar WHERE ITEM = ?").arg(QLatin1String(column)),
            {item});
    }

    qint64 noteCount() {
        return dm.dBase.scalar(QStringLiteral("SELECT count(*) FROM pelmar")).toLongLong();
    }

    // The helper takes category before subject, but the request lists subject before category.
    ImportedNote importFile(const QString& path, const QString& notebook = QStringLiteral("Parish"),
                            const QString& category = {}, const QString& subject = {}) {
        return importNoteFile(dm.dBase, {notebook, subject, category, path});
    }
};

TEST_F(NoteFilesTest, AFileBecomesANoteWithTheNextFileReferenceAsSaveGivesIt) {
    const qint64 parish = addNumberedNotebook(QStringLiteral("Parish"));
    const qint64 plain = addNumberedNotebook(QStringLiteral("Plain numbers"), 0);
    const QString rtf =
        writeFile(dir.filePath(QStringLiteral("Baptism of John.rtf")),
                  "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Baptised {\\b 3 May 1842}\\par "
                  "{\\pict\\jpegblip\\picw8\\pich6 " +
                      jpegHex() + "}\\par}");

    const ImportedNote first = importFile(rtf);
    ASSERT_EQ(first.error, QString());
    // Counter 5 gives 6, and 1000 + 6 makes AB-1006-X; the counter is stored as 6.
    EXPECT_EQ(first.fileReference, QStringLiteral("AB-1006-X"));
    EXPECT_EQ(noteValue(first.item, "NBID").toLongLong(), parish);
    EXPECT_EQ(noteValue(first.item, "FILENO").toString(), QStringLiteral("AB-1006-X"));
    // With no subject given, the file name without its extension is used, and the category becomes
    // UNASSIGNED.
    EXPECT_EQ(noteValue(first.item, "SUBJECT").toString(), QStringLiteral("Baptism of John"));
    EXPECT_EQ(noteValue(first.item, "CATEGORY").toString(), QStringLiteral("UNASSIGNED"));
    EXPECT_EQ(counterOf(parish), 6);
    // The body is the file as the editor saves it, picture and all.
    const QString body = noteValue(first.item, "DETAILS").toString();
    EXPECT_EQ(rtfToPlainText(body), QStringLiteral("Baptised 3 May 1842\n"));
    EXPECT_TRUE(body.contains(QStringLiteral("\\jpegblip")));

    dm.dBase.run(QStringLiteral("INSERT INTO pelcgy (CATEGORY, DESCRIPTION) VALUES (?, ?)"),
                 {QStringLiteral("CHURCH"), QStringLiteral("Church records")});
    // The category is given in lower case and matched to the CHURCH row just added.
    const ImportedNote second = importFile(rtf, QStringLiteral("Plain numbers"),
                                           QStringLiteral("church"), QStringLiteral("Register"));
    ASSERT_EQ(second.error, QString());
    EXPECT_GT(second.item, first.item);
    // Auto-assign is off, so the reference is the bare number; each Notebook has its own counter,
    // so Parish stays at 6.
    EXPECT_EQ(noteValue(second.item, "FILENO").toString(), QStringLiteral("6"));
    EXPECT_EQ(noteValue(second.item, "CATEGORY").toString(), QStringLiteral("CHURCH"));
    EXPECT_EQ(noteValue(second.item, "SUBJECT").toString(), QStringLiteral("Register"));
    EXPECT_EQ(counterOf(plain), 6);
    EXPECT_EQ(counterOf(parish), 6);
}

TEST_F(NoteFilesTest, TextFilesAreTakenAsParagraphsInTheirEncoding) {
    addNumberedNotebook(QStringLiteral("Parish"));
    const struct {
        const char* name;
        QByteArray bytes;
    } cases[] = {
        {"utf8", "Caf\xC3\xA9 one\r\ntwo\n"},
        {"utf8 with mark", "\xEF\xBB\xBF"
                           "Caf\xC3\xA9 one\ntwo"},
        {"utf16 with mark",
         QByteArray("\xFF\xFE", 2) + QByteArray("C\0a\0f\0\xE9\0 \0o\0n\0e\0\n\0t\0w\0o\0", 24)},
        {"windows-1252", "Caf\xE9 one\r\ntwo"},
    };
    for (const auto& c : cases) {
        const ImportedNote note = importFile(
            writeFile(dir.filePath(QLatin1String(c.name) + QStringLiteral(".txt")), c.bytes));
        ASSERT_EQ(note.error, QString()) << c.name;
        const QString body = noteValue(note.item, "DETAILS").toString();
        // Every text file is stored as RTF; line ends of either kind become paragraphs, and each
        // encoding gives the same text.
        EXPECT_TRUE(body.startsWith(QStringLiteral("{\\rtf1"))) << c.name;
        EXPECT_EQ(rtfToPlainText(body).trimmed(), QStringLiteral("Caf\u00e9 one\ntwo")) << c.name;
    }
}

TEST_F(NoteFilesTest, BadInputIsRefusedWithNothingWritten) {
    const qint64 parish = addNumberedNotebook(QStringLiteral("Parish"));
    // Two Notebooks with one name make the name ambiguous.
    addNumberedNotebook(QStringLiteral("Twice"));
    addNumberedNotebook(QStringLiteral("Twice"));
    const QString good = writeFile(dir.filePath(QStringLiteral("good.txt")), "text");
    // The name looks like a placeholder of the message it is quoted in.
    const QString large = dir.filePath(QStringLiteral("big%1name.rtf"));
    QFile(large).open(QIODevice::WriteOnly);
    // One byte over the limit; the message rounds it to 64.0 MB.
    QFile(large).resize(maxNoteFileBytes + 1); // sparse: no need to write 64 MB
    const struct {
        ImportedNote result;
        const char* error;
    } cases[] = {
        {importFile(dir.filePath(QStringLiteral("missing.rtf"))), "missing.rtf does not exist."},
        {importFile(dir.mkdir(QStringLiteral("folder.rtf"))), "folder.rtf is not a file."},
        {importFile(large),
         "/big%1name.rtf is 64.0 MB; a Note can be made from a file of at most 64 MB."},
        {importFile(
             writeFile(dir.filePath(QStringLiteral("photo.jpg")), QByteArray("\xFF\xD8\0\0", 4))),
         "photo.jpg is neither RTF nor text; save it as RTF or plain text first."},
        {importFile(good, QStringLiteral("Nowhere")), "there is no Notebook named 'Nowhere'."},
        {importFile(good, QStringLiteral("Twice")), "2 Notebooks are named 'Twice'"},
        {importFile(good, QStringLiteral("%1 %2")), "there is no Notebook named '%1 %2'."},
        {importFile(good, QStringLiteral("Parish"), QStringLiteral("misc")),
         "there is no Category 'MISC'."},
        {importFile(good, QStringLiteral("Parish"), {}, QStringLiteral("  ")),
         "A Subject has not been assigned to this source"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result.item, 0) << c.error;
        EXPECT_TRUE(c.result.error.contains(QLatin1String(c.error)))
            << c.result.error.toStdString() << " / " << c.error;
    }
    // No refusal wrote a Note or used a number.
    EXPECT_EQ(noteCount(), 0);
    EXPECT_EQ(counterOf(parish), 5);
}

// The column holds 250 characters; a longer subject, given or taken from the file's name, is
// refused rather than cut short without a word.
TEST_F(NoteFilesTest, ASubjectLongerThanItsColumnIsRefused) {
    addNumberedNotebook(QStringLiteral("Parish"));
    const QString good = writeFile(dir.filePath(QStringLiteral("good.txt")), "text");
    // 251 characters plus ".txt" gives a subject of 251 characters.
    const QString longName =
        writeFile(dir.filePath(QString(251, u'n') + QStringLiteral(".txt")), "text");
    const QString refused =
        QStringLiteral("a Subject can have at most 250 characters, but this one has 251.");
    EXPECT_TRUE(importFile(good, QStringLiteral("Parish"), {}, QString(251, u's'))
                    .error.startsWith(refused));
    EXPECT_TRUE(importFile(longName).error.startsWith(refused));
    EXPECT_EQ(noteCount(), 0);

    // Characters are counted as the column counts them: one outside the Basic Multilingual
    // Plane is one character.
    const QString full = QString(249, u's') + QString::fromUtf16(u"\U0001D504");
    const ImportedNote note = importFile(good, QStringLiteral("Parish"), {}, full);
    ASSERT_EQ(note.error, QString());
    EXPECT_EQ(noteValue(note.item, "SUBJECT").toString(), full);
}

TEST_F(NoteFilesTest, BodiesAreWrittenInEachFormat) {
    const qint64 parish = addNotebook(QStringLiteral("Parish"));
    // Bytes of the document's code page stand as characters up to U+00FF, as a file read gives.
    const QString foreign = QStringLiteral("{\\rtf1\\ansi Caf\u00e9 \\'e9{\\pict\\jpegblip ") +
                            QString::fromLatin1(jpegHex()) + QStringLiteral("}\\par}");
    const qint64 rtfNote = addNote(parish, {QStringLiteral("RTF"), {}, foreign});
    const qint64 textNote =
        addNote(parish, {QStringLiteral("Text"), {}, QStringLiteral("Line one\r\nLine two")});

    // The stored RTF holds only characters up to U+00FF, so exporting it as RTF gives those same
    // bytes.
    EXPECT_EQ(exportNoteBody(dm.dBase, rtfNote, NoteFormat::Rtf).data, foreign.toLatin1());
    // Text export is UTF-8 and both the literal and the escaped character come out the same; the
    // paragraph ends in a newline.
    EXPECT_EQ(exportNoteBody(dm.dBase, rtfNote, NoteFormat::Text).data,
              QByteArray("Caf\xC3\xA9 \xC3\xA9\n"));
    const QByteArray html = exportNoteBody(dm.dBase, rtfNote, NoteFormat::Html).data;
    EXPECT_TRUE(html.contains("Caf\xC3\xA9"));
    // HTML embeds the picture as a JPEG data URI instead of linking a file.
    EXPECT_TRUE(html.contains("src=\"data:image/jpeg;base64,/9j/")) << html.constData();

    const QByteArray textAsRtf = exportNoteBody(dm.dBase, textNote, NoteFormat::Rtf).data;
    EXPECT_TRUE(textAsRtf.startsWith("{\\rtf1"));
    // A plain-text body is wrapped as RTF on export, and its CRLF becomes a single paragraph
    // break.
    EXPECT_EQ(rtfToPlainText(QString::fromLatin1(textAsRtf)), QStringLiteral("Line one\nLine two"));

    // An Item that does not exist gives empty data and an error naming it.
    const ExportedNote missing = exportNoteBody(dm.dBase, textNote + 100, NoteFormat::Text);
    EXPECT_TRUE(missing.data.isEmpty());
    EXPECT_EQ(missing.error, QStringLiteral("there is no Note with Item %1.").arg(textNote + 100));
}

TEST_F(NoteFilesTest, AFileIsWrittenWholeOrNotAtAll) {
    const QDir folder(dir.mkdir(QStringLiteral("out")));
    const QString path = writeFile(folder.filePath(QStringLiteral("note.txt")), "old");
    // No value means success; the old contents are replaced whole.
    EXPECT_FALSE(writeFileAtomically(path, "new").has_value());
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), QByteArray("new"));

    // A file whose folder is missing and a path that is itself a folder must both fail, and each
    // error begins with the path.
    for (const QString& bad : {folder.filePath(QStringLiteral("missing/note.txt")),
                               dir.mkdir(QStringLiteral("out/folder"))}) {
        const std::optional<QString> error = writeFileAtomically(bad, "new");
        ASSERT_TRUE(error.has_value()) << bad.toStdString();
        EXPECT_TRUE(error->startsWith(QStringLiteral("cannot write ") + bad));
    }
    // Only note.txt is left, so neither the successful write nor the failed ones leave another
    // file in the folder.
    EXPECT_EQ(folder.entryList(QDir::Files), QStringList{QStringLiteral("note.txt")});
}

} // namespace
