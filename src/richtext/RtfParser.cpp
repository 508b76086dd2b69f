#include "RtfParser.h"

#include "SingleByteCodePages.h"

#include <QStringDecoder>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace {

// Skip drops the group unless readsDestination asks for it. Keep leaves the group in its parent's
// destination, so its text reads as part of the surrounding text.
enum class DestinationKind { Skip, Keep, FontTable, ColorTable, Picture, FieldInstruction };

// Destinations by their first word. Those marked Skip carry no document text; any other
// destination introduced by \* is skipped as well, as RTF asks of readers that do not know it.
const QHash<QStringView, DestinationKind>& destinationWords() {
    static const QHash<QStringView, DestinationKind> words = [] {
        QHash<QStringView, DestinationKind> w;
        // Kept alive with the table, which holds views into it.
        static const QString skippedWords = QStringLiteral(
            "stylesheet info header headerl headerr headerf footer footerl footerr footerf "
            "footnote annotation pntext listtext nonshppict nonesttables xe tc txe rxe revtbl "
            "filetbl template private listtable listoverridetable rsidtbl pgdsctbl themedata "
            "colorschememapping latentstyles datastore xmlnstbl docvar userprops generator pn "
            "pnseclvl objdata objclass bkmkstart bkmkend atnid atnauthor atndate atnref comment "
            "ftnsep ftnsepc ftncn aftnsep aftnsepc aftncn mmathPr blipuid panose falt fname "
            "title subject author operator keywords doccomm printim creatim revtim buptim "
            "company category manager sp");
        for (QStringView skipped : QStringView(skippedWords).split(u' '))
            w.insert(skipped, DestinationKind::Skip);
        // A shape's instructions hold the text of a text box (\shptxt) among its properties
        // (\sp), which carry no text.
        for (QStringView kept :
             {u"field", u"fldrslt", u"shppict", u"result", u"shprslt", u"shpinst"})
            w.insert(kept, DestinationKind::Keep);
        w.insert(u"fonttbl", DestinationKind::FontTable);
        w.insert(u"colortbl", DestinationKind::ColorTable);
        w.insert(u"pict", DestinationKind::Picture);
        w.insert(u"fldinst", DestinationKind::FieldInstruction);
        return w;
    }();
    return words;
}

// Control words and symbols that stand for one character.
std::optional<QChar> specialCharacter(const RtfToken& token) {
    // Only \\, \{, \}, \~ and \_ become characters here; any other symbol gives nothing.
    if (token.type == RtfToken::Type::ControlSymbol) {
        switch (token.param) {
        case u'\\':
        case u'{':
        case u'}':
            return QChar(char16_t(token.param));
        case u'~':
            return QChar(0x00A0);
        case u'_':
            return QChar(0x2011);
        default:
            return std::nullopt;
        }
    }
    // Lookup uses only the word and ignores any parameter, so \tab5 still gives a tab.
    static const QHash<QStringView, char16_t> words{
        {u"tab", u'\t'},      {u"emdash", 0x2014},    {u"endash", 0x2013},    {u"emspace", 0x2003},
        {u"enspace", 0x2002}, {u"qmspace", 0x2005},   {u"bullet", 0x2022},    {u"lquote", 0x2018},
        {u"rquote", 0x2019},  {u"ldblquote", 0x201C}, {u"rdblquote", 0x201D}, {u"zwj", 0x200D},
        {u"zwnj", 0x200C},    {u"ltrmark", 0x200E},   {u"rtlmark", 0x200F},
    };
    const auto it = words.constFind(token.text);
    if (it == words.constEnd())
        return std::nullopt;
    return QChar(it.value());
}

// The code page of symbol fonts (\fcharset2): their bytes are glyph numbers, read unchanged.
constexpr int symbolCodePage = 42;

