/*
 * Tests RtfReader by reading RTF strings or files into a QTextDocument and checking its plain text
 * and its character, block, list, table, image and anchor formats. The helpers in the anonymous
 * namespace locate text by its first match in the document and report the format, block or list
 * label there, so each searched word should first occur in the run the test means. One test also
 * writes the read document with RtfWriter and reads it back, comparing dumps. The interop fixture
 * reads files from a folder that findInteropFolder fills in, and it checks the reader against
 * rtfToPlainText.
 */
#include "EncodedImage.h"
#include "richtext/RtfKeptGroup.h"
#include "richtext/RtfPlainText.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "support/DocumentDump.h"
#include "support/Interop.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Latin-1 maps each byte to one character, so the ASCII test strings, which use \' escapes for
// other bytes, reach the reader unchanged.
QString rtf(const char* text) {
    return QString::fromLatin1(text);
}

// The format of the first character of `text` in the document.
QTextCharFormat formatOf(const QTextDocument& document, const QString& text) {
    const QTextCursor found = document.find(text);
    EXPECT_FALSE(found.isNull()) << text.toStdString();
    QTextCursor at(found);
    // charFormat() reports the format of the character before the cursor, so one past the match's
    // start gives the format of its first character; setPosition without KeepAnchor also drops the
    // selection.
    at.setPosition(found.selectionStart() + 1);
    return at.charFormat();
}

QTextBlock blockWith(const QTextDocument& document, const QString& text) {
    // Only the first match counts, so the text should occur first in the paragraph the test means.
    return document.find(text).block();
}

QString listLabel(const QTextBlock& block) {
    // A block outside any list gets "-", so a label check on a block that lost its list fails with
    // a distinct value.
    return block.textList() ? block.textList()->itemText(block) : QStringLiteral("-");
}

QString pictureHex(const char* format) {
    // \pict data is hex digits, so the bytes encodedImage returns for the format, Qt::red and a 4
    // by 3 size are hex-encoded to be embedded as picture data.
    return QString::fromLatin1(encodedImage(format, Qt::red, {4, 3}).toHex());
}

TEST(RtfReader, CharacterFormatting) {
    QTextDocument document;
    // The colour table's first entry is empty (\colortbl;), so \cf1 is red and \highlight2 is
    // blue; each formatting group closes with its brace, so the text after it returns to \f0\fs20.
    RtfReader::read(rtf("{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
                        "{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                        "\\f0\\fs20 normal {\\b bold}{\\i italic}{\\ul under}{\\strike struck}"
                        "{\\super sup}{\\sub sub}{\\cf1 red}{\\highlight2 blue}{\\f1\\fs33 times}"
                        "{\\b\\i\\plain reset} {\\b0 nobold}\\ul un\\ulnone der}"),
                    &document);
    // Control words and braces leave no text, and the space after a control word only delimits it;
    // the spaces after "normal" and "reset" are text.
    EXPECT_EQ(document.toPlainText(), QStringLiteral("normal bolditalicunderstrucksupsubredblue"
                                                     "timesreset noboldunder"));
    const QTextCharFormat normal = formatOf(document, QStringLiteral("normal"));
    EXPECT_EQ(normal.fontFamilies().toStringList(), QStringList{QStringLiteral("Arial")});
    // \fs counts half-points: \fs20 gives 10 and \fs33 gives 16.5.
    EXPECT_EQ(normal.fontPointSize(), 10);
    EXPECT_FALSE(normal.font().bold());
    EXPECT_TRUE(formatOf(document, QStringLiteral("bold")).font().bold());
    EXPECT_TRUE(formatOf(document, QStringLiteral("italic")).fontItalic());
    EXPECT_TRUE(formatOf(document, QStringLiteral("under")).fontUnderline());
    EXPECT_TRUE(formatOf(document, QStringLiteral("struck")).fontStrikeOut());
    EXPECT_EQ(formatOf(document, QStringLiteral("sup")).verticalAlignment(),
              QTextCharFormat::AlignSuperScript);
    EXPECT_EQ(formatOf(document, QStringLiteral("sub")).verticalAlignment(),
              QTextCharFormat::AlignSubScript);
    EXPECT_EQ(formatOf(document, QStringLiteral("red")).foreground().color(), QColor(Qt::red));
    EXPECT_EQ(formatOf(document, QStringLiteral("blue")).background().color(), QColor(Qt::blue));
    const QTextCharFormat times = formatOf(document, QStringLiteral("times"));
    EXPECT_EQ(times.fontFamilies().toStringList(), QStringList{QStringLiteral("Times New Roman")});
    EXPECT_EQ(times.fontPointSize(), 16.5);
    const QTextCharFormat reset = formatOf(document, QStringLiteral("reset"));
    EXPECT_FALSE(reset.font().bold());
    // \plain resets to the reader's defaults, not to the enclosing \f0\fs20, so bold goes and the
    // size is 12, the RTF default of \fs24.
    EXPECT_EQ(reset.fontPointSize(), 12);
    EXPECT_FALSE(formatOf(document, QStringLiteral("nobold")).font().bold());
    EXPECT_TRUE(formatOf(document, QStringLiteral("un")).fontUnderline());
}

