/*
 * Builds QTextDocuments through QTextCursor with character and paragraph formats, lists, merged
 * and nested tables, links, pictures and page breaks, writes them with RtfWriter and reads the RTF
 * back with RtfReader into a fresh document. expectRoundTrip compares text dumps of the original
 * and the copy, and several tests end with that check. Other tests look at the RTF text itself,
 * such as Unicode escapes with their fallbacks, picture kinds and control words, or start from
 * hand-written RTF. Where a read-back copy is written again, the RTF must come out identical, so
 * the writer's output holds steady across a trip.
 */
#include "EncodedImage.h"
#include "richtext/RtfPlainText.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "support/DocumentDump.h"

#include <QCryptographicHash>
#include <QImage>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Builds a format with only a font family and point size, so each run in the tests starts from
// those two properties and adds just the ones under test.
QTextCharFormat charFormat(const QString& family, double points) {
    QTextCharFormat format;
    format.setFontFamilies({family});
    format.setFontPointSize(points);
    return format;
}

// Writes the document and reads it back; the copy must look the same.
void expectRoundTrip(const QTextDocument& original) {
    const QString rtf = RtfWriter::write(original);
    QTextDocument copy;
    RtfReader::read(rtf, &copy);
    // Comparing the dumps as std::string lets gtest print both on a mismatch, and the streamed RTF
    // follows them, so a failure also shows what the writer produced.
    EXPECT_EQ(dumpDocument(copy).toStdString(), dumpDocument(original).toStdString())
        << rtf.toStdString();
}

TEST(RtfRoundTrip, CharacterFormatsAndUnicode) {
    QTextDocument document;
    QTextCursor cursor(&document);
    // One format object is changed step by step, so each later run keeps the earlier run's
    // properties: plain, then bold, then bold italic underlined.
    QTextCharFormat format = charFormat(QStringLiteral("Arial"), 11);
    cursor.insertText(QStringLiteral("plain "), format);
    format.setFontWeight(QFont::Bold);
    cursor.insertText(QStringLiteral("bold "), format);
    format.setFontItalic(true);
    format.setFontUnderline(true);
    cursor.insertText(QStringLiteral("bold italic underlined "), format);
    // A second font at a fractional size, 16.5 points, checks that a half point survives the trip.
    QTextCharFormat other = charFormat(QStringLiteral("Times New Roman"), 16.5);
    other.setFontStrikeOut(true);
    other.setForeground(QColor(0x12, 0x34, 0x56));
    other.setBackground(QColor(Qt::yellow));
    cursor.insertText(QStringLiteral("struck colours "), other);
    // Re-created from scratch so the superscript and subscript runs carry none of the strike-out
    // or colours above.
    other = charFormat(QStringLiteral("Arial"), 9);
    other.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    cursor.insertText(QStringLiteral("sup"), other);
    other.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    cursor.insertText(QStringLiteral("sub"), other);
    cursor.insertBlock();
    // The text covers characters RTF has to escape: accented, Cyrillic and CJK letters, a
    // character outside the Basic Multilingual Plane that QString holds as a surrogate pair,
    // braces and a backslash that are RTF syntax, a tab, a no-break space and a line separator
    // inside one paragraph.
    cursor.insertText(QString::fromUtf16(u"caf\u00e9 \u20ac \u0416\u0438\u0442\u0442\u044f "
                                         u"\u6f22\u5b57 \U0001F4A9 {braces} back\\slash\ttab "
                                         u"no\u00a0break line\u2028break"),
                      charFormat(QStringLiteral("Arial"), 12));
    expectRoundTrip(document);
}

TEST(RtfRoundTrip, UnicodeIsWrittenTwice) {
    QTextDocument document;
    document.setPlainText(QString::fromUtf16(u"\u00e9\u6f22"));
    const QString rtf = RtfWriter::write(document);
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\u233\\'e9"))) << rtf.toStdString();
    // The second has no one-byte form, so a question mark stands as its fallback.
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\u28450?"))) << rtf.toStdString();
    // The plain-text extractor must skip each fallback; reading both would give the first
    // character twice.
    EXPECT_EQ(rtfToPlainText(rtf), document.toPlainText());
}

