#include "richtext/RtfPlainText.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "support/FileContents.h"
#include "support/Interop.h"

#include <QDir>
#include <QRegularExpression>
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
    cursor.insertText(QString::fromUtf16(u"Gr\u00fc\u00dfe \u6f22\u5b57 "), bold);
    QTextCharFormat link;
    link.setAnchor(true);
    link.setAnchorHref(QStringLiteral("https://example.org"));
    cursor.insertText(QStringLiteral("hyperlink"), link);
    cursor.insertBlock();
    cursor.createList(QTextListFormat::ListDecimal);
    cursor.insertText(QStringLiteral("first"));
    cursor.insertBlock(QTextBlockFormat());
    QTextTable* table = cursor.insertTable(2, 2);
    table->cellAt(1, 1).firstCursorPosition().insertText(QStringLiteral("corner"));
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(Qt::blue);
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("p")), image);
    QTextImageFormat picture;
    picture.setName(QStringLiteral("p"));
    table->cellAt(0, 0).firstCursorPosition().insertImage(picture);
    return RtfWriter::write(document);
}

// Documents to damage: one with every construct the writer knows, and one of lists and merged
// cells.
QStringList builtInFixtures() {
    return {writtenFixture(),
            QStringLiteral("{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext"
                           "\\'02\\'00.;}}\\listid1}}{\\*\\listoverridetable{\\listoverride"
                           "\\listid1\\ls1}}\\pard\\ls1 apple\\par{\\*\\pn\\pnlvlblt{\\pntxtb x}}"
                           "banana\\par\\trowd\\clvmgf\\cellx10\\pard\\intbl cherry\\cell\\row"
                           "\\trowd\\clvmrg\\cellx10\\pard\\intbl\\cell\\row}")};
}

// The words of a document's text that occur once in its RTF, each with the position in the RTF
// where it ends: a reader has read it by the time it gets there, whatever follows.
struct KnownWord {
    QString word;
    qsizetype end = 0;
};

std::vector<KnownWord> knownWords(const QString& rtf) {
    static const QRegularExpression words(QStringLiteral("[A-Za-z]{5,}"));
    std::vector<KnownWord> known;
    for (auto it = words.globalMatch(rtfToPlainText(rtf)); it.hasNext();) {
        const QString word = it.next().captured();
        const qsizetype at = rtf.indexOf(word);
        if (at >= 0 && rtf.indexOf(word, at + 1) < 0)
            known.push_back({word, at + word.size()});
    }
    return known;
}

// A document with random damage of the kinds that happen to RTF (a cut, a lost span, inserted
// syntax, a doubled span, a changed character), and where the damage starts: the text before
// that position is as it was.
struct Damaged {
    QString text;
    qsizetype from = 0;
};

Damaged damaged(const QString& text, std::mt19937& random) {
    static const QString syntax = QStringLiteral("{}\\'*;-0123456789abcdefuxbinparcelltrowdpict ");
    auto at = [&](qsizetype size) {
        return std::uniform_int_distribution<qsizetype>(0,
                                                        std::max<qsizetype>(size, 1) - 1)(random);
    };
    Damaged result{text, text.size()};
    const int rounds = 1 + int(at(4));
    for (int round = 0; round < rounds && !result.text.isEmpty(); ++round) {
        QString& damagedText = result.text;
        const qsizetype pos = at(damagedText.size());
        const qsizetype length = std::min<qsizetype>(1 + at(64), damagedText.size() - pos);
        result.from = std::min(result.from, pos);
        switch (at(5)) {
        case 0:
            damagedText.truncate(pos);
            break;
        case 1:
            damagedText.remove(pos, length);
            break;
        case 2:
            for (qsizetype i = at(16); i >= 0; --i)
                damagedText.insert(pos, syntax.at(at(syntax.size())));
            break;
        case 3:
            damagedText.insert(pos, damagedText.mid(pos, length));
            break;
        default:
            damagedText[pos] = syntax.at(at(syntax.size()));
            break;
        }
    }
    return result;
}

// Whatever the damage, the reader and the text search keep every word that comes before it,
// and the text does not grow beyond the RTF it came from.
void checkDamagedDocumentsKeepTheTextBeforeTheDamage(const QStringList& texts) {
    std::mt19937 random(20240917);
    std::vector<std::vector<KnownWord>> words;
    for (const QString& text : texts)
        words.push_back(knownWords(text));
    qsizetype checked = 0;
    for (int i = 0; i < 300; ++i) {
        const auto fixture = i % texts.size();
        const Damaged rtf = damaged(texts.at(fixture), random);
        QTextDocument document;
        RtfReader::read(rtf.text, &document);
        const QString read = document.toPlainText();
        const QString plain = rtfToPlainText(rtf.text);
        EXPECT_LE(plain.size(), rtf.text.size());
        for (const KnownWord& known : words[std::size_t(fixture)]) {
            if (known.end >= rtf.from)
                continue;
            ++checked;
            EXPECT_TRUE(read.contains(known.word) && plain.contains(known.word))
                << "fixture " << fixture << " lost \"" << known.word.toStdString()
                << "\" before damage at " << rtf.from << ":\n"
                << rtf.text.toStdString();
        }
    }
    // Enough words came before the damage for the test to mean something.
    EXPECT_GT(checked, 100);
}