TEST(RtfReader, ParagraphFormatting) {
    QTextDocument document;
    // Lengths are twips, and the reader maps 15 twips to one unit: \li1500 gives 100, \ri300 gives
    // 20, \fi-450 gives -30, \sb120 gives 8 and \sa240 gives 16.
    RtfReader::read(rtf("{\\rtf1\\pard\\qc centred\\par"
                        "\\pard\\qr\\li1500\\ri300\\fi-450\\sb120\\sa240\\sl360\\slmult1 right\\par"
                        "\\pard\\qj\\sl-300\\slmult0\\tx1440\\tqr\\tx4320 justified\\par"
                        "\\pard left\\par}"),
                    &document);
    ASSERT_EQ(document.blockCount(), 4);
    EXPECT_EQ(blockWith(document, QStringLiteral("centred")).blockFormat().alignment(),
              Qt::AlignHCenter);
    const QTextBlockFormat right = blockWith(document, QStringLiteral("right")).blockFormat();
    EXPECT_EQ(right.alignment(), Qt::AlignRight);
    EXPECT_EQ(right.leftMargin(), 100);
    EXPECT_EQ(right.rightMargin(), 20);
    EXPECT_EQ(right.textIndent(), -30);
    EXPECT_EQ(right.topMargin(), 8);
    EXPECT_EQ(right.bottomMargin(), 16);
    // With \slmult1, \sl is a multiple of single spacing in 240ths: 360 / 240 = 1.5, so 150
    // percent.
    EXPECT_EQ(right.lineHeightType(), QTextBlockFormat::ProportionalHeight);
    EXPECT_EQ(right.lineHeight(), 150);
    const QTextBlockFormat justified =
        blockWith(document, QStringLiteral("justified")).blockFormat();
    EXPECT_EQ(justified.alignment(), Qt::AlignJustify);
    // A negative \sl with \slmult0 is an exact line height, so it becomes FixedHeight.
    EXPECT_EQ(justified.lineHeightType(), QTextBlockFormat::FixedHeight);
    // \tqr applies only to the \tx after it: the tab at 1440 stays a left tab, and the one at 4320
    // twips is a right tab at 4320 / 15 = 288.
    ASSERT_EQ(justified.tabPositions().size(), 2);
    EXPECT_EQ(justified.tabPositions().at(1).type, QTextOption::RightTab);
    EXPECT_EQ(justified.tabPositions().at(1).position, 288);
    // After \pard, the reader sets no alignment property at all rather than an explicit left.
    EXPECT_FALSE(blockWith(document, QStringLiteral("left"))
                     .blockFormat()
                     .hasProperty(QTextFormat::BlockAlignment));
}

