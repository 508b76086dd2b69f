/*
 * Tests rtfToPlainText, which turns RTF into the text a reader sees. A parameterised table pairs
 * named RTF inputs with expected text. It covers paragraphs and special characters, Unicode with
 * fallback counts, code pages chosen by document and font charset, skipped destinations, fields,
 * tables, hidden text, and truncated or oversized input. Each case's name labels both its printed
 * value and its generated test. Further tests nest groups very deeply. A fixture reads real
 * word-processor files from the interop folder, checks their text, and checks that no control word
 * or brace leaks through.
 */
#include "richtext/RtfPlainText.h"
#include "support/Interop.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// One row of the table. The RTF is bytes read as Latin-1, and the expected text is UTF-16 so it
// can hold any character.
struct PlainTextCase {
    const char* name;
    const char* rtf;
    const char16_t* text;
};

// Lets gtest print a failing case by its name instead of dumping the struct's pointers.
void PrintTo(const PlainTextCase& c, std::ostream* os) {
    *os << c.name;
}

// Each table row becomes one test through the instantiation below, which names the test after the
// row.
class RtfPlainTextCases : public ::testing::TestWithParam<PlainTextCase> {};

// Latin-1 maps each byte to one character. Raw high bytes such as the one in
// LiteralHighBytesAreCodePageBytes therefore reach the converter unchanged, to be decoded by its
// code page.
TEST_P(RtfPlainTextCases, ExtractsTheText) {
    EXPECT_EQ(rtfToPlainText(QString::fromLatin1(GetParam().rtf)),
              QString::fromUtf16(GetParam().text));
}