TEST(RtfRobustness, DamagedDocumentsKeepTheTextBeforeTheDamage) {
    checkDamagedDocumentsKeepTheTextBeforeTheDamage(builtInFixtures());
}

class RtfRobustnessInterop : public ::testing::Test {
protected:
    void SetUp() override { findInteropFolder(QStringLiteral("rtf"), folder_); }
    QString folder_;
};

TEST_F(RtfRobustnessInterop, DamagedFilesOfOtherProgramsKeepTheTextBeforeTheDamage) {
    QStringList texts;
    for (const QString& name : QDir(folder_).entryList({QStringLiteral("*.rtf")}, QDir::Files))
        texts.append(QString::fromLatin1(readFile(QDir(folder_).filePath(name))));
    ASSERT_FALSE(texts.isEmpty()) << "no RTF files in " << folder_.toStdString();
    checkDamagedDocumentsKeepTheTextBeforeTheDamage(texts);
}

// The characters of a text without its layout: the reader lays text out in paragraphs and
// table cells of its own and shows a picture as an object character.
QString visible(QString text) {
    text.remove(QChar::ObjectReplacementCharacter);
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// Inputs made to exhaust memory, time or the stack: each is read in bounds, and the reader and
// the text search keep the text around the hostile part as RTF gives it.
TEST(RtfRobustness, HostileInputs) {
    const struct {
        QString rtf;
        QString text; // without blanks and line breaks
    } cases[] = {
        {QStringLiteral("{\\rtf1 deep") + QString(200000, u'{') + QStringLiteral("x"),
         QStringLiteral("deepx")},
        // Nothing follows the group that holds the document.
        {QStringLiteral("{\\rtf1 closed") + QString(50000, u'}') + QStringLiteral("x"),
         QStringLiteral("closed")},
        // Binary data runs to the end of the document; a negative length is none.
        {QStringLiteral("{\\rtf1 kept\\bin2147483647 x}"), QStringLiteral("kept")},
        {QStringLiteral("{\\rtf1 kept\\bin-5 x}"), QStringLiteral("keptx")},
        {QStringLiteral("{\\rtf1 a{\\pict\\pngblip\\picwgoal999999999\\pichgoal999999999 00}b}"),
         QStringLiteral("ab")},
        {QStringLiteral(
             "{\\rtf1 a{\\pict\\wmetafile8\\picw-5\\pich2147483647\\picscalex999999 00}b}"),
         QStringLiteral("ab")},
        // A character number out of range is the replacement character; a negative count of
        // fallback characters skips none.
        {QStringLiteral("{\\rtf1\\uc-1\\u-99999 a\\u65535 b}"),
         QString::fromUtf16(u"\uFFFDa\uFFFFb")},
        {QStringLiteral("{\\rtf1\\ls99\\ilvl99 x\\par\\cell\\row\\cell\\cell\\nestrow\\row y}"),
         QStringLiteral("xy")},
        {QStringLiteral("{\\rtf1\\trowd") + QStringLiteral("\\cellx10").repeated(5000) +
             QStringLiteral("\\intbl x\\cell\\row}"),
         QStringLiteral("x")},
        {QStringLiteral("{\\rtf1 kept ") + QStringLiteral("\\'").repeated(100000),
         QStringLiteral("kept")},
        {QStringLiteral("{\\rtf1{\\field{\\*\\fldinst HYPERLINK}{\\fldrslt{\\field x}}}}"),
         QStringLiteral("x")},
        // Tables nested past any word processor's depth, rows ended at depths never opened.
        {QStringLiteral("{\\rtf1\\itap99999 a\\nestcell b\\nestcell\\nestrow\\itap3 c\\nestcell"
                        "\\row\\nestrow\\itap-4 d\\cell") +
             QStringLiteral("\\intbl\\itap16 e\\nestcell").repeated(2000) + QStringLiteral("}"),
         QStringLiteral("abcd") + QString(2000, u'e')},
        // A footnote inside a table inside a footnote, and section breaks without sections.
        {QStringLiteral("{\\rtf1{\\footnote\\trowd\\cellx10\\intbl{\\footnote x}\\cell\\row}y"
                        "\\sect\\sect\\sectd\\sectd\\sbkpage\\sect z}"),
         QStringLiteral("yz")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rtf.left(60).toStdString());
        QTextDocument document;
        RtfReader::read(c.rtf, &document);
        EXPECT_EQ(visible(document.toPlainText()).toStdString(), c.text.toStdString());
        EXPECT_EQ(visible(rtfToPlainText(c.rtf)).toStdString(), c.text.toStdString());
    }
}

} // namespace