// The form WordPad writes: \pn per paragraph, and the label again in \pntext for other readers.
TEST(RtfReader, WordPadNumbering) {
    // \pntext repeats the label for readers that ignore \pn, so the reader must drop it, as the
    // plain text shows; \pnlvlblt is a bullet level, \pndec with \pntxta . gives "1.", and
    // \pnlcltr with \pntxta ) gives "a)".
    QTextDocument document;
    RtfReader::read(
        rtf("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}}"
            "\\pard{\\pntext\\f1\\'B7\\tab}{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'B7}}"
            "\\fi-720\\li720 one\\par{\\pntext\\f1\\'B7\\tab}two\\par"
            "\\pard{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pnf0\\pnindent0\\pnstart1\\pndec"
            "{\\pntxta .}}\\fi-720\\li720 first\\par{\\pntext 2.\\tab}second\\par"
            "\\pard{\\pntext a)\\tab}{\\*\\pn\\pnlvlbody\\pnlcltr{\\pntxta )}}\\li720 alpha\\par"
            "\\pard plain\\par}"),
        &document);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("one\ntwo\nfirst\nsecond\nalpha\nplain"));
    const QTextBlock one = blockWith(document, QStringLiteral("one"));
    ASSERT_NE(one.textList(), nullptr);
    EXPECT_EQ(one.textList()->format().style(), QTextListFormat::ListDisc);
    // "two" follows \par without \pard, so it keeps the paragraph's \pn and must join the same
    // QTextList.
    EXPECT_EQ(blockWith(document, QStringLiteral("two")).textList(), one.textList());
    EXPECT_EQ(listLabel(blockWith(document, QStringLiteral("first"))), QStringLiteral("1."));
    EXPECT_EQ(listLabel(blockWith(document, QStringLiteral("second"))), QStringLiteral("2."));
    EXPECT_EQ(listLabel(blockWith(document, QStringLiteral("alpha"))), QStringLiteral("a)"));
    EXPECT_EQ(blockWith(document, QStringLiteral("plain")).textList(), nullptr);
}

// The form current word processors write: a list table, overrides and \ls with \ilvl.
TEST(RtfReader, ListTableNumbering) {
    QTextDocument document;
    // \ls1 and \ls2 name overrides that map to \listid7 and \listid8, and \ilvl picks a level in
    // the list; \listtext, like \pntext, is a label copy that must not reach the text.
    RtfReader::read(
        rtf("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f3\\fcharset2 Symbol;}}"
            "{\\*\\listtable{\\list\\listtemplateid1\\listhybrid"
            "{\\listlevel\\levelnfc23\\levelstartat1{\\leveltext\\'01\\u-3913 ?;}{\\levelnumbers;}"
            "\\f3\\fi-360\\li720}"
            "{\\listlevel\\levelnfc4\\levelstartat1{\\leveltext\\'03(\\'01);}{\\levelnumbers\\'02;}"
            "\\fi-360\\li1440}{\\listname ;}\\listid7}"
            "{\\list\\listtemplateid2{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}"
            "{\\levelnumbers\\'01;}}\\listid8}}"
            "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}"
            "{\\listoverride\\listid8\\listoverridecount0\\ls2}}"
            "\\pard\\ls1\\fi-360\\li720{\\listtext\\f3\\'b7\\tab}bullet\\par"
            "\\pard\\ls1\\ilvl1\\fi-360\\li1440{\\listtext (a)\\tab}sub a\\par"
            "{\\listtext (b)\\tab}sub b\\par"
            "\\pard\\ls2{\\listtext 1.\\tab}n1\\par{\\listtext 2.\\tab}n2\\par"
            "\\pard end\\par}"),
        &document);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("bullet\nsub a\nsub b\nn1\nn2\nend"));
    const QTextBlock bullet = blockWith(document, QStringLiteral("bullet"));
    ASSERT_NE(bullet.textList(), nullptr);
    EXPECT_EQ(bullet.textList()->format().style(), QTextListFormat::ListDisc);
    EXPECT_EQ(bullet.textList()->format().indent(), 1);
    // \li720 gives 720 / 15 = 48; with indent 1 and QTextDocument's default indent width of 40,
    // the list takes 40 of it and leaves 8.
    EXPECT_EQ(bullet.blockFormat().leftMargin(), 8); // 720 twips less the list's own indent
    const QTextBlock subA = blockWith(document, QStringLiteral("sub a"));
    EXPECT_EQ(listLabel(subA), QStringLiteral("(a)"));
    EXPECT_EQ(subA.textList()->format().indent(), 2);
    // "sub b" has no \pard, so it stays at \ls1\ilvl1 and its count goes on to (b).
    EXPECT_EQ(listLabel(blockWith(document, QStringLiteral("sub b"))), QStringLiteral("(b)"));
    EXPECT_EQ(listLabel(blockWith(document, QStringLiteral("n2"))), QStringLiteral("2."));
    EXPECT_EQ(blockWith(document, QStringLiteral("end")).textList(), nullptr);
}

