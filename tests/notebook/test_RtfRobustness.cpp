/*
 * Checks that the RTF reader and the plain-text converter return on damaged and extreme input,
 * without crashing or hanging. fixtures() gathers the test texts: a document built with
 * formatting, a link, a list, a table and an image, then written by RtfWriter. It adds a
 * hand-written RTF with list tables and merged table cells, and any .rtf files under the rtf
 * folder of PELMAR_INTEROP_DIR. mutated() applies one to four random damages to a text. One test
 * runs 300 damaged texts through RtfReader::read and rtfToPlainText. The other runs a fixed list
 * of extreme inputs.
 */
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "richtext/RtfPlainText.h"

#include <QDir>
#include <QFile>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>

#include <gtest/gtest.h>

#include <random>

namespace {

// A document with every construct the writer knows, as RTF.
QString writtenFixture() {
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setForeground(QColor(Qt::darkRed));
    // Characters outside ASCII, which RTF must carry as escapes, so the damaged texts include
    // escape sequences.
    cursor.insertText(QString::fromUtf16(u"Gr\u00fc\u00dfe \u6f22\u5b57 "), bold);
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(QStringLiteral("https://example.org"));
    cursor.insertText(QStringLiteral("link"), link);
    cursor.insertBlock();
    cursor.createList(QTextListFormat::ListDecimal);
    cursor.insertText(QStringLiteral("item"));
    // A default block format carries no list, so the table that follows sits outside the numbered
    // list.
    cursor.insertBlock(QTextBlockFormat());
    QTextTable* table = cursor.insertTable(2, 2);
    table->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("cell"));
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // The image is registered under the name p, and the image format refers to that name, so the
    // writer finds real pixels to embed.
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("p")), image);
    QTextImageFormat picture;
    picture.setName(QStringLiteral("p"));
    table->cellAt(0, 0).firstCursorPosition().insertImage(picture);
    return RtfWriter::write(document);
}

