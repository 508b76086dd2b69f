// The text search indexes a Note body as rtfToPlainText gives it; the editor shows the document
// RtfReader builds. Both must hold the same text, or a search finds words the user cannot see or
// misses words on the screen.
#include "richtext/RtfPlainText.h"
#include "richtext/RtfReader.h"
#include "support/DocumentDump.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextTable>

#include <gtest/gtest.h>

namespace {

// Gives one block's text as the plain text has it: pictures add nothing, and a line separator
// inside a paragraph counts as a newline.
QString blockText(const QTextBlock& block) {
    QString text = block.text();
    text.remove(QChar::ObjectReplacementCharacter); // a picture
    text.replace(QChar::LineSeparator, u'\n');
    return text;
}

// Declared ahead because tableText and contentText call each other for tables inside cells.
QString contentText(QTextFrame::iterator it, bool inCell);

// Cells separated by tabs and rows ended like paragraphs, as the plain text has them; a cell
// that a merge covers is an empty cell there.
QString tableText(const QTextTable* table) {
    QStringList rows;
    // Walks every grid position, covered ones included, so each row has as many tab-separated
    // cells as the table has columns.
    for (int row = 0; row < table->rows(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->columns(); ++column) {
            const QTextTableCell cell = table->cellAt(row, column);
            // cellAt returns the merged cell for a covered position; only the cell's own top-left
            // position gives its text. In MergedCells row 0 gives A, an empty string for the
            // covered column, then C: A\t\tC.
            cells << (cell.row() == row && cell.column() == column ? contentText(cell.begin(), true)
                                                                   : QString());
        }
        rows << cells.join(u'\t');
    }
    return rows.join(u'\n');
}

// The editor keeps a paragraph before each table, and in the text around a table after it and
// between two tables; left empty, these are no paragraphs of the text. In a cell, the paragraph
// after a table is where the table's last row ends its line.
QString contentText(QTextFrame::iterator it, bool inCell) {
    // Each child of the frame becomes one part that remembers whether it was a table, so the empty
    // paragraphs around tables can be found.
    struct Part {
        QString text;
        bool table = false;
    };
    QList<Part> parts;
    for (; !it.atEnd(); ++it) {
        // Tables are tested first since a table is also a frame; other frames are flattened into
        // their content's text.
        if (const auto* table = qobject_cast<const QTextTable*>(it.currentFrame()))
            parts.append({tableText(table), true});
        else if (it.currentFrame())
            parts.append({contentText(it.currentFrame()->begin(), false)});
        else
            parts.append({blockText(it.currentBlock())});
    }
    QStringList texts;
    // Traced on TableFirstAndLast: the parts are an empty paragraph, the table and an empty
    // paragraph; the first is empty at an edge before a table and the last empty at an edge after
    // one, so both drop and A\tB remains.
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const bool tableBefore = i > 0 && parts.at(i - 1).table;
        const bool tableAfter = i + 1 < parts.size() && parts.at(i + 1).table;
        const bool first = i == 0;
        const bool edge = first || i + 1 == parts.size();
        // Only empty non-table parts can drop; an empty paragraph between two paragraphs of text
        // stays, giving One, an empty line and Three in the Paragraphs case.
        const bool structural =
            parts.at(i).text.isEmpty() && !parts.at(i).table &&
            (inCell ? first && tableAfter
                    : (tableBefore && tableAfter) || (edge && (tableBefore || tableAfter)));
        if (!structural)
            texts << parts.at(i).text;
    }
    return texts.join(u'\n');
}

// The root frame's text, read the way the index reads the same RTF.
QString frameText(const QTextFrame* frame) {
    return contentText(frame->begin(), false);
}

// One RTF sample and the text both readers must give for it; name labels the generated test.
struct AgreementCase {
    const char* name;
    const char* rtf;
    // UTF-16, so the expected text can hold any character, including ones outside the Basic
    // Multilingual Plane.
    const char16_t* text;
};

// Lets gtest print a failing case by its name instead of the struct's raw bytes.
void PrintTo(const AgreementCase& c, std::ostream* os) {
    *os << c.name;
}

class RtfTextAgreement : public ::testing::TestWithParam<AgreementCase> {};

TEST_P(RtfTextAgreement, TheIndexAndTheEditorHoldTheSameText) {
    // Every sample is plain ASCII; other characters arrive only through RTF escapes, so Latin-1
    // decoding changes nothing.
    const QString rtf = QString::fromLatin1(GetParam().rtf);
    QTextDocument document;
    RtfReader::read(rtf, &document);
    const QString expected = QString::fromUtf16(GetParam().text);
    // Each path is compared with the expected text rather than with the other, so a failure shows
    // whether the index or the editor went wrong.
    EXPECT_EQ(rtfToPlainText(rtf), expected);
    EXPECT_EQ(frameText(document.rootFrame()), expected);
}