// A level below restarts under each item above it, and a label that names the levels above
// shows their numbers.
TEST(RtfReader, ListLevelsRestartAndShowTheNumbersAbove) {
    // Builds the same five paragraphs with only the second level's \leveltext changed, and returns
    // their labels in document order.
    const auto labels = [](const QByteArray& secondLevelText) {
        const QByteArray text =
            "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}}"
            "{\\listlevel\\levelnfc4{\\leveltext " +
            secondLevelText +
            ";}}\\listid1}}{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}}"
            "\\pard\\ls1\\ilvl0 One\\par\\pard\\ls1\\ilvl1 One-a\\par"
            "\\pard\\ls1\\ilvl1 One-b\\par\\pard\\ls1\\ilvl0 Two\\par"
            "\\pard\\ls1\\ilvl1 Two-a\\par}";
        QTextDocument document;
        RtfReader::read(rtf(text.constData()), &document);
        QStringList found;
        for (const char* item : {"One", "One-a", "One-b", "Two", "Two-a"})
            found.append(listLabel(blockWith(document, QString::fromLatin1(item))));
        return found;
    };
    // "Two-a" shows "a." again: the second-level count restarts under each new first-level item.
    EXPECT_EQ(labels("\\'02\\'01."),
              (QStringList{u"1."_qs, u"a."_qs, u"b."_qs, u"2."_qs, u"a."_qs}));
    // This level text also includes the first level's number, so the labels carry the number of
    // the item above.
    EXPECT_EQ(labels("\\'04\\'00.\\'01."),
              (QStringList{u"1."_qs, u"1.a."_qs, u"1.b."_qs, u"2."_qs, u"2.a."_qs}));
}

// A list may start at another number than 1, in its definition or in the override a paragraph
// names; the numbers of the levels above count from there too.
TEST(RtfReader, ListsStartWhereTheTextSays) {
    // Level 0 of list 1 starts at 3; override ls2 uses the same list but overrides one level
    // (\listoverridecount1) to start at 7.
    const QString text =
        rtf("{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0\\levelstartat3{\\leveltext\\'"
            "02\\'00.;}}"
            "{\\listlevel\\levelnfc4{\\leveltext\\'04\\'00.\\'01.;}}\\listid1}}"
            "{\\*\\listoverridetable{\\listoverride\\listid1\\ls1}{\\listoverride\\listid1"
            "\\listoverridecount1{\\lfolevel\\listoverridestartat\\levelstartat7}\\ls2}}"
            "\\pard\\ls1\\ilvl0 One\\par\\pard\\ls1\\ilvl1 One-a\\par\\pard\\ls1\\ilvl0 Two\\par"
            "\\pard\\ls2\\ilvl0 Seven\\par}");
    QTextDocument document;
    RtfReader::read(text, &document);
    const auto shownLabel = [&](const char* item) {
        const QTextBlock block = blockWith(document, QString::fromLatin1(item));
        // Labels come from RtfKept::numberedItemLabel for the block's list and the block; a block
        // outside a list gets no label.
        return block.textList() ? RtfKept::numberedItemLabel(*block.textList(), block) : QString();
    };
    EXPECT_EQ(shownLabel("One"), QStringLiteral("3."));
    // The second-level label carries 3, so the start value reaches the numbers shown for the
    // levels above too.
    EXPECT_EQ(shownLabel("One-a"), QStringLiteral("3.a."));
    EXPECT_EQ(shownLabel("Two"), QStringLiteral("4."));
    // "Seven" is on ls2, a separate override, so it shows 7 rather than going on from list 1's
    // count.
    EXPECT_EQ(shownLabel("Seven"), QStringLiteral("7."));

    // The written RTF must keep both start values and give the label of "Two" in a \listtext
    // group, and reading it back must give a document whose dump equals the original one.
    const QString written = RtfWriter::write(document);
    EXPECT_TRUE(written.contains(QStringLiteral("\\levelstartat3"))) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("\\levelstartat7"))) << written.toStdString();
    EXPECT_TRUE(written.contains(QStringLiteral("{\\listtext\\pard\\plain 4.\\tab}")))
        << written.toStdString();
    QTextDocument copy;
    RtfReader::read(written, &copy);
    EXPECT_EQ(dumpDocument(copy), dumpDocument(document));
}