// The Unicode characters of the Symbol font's glyphs from 0x20, as its text is written by
// word processors (glyph numbers, or the same in the private area from U+F020); 0 where the
// glyph is the ASCII or Latin-1 character of the same number.
constexpr char32_t symbolGlyphs[224] = {
    0,      0,      0x2200, 0,      0x2203, 0,      0,      0x220B, 0,      0,      0x2217, 0,
    0,      0x2212, 0,      0,      0,      0,      0,      0,      0,      0,      0,      0,
    0,      0,      0,      0,      0,      0,      0,      0,      0x2245, 0x0391, 0x0392, 0x03A7,
    0x0394, 0x0395, 0x03A6, 0x0393, 0x0397, 0x0399, 0x03D1, 0x039A, 0x039B, 0x039C, 0x039D, 0x039F,
    0x03A0, 0x0398, 0x03A1, 0x03A3, 0x03A4, 0x03A5, 0x03C2, 0x03A9, 0x039E, 0x03A8, 0x0396, 0,
    0x2234, 0,      0x22A5, 0,      0x203E, 0x03B1, 0x03B2, 0x03C7, 0x03B4, 0x03B5, 0x03C6, 0x03B3,
    0x03B7, 0x03B9, 0x03D5, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BF, 0x03C0, 0x03B8, 0x03C1, 0x03C3,
    0x03C4, 0x03C5, 0x03D6, 0x03C9, 0x03BE, 0x03C8, 0x03B6, 0,      0,      0,      0x223C, 0,
    0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,
    0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,      0,
    0,      0,      0,      0,      0,      0,      0,      0,      0x20AC, 0x03D2, 0x2032, 0x2264,
    0x2044, 0x221E, 0x0192, 0x2663, 0x2666, 0x2665, 0x2660, 0x2194, 0x2190, 0x2191, 0x2192, 0x2193,
    0x00B0, 0x00B1, 0x2033, 0x2265, 0x00D7, 0x221D, 0x2202, 0x2022, 0x00F7, 0x2260, 0x2261, 0x2248,
    0x2026, 0x23D0, 0x23AF, 0x21B5, 0x2135, 0x2111, 0x211C, 0x2118, 0x2297, 0x2295, 0x2205, 0x2229,
    0x222A, 0x2283, 0x2287, 0x2284, 0x2282, 0x2286, 0x2208, 0x2209, 0x2220, 0x2207, 0x00AE, 0x00A9,
    0x2122, 0x220F, 0x221A, 0x22C5, 0x00AC, 0x2227, 0x2228, 0x21D4, 0x21D0, 0x21D1, 0x21D2, 0x21D3,
    0x25CA, 0x2329, 0x00AE, 0x00A9, 0x2122, 0x2211, 0x239B, 0x239C, 0x239D, 0x23A1, 0x23A2, 0x23A3,
    0x23A7, 0x23A8, 0x23A9, 0x23AA, 0,      0x232A, 0x222B, 0x2320, 0x23AE, 0x2321, 0x239E, 0x239F,
    0x23A0, 0x23A4, 0x23A5, 0x23A6, 0x23AB, 0x23AC, 0x23AD, 0};

// The Unicode characters of the Wingdings font's glyphs from 0x20.
constexpr char32_t wingdingsGlyphs[224] = {
    0x0020,  0x1F589, 0x2702,  0x2701,  0x1F453, 0x1F56D, 0x1F56E, 0x1F56F, 0x1F57F, 0x2706,
    0x1F582, 0x1F583, 0x1F4EA, 0x1F4EB, 0x1F4EC, 0x1F4ED, 0x1F5C0, 0x1F5C1, 0x1F5CE, 0x1F5CF,
    0x1F5D0, 0x1F5C4, 0x231B,  0x1F5AE, 0x1F5B0, 0x1F5B2, 0x1F5B3, 0x1F5B4, 0x1F5AB, 0x1F5AC,
    0x2707,  0x270D,  0x1F58E, 0x270C,  0x1F58F, 0x1F44D, 0x1F44E, 0x261C,  0x261E,  0x261D,
    0x261F,  0x1F590, 0x263A,  0x1F610, 0x2639,  0x1F4A3, 0x1F571, 0x1F3F3, 0x1F3F1, 0x2708,
    0x263C,  0x1F322, 0x2744,  0x1F546, 0x271E,  0x1F548, 0x2720,  0x2721,  0x262A,  0x262F,
    0x1F549, 0x2638,  0x2648,  0x2649,  0x264A,  0x264B,  0x264C,  0x264D,  0x264E,  0x264F,
    0x2650,  0x2651,  0x2652,  0x2653,  0x1F670, 0x1F675, 0x26AB,  0x1F53E, 0x25FC,  0x1F78F,
    0x1F790, 0x2751,  0x2752,  0x1F79F, 0x29EB,  0x25C6,  0x2756,  0x2B29,  0x2327,  0x2BB9,
    0x2318,  0x1F3F5, 0x1F3F6, 0x1F676, 0x1F677, 0x25AF,  0x1F10B, 0x2780,  0x2781,  0x2782,
    0x2783,  0x2784,  0x2785,  0x2786,  0x2787,  0x2788,  0x2789,  0x1F10C, 0x278A,  0x278B,
    0x278C,  0x278D,  0x278E,  0x278F,  0x2790,  0x2791,  0x2792,  0x2793,  0x1F662, 0x1F660,
    0x1F661, 0x1F663, 0x1F65E, 0x1F65C, 0x1F65D, 0x1F65F, 0x2219,  0x2022,  0x2B1D,  0x2B58,
    0x1F786, 0x1F788, 0x1F78A, 0x1F78B, 0x1F53F, 0x25AA,  0x1F78E, 0x1F7C1, 0x1F7C5, 0x2605,
    0x1F7CB, 0x1F7CF, 0x1F7D3, 0x1F7D1, 0x2BD0,  0x2316,  0x2BCE,  0x2BCF,  0x2BD1,  0x272A,
    0x2730,  0x1F550, 0x1F551, 0x1F552, 0x1F553, 0x1F554, 0x1F555, 0x1F556, 0x1F557, 0x1F558,
    0x1F559, 0x1F55A, 0x1F55B, 0x2BB0,  0x2BB1,  0x2BB2,  0x2BB3,  0x2BB4,  0x2BB5,  0x2BB6,
    0x2BB7,  0x1F66A, 0x1F66B, 0x1F655, 0x1F654, 0x1F657, 0x1F656, 0x1F650, 0x1F651, 0x1F652,
    0x1F653, 0x232B,  0x2326,  0x2B98,  0x2B9A,  0x2B99,  0x2B9B,  0x2B88,  0x2B8A,  0x2B89,
    0x2B8B,  0x1F868, 0x1F86A, 0x1F869, 0x1F86B, 0x1F86C, 0x1F86D, 0x1F86F, 0x1F86E, 0x1F878,
    0x1F87A, 0x1F879, 0x1F87B, 0x1F87C, 0x1F87D, 0x1F87F, 0x1F87E, 0x21E6,  0x21E8,  0x21E7,
    0x21E9,  0x2B04,  0x21F3,  0x2B01,  0x2B00,  0x2B03,  0x2B02,  0x1F8AC, 0x1F8AD, 0x1F5F6,
    0x2713,  0x1F5F7, 0x1F5F9, 0xF8FF,
};