TEST(RtfRoundTrip, ParagraphFormats) {
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextBlockFormat block;
    block.setAlignment(Qt::AlignHCenter);
    cursor.setBlockFormat(block);
    cursor.insertText(QStringLiteral("centred"));
    block.setAlignment(Qt::AlignRight);
    block.setLeftMargin(20);
    block.setRightMargin(10);
    block.setTextIndent(-8);
    block.setTopMargin(4);
    block.setBottomMargin(6);
    cursor.insertBlock(block);
    cursor.insertText(QStringLiteral("right with margins"));
    // Reset so the justified paragraph inherits none of the right alignment or margins set above.
    block = QTextBlockFormat();
    block.setAlignment(Qt::AlignJustify);
    // 150 with ProportionalHeight means one and a half times the normal line spacing.
    block.setLineHeight(150, QTextBlockFormat::ProportionalHeight);
    block.setTabPositions(
        {QTextOption::Tab(40, QTextOption::LeftTab), QTextOption::Tab(200, QTextOption::RightTab)});
    block.setBackground(QColor(0xee, 0xee, 0xff));
    cursor.insertBlock(block);
    cursor.insertText(QStringLiteral("justified\twith\ttabs"));
    // Two breaks with default formats leave one empty paragraph between the tabbed paragraph and
    // the last one, which must come back as a paragraph of its own.
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertText(QStringLiteral("after an empty paragraph"));
    expectRoundTrip(document);
}

TEST(RtfRoundTrip, BulletsAndNumbering) {
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("intro"));
    QTextListFormat bullets;
    bullets.setStyle(QTextListFormat::ListDisc);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("bullet one"));
    // createList makes the current paragraph the list's first item; insertBlock without arguments
    // copies the current block format, so bullet two joins the same list.
    QTextList* list = cursor.createList(bullets);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("bullet two"));
    QTextListFormat numbers;
    numbers.setStyle(QTextListFormat::ListLowerAlpha);
    // Indent 2 places the lettered list one level deeper than the bullets, and the prefix and
    // suffix make its labels read (a), (b).
    numbers.setIndent(2);
    numbers.setNumberPrefix(QStringLiteral("("));
    numbers.setNumberSuffix(QStringLiteral(")"));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("nested a"));
    QTextList* nested = cursor.createList(numbers);
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("nested b"));
    cursor.insertBlock();
    // The new paragraph first inherits the nested list from nested b; add moves it into the bullet
    // list as its third item.
    list->add(cursor.block());
    cursor.insertText(QStringLiteral("bullet three"));
    QTextListFormat roman;
    roman.setStyle(QTextListFormat::ListUpperRoman);
    // A default block format carries no list, so outside is a plain paragraph between the bullets
    // and the roman list.
    cursor.insertBlock(QTextBlockFormat());
    cursor.insertText(QStringLiteral("outside"));
    cursor.insertBlock();
    cursor.insertText(QStringLiteral("roman"));
    cursor.createList(roman);
    // Confirms that add took the third paragraph out of the nested list before the documents are
    // compared.
    ASSERT_EQ(nested->count(), 2);
    expectRoundTrip(document);
}

TEST(RtfRoundTrip, TablesWithMergedCellsAndParagraphs) {
    QTextDocument document;
    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("before"));
    // The paragraph the table is inserted after keeps its own format.
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    cursor.insertBlock(centred);
    QTextTableFormat format;
    format.setColumnWidthConstraints({QTextLength(QTextLength::FixedLength, 100),
                                      QTextLength(QTextLength::FixedLength, 150),
                                      QTextLength(QTextLength::FixedLength, 80)});
    format.setBorder(1);
    format.setCellPadding(4);
    format.setCellSpacing(0);
    format.setBorderCollapse(true);
    QTextTable* table = cursor.insertTable(3, 3, format);
    const char* texts[3][3] = {{"a1", "b1", "c1"}, {"a2", "b2", "c2"}, {"a3", "b3", "c3"}};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            // Each cell's first cursor position is where its text goes; the loop fills a1 to c3
            // row by row.
            QTextCursor cell = table->cellAt(row, column).firstCursorPosition();
            cell.insertText(QString::fromLatin1(texts[row][column]));
        }
    }
    // A second paragraph in b2 checks that a cell holding two paragraphs stays one cell after the
    // trip.
    QTextCursor inCell = table->cellAt(1, 1).lastCursorPosition();
    inCell.insertBlock();
    inCell.insertText(QStringLiteral("second paragraph"));
    // Row 0, column 0, one row by two columns: a horizontal span over a1 and b1.
    table->mergeCells(0, 0, 1, 2);
    // Row 1, column 2, two rows by one column: a vertical span over c2 and c3.
    table->mergeCells(1, 2, 2, 1);
    // The block after the table's last position is the paragraph following the table, where after
    // is typed.
    cursor = table->lastCursorPosition();
    cursor.movePosition(QTextCursor::NextBlock);
    cursor.insertText(QStringLiteral("after"));
    expectRoundTrip(document);
}