// Symbol and Wingdings text becomes the characters its glyphs stand for, shown in the text's
// font: the glyph font would show other characters, or none.
TEST(RtfReader, GlyphFontsShowTheirCharactersInTheTextFont) {
    QTextDocument document;
    // \f1 and \f2 are glyph fonts (\fcharset2); the test expects their characters as U+03B1 and
    // U+2713 in the surrounding Arial, not in the glyph fonts' families.
    RtfReader::read(rtf("{\\rtf1{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset2 Symbol;}"
                        "{\\f2\\fcharset2 Wingdings;}}\\f0 x{\\f1 a}{\\f2\\'fc}}"),
                    &document);
    EXPECT_EQ(document.toPlainText(), QString::fromUtf16(u"x\u03b1\u2713"));
    for (const char16_t* text : {u"\u03b1", u"\u2713"})
        EXPECT_EQ(formatOf(document, QString::fromUtf16(text)).fontFamilies().toStringList(),
                  QStringList{u"Arial"_qs});
}

TEST(RtfReader, Tables) {
    QTextDocument document;
    // The second row's \trowd comes after its cells, in a group just before \row, so the reader
    // must place cells before it knows the row's definition.
    RtfReader::read(rtf("{\\rtf1 before\\par"
                        "\\trowd\\trgaph108\\clmgf\\cellx1500\\clmrg\\cellx3000\\cellx4500"
                        "\\pard\\intbl A\\cell\\cell C\\cell\\row"
                        "\\trowd\\cellx1500\\cellx3000\\cellx4500"
                        "\\pard\\intbl D\\cell E\\par F\\cell G\\cell"
                        "{\\trowd\\cellx1500\\cellx3000\\cellx4500\\row}"
                        "\\pard after\\par}"),
                    &document);
    const QTextTable* table = QTextCursor(blockWith(document, QStringLiteral("A"))).currentTable();
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 3);
    // \clmgf starts a horizontal merge and \clmrg continues it, so cell 0 spans two columns; the
    // second \cell in "A\cell\cell" closes the merged cell with no text, putting C in column 2.
    EXPECT_EQ(table->cellAt(0, 0).columnSpan(), 2);
    auto cellText = [&](int row, int column) {
        QTextCursor cursor = table->cellAt(row, column).firstCursorPosition();
        cursor.setPosition(table->cellAt(row, column).lastCursorPosition().position(),
                           QTextCursor::KeepAnchor);
        return cursor.selectedText();
    };
    EXPECT_EQ(cellText(0, 2), QStringLiteral("C"));
    // "E\par F" is one cell holding two paragraphs; selectedText joins them with U+2029, the
    // paragraph separator.
    EXPECT_EQ(cellText(1, 1), QStringLiteral("E\u2029F"));
    // Column 2 runs from \cellx3000 to \cellx4500: 1500 twips / 15 = 100.
    EXPECT_EQ(table->format().columnWidthConstraints().value(2).rawValue(), 100);
    EXPECT_EQ(QTextCursor(blockWith(document, QStringLiteral("before")).next()).currentTable(),
              table); // no empty paragraph between
    EXPECT_EQ(QTextCursor(blockWith(document, QStringLiteral("after"))).currentTable(), nullptr);
}