// clang-format off
const PlainTextCase plainTextCases[] = {
    {"NotRtfIsUnchanged", "Plain {note} \\par text", u"Plain {note} \\par text"},
    {"Empty", "", u""},
    {"Paragraphs", "{\\rtf1 One\\par Two\\par\n\\par Four\\par}", u"One\nTwo\n\nFour"},
    {"LineTabAndLineBreaksOfTheFile", "{\\rtf1 a\\line b\\tab c\r\nd}", u"a\nb\tcd"},
    {"BackslashBeforeLineBreakIsParagraph", "{\\rtf1 a\\\nb}", u"a\nb"},
    {"Escapes", "{\\rtf1 \\\\x\\{y\\}\\~z\\-w\\_v}", u"\\x{y}\u00a0zw\u2011v"},
    {"SpecialCharacters", "{\\rtf1 \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}",
     u"\u2014\u2013\u2022\u2018\u2019\u201c\u201d"},
    {"DelimitingSpaceIsNotText", "{\\rtf1\\b bold\\b0  plain}", u"bold plain"},
    {"UnicodeWithFallback", "{\\rtf1\\uc1 caf\\u233?s}", u"caf\u00e9s"},
    {"UnicodeFallbackOfTwo", "{\\rtf1\\uc2 \\u8364\\'80\\'80x}", u"\u20acx"},
    {"UnicodeFallbackSpanningRuns", "{\\rtf1\\uc3 \\u8364 E\\'80Rx}", u"\u20acx"},
    {"UnicodeWithoutFallback", "{\\rtf1\\uc0 \\u8364 x}", u"\u20acx"},
    {"GroupEndStopsFallback", "{\\rtf1\\uc3 {\\u233?}xy}", u"\u00e9xy"},
    {"UcIsScopedToItsGroup", "{\\rtf1 {\\uc0 \\u233}\\u233?x}", u"\u00e9\u00e9x"},
    {"NegativeUnicodeSurrogatePair", "{\\rtf1 \\u-10179?\\u-9047?}", u"\U0001F4A9"},
    {"BadUnicodeValue", "{\\rtf1 \\u99999999999?x\\u1114112?y}", u"\ufffdx\ufffdy"},
    {"HexBytesInDefaultCodePage", "{\\rtf1 \\'e9\\'80\\'93}", u"\u00e9\u20ac\u201c"},
    {"AnsiCodePage", "{\\rtf1\\ansi\\ansicpg1251 \\'c0\\'e1}", u"\u0410\u0431"},
    {"FontCharsetChoosesCodePage",
     "{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0 Arial;}{\\f1\\fcharset204 Arial CYR;}}"
     "\\f0\\'c0\\f1\\'c0{\\f0\\'c0}\\'c0}", u"\u00c0\u0410\u00c0\u0410"},
    {"AnsiFontCharsetIsWindows1252WhateverTheDocumentSays",
     "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fcharset0 Century;}}\\f0 He said \\'93yes\\'94.\\par}",
     u"He said \u201cyes\u201d."},
    // ソ is 83 5C in Shift-JIS: its trail byte is a backslash, which RTF escapes.
    {"DoubleByteTrailWrittenAsEscape",
     "{\\rtf1{\\fonttbl{\\f0\\fcharset128 MS Gothic;}}\\f0\\'83\\\\x\\'83\\'5cy\\\\}", u"\u30bdx\u30bdy\\"},
    {"SymbolFontGlyphsAreTheirCharacters",
     "{\\rtf1{\\fonttbl{\\f0 Times;}{\\f1\\fcharset2 Symbol;}}\\f1 abg\\'b0\\u-3913?\\f0 ab\\plain c}",
     u"\u03b1\u03b2\u03b3\u00b0\u2022abc"},
    {"WingdingsGlyphsAreTheirCharacters",
     "{\\rtf1{\\fonttbl{\\f0 Times;}{\\f1\\fcharset2 Wingdings;}}\\f1\\'fc\\'a7J\\u-3880?\\'fb\\f0 J}",
     u"\u2713\u25aa\u263a\u2b9a\U0001F5F6J"},
    {"MacJapaneseFontCharset",
     "{\\rtf1\\mac\\ansicpg10001{\\fonttbl{\\f0\\fcharset78 X;}}\\f0 \\'82\\'cd\\'82\\'b6\\'82\\'df\\'82\\'c9\\par}",
     u"\u306f\u3058\u3081\u306b"},
    {"MacCyrillicDocumentCodePage", "{\\rtf1\\mac\\ansicpg10007 \\'80\\'e0}", u"\u0410\u0430"},
    {"DefaultFontCharset", "{\\rtf1\\deff1{\\fonttbl{\\f1\\fcharset238 X;}}\\'b9}", u"\u0105"},
    {"DoubleByteCodePage", "{\\rtf1{\\fonttbl{\\f0\\fcharset128 MS Gothic;}}\\f0\\'83\\'4e\\'83N}",
     u"\u30af\u30af"},
    {"LiteralHighBytesAreCodePageBytes", "{\\rtf1\\ansicpg1251 \xc0}", u"\u0410"},
    // One characteristic letter of every code page read from the program's own tables, and of
    // the double-byte pages read through the converters.
    {"CodePagesOfTheirOwn",
     "{\\rtf1{\\fonttbl{\\f0\\fcharset238 A;}{\\f1\\fcharset204 B;}{\\f2\\fcharset161 C;}"
     "{\\f3\\fcharset162 D;}{\\f4\\fcharset177 E;}{\\f5\\fcharset178 F;}{\\f6\\fcharset186 G;}"
     "{\\f7\\fcharset163 H;}{\\f8\\fcharset254 I;}{\\f9\\fcharset255 J;}{\\f10\\fcharset77 K;}}"
     "\\f0\\'8a\\f1\\'c0\\f2\\'c1\\f3\\'d0\\f4\\'e0\\f5\\'c7\\f6\\'c0\\f7\\'d2\\f8\\'82\\f9\\'9b"
     "\\f10\\'8e}",
     u"\u0160\u0410\u0391\u011e\u05d0\u0627\u0104\u0309\u00e9\u00f8\u00e9"},
    {"DoubleBytePagesOfTheConverters",
     "{\\rtf1{\\fonttbl{\\f0\\fcharset128 A;}{\\f1\\fcharset134 B;}{\\f2\\fcharset129 C;}"
     "{\\f3\\fcharset136 D;}}\\f0\\'82\\'a0\\f1\\'c4\\'e3\\f2\\'c7\\'d1\\f3\\'a4\\'a4}",
     u"\u3042\u4f60\ud55c\u4e2d"},
    {"DestinationsSkipped",
     "{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}{\\stylesheet{\\s0 Normal;}}"
     "{\\info{\\title T}{\\author A}}{\\*\\generator G;}{\\header H}{\\footer F}"
     "{\\*\\unknown{ deep} U}{\\pntext 1.\\tab}{\\*\\pn\\pndec{\\pntxta .}}Body}", u"Body"},
    {"StarOnlyMarksTheDestinationThatOpensItsGroup",
     "{\\rtf1\\ansi {\\b0\\*\\cs7 The quick brown fox}\\par}", u"The quick brown fox"},
    {"TextBoxOfAShape",
     "{\\rtf1\\ansi Before {\\shp{\\*\\shpinst{\\sp{\\sn shapeType}{\\sv 202}}{\\shptxt Text in "
     "box\\par}}{\\shprslt{\\*\\do\\dobxcolumn{\\dptxbxtext Text in box\\par}}}} After\\par}",
     u"Before Text in box\n After"},
    {"PicturesAreNoText", "{\\rtf1 a{\\pict\\pngblip 89504e47}{\\*\\shppict{\\pict\\jpegblip ffd8}}"
     "{\\nonshppict{\\pict\\wmetafile8 0100}}b}", u"ab"},
    {"FieldResultKeptInstructionDropped",
     "{\\rtf1 see {\\field{\\*\\fldinst{HYPERLINK \"http://x.org\"}}{\\fldrslt{\\ul the site}}}.}",
     u"see the site."},
    {"TableCells", "{\\rtf1\\trowd\\cellx100\\cellx200 A\\cell B\\cell\\row\\trowd C\\cell D\\cell\\row}",
     u"A\tB\nC\tD"},
    {"HiddenTextLeftOut", "{\\rtf1 a{\\v hidden}b\\v c\\v0 d\\v e\\plain f}", u"abdf"},
    {"BinaryDataInBody", "{\\rtf1 a\\bin3 {}\\b}", u"ab"},
    {"BinaryDataInSkippedGroup", "{\\rtf1 a{\\*\\x\\bin2 }{}b}", u"ab"},
    {"UnbalancedOpen", "{\\rtf1 abc{\\b def", u"abcdef"},
    {"TextAfterDocumentEndIgnored", "{\\rtf1 a}}}b{c}", u"a"},
    {"TruncatedEscapes", "{\\rtf1 a\\'4", u"a"},
    {"TruncatedBackslash", "{\\rtf1 a\\", u"a"},
    {"HugeBinaryCount", "{\\rtf1 a\\bin99999999999999 xyz}", u"a"},
    {"HugeParameters", "{\\rtf1\\fs999999999999999999\\uc99999999999 a\\par}", u"a"},
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(RtfPlainText, RtfPlainTextCases, ::testing::ValuesIn(plainTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RtfPlainText, DeepNestingKeepsTheText) {
    // Far deeper than any reasonable nesting. The text inside must still come out, and the closing
    // braces must leave the converter back at the outer group for " end".
    const int depth = 100000;
    const QString rtf = QStringLiteral("{\\rtf1 ") + QString(depth, u'{') + QStringLiteral("deep") +
                        QString(depth, u'}') + QStringLiteral(" end}");
    EXPECT_EQ(rtfToPlainText(rtf), QStringLiteral("deep end"));
}

// Deep nesting as e-mail programs write it: an ignorable destination deep inside is skipped
// alone, whether the nesting is within the bound the reader keeps or past it.
TEST(RtfPlainText, AnIgnorableDestinationDeepInsideSkipsOnlyItself) {
    // 300 is within the bound the reader keeps and 6000 is past it. Both must skip only the
    // \*\htmltag84 group: "a" and "b" on either side stay, and "<p>" goes.
    for (const int depth : {300, 6000}) {
        const QString rtf = QStringLiteral("{\\rtf1 ") + QString(depth, u'{') +
                            QStringLiteral("a{\\*\\htmltag84 <p>}b") + QString(depth, u'}') +
                            QStringLiteral(" end}");
        EXPECT_EQ(rtfToPlainText(rtf), QStringLiteral("ab end")) << depth;
    }
}

// Real files written by word processors: the text is all there, no markup leaks.
class RtfPlainTextInterop : public ::testing::Test {
protected:
    // Reads a sample file as Latin-1 bytes and converts it. Each test then checks the expected
    // text.
    QString plainTextOf(const QString& name) {
        QFile file(QDir(folder_).filePath(name));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
        const QString text = rtfToPlainText(QString::fromLatin1(file.readAll()));
        // A backslash followed by a lowercase letter marks a leaked control word, and any brace
        // marks leaked grouping.
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\\\[a-z]|[{}]"))))
            << name.toStdString();
        return text;
    }

    void SetUp() override { findInteropFolder(QStringLiteral("rtf"), folder_); }

    QString folder_;
};

// The expected text begins with a line break, so the file's first paragraph gives no visible text.
TEST_F(RtfPlainTextInterop, ColoursAndHighlights) {
    EXPECT_EQ(plainTextOf(QStringLiteral("rtfjs-colors.rtf")),
              QStringLiteral("\nNormal Line 1\nNormal Line 2\nColored Line\nHighlighted Line\n"
                             "Colored & Highlighted Line"));
}

TEST_F(RtfPlainTextInterop, HyperlinksKeepTheirText) {
    // Only the start is checked. The hyperlinks must show their result text, and the HYPERLINK
    // instruction must not appear anywhere.
    const QString text = plainTextOf(QStringLiteral("rtfjs-hyperlink.rtf"));
    EXPECT_TRUE(text.startsWith(
        QStringLiteral("This is a document with\na hyperlink to this project.\nAnd an unsafe "
                       "link link in a paragraph that should be centered.\n")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("HYPERLINK")));
}

TEST_F(RtfPlainTextInterop, AccentsSymbolsAndEmoji) {
    EXPECT_EQ(plainTextOf(QStringLiteral("rtfjs-pile-of-poo.rtf")),
              QString::fromUtf16(u"I\u00f1t\u00ebrn\u00e2ti\u00f4n\u00e0liz\u00e6ti\u00f8n"
                                 u"\u2603\U0001F4A9"));
}

TEST_F(RtfPlainTextInterop, DoubleByteJapanese) {
    // The first characters must be these, and no byte pair may fail to decode into a replacement
    // character.
    const QString text = plainTextOf(QStringLiteral("rtfjs-infer-double-width.rtf"));
    EXPECT_TRUE(text.startsWith(QString::fromUtf16(u"\u8981\u3084\u30d5\u304e\u3070\u8981\u7acb"
                                                   u"\u30af\u30e2\u30d5\u5211\u9999")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QChar::ReplacementCharacter));
}

TEST_F(RtfPlainTextInterop, PicturesLeaveNoHexDigits) {
    // Sixteen hex digits in a row would be picture data leaking into the text.
    const QString text = plainTextOf(QStringLiteral("rtfjs-simplepict.rtf"));
    EXPECT_TRUE(text.startsWith(QStringLiteral("This is a simple document with images.")));
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("[0-9a-f]{16}"))));
}

TEST_F(RtfPlainTextInterop, CyrillicCodePage) {
    // Cyrillic letters from a single-byte code page must decode. A backslash in the text, as in
    // the number checked next, must come out as one backslash.
    const QString text = plainTextOf(QStringLiteral("striprtf-bytes.rtf"));
    EXPECT_TRUE(text.contains(QString::fromUtf16(u"\u0423\u0425\u0412\u0410\u041b\u0410")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("127\\7798/17")));
}

} // namespace