// The glyph table of a font whose glyphs stand for other characters, or none.
const char32_t* glyphTableOf(const QString& fontName) {
    // Matching is by whole name in any case: 'symbol' gets the table, while a longer name such as
    // 'Symbol MT' gets none.
    if (fontName.compare(u"Symbol", Qt::CaseInsensitive) == 0)
        return symbolGlyphs;
    if (fontName.compare(u"Wingdings", Qt::CaseInsensitive) == 0)
        return wingdingsGlyphs;
    return nullptr;
}

// Text of a glyph font as the Unicode characters its glyphs stand for.
QString fromGlyphFont(const QString& text, const char32_t* glyphs) {
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        char16_t u = c.unicode();
        // Characters written in the private area U+F020-U+F0FF are folded back to their glyph
        // number, so U+F061 and 'a' both look up index 0x61 - 0x20 = 0x41.
        if (u >= 0xF020 && u <= 0xF0FF)
            u -= 0xF000;
        const char32_t glyph = u >= 0x20 && u <= 0xFF ? glyphs[u - 0x20] : 0;
        // Zero entries, and characters outside 0x20-0xFF, pass through as the folded character
        // itself.
        if (glyph == 0)
            out += QChar(u);
        else
            out += QString::fromUcs4(&glyph, 1);
    }
    return out;
}

// The Windows code page of a font's \fcharset; 0 for "the document's". ANSI is 1252 whatever
// code page the document names.
int codePageForCharset(int charset) {
    // Unknown charsets give 0, which currentCodePage reads as the document's code page; for
    // example, \fcharset204 gives 1251.
    switch (charset) {
    case 0:
        return 1252;
    case 2:
        return symbolCodePage;
    case 77:
        return 10000;
    case 78:
        return 10001;
    case 79:
        return 10003;
    case 80:
        return 10008;
    case 81:
        return 10002;
    case 85:
        return 10006;
    case 86:
        return 10081;
    case 88:
        return 10029;
    case 89:
        return 10007;
    case 128:
        return 932;
    case 129:
        return 949;
    case 130:
        return 1361;
    case 134:
        return 936;
    case 136:
        return 950;
    case 161:
        return 1253;
    case 162:
        return 1254;
    case 163:
        return 1258;
    case 177:
        return 1255;
    case 178:
        return 1256;
    case 186:
        return 1257;
    case 204:
        return 1251;
    case 222:
        return 874;
    case 238:
        return 1250;
    case 254:
        return 437;
    case 255:
        return 850;
    default:
        return 0;
    }
}

// The converter names of code pages that are not "windows-N" or "cpN". The Mac code pages of
// East Asian scripts are read as the Windows-era encodings they extend.
const char* codePageName(int codePage) {
    // nullptr makes decoderForCodePage try the windows-N and cpN names instead.
    switch (codePage) {
    case 10000:
        return "macintosh";
    case 10001:
        return "Shift_JIS";
    case 10002:
        return "Big5";
    case 10003:
        return "EUC-KR";
    case 10006:
        return "x-mac-greek";
    case 10007:
        return "x-mac-cyrillic";
    case 10008:
        return "GB2312";
    case 10029:
        return "x-mac-centraleurroman";
    case 10081:
        return "x-mac-turkish";
    case 65001:
        return "UTF-8";
    default:
        return nullptr;
    }
}

std::unique_ptr<QStringDecoder> decoderForCodePage(int codePage) {
    const QByteArray number = QByteArray::number(codePage);
    // Symbol fonts go through ISO-8859-1, which maps byte n to U+00nn unchanged, ready for
    // fromGlyphFont to look up.
    const char* name = codePage == symbolCodePage ? "ISO-8859-1" : codePageName(codePage);
    // The name (or windows-N) is tried first, then cpN; for 437 that means 'windows-437' and then
    // 'cp437'. When the converter knows neither, windows-1252 is used.
    for (const QByteArray& candidate :
         {name ? QByteArray(name) : "windows-" + number, "cp" + number}) {
        auto decoder = std::make_unique<QStringDecoder>(candidate.constData());
        if (decoder->isValid())
            return decoder;
    }
    return std::make_unique<QStringDecoder>("windows-1252");
}

// Text that the document shows: characters that an editor takes for paragraph or line breaks,
// objects or frames become spaces, since only control words make those.
QString shownText(QString text) {
    for (QChar& c : text) {
        switch (c.unicode()) {
        case u'\n':
        case u'\r':
        case 0:
        case QChar::LineSeparator:
        case QChar::ParagraphSeparator:
        case QChar::ObjectReplacementCharacter:
        case 0xFDD0: // the editor's own marks of frame starts and ends
        case 0xFDD1:
            c = u' ';
            break;
        default:
            break;
        }
    }
    return text;
}