// As word processors write a table in a cell: the nested rows' paragraphs carry \itap2, and
// each nested row is defined and ended after its cells.
TEST(RtfReader, NestedTablesStayInTheirCells) {
    QTextDocument document;
    // \itap2 puts a paragraph in the table inside the cell; \nesttableprops carries the inner
    // row's definition and \nestrow ends that row, while {\nonesttables\par} serves readers
    // without nested tables and must add no paragraph.
    RtfReader::read(rtf("{\\rtf1\\trowd\\cellx4000\\cellx8000"
                        "\\pard\\intbl\\itap1 intro\\par"
                        "\\pard\\intbl\\itap2 a\\nestcell b\\nestcell"
                        "{\\*\\nesttableprops\\trowd\\brdrs\\cellx1000\\cellx3000\\nestrow}"
                        "{\\nonesttables\\par}"
                        "\\pard\\intbl\\itap2 c\\nestcell d\\nestcell"
                        "{\\*\\nesttableprops\\trowd\\brdrs\\cellx1000\\cellx3000\\nestrow}"
                        "{\\nonesttables\\par}"
                        "\\pard\\intbl\\itap1 outro\\cell right\\cell"
                        "{\\trowd\\cellx4000\\cellx8000\\row}\\pard after\\par}"),
                    &document);
    const QTextTable* outer =
        QTextCursor(blockWith(document, QStringLiteral("intro"))).currentTable();
    const QTextTable* inner = QTextCursor(blockWith(document, QStringLiteral("a"))).currentTable();
    ASSERT_NE(outer, nullptr);
    ASSERT_NE(inner, nullptr);
    ASSERT_NE(inner, outer);
    EXPECT_EQ(inner->parentFrame(), outer);
    EXPECT_EQ(outer->rows(), 1);
    EXPECT_EQ(outer->columns(), 2);
    EXPECT_EQ(inner->rows(), 2);
    EXPECT_EQ(inner->columns(), 2);
    // "d" is the second cell of the inner table's second row, so it is in column 1.
    EXPECT_EQ(inner->cellAt(blockWith(document, QStringLiteral("d")).position()).column(), 1);
    // The inner column runs from \cellx1000 to \cellx3000: 2000 twips at 15 twips per unit.
    EXPECT_EQ(inner->format().columnWidthConstraints().value(1).rawValue(), 2000 / 15.0);
    EXPECT_GT(inner->format().border(), 0);
    EXPECT_EQ(outer->cellAt(blockWith(document, QStringLiteral("outro")).position()).column(), 0);
    EXPECT_EQ(outer->cellAt(blockWith(document, QStringLiteral("right")).position()).column(), 1);
    EXPECT_EQ(QTextCursor(blockWith(document, QStringLiteral("after"))).currentTable(), nullptr);
}

TEST(RtfReader, Pictures) {
    QTextDocument document;
    // Six \pict groups, but the \nonshppict copy stands in for the \shppict picture and the one
    // under \v is hidden, so the test expects four images.
    RtfReader::read(
        QStringLiteral("{\\rtf1 a{\\pict\\pngblip\\picw4\\pich3\\picwgoal600\\pichgoal450 ") +
            pictureHex("PNG") + QStringLiteral("}b{\\*\\shppict{\\pict\\jpegblip\\picw4\\pich3 ") +
            pictureHex("JPG") +
            QStringLiteral("}}{\\nonshppict{\\pict\\wmetafile8 0100}}c"
                           "{\\pict\\wmetafile8\\picw2540\\pich1270 0100090000}"
                           "{\\pict\\pngblip\\picwgoal300\\pichgoal300 00ff}"
                           "{\\v{\\pict\\pngblip\\picw4\\pich3 hidden}}}"),
        &document);
    // Each picture takes one object replacement character in the text.
    EXPECT_EQ(document.toPlainText().remove(QChar::ObjectReplacementCharacter),
              QStringLiteral("abc"));
    QList<QTextImageFormat> images;
    // Only the first block is walked, which is enough because the whole input is one paragraph.
    for (auto it = document.begin().begin(); !it.atEnd(); ++it) {
        if (it.fragment().charFormat().isImageFormat())
            images.append(it.fragment().charFormat().toImageFormat());
    }
    ASSERT_EQ(images.size(), 4);
    // \picwgoal600\pichgoal450 gives 600/15 by 450/15 = 40 by 30; the JPEG has no goal size, so
    // its \picw4\pich3 gives 4 by 3; the metafile's \picw2540\pich1270 are hundredths of a
    // millimetre, one inch by half an inch, so 96 by 48; \picwgoal300 each way gives 20 by 20.
    const QList<QSizeF> sizes{{40, 30}, {4, 3}, {96, 48}, {20, 20}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(QSizeF(images[i].width(), images[i].height()), sizes[i]) << i;
        // The image's name is the URL under which the reader stored its resource, and that
        // resource must decode as an image.
        const QVariant data =
            document.resource(QTextDocument::ImageResource, QUrl(images[i].name()));
        EXPECT_FALSE(QImage::fromData(data.toByteArray()).isNull()) << i;
    }
}