// clang-format off
const AgreementCase agreementCases[] = {
    {"Paragraphs", "{\\rtf1 One\\par\\par Three\\par}", u"One\n\nThree"},
    {"LastParagraphWithoutMark", "{\\rtf1 One\\par Two}", u"One\nTwo"},
    {"SectionsPagesAndLines", "{\\rtf1 a\\sect b\\page c\\line d}", u"a\nb\nc\nd"},
    {"HiddenText", "{\\rtf1 a{\\v hidden}b\\v c\\v0 d\\v e\\plain f{\\v\\pict\\pngblip 00}}",
     u"abdf"},
    {"SpecialCharacters", "{\\rtf1 a\\tab b\\~c\\emdash\\bullet\\ldblquote\\-d\\_e}",
     u"a\tb\u00a0c\u2014\u2022\u201cd\u2011e"},
    {"UnicodeFallbacks",
     "{\\rtf1\\uc1 caf\\u233?\\'e9 {\\uc2\\u8364\\'80\\'80}x{\\uc0\\u8364 }y\\u-10179?\\u-9047?}",
     u"caf\u00e9\u00e9 \u20acx\u20acy\U0001F4A9"},
    {"BadUnicodeValues", "{\\rtf1 \\u99999999999?a\\u-99999?b\\u0 c\\u65532?d}",
     u"\ufffda\ufffdb d"},
    {"CharactersThatWouldBreakParagraphs", "{\\rtf1 a\\u10?b\\u13?c\\u8233?d\\u8232?e}",
     u"a b c d e"},
    {"CodePages",
     "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 A;}{\\f1\\fcharset128 G;}}\\f0\\'c0\\f1\\'83\\'4e}",
     u"\u0410\u30af"},
    {"WordPadBullets",
     "{\\rtf1{\\fonttbl{\\f1\\fcharset2 Symbol;}}{\\pntext\\f1\\'B7\\tab}"
     "{\\*\\pn\\pnlvlblt\\pnf1{\\pntxtb\\'B7}}\\fi-360\\li720 one\\par{\\pntext\\f1\\'B7\\tab}"
     "two\\par\\pard{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec{\\pntxta .}}first\\par"
     "\\pard end}", u"one\ntwo\nfirst\nend"},
    {"ListTable",
     "{\\rtf1{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}"
     "{\\levelnumbers\\'01;}}\\listid7}}{\\*\\listoverridetable{\\listoverride\\listid7\\ls1}}"
     "\\pard\\ls1{\\listtext 1.\\tab}one\\par{\\listtext 2.\\tab}two\\par\\pard\\ls5 unknown\\par}",
     u"one\ntwo\nunknown"},
    {"Table",
     "{\\rtf1 before\\par\\trowd\\cellx1000\\cellx2000\\pard\\intbl A\\cell B\\par C\\cell\\row"
     "\\trowd\\cellx1000\\cellx2000\\pard\\intbl D\\cell\\cell\\row\\pard after\\par}",
     u"before\nA\tB\nC\nD\t\nafter"},
    {"TableFirstAndLast",
     "{\\rtf1\\trowd\\cellx1000\\cellx2000\\pard\\intbl A\\cell B\\cell\\row}", u"A\tB"},
    {"MergedCells",
     "{\\rtf1\\trowd\\clmgf\\cellx1000\\clmrg\\cellx2000\\cellx3000\\pard\\intbl A\\cell\\cell"
     " C\\cell\\row\\trowd\\clvmgf\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl D\\cell E\\cell"
     " F\\cell\\row\\trowd\\clvmrg\\cellx1000\\cellx2000\\cellx3000\\pard\\intbl\\cell G\\cell"
     " H\\cell\\row\\pard end}", u"A\t\tC\nD\tE\tF\n\tG\tH\nend"},
    // A table in a cell ends its rows' lines, as any table does.
    {"NestedTable",
     "{\\rtf1\\trowd\\cellx3000\\pard\\intbl\\itap2 x\\nestcell y\\nestcell"
     "{\\*\\nesttableprops\\trowd\\cellx500\\cellx1000\\nestrow}{\\nonesttables\\par}"
     "\\pard\\intbl\\itap1 z\\cell\\row\\pard end}", u"x\ty\nz\nend"},
    {"NestedTableEndsItsCell",
     "{\\rtf1\\trowd\\cellx3000\\cellx6000\\pard\\intbl\\itap2 x\\nestcell"
     "{\\*\\nesttableprops\\trowd\\cellx500\\nestrow}{\\nonesttables\\par}"
     "\\pard\\intbl\\itap1\\cell w\\cell\\row\\pard end}", u"x\n\tw\nend"},
    {"BareNestedRow", "{\\rtf1 a\\nestcell b\\nestcell\\nestrow c}", u"a\tb\nc"},
    {"CellWithoutTableParagraphs", "{\\rtf1 a\\cell b\\cell\\row c}", u"a\tb\nc"},
    {"TableParagraphStartedBeforeIntbl",
     "{\\rtf1 x\\par a\\intbl b\\cell\\row\\pard c}", u"x\nab\nc"},
    {"Fields",
     "{\\rtf1 see {\\field{\\*\\fldinst{HYPERLINK \"http://x.org\"}}{\\fldrslt{\\ul the site}}}"
     "{\\field{\\*\\fldinst PAGE}}.}", u"see the site."},
    {"Pictures",
     "{\\rtf1 a{\\pict\\pngblip 89504e47}b{\\*\\shppict{\\pict\\jpegblip ffd8}}"
     "{\\nonshppict{\\pict\\wmetafile8 0100}}c{\\pict\\wmetafile8\\picw10\\pich10 0100}}", u"abc"},
    {"SkippedDestinations",
     "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}}"
     "{\\header H}{\\footnote F}{\\*\\unknown U}{\\*\\bkmkstart m}Body}", u"Body"},
    {"DamagedEnd", "{\\rtf1 abc{\\b def\\'4", u"abcdef"},
    {"PlainText", "Line one\r\nLine two", u"Line one\nLine two"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(RtfTextAgreement, RtfTextAgreement, ::testing::ValuesIn(agreementCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