bool isAscii(const QByteArray& bytes) {
    return std::all_of(bytes.cbegin(), bytes.cend(), [](char b) { return uchar(b) < 0x80; });
}

// The picture's own size in twips, before cropping and scaling.
qint64 baseTwips(int goal, int size, RtfPicture::Format format) {
    // A positive goal size is already in twips and wins. Otherwise, a metafile with \picw1000
    // gives 1000 * 1440 / 2540 = 566 twips, and a PNG with \picw100 gives 1500.
    return goal > 0 ? goal
           : (format == RtfPicture::Format::Emf || format == RtfPicture::Format::Wmf)
               ? qint64(size) * 1440 / 2540 // 0.01 mm
               : qint64(size) * 15;         // pixels at 96 per inch
}

// The share of `base` that two crops leave, from the start and its length; all of it where the
// crops are negative or leave nothing.
std::pair<double, double> keptShare(qint64 base, double cropStart, double cropEnd) {
    // With base 1500 and crops of 150 and 300, the result is {0.1, 0.7}. Crops of 900 and 600 add
    // up to the whole base, so all of it is kept.
    cropStart = std::max(0.0, cropStart);
    cropEnd = std::max(0.0, cropEnd);
    if (base <= 0 || cropStart + cropEnd >= base)
        return {0, 1};
    return {cropStart / base, (base - cropStart - cropEnd) / base};
}

int twipsFromPicture(qint64 base, std::pair<double, double> share, int scale) {
    // The kept twips are truncated before scaling: 1500 * 0.7 = 1050, which at a scale of 50 gives
    // 525. The result is clamped to 0-1,000,000.
    return int(std::clamp<qint64>(qint64(base * share.second) * scale / 100, 0, 1'000'000));
}

// Whether a group's text (after its "{") starts with \pict, or \* and \pict.
bool opensWithPictureWord(QStringView text) {
    // Allows an optional \* and then spaces or line breaks; \pict must then be a whole word, so
    // '\pictx' or a nested group in front gives false.
    if (text.startsWith(u"\\*"))
        text = text.sliced(2);
    while (!text.isEmpty() && (text[0] == u' ' || text[0] == u'\r' || text[0] == u'\n'))
        text = text.sliced(1);
    const QStringView word = u"\\pict";
    return text.startsWith(word) && (text.size() == word.size() || !text[word.size()].isLetter());
}

} // namespace

// Each display size runs its axis through baseTwips, keptShare and twipsFromPicture, so the crops
// shrink the size before the scale applies.
int RtfPicture::displayWidthTwips() const {
    const qint64 base = baseTwips(goalWidth, width, format);
    return twipsFromPicture(base, keptShare(base, crop.left(), crop.right()), scaleX);
}

int RtfPicture::displayHeightTwips() const {
    const qint64 base = baseTwips(goalHeight, height, format);
    return twipsFromPicture(base, keptShare(base, crop.top(), crop.bottom()), scaleY);
}

// Each value is a fraction of the picture's own size, for example {0.1, 0, 0.7, 1} for the
// horizontal crops above. Where the size is unusable, the whole picture is shown.
QRectF RtfPicture::shownPart() const {
    const auto [left, width] =
        keptShare(baseTwips(goalWidth, this->width, format), crop.left(), crop.right());
    const auto [top, height] =
        keptShare(baseTwips(goalHeight, this->height, format), crop.top(), crop.bottom());
    return {left, top, width, height};
}

RtfParser::RtfParser() = default;
RtfParser::~RtfParser() = default;

bool RtfParser::looksLikeRtf(QStringView text) {
    // Only the prefix is checked, so leading whitespace or a byte order mark makes it false.
    return text.startsWith(u"{\\rtf");
}