TEST(RtfReader, Hyperlinks) {
    QTextDocument document;
    // "\\\\l" in C++ is \\l in RTF, an escaped backslash, so the instruction reads HYPERLINK \l
    // "Notes", a link to a bookmark that becomes "#Notes"; the PAGE field keeps only its result
    // "3".
    RtfReader::read(rtf("{\\rtf1 see {\\field{\\*\\fldinst{HYPERLINK \"https://example.org/x\"}}"
                        "{\\fldrslt{\\ul\\cf1 the site}}} and "
                        "{\\field{\\*\\fldinst HYPERLINK \\\\l \"Notes\"}{\\fldrslt here}}"
                        " {\\field{\\*\\fldinst PAGE}{\\fldrslt 3}}.}"),
                    &document);
    EXPECT_EQ(document.toPlainText(), QStringLiteral("see the site and here 3."));
    EXPECT_EQ(formatOf(document, QStringLiteral("the site")).anchorHref(),
              QStringLiteral("https://example.org/x"));
    // The result's own formatting stays alongside the anchor.
    EXPECT_TRUE(formatOf(document, QStringLiteral("the site")).fontUnderline());
    EXPECT_EQ(formatOf(document, QStringLiteral("here")).anchorHref(), QStringLiteral("#Notes"));
    // The search starts at the space so it finds the text after the field, which must carry no
    // anchor.
    EXPECT_FALSE(formatOf(document, QStringLiteral(" and")).isAnchor());
    EXPECT_FALSE(formatOf(document, QStringLiteral("3")).isAnchor());
}

TEST(RtfReader, TextOfOtherFormsAndDestinations) {
    struct Case {
        const char* rtf;
        const char16_t* text;
    };
    const Case cases[] = {
        {"", u""},
        {"Plain note\r\nsecond line\nthird", u"Plain note\nsecond line\nthird"},
        {"{\\rtf1\\uc1 caf\\u233?\\'e9 {\\uc2\\u8364 EU}x}", u"caf\u00e9\u00e9 \u20acx"},
        {"{\\rtf1 a{\\footnote note}{\\*\\unknown{x}y}{\\header h}{\\*\\bkmkstart m}b}", u"ab"},
        {"{\\rtf1 {{{{nested}}}} {\\v hidden}shown\\line next\\v x\\plain y}",
         u"nested shown\nnexty"},
        {"{\\rtf1\\trowd\\cellx1000\\pard\\intbl\\itap2 x\\nestcell y\\nestcell"
         "{\\*\\nesttableprops\\trowd\\cellx500\\nestrow}{\\nonesttables\\par}\\cell\\row}",
         u"\n\nx\ny\n\n"}, // a table in a cell: its cells are paragraphs of their own
    };
    for (const Case& c : cases) {
        QTextDocument document;
        RtfReader::read(rtf(c.rtf), &document);
        // What the editor cannot show (a footnote, a bookmark) is kept as an invisible object.
        const QString shown = document.toPlainText().remove(QChar::ObjectReplacementCharacter);
        EXPECT_EQ(shown, QString::fromUtf16(c.text)) << c.rtf;
    }
}

class RtfReaderInterop : public ::testing::Test {
protected:
    void SetUp() override { findInteropFolder(QStringLiteral("rtf"), folder_); }