QStringList fixtures() {
    // The hand-written text covers several constructs: a list table with an override, old-style
    // \pn numbering, and a table whose cell starts a vertical merge (\clvmgf) in one row and
    // continues it (\clvmrg) in the next.
    QStringList texts{
        writtenFixture(),
        QStringLiteral("{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext"
                       "\\'02\\'00.;}}\\listid1}}{\\*\\listoverridetable{\\listoverride"
                       "\\listid1\\ls1}}\\pard\\ls1 a\\par{\\*\\pn\\pnlvlblt{\\pntxtb x}}"
                       "b\\par\\trowd\\clvmgf\\cellx10\\pard\\intbl c\\cell\\row"
                       "\\trowd\\clvmrg\\cellx10\\pard\\intbl\\cell\\row}")};
    // Extra samples are optional. With the variable unset, only the two built-in texts are used.
    // Files that fail to open are skipped. Latin-1 maps each byte to one character, so no byte is
    // dropped.
    const QString dir = qEnvironmentVariable("PELMAR_INTEROP_DIR");
    const QDir rtfDir(QDir(dir).filePath(QStringLiteral("rtf")));
    if (!dir.isEmpty()) {
        for (const QString& name : rtfDir.entryList({QStringLiteral("*.rtf")}, QDir::Files)) {
            QFile file(rtfDir.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                texts.append(QString::fromLatin1(file.readAll()));
        }
    }
    return texts;
}

// One random change of the kinds that damage RTF: a cut, a lost span, inserted syntax, a
// doubled span, a changed character.
QString mutated(const QString& text, std::mt19937& random) {
    // The pool of inserted characters mixes braces, backslash, the hex-escape quote, digits and
    // letters that form control words, so insertions tend to produce RTF syntax.
    static const QString syntax = QStringLiteral("{}\\'*;-0123456789abcdefuxbinparcelltrowdpict ");
    // at(size) draws uniformly from 0 to size-1. For a size of 0 it returns 0 rather than asking
    // for an empty range. For example, at(4) gives 0 to 3, so rounds is 1 to 4.
    auto at = [&](qsizetype size) {
        return std::uniform_int_distribution<qsizetype>(0,
                                                        std::max<qsizetype>(size, 1) - 1)(random);
    };
    QString result = text;
    const int rounds = 1 + int(at(4));
    // The loop stops once a truncation empties the text, since a later round would have no
    // position to pick.
    for (int round = 0; round < rounds && !result.isEmpty(); ++round) {
        const qsizetype pos = at(result.size());
        // The span is 1 to 64 characters, clipped to what lies after pos. With size 10 and pos 8,
        // the span is at most 2.
        const qsizetype length = std::min<qsizetype>(1 + at(64), result.size() - pos);
        switch (at(5)) {
        case 0:
            result.truncate(pos);
            break;
        case 1:
            result.remove(pos, length);
            break;
        case 2:
            // i starts at a value from 0 to 15 and counts down through 0, so 1 to 16 characters
            // are inserted at pos.
            for (qsizetype i = at(16); i >= 0; --i)
                result.insert(pos, syntax.at(at(syntax.size())));
            break;
        case 3:
            // Duplicates the span in place, which repeats groups and control words.
            result.insert(pos, result.mid(pos, length));
            break;
        default:
            // pos is below the size here because the loop only runs on a non-empty text.
            result[pos] = syntax.at(at(syntax.size()));
            break;
        }
    }
    return result;
}

// Damaged documents read to something, never a crash or a hang.
TEST(RtfRobustness, DamagedDocumentsAreRead) {
    // A fixed seed gives the same damage on every run, so a failure can be reproduced.
    std::mt19937 random(20240917);
    const QStringList texts = fixtures();
    int cases = 0;
    for (int i = 0; i < 300; ++i) {
        // The fixtures are used in turn. With only the two built-in texts, even i takes the
        // written document.
        const QString text = mutated(texts.at(i % texts.size()), random);
        QTextDocument document;
        RtfReader::read(text, &document);
        const QString plain = rtfToPlainText(text);
        // Plain text no longer than its source catches runaway output, for example from repeated
        // or damaged escapes.
        EXPECT_LE(plain.size(), text.size());
        ++cases;
    }
    // The count confirms that all 300 cases ran.
    EXPECT_EQ(cases, 300);
}

TEST(RtfRobustness, HostileInputs) {
    const QStringList texts{
        QStringLiteral("{\\rtf1 ") + QString(200000, u'{') + QStringLiteral("x"),
        QStringLiteral("{\\rtf1 ") + QString(50000, u'}') + QStringLiteral("x"),
        QStringLiteral("{\\rtf1\\bin2147483647 x}"),
        QStringLiteral("{\\rtf1\\bin-5 x}"),
        QStringLiteral("{\\rtf1{\\pict\\pngblip\\picwgoal999999999\\pichgoal999999999 00}}"),
        QStringLiteral("{\\rtf1{\\pict\\wmetafile8\\picw-5\\pich2147483647\\picscalex999999 00}}"),
        QStringLiteral("{\\rtf1\\uc-1\\u-99999 a\\u65535 b}"),
        QStringLiteral("{\\rtf1\\ls99\\ilvl99 x\\par\\cell\\row\\cell\\cell\\nestrow\\row x}"),
        QStringLiteral("{\\rtf1\\trowd") + QStringLiteral("\\cellx10").repeated(5000) +
            QStringLiteral("\\intbl x\\cell\\row}"),
        QStringLiteral("{\\rtf1 ") + QStringLiteral("\\'").repeated(100000),
        QStringLiteral("{\\rtf1{\\field{\\*\\fldinst HYPERLINK}{\\fldrslt{\\field x}}}}"),
    };
    for (const QString& text : texts) {
        QTextDocument document;
        RtfReader::read(text, &document);
        rtfToPlainText(text);
    }
    // There is nothing to compare: the test passes by returning from every input.
    SUCCEED();
}

} // namespace