TEST(RtfRoundTrip, NestedTablesStayNested) {
    QTextDocument document;
    QTextCursor cursor(&document);
    QTextTableFormat format;
    format.setBorder(1);
    format.setCellPadding(4);
    format.setCellSpacing(0);
    format.setBorderCollapse(true);
    format.setColumnWidthConstraints(
        {QTextLength(QTextLength::FixedLength, 200), QTextLength(QTextLength::FixedLength, 120)});
    QTextTable* outer = cursor.insertTable(1, 2, format);
    QTextCursor cell = outer->cellAt(0, 0).firstCursorPosition();
    cell.insertText(QStringLiteral("intro"));
    cell.insertBlock();
    format.setColumnWidthConstraints(
        {QTextLength(QTextLength::FixedLength, 60), QTextLength(QTextLength::FixedLength, 80)});
    // The inner table goes into cell (0,0) after the intro paragraph, reusing the border settings
    // with narrower columns.
    QTextTable* inner = cell.insertTable(2, 2, format);
    // i / 2 and i % 2 walk the 2 by 2 cells row by row, so i = 3 puts d into cell (1,1).
    for (int i = 0; i < 4; ++i)
        inner->cellAt(i / 2, i % 2).firstCursorPosition().insertText(QString(QChar(u'a' + i)));
    // A third level: a 1 by 1 table after d, inside the inner table's last cell.
    QTextCursor deeper = inner->cellAt(1, 1).lastCursorPosition();
    deeper.insertBlock();
    deeper.insertTable(1, 1, format)
        ->cellAt(0, 0)
        .firstCursorPosition()
        .insertText(QStringLiteral("deepest"));
    // Stepping past the inner table's end lands on the outer cell's paragraph after it, where
    // outro goes.
    cell = inner->lastCursorPosition();
    cell.movePosition(QTextCursor::NextBlock);
    cell.insertText(QStringLiteral("outro"));
    outer->cellAt(0, 1).firstCursorPosition().insertText(QStringLiteral("right"));
    expectRoundTrip(document);

    // The copy is built again so the nesting can be checked directly: each table's parent frame
    // must be the table that held it.
    QTextDocument copy;
    RtfReader::read(RtfWriter::write(document), &copy);
    // find gives a cursor over the first match and currentTable the innermost table around it; d
    // comes before deepest in document order, so the first d found is the inner cell, not a letter
    // of deepest.
    const auto tableOf = [&](const char* text) {
        return QTextCursor(copy.find(QString::fromLatin1(text))).currentTable();
    };
    ASSERT_NE(tableOf("deepest"), nullptr);
    EXPECT_EQ(tableOf("deepest")->parentFrame(), tableOf("d"));
    EXPECT_EQ(tableOf("d")->parentFrame(), tableOf("outro"));
    EXPECT_EQ(tableOf("outro"), tableOf("right"));
    EXPECT_EQ(tableOf("outro")->parentFrame(), copy.rootFrame());
}

TEST(RtfRoundTrip, LinksAndPictures) {
    QTextDocument document;
    const QByteArray png = encodedImage("PNG", Qt::red, {8, 6});
    const QByteArray jpeg = encodedImage("JPG", Qt::blue, {8, 6});
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("a.png")), png);
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("b.jpg")), jpeg);
    // This resource is a QImage rather than encoded bytes, so the writer has to encode it; the
    // pngblip count below shows it is written as PNG.
    QImage drawn(5, 5, QImage::Format_ARGB32);
    drawn.fill(Qt::green);
    document.addResource(QTextDocument::ImageResource, QUrl(QStringLiteral("c")), drawn);

    QTextCursor cursor(&document);
    cursor.insertText(QStringLiteral("see "));
    QTextCharFormat link;
    link.setAnchor(true);
    // The query holds ? and &, which the link must bring back unchanged.
    link.setAnchorHref(QStringLiteral("https://example.org/a?b=c&d"));
    link.setFontUnderline(true);
    link.setForeground(QColor(Qt::blue));
    cursor.insertText(QStringLiteral("the site"), link);
    cursor.insertText(QStringLiteral(" now"), QTextCharFormat());
    cursor.insertBlock();
    for (const char* name : {"a.png", "b.jpg", "c"}) {
        QTextImageFormat image;
        image.setName(QString::fromLatin1(name));
        // All three pictures get the same 80 by 60 size, which the dump must show three times
        // after reading.
        image.setWidth(80);
        image.setHeight(60);
        cursor.insertImage(image);
    }
    const QString rtf = RtfWriter::write(document);
    EXPECT_TRUE(rtf.contains(QStringLiteral("\\jpegblip")));
    // Two PNG pictures: the a.png bytes and the drawn image.
    EXPECT_EQ(rtf.count(QStringLiteral("\\pngblip")), 2);

    QTextDocument copy;
    RtfReader::read(rtf, &copy);
    const QString dump = dumpDocument(copy);
    EXPECT_TRUE(dump.contains(QStringLiteral("link https://example.org/a?b=c&d")))
        << dump.toStdString();
    EXPECT_EQ(dump.count(QStringLiteral("image 80.0x60.0")), 3) << dump.toStdString();
    // JPEG and PNG files are kept byte for byte.
    EXPECT_TRUE(dump.contains(QString::fromLatin1(
        QCryptographicHash::hash(jpeg, QCryptographicHash::Sha1).toHex().left(12))));
    EXPECT_TRUE(dump.contains(QString::fromLatin1(
        QCryptographicHash::hash(png, QCryptographicHash::Sha1).toHex().left(12))));
    // Writing the copy again must give the same RTF, so reading loses nothing the writer emits.
    EXPECT_EQ(RtfWriter::write(copy), rtf);
}

