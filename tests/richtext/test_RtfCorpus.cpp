// Checks on whole documents: the interop folder's files of other programs and the tests' own
// documents. A Note body read into the editor and saved without edits keeps its text and its
// pictures; an edit of one word changes only that word; and the text search indexes the text
// the editor's text export gives.
#include "DocumentPictures.h"
#include "richtext/RtfPlainText.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "store/Sqlite.h"
#include "store/TextSearch.h"
#include "support/FileContents.h"
#include "support/TempDir.h"

#include <QDir>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

#include <gtest/gtest.h>

namespace {

struct CorpusFile {
    QString path;
    QString rtf;
};

// The documents: the tests' own, the fuzz target's seeds, and the interop folder's where it is.
QList<CorpusFile> corpus() {
    const QStringList folders{QStringLiteral(PELMAR_RTF_TEST_DOCUMENTS),
                              QStringLiteral(PELMAR_RTF_FUZZ_CORPUS),
                              QDir(qEnvironmentVariable("PELMAR_INTEROP_DIR")).filePath(u"rtf"_qs)};
    QList<CorpusFile> files;
    for (const QString& folder : std::as_const(folders)) {
        const QDir dir(folder);
        for (const QString& name : dir.entryList({u"*.rtf"_qs}, QDir::Files, QDir::Name)) {
            const QString path = dir.filePath(name);
            // The reader takes RTF byte for byte, as the store gives a body.
            files.append({path, QString::fromLatin1(readFile(path))});
        }
    }
    return files;
}

// The bytes of the pictures, in their order.
QList<QByteArray> pictureBytes(const QTextDocument& document) {
    QList<QByteArray> bytes;
    for (const Picture& picture : picturesOf(document))
        bytes.append(picture.kept.data);
    return bytes;
}

QString savedUnchanged(const QString& rtf) {
    QTextDocument document;
    RtfReader::read(rtf, &document);
    return RtfWriter::write(document);
}

// A word of the body that the text holds once, footnotes included, and its place there.
std::optional<std::pair<QString, qsizetype>> soleWord(const QTextDocument& document,
                                                      const QString& text) {
    static const QRegularExpression words(QStringLiteral("\\b[A-Za-z]{5,}\\b"));
    for (auto it = words.globalMatch(document.toPlainText()); it.hasNext();) {
        const QString word = it.next().captured();
        const QRegularExpression whole(QStringLiteral("\\b%1\\b").arg(word));
        if (text.count(whole) == 1)
            return std::pair(word, text.indexOf(whole));
    }
    return std::nullopt;
}

TEST(RtfCorpus, SavingWithoutEditsKeepsTheTextAndThePictures) {
    const QList<CorpusFile> files = corpus();
    ASSERT_FALSE(files.isEmpty());
    for (const CorpusFile& file : files) {
        SCOPED_TRACE(file.path.toStdString());
        QTextDocument read;
        RtfReader::read(file.rtf, &read);
        const QString saved = RtfWriter::write(read);
        QTextDocument reread;
        RtfReader::read(saved, &reread);
        EXPECT_EQ(rtfToTextWithFootnotes(saved).toStdString(),
                  rtfToTextWithFootnotes(file.rtf).toStdString());
        EXPECT_EQ(reread.toPlainText().toStdString(), read.toPlainText().toStdString());
        EXPECT_EQ(pictureBytes(reread), pictureBytes(read));
        EXPECT_EQ(savedUnchanged(saved).toStdString(), saved.toStdString()); // nothing more
    }
}

TEST(RtfCorpus, AnEditedWordIsTheOnlyChange) {
    for (const CorpusFile& file : corpus()) {
        SCOPED_TRACE(file.path.toStdString());
        QTextDocument document;
        RtfReader::read(file.rtf, &document);
        const QString before = rtfToTextWithFootnotes(file.rtf);
        const auto word = soleWord(document, before);
        if (!word)
            continue; // no word to change
        QTextCursor cursor = document.find(word->first, 0, QTextDocument::FindWholeWords);
        ASSERT_FALSE(cursor.isNull());
        cursor.insertText(QStringLiteral("Quixotic"));
        const QString saved = RtfWriter::write(document);
        EXPECT_EQ(rtfToTextWithFootnotes(saved).toStdString(),
                  QString(before)
                      .replace(word->second, word->first.size(), u"Quixotic"_qs)
                      .toStdString());
        QTextDocument reread;
        RtfReader::read(saved, &reread);
        EXPECT_EQ(pictureBytes(reread), pictureBytes(document));
    }
}

TEST(RtfCorpus, TheSearchIndexHoldsTheTextTheEditorExports) {
    TempDir folder;
    Database db;
    db.open(folder.filePath(u"index.db"_qs));
    registerTextSearch(db);
    for (const CorpusFile& file : corpus()) {
        SCOPED_TRACE(file.path.toStdString());
        Statement indexed = db.prepare(u"SELECT rtf_search_text(?)"_qs, {file.rtf});
        ASSERT_TRUE(indexed.next());
        EXPECT_EQ(indexed.value(0).toString().toStdString(),
                  rtfToTextWithFootnotes(savedUnchanged(file.rtf)).toStdString());
    }
}

} // namespace