    QString read(const QString& name, QTextDocument* document) {
        QFile file(QDir(folder_).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        // Each byte becomes one character, as rtf() does for the inline tests.
        const QString text = QString::fromLatin1(file.readAll());
        RtfReader::read(text, document);
        return text;
    }

    QString folder_;
};

TEST_F(RtfReaderInterop, EveryFileKeepsItsTextAndLeaksNoMarkup) {
    // Every .rtf file in the folder is checked, and an empty folder fails rather than passing with
    // nothing tested.
    const QStringList names = QDir(folder_).entryList({QStringLiteral("*.rtf")}, QDir::Files);
    ASSERT_FALSE(names.isEmpty());
    for (const QString& name : names) {
        QTextDocument document;
        const QString rtfText = read(name, &document);
        const QString text = document.toPlainText().remove(QChar::ObjectReplacementCharacter);
        // The reader and rtfToPlainText must agree on the text of every file.
        EXPECT_EQ(text, rtfToPlainText(rtfText)) << name.toStdString();
        // The pattern matches a backslash before a lowercase letter, a brace, or sixteen hex
        // digits in a row, which would be control words, group syntax or picture data left in the
        // text.
        EXPECT_FALSE(
            text.contains(QRegularExpression(QStringLiteral("\\\\[a-z]|[{}]|[0-9a-f]{16}"))))
            << name.toStdString();
    }
}

TEST_F(RtfReaderInterop, ColoursHighlightsAndSizes) {
    QTextDocument colours;
    read(QStringLiteral("rtfjs-colors.rtf"), &colours);
    EXPECT_EQ(formatOf(colours, QStringLiteral("Colored Line")).foreground().color(),
              QColor(0, 255, 0));
    EXPECT_EQ(formatOf(colours, QStringLiteral("Highlighted")).background().color(),
              QColor(255, 0, 0));
    EXPECT_EQ(formatOf(colours, QStringLiteral("Normal")).fontFamilies().toStringList(),
              QStringList{QStringLiteral("Courier New")});
    EXPECT_EQ(formatOf(colours, QStringLiteral("Normal")).fontPointSize(), 8.5);

    QTextDocument paragraphs;
    read(QStringLiteral("rtfjs-paragraph-properties.rtf"), &paragraphs);
    EXPECT_EQ(formatOf(paragraphs, QStringLiteral("is a")).fontPointSize(), 22);
    EXPECT_TRUE(formatOf(paragraphs, QStringLiteral("five")).fontUnderline());
    EXPECT_EQ(blockWith(paragraphs, QStringLiteral("fourth")).blockFormat().alignment(),
              Qt::AlignRight);
    EXPECT_EQ(blockWith(paragraphs, QStringLiteral("centered")).blockFormat().alignment(),
              Qt::AlignHCenter);
}

TEST_F(RtfReaderInterop, HyperlinksEmojiAndPictures) {
    QTextDocument links;
    read(QStringLiteral("rtfjs-hyperlink.rtf"), &links);
    EXPECT_EQ(formatOf(links, QStringLiteral("pro")).anchorHref(),
              QStringLiteral("https://github.com/tbluemel/rtf.js"));
    EXPECT_TRUE(formatOf(links, QStringLiteral("pro")).font().bold());

    QTextDocument emoji;
    read(QStringLiteral("rtfjs-pile-of-poo.rtf"), &emoji);
    // The second character lies outside the Basic Multilingual Plane, so the QString must hold it
    // as a surrogate pair.
    EXPECT_TRUE(emoji.toPlainText().endsWith(QString::fromUtf16(u"\u2603\U0001F4A9")));

    QTextDocument pictures;
    read(QStringLiteral("rtfjs-simplepict.rtf"), &pictures);
    int images = 0;
    // This file may hold pictures in several paragraphs, so every block is walked, unlike in the
    // Pictures test.
    for (QTextBlock block = pictures.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it)
            images += it.fragment().charFormat().isImageFormat() ? 1 : 0;
    }
    EXPECT_GE(images, 1);
}

} // namespace