TEST(RtfRoundTrip, EmptyDocument) {
    QTextDocument document;
    const QString rtf = RtfWriter::write(document);
    EXPECT_TRUE(rtf.startsWith(QStringLiteral("{\\rtf1")));
    QTextDocument copy;
    // Text placed first shows that reading replaces the document's content instead of adding to
    // it.
    copy.setPlainText(QStringLiteral("old text"));
    RtfReader::read(rtf, &copy);
    EXPECT_TRUE(copy.isEmpty());
    // An empty QTextDocument still holds one empty block, so exactly one block must remain.
    EXPECT_EQ(copy.blockCount(), 1);
}

} // namespace

// A page break of another program's text is kept: the paragraph after it starts a new page,
// when printed and when written back.
TEST(RtfRoundTrip, APageBreakIsKept) {
    QTextDocument document;
    // The \page word sits between two runs of text and splits them into two paragraphs.
    RtfReader::read(QStringLiteral("{\\rtf1 Baptisms\\page Burials\\par}"), &document);
    const auto startsPage = [](const QTextDocument& text, const QString& paragraph) {
        // pageBreakPolicy is a set of flags, so only the AlwaysBefore bit is tested.
        return bool(text.find(paragraph).block().blockFormat().pageBreakPolicy() &
                    QTextFormat::PageBreak_AlwaysBefore);
    };
    // The paragraph before the break must not take it; only the one after \page does.
    EXPECT_FALSE(startsPage(document, QStringLiteral("Baptisms")));
    EXPECT_TRUE(startsPage(document, QStringLiteral("Burials")));
    QTextDocument again;
    RtfReader::read(RtfWriter::write(document), &again);
    // The break adds no empty paragraph of its own to the text.
    EXPECT_EQ(again.toPlainText(), QStringLiteral("Baptisms\nBurials"));
    EXPECT_TRUE(startsPage(again, QStringLiteral("Burials")));
}

// Capitals, small capitals, raised and lowered text and right-to-left paragraphs are shown and
// written back as they came.
TEST(RtfRoundTrip, CapitalsRaisedTextAndRightToLeftParagraphsAreKept) {
    const QString source =
        QStringLiteral("{\\rtf1 {\\caps Pearce} {\\scaps Hooper} x{\\up6 2} H{\\dn4 2}O\\par"
                       "\\pard\\rtlpar \\u1513?\\u1500?\\u1493?\\u1501?\\par}");
    QTextDocument document;
    RtfReader::read(source, &document);
    const auto formatOf = [&](const QString& text) {
        QTextCursor found = document.find(text);
        QTextCursor at(&document);
        // charFormat gives the format of the character before the cursor, so one past the match's
        // start reads the first character of the found text.
        at.setPosition(found.selectionStart() + 1);
        return at.charFormat();
    };
    EXPECT_EQ(formatOf(u"Pearce"_qs).fontCapitalization(), QFont::AllUppercase);
    EXPECT_EQ(formatOf(u"Hooper"_qs).fontCapitalization(), QFont::SmallCaps);
    EXPECT_GT(formatOf(u"2"_qs).baselineOffset(), 0); // the first 2, after x
    EXPECT_EQ(document.lastBlock().blockFormat().layoutDirection(), Qt::RightToLeft);

    const QString written = RtfWriter::write(document);
    // Each control word read above must appear again in the written RTF.
    for (const char* word : {"\\caps", "\\scaps", "\\up6", "\\dn4", "\\rtlpar"})
        EXPECT_TRUE(written.contains(QString::fromLatin1(word))) << word;
    QTextDocument again;
    RtfReader::read(written, &again);
    // Reading and writing once more must reproduce the same RTF exactly.
    EXPECT_EQ(RtfWriter::write(again), written);
}