bool RtfParser::keptWhereItStands(QStringView word) {
    static const QStringView words[] = {u"footnote",  u"annotation", u"atnid",     u"atnauthor",
                                        u"bkmkstart", u"bkmkend",    u"xe",        u"tc",
                                        u"txe",       u"rxe",        u"atrfstart", u"atrfend"};
    // The comparison is exact and case-sensitive, word by word.
    return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

void RtfParser::parse(QStringView rtf) {
    // Only the lexer, the group stack and the footnote count start over here; fonts_, colors_ and
    // the document code page stay as an earlier parse left them.
    lexer_ = std::make_unique<RtfLexer>(rtf);
    groups_ = {GroupState{}};
    footnoteMarks_ = 0;
    for (;;) {
        // tokenStart_ records where each token begins, so that the spans of picture data can later
        // be cut out of the group's text.
        tokenStart_ = lexer_->position();
        const RtfToken token = lexer_->next();
        if (token.type == RtfToken::Type::End)
            break;
        handleToken(token);
    }
    // End can come with groups still open, so any pending text is delivered here.
    flushText();
}

void RtfParser::handleToken(const RtfToken& token) {
    // Each flag lasts exactly one token. \* only counts when the very next token is its
    // destination word, and groupJustOpened_ only holds for the first token after '{'.
    const bool starred = std::exchange(starred_, false);
    const bool firstInGroup = std::exchange(groupJustOpened_, false);
    const Destination destination = groups_.last().destination;
    switch (token.type) {
    case RtfToken::Type::GroupStart:
        openGroup();
        break;
    case RtfToken::Type::GroupEnd:
        closeGroup();
        break;
    case RtfToken::Type::Text:
        handleTextRun(token.text);
        break;
    case RtfToken::Type::HexByte:
        if (pendingSkip_ > 0)
            --pendingSkip_;
        else if (destination != Destination::Picture && destination != Destination::ColorTable)
            appendByte(char(token.param));
        break;
    case RtfToken::Type::Binary:
        if (pendingSkip_ > 0)
            --pendingSkip_;
        else if (destination == Destination::Picture)
            addPictureData(token.text.toLatin1());
        break;
    case RtfToken::Type::ControlSymbol:
        // \* marks the destination that opens its group; elsewhere it means nothing.
        if (token.param == u'*')
            starred_ = firstInGroup || lexer_->startsFlattenedGroup(lexer_->position() - 2);
        else
            handleSpecialCharacter(token); // other symbols (optional hyphen ...) show nothing
        break;
    case RtfToken::Type::ControlWord:
        handleWord(token, starred);
        break;
    case RtfToken::Type::End:
        break;
    }
}

void RtfParser::openGroup() {
    flushText();
    pendingSkip_ = 0;
    groups_.append(groups_.last());
    // The position of the '{' just read, later used to cut out the text of pictures and skipped
    // groups.
    groups_.last().start = lexer_->position() - 1;
    groupJustOpened_ = true;
    handleGroupStart();
}

void RtfParser::closeGroup() {
    flushText();
    pendingSkip_ = 0;
    // The base group is never popped, so extra closers cannot empty the stack.
    if (groups_.size() < 2)
        return;
    if (groups_.last().destination == Destination::FontTable && !fontName_.isEmpty())
        deliverText(QStringLiteral(";")); // an entry whose name lacks its semicolon
    const GroupState closedGroup = groups_.takeLast();
    const Destination closed = closedGroup.destination;
    const Destination parent = groups_.last().destination;
    handleGroupEnd();
    // A group that only inherited its destination from its parent, such as {\b ...} inside a
    // picture or the font table, ends nothing.
    if (closed == parent)
        return;
    if (closed == Destination::FieldInstruction) {
        handleFieldInstruction(fieldInstruction_.trimmed());
        fieldInstruction_.clear();
    } else if (closed == Destination::Picture) {
        // An odd number of hex digits leaves half a byte, which is written as its high nibble:
        // 'abc' gives 0xAB 0xC0.
        if (pictureNibble_ >= 0)
            picture_.data += char(pictureNibble_ << 4);
        // A picture in a hidden (\v) group is read but not handed on.
        if (!closedGroup.hidden) {
            picture_.group = pictureGroup(closedGroup.start);
            handlePicture(picture_);
        }
        picture_ = RtfPicture();
        pictureNibble_ = -1;
        pictureDataSpans_.clear();
    }
}

void RtfParser::handleWord(const RtfToken& token, bool starred) {
    if (handleDestinationWord(token, starred))
        return;
    if (token.text == u"u" && token.hasParam) {
        handleUnicode(token.param);
        return;
    }
    if (handleSpecialCharacter(token))
        return;
    flushText();
    if (token.text == u"chftn") {
        const GroupState& group = groups_.last();
        // Only marks in visible body text are numbered, and the count runs across the whole parse.
        if (group.destination == Destination::Body && !group.hidden)
            handleFootnoteMark(++footnoteMarks_);
        return;
    }
    if (handleCharacterSetWord(token))
        return;
    switch (groups_.last().destination) {
    case Destination::FontTable:
        handleFontTableWord(token);
        break;
    case Destination::ColorTable:
        handleColorTableWord(token);
        break;
    case Destination::Picture:
        handlePictureWord(token);
        break;
    case Destination::Body:
        // \v or \v1 hides and \v0 shows. The flag belongs to the group, so '}' restores the
        // parent's value.
        if (token.text == u"v")
            groups_.last().hidden = !token.hasParam || token.param != 0;
        handleControlWord(token);
        break;
    case Destination::Read:
        handleControlWord(token);
        break;
    case Destination::Skip:
    case Destination::FieldInstruction:
        break;
    }
}

bool RtfParser::handleDestinationWord(const RtfToken& token, bool starred) {
    const auto it = destinationWords().constFind(token.text);
    const bool known = it != destinationWords().constEnd();
    // An unknown word without \* is an ordinary control word.
    if (!known && !starred)
        return false;
    flushText();
    if (!known || it.value() == DestinationKind::Skip) {
        // A skippable destination is still read as text when the current group reads words and
        // readsDestination accepts the word; otherwise the whole group is stepped over.
        if (readsWords() && readsDestination(token.text))
            groups_.last().destination = Destination::Read;
        else
            skipCurrentGroup(token.text);
        return true;
    }
    GroupState& group = groups_.last();
    switch (it.value()) {
    case DestinationKind::Skip:
    // Keep needs no change, because the group stays in its parent's destination.
    case DestinationKind::Keep:
        break;
    case DestinationKind::FontTable:
        group.destination = Destination::FontTable;
        break;
    case DestinationKind::ColorTable:
        group.destination = Destination::ColorTable;
        // A fresh entry starts here; each ';' in the table appends the entry and starts another.
        colorEntry_ = RtfColor();
        break;
    case DestinationKind::Picture:
        group.destination = Destination::Picture;
        picture_ = RtfPicture();
        pictureNibble_ = -1;
        pictureDataSpans_.clear();
        break;
    case DestinationKind::FieldInstruction:
        group.destination = Destination::FieldInstruction;
        fieldInstruction_.clear();
        break;
    }
    return true;
}

bool RtfParser::handleCharacterSetWord(const RtfToken& token) {
    const QStringView word = token.text;
    if (word == u"uc") {
        groups_.last().unicodeSkip = std::max(0, token.param);
    } else if (word == u"ansicpg") {
        if (token.param > 0)
            documentCodePage_ = token.param;
    } else if (word == u"ansi") {
        documentCodePage_ = 1252;
    } else if (word == u"mac") {
        documentCodePage_ = 10000;
    } else if (word == u"pc") {
        documentCodePage_ = 437;
    } else if (word == u"pca") {
        documentCodePage_ = 850;
    } else if (word == u"deff") {
        defaultFont_ = token.param;
        handleControlWord(token);
    } else if (word == u"plain" && readsWords()) {
        groups_.last().codePage = -1;
        groups_.last().font = -1;
        groups_.last().hidden = false;
        handleControlWord(token);
    } else if (word == u"f" && readsWords()) {
        // A font missing from the table gives code page 0, meaning the document's. The font number
        // is kept either way for glyphTable.
        const auto font = fonts_.constFind(token.param);
        groups_.last().codePage = font == fonts_.constEnd() ? 0 : font->codePage;
        groups_.last().font = token.param;
        handleControlWord(token);
    } else {
        return false;
    }
    return true;
}

void RtfParser::handleFontTableWord(const RtfToken& token) {
    const QStringView word = token.text;
    if (word == u"f") {
        fontEntry_ = token.param;
        // Each \f entry starts over and replaces any earlier entry with the same number. The
        // group's code page resets, so the name decodes in the document's code page until
        // \fcharset or \cpg.
        fonts_[fontEntry_] = RtfFont();
        fontName_.clear();
        groups_.last().codePage = 0;
    } else if (word == u"fcharset" || word == u"cpg") {
        // \cpg gives a code page directly, while \fcharset is mapped (128 gives 932). Setting the
        // group's code page as well makes the font name itself decode in it.
        const int codePage = word == u"cpg" ? token.param : codePageForCharset(token.param);
        fonts_[fontEntry_].codePage = codePage;
        groups_.last().codePage = codePage;
    } else if (word == u"fnil" || word == u"froman" || word == u"fswiss" || word == u"fmodern" ||
               word == u"fscript" || word == u"fdecor" || word == u"ftech" || word == u"fbidi") {
        // The family is stored without its leading 'f', for example 'roman'.
        fonts_[fontEntry_].family = word.sliced(1).toString();
    }
}

void RtfParser::handleColorTableWord(const RtfToken& token) {
    // Components are clamped to 0-255. Any of the three words marks the entry as set, so
    // '\red0\green0\blue0;' gives black rather than auto.
    const int value = std::clamp(token.param, 0, 255);
    if (token.text == u"red")
        colorEntry_.red = value;
    else if (token.text == u"green")
        colorEntry_.green = value;
    else if (token.text == u"blue")
        colorEntry_.blue = value;
    else
        return;
    colorEntry_.isAuto = false;
}

void RtfParser::setCrop(QStringView edge, int twips) {
    // Any other suffix after 'piccrop' is ignored.
    if (edge == u"l")
        picture_.crop.setLeft(twips);
    else if (edge == u"r")
        picture_.crop.setRight(twips);
    else if (edge == u"t")
        picture_.crop.setTop(twips);
    else if (edge == u"b")
        picture_.crop.setBottom(twips);
}

void RtfParser::handlePictureWord(const RtfToken& token) {
    using Format = RtfPicture::Format;
    // A format word needs no parameter; \pmmetafile is recorded as Unknown.
    static const QHash<QStringView, Format> formats{
        {u"pngblip", Format::Png},     {u"jpegblip", Format::Jpeg},
        {u"emfblip", Format::Emf},     {u"wmetafile", Format::Wmf},
        {u"dibitmap", Format::Bitmap}, {u"wbitmap", Format::Bitmap},
        {u"macpict", Format::MacPict}, {u"pmmetafile", Format::Unknown},
    };
    if (const auto format = formats.constFind(token.text); format != formats.constEnd()) {
        picture_.format = format.value();
        return;
    }
    // Sizes are clamped to 0-1,000,000 and scales further to 10,000. Crops keep their sign, and
    // keptShare later treats a negative crop as none.
    const int value = std::clamp(token.param, 0, 1'000'000);
    const QStringView word = token.text;
    if (word == u"picw")
        picture_.width = value;
    else if (word == u"pich")
        picture_.height = value;
    else if (word == u"picwgoal")
        picture_.goalWidth = value;
    else if (word == u"pichgoal")
        picture_.goalHeight = value;
    else if (word == u"picscalex")
        picture_.scaleX = std::min(value, 10'000);
    else if (word == u"picscaley")
        picture_.scaleY = std::min(value, 10'000);
    else if (word.startsWith(u"piccrop"))
        setCrop(word.sliced(7), std::clamp(token.param, -1'000'000, 1'000'000));
}

bool RtfParser::handleSpecialCharacter(const RtfToken& token) {
    const std::optional<QChar> c = specialCharacter(token);
    if (!c)
        return false;
    if (pendingSkip_ > 0) {
        --pendingSkip_;
        return true;
    }
    // An escaped \\, { or } after a lead byte of a double-byte code page is its trail byte.
    if (c->unicode() < 0x80 && awaitsTrailByte()) {
        appendByte(char(c->unicode()));
        return true;
    }
    // Pending bytes are decoded first, so the character lands after them in order.
    if (!pendingBytes_.isEmpty())
        pendingText_ += decode(std::exchange(pendingBytes_, {}), currentCodePage());
    pendingText_ += *c;
    return true;
}

// Whether the bytes read so far end with the lead byte of a double-byte character.
bool RtfParser::awaitsTrailByte() const {
    if (pendingBytes_.isEmpty() || !isDoubleByteCodePage())
        return false;
    const int codePage = currentCodePage();
    const bool shiftJis = codePage == 932 || codePage == 10001;
    const auto isLead = [shiftJis](uchar byte) {
        return shiftJis ? (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC)
                        : byte >= 0x81 && byte <= 0xFE;
    };
    // Walks the pending bytes from the start, with each lead byte covering two. Ending one past
    // the array means the last lead byte still has no trail. For example, in code page 936 the
    // bytes B0 A1 C4 leave i = 4 > 3.
    qsizetype i = 0;
    while (i < pendingBytes_.size())
        i += isLead(uchar(pendingBytes_[i])) ? 2 : 1;
    return i > pendingBytes_.size();
}

void RtfParser::handleUnicode(int value) {
    if (value < 0)
        value += 65536;
    if (!pendingBytes_.isEmpty())
        pendingText_ += decode(std::exchange(pendingBytes_, {}), currentCodePage());
    if (value > 0x10FFFF || value < 0)
        pendingText_ += QChar(QChar::ReplacementCharacter);
    else if (value > 0xFFFF)
        pendingText_ += QString::fromUcs4(std::array{char32_t(value)}.data(), 1);
    else if (value > 0) // a surrogate pair comes as two \uN
        pendingText_ += QChar(char16_t(value));
    pendingSkip_ = groups_.last().unicodeSkip;
}

void RtfParser::handleTextRun(QStringView run) {
    if (pendingSkip_ > 0) {
        const qsizetype skipped = std::min<qsizetype>(pendingSkip_, run.size());
        run = run.sliced(skipped);
        pendingSkip_ -= int(skipped);
    }
    switch (groups_.last().destination) {
    case Destination::Picture:
        handlePictureData(run);
        return;
    case Destination::ColorTable:
        // Each ';' in the color table closes one entry; any other text there is ignored.
        for (qsizetype i = run.count(u';'); i > 0; --i)
            colors_.append(std::exchange(colorEntry_, RtfColor()));
        return;
    case Destination::Skip:
        return;
    default:
        break;
    }
    // Characters 0x80-0xFF are bytes of the document's code page (as a file read byte for byte
    // gives them); in a double-byte code page, a byte after a lead byte may be plain ASCII.
    const bool doubleByte = isDoubleByteCodePage();
    auto isByte = [&](QChar c) {
        const char16_t u = c.unicode();
        // Once a byte is pending in a double-byte code page, every following ASCII character of
        // the run joins the bytes. This keeps a trail byte below 0x80 with its lead, and the
        // converter decodes the whole sequence.
        return (u >= 0x80 && u < 0x100) || (u < 0x80 && doubleByte && !pendingBytes_.isEmpty());
    };
    qsizetype i = 0;
    while (i < run.size()) {
        if (isByte(run[i])) {
            appendByte(char(run[i].unicode()));
            ++i;
            continue;
        }
        qsizetype end = i;
        while (end < run.size() && !isByte(run[end]))
            ++end;
        // Runs that are not bytes are taken as they are, after the pending bytes before them are
        // decoded.
        if (!pendingBytes_.isEmpty())
            pendingText_ += decode(std::exchange(pendingBytes_, {}), currentCodePage());
        pendingText_ += run.sliced(i, end - i);
        i = end;
    }
}

void RtfParser::handlePictureData(QStringView hex) {
    // The token's span in the input is recorded so that pictureGroup can leave the data out.
    pictureDataSpans_.append({tokenStart_, lexer_->position()});
    const qsizetype start = picture_.data.size();
    // Room for every pair of characters plus one; characters that are not hex digits are skipped,
    // and the array is cut to what was written.
    picture_.data.resize(start + hex.size() / 2 + 1);
    char* out = picture_.data.data() + start;
    for (const QChar c : hex) {
        const int value = hexValue(c);
        if (value < 0)
            continue;
        // The half byte carries across tokens, so a byte split by a line break or a control word
        // still joins: 'a' and then 'b' gives 0xAB.
        if (pictureNibble_ < 0) {
            pictureNibble_ = value;
        } else {
            *out++ = char(pictureNibble_ << 4 | value);
            pictureNibble_ = -1;
        }
    }
    picture_.data.truncate(out - picture_.data.constData());
}

void RtfParser::addPictureData(QByteArray bytes) {
    pictureDataSpans_.append({tokenStart_, lexer_->position()});
    picture_.data += bytes;
}

// The picture's group from `start`, its "{", to the "}" just read, without its data. A group
// where something else comes before \pict (a group nested deeper than the lexer reports is
// joined to its parent) gives none: written back, its text would come twice.
QString RtfParser::pictureGroup(qsizetype start) const {
    const QStringView input = lexer_->input();
    const qsizetype end = lexer_->position() - 1; // the closing "}"
    // Empty when the lexer did not stop just after a '}' (the input ended first) or when the start
    // is unknown.
    if (start < 0 || end <= start || input[end] != u'}')
        return {};
    if (!opensWithPictureWord(input.sliced(start + 1, end - start - 1)))
        return {};
    QString group;
    qsizetype copied = start;
    // Spans are in input order, because they are appended as tokens are read.
    for (const auto& [from, to] : pictureDataSpans_) {
        group += input.sliced(copied, from - copied);
        copied = to;
        while (copied < end && (input[copied] == u'\r' || input[copied] == u'\n'))
            ++copied; // the data's line breaks go with it
    }
    group += input.sliced(copied, end - copied);
    return group;
}

void RtfParser::skipCurrentGroup(QStringView word) {
    flushText();
    if (lexer_->inFlattenedGroup()) { // a group the parser does not see: only it goes
        lexer_->skipGroup();
        return;
    }
    // Only groups directly inside body text go to handleSkippedGroup, with their text from '{' to
    // '}' inclusive.
    const bool inBody =
        groups_.size() > 1 && groups_[groups_.size() - 2].destination == Destination::Body;
    const qsizetype start = groups_.last().start;
    groups_.last().destination = Destination::Skip;
    lexer_->skipGroup();
    const QStringView input = lexer_->input();
    const qsizetype end = lexer_->position(); // at the group's "}" unless the text stops first
    // end < input.size() holds only when skipGroup stopped at a '}', so a group cut off by the end
    // of the input is not reported.
    if (inBody && start >= 0 && end < input.size())
        handleSkippedGroup(word, input.sliced(start, end - start + 1));
}

void RtfParser::appendByte(char byte) {
    pendingBytes_ += byte;
}

void RtfParser::flushText() {
    // Bytes are decoded in the current group's code page, which is why callers flush before the
    // group state changes.
    if (!pendingBytes_.isEmpty())
        pendingText_ += decode(std::exchange(pendingBytes_, {}), currentCodePage());
    if (!pendingText_.isEmpty())
        deliverText(std::exchange(pendingText_, {}));
}

void RtfParser::deliverText(const QString& given) {
    const char32_t* glyphs = glyphTable();
    // Text in a glyph font such as Symbol is mapped to the characters its glyphs stand for, using
    // the current group's font or else the default font.
    const QString text = glyphs ? fromGlyphFont(given, glyphs) : given;
    switch (groups_.last().destination) {
    case Destination::Body:
        // Hidden text goes out as it is; only shown text has its break and object characters
        // turned into spaces.
        if (!groups_.last().hidden)
            handleText(shownText(text));
        else
            handleHiddenText(text);
        break;
    case Destination::Read:
        handleText(text);
        break;
    case Destination::FieldInstruction:
        fieldInstruction_ += text;
        break;
    case Destination::FontTable:
        // Font names gather across calls until ';'. A name that never gets its ';' is closed by
        // the ';' that closeGroup delivers.
        for (const QChar c : text) {
            if (c != u';') {
                fontName_ += c;
                continue;
            }
            RtfFont& font = fonts_[fontEntry_];
            font.name = fontName_.trimmed();
            font.glyphs = glyphTableOf(font.name);
            fontName_.clear();
        }
        break;
    default:
        break;
    }
}

QString RtfParser::decode(const QByteArray& bytes, int codePage) {
    // Pure ASCII needs no code page.
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    if (const UpperHalf* table = singleByteCodePage(codePage))
        return decodeSingleByte(bytes, *table);
    // One converter is created per code page and kept in decoders_. Its state is reset after each
    // call so that a broken sequence does not carry into the next run.
    std::unique_ptr<QStringDecoder>& decoder = decoders_[codePage];
    if (!decoder)
        decoder = decoderForCodePage(codePage);
    QString text = decoder->decode(bytes);
    decoder->resetState();
    return text;
}

bool RtfParser::readsWords() const {
    const Destination destination = groups_.last().destination;
    return destination == Destination::Body || destination == Destination::Read;
}

int RtfParser::currentCodePage() const {
    // -1 (after \plain) means the default font's code page, and 0 from either source means the
    // document's. For example, \deff0 with \fcharset204 gives 1251, while a font with neither
    // \fcharset nor \cpg gives the value of \ansicpg.
    int codePage = groups_.last().codePage;
    if (codePage < 0)
        codePage = fonts_.value(defaultFont_).codePage;
    return codePage > 0 ? codePage : documentCodePage_;
}

const char32_t* RtfParser::glyphTable() const {
    // A font number of -1 falls back to \deff.
    const int font = groups_.last().font >= 0 ? groups_.last().font : defaultFont_;
    return fonts_.value(font).glyphs;
}

bool RtfParser::isDoubleByteCodePage() const {
    // These are the code pages whose bytes awaitsTrailByte and handleTextRun treat as possible
    // lead and trail pairs.
    const int codePage = currentCodePage();
    return codePage == 932 || codePage == 936 || codePage == 949 || codePage == 950 ||
           codePage == 1361 || codePage == 10001 || codePage == 10002 || codePage == 10003 ||
           codePage == 10008;
}
