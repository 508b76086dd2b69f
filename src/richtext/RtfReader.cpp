#include "RtfReader.h"

#include "EmfPicture.h"
#include "RtfKeptGroup.h"
#include "RtfKeptPicture.h"
#include "RtfParser.h"
#include "RtfPlainText.h"
#include "RtfWriter.h"
#include "WmfPicture.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <array>
#include <utility>

namespace {

constexpr double twipsPerPixel = 15.0; // 1440 twips and 96 pixels an inch
constexpr double defaultPointSize = 12.0;
constexpr int placeholderSide = 320;    // pixels the grey stand-in is drawn at, at most
constexpr double maxPictureSide = 4000; // pixels; larger pictures are shown scaled down
constexpr double maxDrawnSide = 1200;   // pixels a metafile is drawn at, at most
constexpr int maxTableColumns = 63;     // as many as word processors allow
constexpr int maxTableDepth = 16;       // tables in cells of tables, at most

double pixelsFromTwips(int twips) {
    return twips / twipsPerPixel;
}

// Where the words and text of the current group go.
enum class Section {
    Body,
    ListTable,
    ListDefinition,
    ListLevel,
    ListLevelText,
    ListIgnored, // \listname, \levelnumbers: nothing the document shows
    ListOverrideTable,
    ListOverride,
    ListOverrideLevel, // \lfolevel
    Numbering,         // \pn
    NumberingTextBefore,
    NumberingTextAfter,
};

struct ListLevel {
    QTextListFormat::Style style = QTextListFormat::ListDisc;
    bool numbered = false;
    int start = 1; // \levelstartat
    QString prefix;
    QString suffix = QStringLiteral(".");
};

// What a list override (\listoverride, numbered by \ls) changes of its list.
struct ListOverride {
    int listId = 0;
    int levels = 0;         // \lfolevel groups read
    QHash<int, int> starts; // by level: the number the level starts at instead of its list's
};

// The old paragraph numbering (\pn), as WordPad writes it.
struct ParagraphNumbering {
    bool active = false;
    int level = 0;
    ListLevel format;
};

struct ParagraphState {
    QTextBlockFormat format;
    int leftIndent = 0; // twips
    int firstIndent = 0;
    int lineSpacing = 0;
    bool lineSpacingMultiple = false;
    QTextOption::TabType nextTabType = QTextOption::LeftTab;
    QList<QTextOption::Tab> tabs;
    int tableDepth = 0;   // \intbl, \itap: 1 in a table, 2 in a table in a cell ...
    int listOverride = 0; // \ls
    int listLevel = 0;    // \ilvl
    ParagraphNumbering numbering;
};

struct FormatState {
    Section destination = Section::Body;
    QTextCharFormat charFormat;
    ParagraphState paragraph;
    QString linkTarget;
    QString fieldInstruction; // of a field other than a link, whose result the text is
};

// The borders and cell padding of a table row's definition (\trgaph, \brdrw, \brdrs ...).
struct RowBorders {
    bool drawn = false;
    int widthTwips = -1;
    int paddingTwips = -1;
};

struct CellMerge {
    bool firstHorizontal = false; // \clmgf
    bool horizontal = false;      // \clmrg
    bool firstVertical = false;   // \clvmgf
    bool vertical = false;        // \clvmrg
};

// A row's definition (\trowd to its last \cellx): where its cells end, their merges, borders.
struct RowDefinition {
    QList<int> cellEdges; // twips
    QList<CellMerge> merges;
    CellMerge nextMerge;
    RowBorders borders;
};

// A table being read, and the cell its text goes to.
struct OpenTable {
    QTextTable* table = nullptr;
    int row = 0;
    int column = 0;
    bool rowEnded = false;
    bool cellEnded = false;
    QList<QList<CellMerge>> merges; // of the rows read
};

QTextTableFormat tableFormat(const RowDefinition& definition, int columns) {
    QTextTableFormat format;
    const RowBorders& borders = definition.borders;
    const double border =
        borders.widthTwips > 0 ? std::round(pixelsFromTwips(borders.widthTwips)) : 1;
    format.setBorder(borders.drawn ? std::max(1.0, border) : 0);
    // \trgaph is the gap at the left and right of a cell's text; Qt pads all four sides, so
    // half of it keeps rows as low as word processors show them (108 twips, 4 pixels).
    format.setCellPadding(
        borders.paddingTwips >= 0 ? std::round(pixelsFromTwips(borders.paddingTwips) / 2) : 4);
    format.setCellSpacing(0);
    format.setBorderCollapse(true);
    QList<QTextLength> widths;
    int left = 0;
    for (int edge : definition.cellEdges) {
        widths.append(
            QTextLength(QTextLength::FixedLength, std::max(1.0, pixelsFromTwips(edge - left))));
        left = edge;
    }
    if (widths.size() == columns)
        format.setColumnWidthConstraints(widths);
    return format;
}

QTextCharFormat defaultCharFormat() {
    QTextCharFormat format;
    format.setFontPointSize(defaultPointSize);
    return format;
}

QTextListFormat::Style bulletStyleFor(QChar bullet) {
    switch (bullet.unicode()) {
    case u'o':
    case 0x25CB: // white circle
    case 0xF06F:
        return QTextListFormat::ListCircle;
    case 0xF0A7: // Wingdings square
    case 0xF06E:
    case 0x25A0:
    case 0x25AA:
    case 0xA7:
        return QTextListFormat::ListSquare;
    default:
        return QTextListFormat::ListDisc;
    }
}

// \levelnfc and the \pn number types.
std::optional<QTextListFormat::Style> numberStyleFor(int levelNumberFormat) {
    switch (levelNumberFormat) {
    case 1:
        return QTextListFormat::ListUpperRoman;
    case 2:
        return QTextListFormat::ListLowerRoman;
    case 3:
        return QTextListFormat::ListUpperAlpha;
    case 4:
        return QTextListFormat::ListLowerAlpha;
    case 23:
        return QTextListFormat::ListDisc;
    case 255:
        return std::nullopt;
    default:
        return QTextListFormat::ListDecimal;
    }
}

// A \leveltext is its length as a first character, then the label with the level numbers
// as characters 0-8 ("\'02\'00." is "1."). The label's own number is the character of its
// level; numbers of the levels above it stay in the prefix as their characters, and the list
// fills them in (a second level "\'04\'00.\'01." reads "1.1.").
void applyLevelText(const QString& levelText, int ownLevel, ListLevel* level) {
    if (levelText.isEmpty())
        return;
    const QString label = levelText.mid(1, levelText.at(0).unicode()).remove(u';');
    if (!level->numbered) {
        level->style = bulletStyleFor(label.isEmpty() ? QChar() : label.at(0));
        return;
    }
    const qsizetype own = label.indexOf(QChar(char16_t(ownLevel)));
    if (own < 0)
        return;
    level->prefix = label.left(own);
    qsizetype after = own + 1;
    while (after < label.size() && label.at(after).unicode() >= 9)
        ++after;
    level->suffix = label.mid(own + 1, after - own - 1);
}

// The size made smaller, keeping its shape, to be at most `side` wide and high.
QSizeF boundedSize(QSizeF size, double side) {
    if (size.width() <= side && size.height() <= side)
        return size;
    return size.scaled(side, side, Qt::KeepAspectRatio);
}

// What a picture is, for the stand-in shown where it cannot be drawn: "WMF picture" and the
// size it is shown at.
QStringList pictureLabel(const RtfPicture& picture) {
    static const QHash<RtfPicture::Format, QString> names{
        {RtfPicture::Format::Png, QStringLiteral("PNG picture")},
        {RtfPicture::Format::Jpeg, QStringLiteral("JPEG picture")},
        {RtfPicture::Format::Emf, QStringLiteral("EMF picture")},
        {RtfPicture::Format::Wmf, QStringLiteral("WMF picture")},
        {RtfPicture::Format::Bitmap, QStringLiteral("Bitmap picture")},
        {RtfPicture::Format::MacPict, QStringLiteral("Macintosh PICT picture")},
    };
    QStringList label{names.value(picture.format, QStringLiteral("Picture of an unknown form"))};
    constexpr double twipsPerCentimetre = 1440 / 2.54;
    const int width = picture.displayWidthTwips();
    const int height = picture.displayHeightTwips();
    if (width > 0 && height > 0) {
        label.append(QStringLiteral("%1 \u00d7 %2 cm")
                         .arg(width / twipsPerCentimetre, 0, 'f', 1)
                         .arg(height / twipsPerCentimetre, 0, 'f', 1));
    }
    return label;
}

// A grey stand-in with the picture's label, drawn at most placeholderSide pixels wide or high
// and shown scaled; where the label does not fit, a cross.
QByteArray placeholderPicture(QSizeF shown, const QStringList& label) {
    const QSizeF scaled = boundedSize(shown, placeholderSide);
    QImage image(std::max(1, qRound(scaled.width())), std::max(1, qRound(scaled.height())),
                 QImage::Format_RGB32);
    image.fill(QColor(0xe0, 0xe0, 0xe0));
    QPainter painter(&image);
    painter.setPen(QColor(0x90, 0x90, 0x90));
    const QRect frame = image.rect().adjusted(0, 0, -1, -1);
    painter.drawRect(frame);
    QFont font = painter.font();
    font.setPixelSize(std::clamp(image.height() / (int(label.size()) * 2 + 1), 1, 14));
    painter.setFont(font);
    const QRect text = image.rect().adjusted(2, 2, -2, -2);
    const QString lines = label.join(u'\n');
    const QRect needed = painter.fontMetrics().boundingRect(text, Qt::AlignCenter, lines);
    if (font.pixelSize() >= 7 && text.contains(needed)) {
        painter.setPen(QColor(0x50, 0x50, 0x50));
        painter.drawText(text, Qt::AlignCenter, lines);
    } else {
        painter.drawLine(frame.topLeft(), frame.bottomRight());
        painter.drawLine(frame.bottomLeft(), frame.topRight());
    }
    painter.end();
    return pngBytes(image);
}

struct ShownPicture {
    QByteArray data; // PNG or JPEG
    QSize natural;
};

// The picture as bytes Qt shows, or nothing for a form it cannot draw. PNG and JPEG files are
// checked by their headers only: decoding waits until the picture is shown.
ShownPicture shownPicture(const RtfPicture& picture) {
    if (picture.format == RtfPicture::Format::Bitmap) {
        const QImage bitmap = imageFromDib(picture.data);
        if (bitmap.isNull())
            return {};
        return {pngBytes(bitmap), bitmap.size()};
    }
    if (picture.format != RtfPicture::Format::Png && picture.format != RtfPicture::Format::Jpeg)
        return {};
    QBuffer buffer;
    buffer.setData(picture.data);
    const QSize natural = QImageReader(&buffer).size();
    if (!natural.isValid() || natural.isEmpty())
        return {};
    return {picture.data, natural};
}

// A metafile drawn at the size it is shown (at most maxDrawnSide), as PNG; nothing when it
// draws nothing.
QByteArray drawnMetafile(const RtfPicture& picture, QSizeF shown) {
    const QSize size = boundedSize(shown, maxDrawnSide).toSize().expandedTo({1, 1});
    QImage drawn;
    if (picture.format == RtfPicture::Format::Wmf)
        drawn = renderWmf(picture.data, size);
    else if (picture.format == RtfPicture::Format::Emf)
        drawn = renderEmf(picture.data, size);
    return drawn.isNull() ? QByteArray() : pngBytes(drawn);
}

// The part of a picture file (as shares of its width and height) as a PNG file; the file as it
// is when it is no picture Qt reads.
QByteArray croppedPicture(const QByteArray& file, const QRectF& part) {
    const QImage image = QImage::fromData(file);
    if (image.isNull())
        return file;
    const QRect kept = QRectF(part.x() * image.width(), part.y() * image.height(),
                              part.width() * image.width(), part.height() * image.height())
                           .toAlignedRect() &
                       image.rect();
    return kept.isEmpty() ? file : pngBytes(image.copy(kept));
}

// Destinations the editor cannot show that are kept with the whole document, written back as
// they came; those kept where they stand are RtfParser::keptWhereItStands.
bool keptWithDocument(QStringView word) {
    static const QStringView words[] = {u"stylesheet", u"info",    u"header", u"headerl",
                                        u"headerr",    u"headerf", u"footer", u"footerl",
                                        u"footerr",    u"footerf"};
    return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

// Words of a section's definition: \sectd and the page size, margins, columns, line numbers,
// page numbers and break kind of the section, kept to be written back with it.
bool isSectionWord(QStringView word) {
    static const QStringView words[] = {
        u"sectd",       u"pgwsxn",    u"pghsxn",     u"marglsxn",  u"margrsxn", u"margtsxn",
        u"margbsxn",    u"guttersxn", u"lndscpsxn",  u"cols",      u"colsx",    u"colno",
        u"colsr",       u"colw",      u"linebetcol", u"linex",     u"linemod",  u"linestarts",
        u"linerestart", u"lineppage", u"linecont",   u"titlepg",   u"headery",  u"footery",
        u"endnhere",    u"ltrsect",   u"rtlsect",    u"stextflow", u"binfsxn",  u"binsxn"};
    static const QStringView prefixes[] = {u"sbk", u"pgn", u"vertal", u"pgbrdr", u"sect"};
    return std::find(std::begin(words), std::end(words), word) != std::end(words) ||
           std::any_of(std::begin(prefixes), std::end(prefixes),
                       [&](QStringView prefix) { return word.startsWith(prefix); });
}

// Text as RTF: ASCII as it stands, the rest as \uN with "?" for readers without Unicode.
QString rtfEscaped(const QString& text) {
    QString out;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\' || u == u'{' || u == u'}')
            out += QLatin1Char('\\') + c;
        else if (u >= 0x20 && u < 0x80)
            out += c;
        else
            out += QStringLiteral("\\u%1?").arg(qint16(u));
    }
    return out;
}

QString linkTargetOf(const QString& instruction) {
    static const QRegularExpression hyperlink(
        QStringLiteral(R"re(^HYPERLINK\s+(\\l\s+)?(?:"([^"]*)"|(\S+)))re"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = hyperlink.match(instruction);
    if (!match.hasMatch())
        return {};
    const QString target = match.captured(2).isNull() ? match.captured(3) : match.captured(2);
    return match.capturedLength(1) > 0 ? QLatin1Char('#') + target : target;
}

class DocumentBuilder : public RtfParser {
public:
    explicit DocumentBuilder(QTextDocument* document)
        : document_(document)
        , cursor_(document) {
        groups_.append(FormatState{});
        groups_.last().charFormat = defaultCharFormat();
    }

    void build(QStringView rtf) {
        // One edit block: the document updates its frames once, not after every table row.
        cursor_.beginEditBlock();
        parse(rtf);
        while (!tables_.isEmpty())
            leaveTable();
        if (endsWithParagraphMark_ && cursor_.block().length() == 1 && !cursor_.currentTable())
            cursor_.deletePreviousChar(); // the last paragraph mark ends the text, not a new line
        else
            applyParagraphFormat();
        keepSections();
        cursor_.endEditBlock();
        RtfKept::setDocumentGroups(document_, documentGroups_);
    }

protected:
    void handleText(const QString& text) override {
        FormatState& group = state();
        switch (group.destination) {
        case Section::Body:
            insertText(text);
            break;
        case Section::ListLevelText:
            levelText_ += text;
            break;
        case Section::NumberingTextBefore:
            numberingDraft_.format.prefix += text;
            break;
        case Section::NumberingTextAfter:
            numberingDraft_.format.suffix += text;
            break;
        default:
            break;
        }
    }

    void handleControlWord(const RtfToken& token) override {
        if (state().destination == Section::Body) {
            if (!handleCharacterWord(token) && !handleParagraphWord(token))
                handleStructureWord(token);
        } else if (state().destination == Section::Numbering) {
            handleNumberingWord(token);
        } else {
            handleListWord(token);
        }
    }

    void handleGroupStart() override { groups_.append(groups_.last()); }

    void handleGroupEnd() override {
        if (groups_.size() < 2)
            return;
        const Section closed = groups_.takeLast().destination;
        if (closed != state().destination)
            finishDestination(closed);
    }

    void handleFieldInstruction(const QString& instruction) override {
        const QString target = linkTargetOf(instruction);
        if (!target.isEmpty())
            state().linkTarget = target;
        else if (!instruction.isEmpty())
            state().fieldInstruction = instruction;
    }

    void handlePicture(const RtfPicture& picture) override {
        if (state().destination != Section::Body)
            return;
        insertPicture(picture);
    }

    void handleSkippedGroup(QStringView word, QStringView rtf) override {
        if (state().destination != Section::Body)
            return;
        if (keptWithDocument(word)) {
            documentGroups_.append(keptGroup(word, rtf));
        } else if (keptWhereItStands(word)) {
            insertObject(RtfKept::groupFormat(keptGroup(word, rtf)));
            if (word == u"footnote" && lastFootnoteMark_ >= 0)
                giveFootnoteText(rtfGroupText(word, rtf));
        }
    }

    // Text raised (or lowered) by half points: shown as a share of the font's size, and kept in
    // half points to be written back as it came.
    static void raise(QTextCharFormat& format, int halfPoints) {
        format.setProperty(RtfKept::raisedHalfPointsProperty, halfPoints);
        const double points =
            format.fontPointSize() > 0 ? format.fontPointSize() : defaultPointSize;
        format.setBaselineOffset(halfPoints / 2.0 / points * 100);
    }

    // Hidden text is kept where it stands, to be written back hidden.
    void handleHiddenText(const QString& text) override {
        if (state().destination != Section::Body)
            return;
        insertObject(RtfKept::groupFormat(
            {QStringLiteral("v"), QStringLiteral("{\\v ") + rtfEscaped(text) + u'}', {}, {}}));
    }

    void handleFootnoteMark(int number) override {
        if (state().destination != Section::Body)
            return;
        QTextCharFormat format = state().charFormat;
        format.setObjectType(RtfKept::footnoteMarkType);
        format.setProperty(RtfKept::footnoteNumberProperty, QString::number(number));
        lastFootnoteMark_ = insertObject(format);
    }

    bool readsDestination(QStringView word) override {
        if (word == u"listtable") {
            state().destination = Section::ListTable;
        } else if (word == u"listoverridetable") {
            state().destination = Section::ListOverrideTable;
        } else if (word == u"nesttableprops") {
            return state().destination == Section::Body; // a nested row's definition and end
        } else if (word == u"pn") {
            state().destination = Section::Numbering;
            numberingDraft_ = ParagraphNumbering{true, 0, ListLevel{}};
        } else {
            return false;
        }
        return true;
    }

private:
    FormatState& state() { return groups_.last(); }

    // Character formatting.
    bool handleCharacterWord(const RtfToken& token) {
        QTextCharFormat& format = state().charFormat;
        const QStringView word = token.text;
        const bool on = !token.hasParam || token.param != 0;
        if (word == u"b") {
            format.setFontWeight(on ? QFont::Bold : QFont::Normal);
        } else if (word == u"i") {
            format.setFontItalic(on);
        } else if (word == u"ulnone") {
            format.setFontUnderline(false);
        } else if (word.startsWith(u"ul") && word != u"ulc") {
            format.setFontUnderline(on);
        } else if (word == u"strike" || word == u"striked") {
            format.setFontStrikeOut(on);
        } else if (word == u"super") {
            format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        } else if (word == u"sub") {
            format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        } else if (word == u"nosupersub") {
            format.setVerticalAlignment(QTextCharFormat::AlignNormal);
        } else if (word == u"caps" || word == u"scaps") {
            format.setFontCapitalization(!on               ? QFont::MixedCase
                                         : word == u"caps" ? QFont::AllUppercase
                                                           : QFont::SmallCaps);
        } else if (word == u"up" || word == u"dn") {
            raise(format, (word == u"up" ? 1 : -1) *
                              std::clamp(token.hasParam ? token.param : 6, -1000, 1000));
        } else if (word == u"f") {
            setFontFamily(format, token.param);
        } else if (word == u"fs") {
            if (token.param > 0)
                format.setFontPointSize(std::min(token.param, 3276) / 2.0);
        } else if (word == u"cf") {
            setColor(
                token.param, [&](const QColor& c) { format.setForeground(c); },
                [&] { format.clearForeground(); });
        } else if (word == u"highlight" || word == u"cb" || word == u"chcbpat") {
            setColor(
                token.param, [&](const QColor& c) { format.setBackground(c); },
                [&] { format.clearBackground(); });
        } else if (word == u"plain") {
            format = defaultCharFormat();
            setFontFamily(format, defaultFont());
        } else {
            return false;
        }
        return true;
    }

    // A font whose glyphs stand for other characters (Symbol, Wingdings) is not set: the text
    // holds those characters, which its glyphs would show as others or not at all.
    void setFontFamily(QTextCharFormat& format, int fontNumber) {
        const RtfFont font = fonts().value(fontNumber);
        if (!font.name.isEmpty() && !font.glyphs)
            format.setFontFamilies({font.name});
    }

    template <typename Set, typename Clear>
    void setColor(int index, Set set, Clear clear) {
        if (index < 0 || index >= colors().size() || colors().at(index).isAuto) {
            clear();
            return;
        }
        const RtfColor& c = colors().at(index);
        set(QColor(c.red, c.green, c.blue));
    }

    // Paragraph formatting.
    bool handleParagraphWord(const RtfToken& token) {
        ParagraphState& paragraph = state().paragraph;
        QTextBlockFormat& format = paragraph.format;
        const QStringView word = token.text;
        const int value = std::clamp(token.param, -100'000, 100'000);
        if (word == u"pard") {
            paragraph = ParagraphState{};
        } else if (word == u"ql") {
            format.setAlignment(Qt::AlignLeft);
        } else if (word == u"qc") {
            format.setAlignment(Qt::AlignHCenter);
        } else if (word == u"qr") {
            format.setAlignment(Qt::AlignRight);
        } else if (word == u"qj") {
            format.setAlignment(Qt::AlignJustify);
        } else if (word == u"li") {
            paragraph.leftIndent = value;
        } else if (word == u"ri") {
            format.setRightMargin(std::max(0.0, pixelsFromTwips(value)));
        } else if (word == u"fi") {
            paragraph.firstIndent = value;
        } else if (word == u"sb") {
            format.setTopMargin(std::max(0.0, pixelsFromTwips(value)));
        } else if (word == u"sa") {
            format.setBottomMargin(std::max(0.0, pixelsFromTwips(value)));
        } else if (word == u"sl") {
            paragraph.lineSpacing = value;
        } else if (word == u"slmult") {
            paragraph.lineSpacingMultiple = value != 0;
        } else if (word == u"tqr" || word == u"tqc" || word == u"tqdec") {
            paragraph.nextTabType = word == u"tqr"   ? QTextOption::RightTab
                                    : word == u"tqc" ? QTextOption::CenterTab
                                                     : QTextOption::DelimiterTab;
        } else if (word == u"tx" || word == u"tb") {
            paragraph.tabs.append(QTextOption::Tab(pixelsFromTwips(std::max(0, value)),
                                                   paragraph.nextTabType, QLatin1Char('.')));
            paragraph.nextTabType = QTextOption::LeftTab;
        } else if (word == u"cbpat") {
            QTextBlockFormat& f = format;
            setColor(
                token.param, [&](const QColor& c) { f.setBackground(c); },
                [&] { f.clearBackground(); });
        } else if (word == u"pagebb") {
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        } else if (word == u"rtlpar" || word == u"ltrpar") {
            format.setLayoutDirection(word == u"rtlpar" ? Qt::RightToLeft : Qt::LeftToRight);
        } else if (word == u"intbl") {
            paragraph.tableDepth = std::max(paragraph.tableDepth, 1);
        } else if (word == u"itap") {
            paragraph.tableDepth = std::clamp(value, 0, maxTableDepth);
        } else if (word == u"ls") {
            paragraph.listOverride = value;
        } else if (word == u"ilvl") {
            paragraph.listLevel = std::clamp(value, 0, 8);
        } else {
            return false;
        }
        return true;
    }

    // Paragraph marks, line breaks and tables.
    void handleStructureWord(const RtfToken& token) {
        const QStringView word = token.text;
        if (word == u"par") {
            endParagraph();
        } else if (word == u"sect") {
            endSection();
        } else if (isSectionWord(word)) {
            if (word == u"sectd")
                sectionWords_.last().clear();
            sectionWords_.last() += QLatin1Char('\\') + word.toString() +
                                    (token.hasParam ? QString::number(token.param) : QString());
        } else if (word == u"page") { // the text after it starts a new page
            endParagraph();
            pageBreakBefore_ = true;
        } else if (word == u"line") {
            insertText(QString(QChar::LineSeparator));
        } else if (word == u"cell" || word == u"nestcell") {
            endCell(word == u"cell" ? 1 : nestedDepth());
        } else if (word == u"row" || word == u"nestrow") {
            endRow(word == u"row" ? 1 : nestedDepth());
        } else {
            handleRowDefinitionWord(token);
        }
    }

    // A section break is a kept object at the end of the section's last paragraph, written back
    // as \sect and the next section's definition; the first section's definition is kept with
    // the document. The definitions are read after the break, so they are given at the end.
    void endSection() {
        QTextCursor mark(document_);
        mark.setPosition(insertObject(RtfKept::groupFormat({u"sect"_qs, {}, {}, {}})));
        mark.setKeepPositionOnInsert(true); // before the object, whatever follows it
        sectionBreaks_.append(mark);
        sectionWords_.append(QString());
        endParagraph();
    }

    void keepSections() {
        for (qsizetype i = 0; i < sectionBreaks_.size(); ++i) {
            QTextCursor& mark = sectionBreaks_[i];
            mark.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
            mark.mergeCharFormat(RtfKept::groupFormat(
                {u"sect"_qs, QStringLiteral("\\sect") + sectionWords_.at(i + 1), {}, {}}));
        }
        if (sectionWords_.first().isEmpty())
            return;
        // Before the headers and footers, which the definition would otherwise reset.
        const auto header = std::find_if(
            documentGroups_.begin(), documentGroups_.end(), [](const RtfKeptGroup& group) {
                return group.word.startsWith(u"header") || group.word.startsWith(u"footer");
            });
        documentGroups_.insert(header - documentGroups_.begin(),
                               RtfKeptGroup{u"sectd"_qs, sectionWords_.first(), {}, {}});
    }

    // The depth of the table that \nestcell and \nestrow end: the paragraph's, at least 2.
    int nestedDepth() { return std::max(2, state().paragraph.tableDepth); }

    // A row's definition belongs to the table of the paragraph it stands in; one before any
    // table paragraph is the outermost table's.
    RowDefinition& rowDefinition() {
        return rowDefinitions_[std::clamp(state().paragraph.tableDepth, 1, maxTableDepth)];
    }

    void handleRowDefinitionWord(const RtfToken& token) {
        const QStringView word = token.text;
        if (word == u"trowd") {
            rowDefinition() = RowDefinition{};
            return;
        }
        RowDefinition& row = rowDefinition();
        if (word == u"trgaph") {
            row.borders.paddingTwips = std::clamp(token.param, 0, 1440);
        } else if (word == u"brdrw") {
            row.borders.widthTwips = std::clamp(token.param, 0, 75);
        } else if (word.startsWith(u"brdr") && word != u"brdrnone" && word != u"brdrcf") {
            row.borders.drawn = true;
        } else if (word == u"cellx") {
            if (row.cellEdges.size() >= maxTableColumns)
                return;
            row.cellEdges.append(std::clamp(token.param, 0, 100'000));
            row.merges.append(std::exchange(row.nextMerge, CellMerge{}));
        } else if (word == u"clmgf") {
            row.nextMerge.firstHorizontal = true;
        } else if (word == u"clmrg") {
            row.nextMerge.horizontal = true;
        } else if (word == u"clvmgf") {
            row.nextMerge.firstVertical = true;
        } else if (word == u"clvmrg") {
            row.nextMerge.vertical = true;
        }
    }

    // Text or a picture that is the result of a link or another field carries it.
    void markField(QTextCharFormat& format) {
        if (!state().linkTarget.isEmpty()) {
            format.setAnchor(true);
            format.setAnchorHref(state().linkTarget);
        } else if (!state().fieldInstruction.isEmpty()) {
            format.setProperty(RtfKept::fieldInstructionProperty, state().fieldInstruction);
        }
    }

    // Inserts one object replacement character of `format`; returns where it stands.
    int insertObject(const QTextCharFormat& format) {
        settleTable();
        const int position = cursor_.position();
        cursor_.insertText(QString(QChar::ObjectReplacementCharacter), format);
        endsWithParagraphMark_ = false;
        return position;
    }

    // The footnote that follows a mark is the mark's tool tip.
    void giveFootnoteText(const QString& text) {
        QTextCursor mark(document_);
        mark.setPosition(lastFootnoteMark_);
        mark.setPosition(lastFootnoteMark_ + 1, QTextCursor::KeepAnchor);
        QTextCharFormat tip;
        tip.setToolTip(text);
        mark.mergeCharFormat(tip);
        lastFootnoteMark_ = -1;
    }

    // The group with what its font and colour numbers stand for in this text's tables.
    RtfKeptGroup keptGroup(QStringView word, QStringView rtf) const {
        RtfKeptGroup group{word.toString(), rtf.toString(), {}, {}};
        forEachTableReference(rtf, [&](bool isFont, int number) {
            if (isFont && fonts().contains(number)) {
                group.fonts.insert(number, fonts().value(number).name);
            } else if (!isFont && number >= 0 && number < colors().size()) {
                const RtfColor& color = colors().at(number);
                group.colors.insert(
                    number, color.isAuto ? QColor() : QColor(color.red, color.green, color.blue));
            }
        });
        return group;
    }

    void insertText(const QString& text) {
        settleTable();
        QTextCharFormat format = state().charFormat;
        if (!format.hasProperty(QTextFormat::FontFamilies))
            setFontFamily(format, defaultFont());
        markField(format);
        cursor_.insertText(text, format);
        endsWithParagraphMark_ = false;
    }

    void endParagraph() {
        settleTable();
        applyParagraphFormat();
        cursor_.insertBlock(QTextBlockFormat(), state().charFormat);
        endsWithParagraphMark_ = true;
    }

    void applyParagraphFormat() {
        const ParagraphState& paragraph = state().paragraph;
        QTextBlockFormat format = paragraph.format;
        if (paragraph.lineSpacing > 0 && paragraph.lineSpacingMultiple)
            format.setLineHeight(paragraph.lineSpacing * 100.0 / 240.0,
                                 QTextBlockFormat::ProportionalHeight);
        else if (paragraph.lineSpacing > 0)
            format.setLineHeight(pixelsFromTwips(paragraph.lineSpacing),
                                 QTextBlockFormat::MinimumHeight);
        else if (paragraph.lineSpacing < 0)
            format.setLineHeight(pixelsFromTwips(-paragraph.lineSpacing),
                                 QTextBlockFormat::FixedHeight);
        if (!paragraph.tabs.isEmpty())
            format.setTabPositions(paragraph.tabs);
        if (std::exchange(pageBreakBefore_, false))
            format.setPageBreakPolicy(format.pageBreakPolicy() |
                                      QTextFormat::PageBreak_AlwaysBefore);

        const std::optional<std::pair<int, ListLevel>> list = listOf(paragraph);
        double leftMargin = pixelsFromTwips(paragraph.leftIndent);
        if (list) {
            // The list draws its label in its own indent; the first-line indent is the label's.
            leftMargin -= (list->first + 1) * document_->indentWidth();
        } else {
            format.setTextIndent(pixelsFromTwips(paragraph.firstIndent));
        }
        format.setLeftMargin(std::max(0.0, leftMargin));
        cursor_.setBlockFormat(format);
        addToList(paragraph, list);
    }

    // The list level of a paragraph, from \ls or \pn.
    std::optional<std::pair<int, ListLevel>> listOf(const ParagraphState& paragraph) const {
        if (paragraph.listOverride > 0) {
            const auto id = listOverrides_.constFind(paragraph.listOverride);
            if (id == listOverrides_.constEnd())
                return std::nullopt;
            const QList<ListLevel> levels = listDefinitions_.value(id->listId);
            if (paragraph.listLevel >= levels.size())
                return std::pair(paragraph.listLevel, ListLevel{});
            ListLevel level = levels.at(paragraph.listLevel);
            if (level.style == QTextListFormat::ListStyleUndefined)
                return std::nullopt;
            level.start = id->starts.value(paragraph.listLevel, level.start);
            return std::pair(paragraph.listLevel, level);
        }
        if (paragraph.numbering.active)
            return std::pair(paragraph.numbering.level, paragraph.numbering.format);
        return std::nullopt;
    }

    void addToList(const ParagraphState& paragraph,
                   const std::optional<std::pair<int, ListLevel>>& list) {
        if (!list) {
            numberingList_ = nullptr; // \pn lists run over consecutive paragraphs only
            return;
        }
        const auto& [level, format] = *list;
        QPointer<QTextList>* target = &numberingList_;
        QString prefix = format.prefix;
        if (paragraph.listOverride > 0) {
            // An item of a level starts the levels below it afresh, numbered under it.
            for (int below = level + 1; below < 9; ++below)
                lists_.remove(qMakePair(paragraph.listOverride, below));
            prefix = withLevelNumbers(paragraph.listOverride, prefix);
            target = &lists_[qMakePair(paragraph.listOverride, level)];
        } else if (numberingList_ && (numberingList_->format().indent() != level + 1 ||
                                      numberingList_->format().style() != format.style)) {
            numberingList_ = nullptr;
        }
        if (*target) {
            (*target)->add(cursor_.block());
            return;
        }
        QTextListFormat listFormat;
        listFormat.setStyle(format.style);
        listFormat.setIndent(level + 1);
        listFormat.setNumberPrefix(prefix);
        listFormat.setNumberSuffix(format.suffix);
        if (format.start != 1)
            listFormat.setProperty(RtfKept::listStartProperty, format.start);
        *target = cursor_.createList(listFormat);
    }

    // A label's prefix with the current numbers of the levels above filled in.
    QString withLevelNumbers(int listOverride, QString prefix) const {
        for (qsizetype i = prefix.size() - 1; i >= 0; --i) {
            const char16_t level = prefix.at(i).unicode();
            if (level >= 9)
                continue;
            const QPointer<QTextList> above = lists_.value(qMakePair(listOverride, int(level)));
            prefix.replace(
                i, 1,
                QString::number(above ? above->count() - 1 + RtfKept::listStart(above->format())
                                      : 1));
        }
        return prefix;
    }

    void handleListWord(const RtfToken& token) {
        const QStringView word = token.text;
        FormatState& group = state();
        if (word == u"list") {
            group.destination = Section::ListDefinition;
            listDraft_.clear();
            listDraftId_ = 0;
        } else if (word == u"listlevel" && group.destination != Section::ListOverrideLevel) {
            group.destination = Section::ListLevel;
            listDraft_.append(ListLevel{});
        } else if (word == u"leveltext") {
            group.destination = Section::ListLevelText;
            levelText_.clear();
        } else if (word == u"listname" || word == u"levelnumbers") {
            group.destination = Section::ListIgnored;
        } else if ((word == u"levelnfc" || word == u"levelnfcn") && !listDraft_.isEmpty()) {
            const std::optional<QTextListFormat::Style> style = numberStyleFor(token.param);
            listDraft_.last().style = style.value_or(QTextListFormat::ListStyleUndefined);
            listDraft_.last().numbered = style && token.param != 23;
        } else if (word == u"levelstartat") {
            const int start = std::clamp(token.param, 0, 32767);
            if (group.destination == Section::ListOverrideLevel)
                overrideDraft_.starts.insert(overrideDraft_.levels - 1, start);
            else if (group.destination == Section::ListLevel && !listDraft_.isEmpty())
                listDraft_.last().start = start;
        } else if (word == u"listoverride") {
            group.destination = Section::ListOverride;
            overrideDraft_ = {};
            overrideLs_ = 0;
        } else if (word == u"lfolevel" && group.destination == Section::ListOverride) {
            group.destination = Section::ListOverrideLevel;
            ++overrideDraft_.levels;
        } else if (word == u"listid") {
            (group.destination == Section::ListOverride ? overrideDraft_.listId : listDraftId_) =
                token.param;
        } else if (word == u"ls" && group.destination == Section::ListOverride) {
            overrideLs_ = token.param;
        }
    }

    void handleNumberingWord(const RtfToken& token) {
        const QStringView word = token.text;
        ListLevel& format = numberingDraft_.format;
        if (word == u"pnlvlblt") {
            format.numbered = false;
            format.style = QTextListFormat::ListDisc;
        } else if (word == u"pnlvlbody") {
            format.numbered = true;
            format.style = QTextListFormat::ListDecimal;
        } else if (word == u"pnlvl") {
            numberingDraft_.level = std::clamp(token.param - 1, 0, 8);
            format.numbered = true;
        } else if (word == u"pnlvlcont") {
            numberingDraft_.active = false;
        } else if (word == u"pndec" || word == u"pnucrm" || word == u"pnlcrm" ||
                   word == u"pnucltr" || word == u"pnlcltr") {
            format.numbered = true;
            format.style = word == u"pnucrm"    ? QTextListFormat::ListUpperRoman
                           : word == u"pnlcrm"  ? QTextListFormat::ListLowerRoman
                           : word == u"pnucltr" ? QTextListFormat::ListUpperAlpha
                           : word == u"pnlcltr" ? QTextListFormat::ListLowerAlpha
                                                : QTextListFormat::ListDecimal;
        } else if (word == u"pntxtb") {
            state().destination = Section::NumberingTextBefore;
        } else if (word == u"pntxta") {
            state().destination = Section::NumberingTextAfter;
            format.suffix.clear();
        }
    }

    void finishDestination(Section closed) {
        switch (closed) {
        case Section::ListLevelText:
            if (!listDraft_.isEmpty())
                applyLevelText(levelText_, int(listDraft_.size()) - 1, &listDraft_.last());
            break;
        case Section::ListDefinition:
            listDefinitions_.insert(listDraftId_, listDraft_);
            break;
        case Section::ListOverride:
            listOverrides_.insert(overrideLs_, overrideDraft_);
            break;
        case Section::Numbering:
            if (!numberingDraft_.format.numbered) {
                const QString bullet = numberingDraft_.format.prefix;
                numberingDraft_.format.style =
                    bulletStyleFor(bullet.isEmpty() ? QChar() : bullet.at(0));
                numberingDraft_.format.prefix.clear();
                numberingDraft_.format.suffix.clear();
            }
            state().paragraph.numbering = numberingDraft_;
            break;
        default:
            break;
        }
    }

    // The picture is shown as Qt draws it, or as a stand-in saying what it is; the picture's
    // group and bytes go with it, so that it is written back as it came.
    void insertPicture(const RtfPicture& picture) {
        settleTable();
        const ShownPicture shown = shownPicture(picture);
        QByteArray data = shown.data;
        QSizeF size(pixelsFromTwips(picture.displayWidthTwips()),
                    pixelsFromTwips(picture.displayHeightTwips()));
        if (size.width() < 1 || size.height() < 1)
            size = data.isEmpty() ? QSizeF(32, 32) : QSizeF(shown.natural);
        size = boundedSize(size, maxPictureSide);
        const QRectF part = picture.shownPart();
        const bool cropped = part != QRectF(0, 0, 1, 1);
        if (data.isEmpty()) // drawn whole, to be cropped
            data = drawnMetafile(
                picture, QSizeF(size.width() / part.width(), size.height() / part.height()));
        if (cropped && !data.isEmpty())
            data = croppedPicture(data, part);
        QString standIn; // what the stand-in says, also as the tip of one too small to say it
        if (data.isEmpty()) {
            const QStringList label = pictureLabel(picture);
            data = placeholderPicture(size, label);
            standIn = label.join(QStringLiteral(", "));
        }
        const QUrl name(
            QStringLiteral("rtfimage:") +
            QString::fromLatin1(QCryptographicHash::hash(data, QCryptographicHash::Sha1).toHex()));
        document_->addResource(QTextDocument::ImageResource, name, data);
        QTextImageFormat format;
        format.setName(name.toString());
        format.setWidth(size.width());
        format.setHeight(size.height());
        if (!standIn.isEmpty())
            format.setToolTip(standIn);
        if (!picture.group.isEmpty()) {
            format.setProperty(RtfKept::pictureProperty,
                               RtfKeptPicture{picture.group, picture.data, size}.toVariant());
        }
        markField(format);
        cursor_.insertImage(format);
        endsWithParagraphMark_ = false;
    }

    // Tables: RTF marks table paragraphs (\intbl, and \itapN in a table N deep) and ends cells
    // and rows (\cell and \row, \nestcell and \nestrow in nested tables); a table is made when
    // its first content arrives, and left when a paragraph outside it begins. A row is open from
    // its first cell to its end: what comes in between belongs to it, with or without \intbl, as
    // a paragraph that ends with \cell does.
    void settleTable() {
        int openRows = int(tables_.size());
        if (openRows > 0 && tables_.last().rowEnded)
            --openRows;
        settleTableAt(std::max(state().paragraph.tableDepth, openRows));
    }

    // Puts the cursor where text of a paragraph `depth` tables deep goes.
    void settleTableAt(int depth) {
        while (tables_.size() > depth)
            leaveTable();
        if (!tables_.isEmpty() && tables_.last().rowEnded)
            startRow();
        if (!tables_.isEmpty() && tables_.last().cellEnded)
            startNextCell();
        while (tables_.size() < depth)
            startTable();
    }

    void startRow() {
        OpenTable& open = tables_.last();
        open.table->appendRows(1);
        ++open.row;
        open.column = 0;
        open.rowEnded = false;
        open.cellEnded = false;
        cursor_ = open.table->cellAt(open.row, 0).firstCursorPosition();
    }

    void startNextCell() {
        OpenTable& open = tables_.last();
        open.cellEnded = false;
        if (open.column + 1 >= open.table->columns() && open.table->columns() < maxTableColumns)
            open.table->appendColumns(1);
        if (open.column + 1 < open.table->columns())
            ++open.column; // past the last column, text goes on in the last cell
        cursor_ = open.table->cellAt(open.row, open.column).lastCursorPosition();
    }

    // The outermost table takes its columns from the row definition read before it; a nested
    // table's definition comes after its row's cells, and is applied when the row ends.
    void startTable() {
        const bool nested = !tables_.isEmpty();
        const RowDefinition definition = nested ? RowDefinition{} : rowDefinitions_[1];
        const int columns = std::max<int>(1, definition.cellEdges.size());
        // The paragraph the table starts in is its first cell's, also the text read before its
        // \intbl. A table keeps the paragraph before it: an empty one that only the last
        // paragraph mark opened, or that the first cell's text left, is dropped.
        const QTextDocumentFragment started = takeStartedParagraph();
        const QTextBlock previous = cursor_.block().previous();
        if ((endsWithParagraphMark_ || !started.isEmpty()) && cursor_.block().length() == 1 &&
            previous.isValid() && inSameCell(previous)) {
            const QTextBlockFormat kept = previous.blockFormat();
            cursor_.deletePreviousChar();
            cursor_.setBlockFormat(kept);
        }
        OpenTable table;
        table.table = cursor_.insertTable(1, columns, tableFormat(definition, columns));
        tables_.append(table);
        cursor_ = tables_.last().table->cellAt(0, 0).firstCursorPosition();
        if (!started.isEmpty())
            cursor_.insertFragment(started);
    }

    // Whether the block is in the same frame, and cell of a table, as the cursor.
    bool inSameCell(const QTextBlock& block) const {
        const QTextCursor other(block);
        if (other.currentFrame() != cursor_.currentFrame())
            return false;
        const QTextTable* table = cursor_.currentTable();
        return !table || table->cellAt(block.position()) == table->cellAt(cursor_.position());
    }

    QTextDocumentFragment takeStartedParagraph() {
        QTextCursor paragraph = cursor_;
        paragraph.movePosition(QTextCursor::StartOfBlock, QTextCursor::KeepAnchor);
        if (!paragraph.hasSelection())
            return {};
        const QTextDocumentFragment text = paragraph.selection();
        paragraph.removeSelectedText();
        return text;
    }

    void endCell(int depth) {
        settleTableAt(depth);
        applyParagraphFormat();
        tables_.last().cellEnded = true;
        endsWithParagraphMark_ = false;
    }

    void endRow(int depth) {
        if (tables_.size() < depth)
            return;
        while (tables_.size() > depth)
            leaveTable();
        OpenTable& open = tables_.last();
        if (!open.cellEnded)
            applyParagraphFormat();
        open.cellEnded = false;
        open.rowEnded = true;
        const RowDefinition& definition = rowDefinition();
        open.merges.append(definition.merges);
        if (open.row == 0 && !definition.cellEdges.isEmpty())
            open.table->setFormat(tableFormat(definition, open.table->columns()));
    }

    void leaveTable() {
        const OpenTable open = tables_.takeLast();
        mergeCells(open);
        cursor_ = open.table->lastCursorPosition();
        cursor_.movePosition(QTextCursor::NextBlock);
    }

    static void mergeCells(const OpenTable& open) {
        QTextTable* table = open.table;
        for (int row = 0; row < open.merges.size() && row < table->rows(); ++row) {
            const QList<CellMerge>& merges = open.merges.at(row);
            for (int column = 0; column < merges.size() && column < table->columns(); ++column) {
                int columns = 1;
                if (merges.at(column).firstHorizontal) {
                    while (column + columns < merges.size() &&
                           merges.at(column + columns).horizontal)
                        ++columns;
                }
                int rows = 1;
                if (merges.at(column).firstVertical) {
                    while (row + rows < open.merges.size() &&
                           column < open.merges.at(row + rows).size() &&
                           open.merges.at(row + rows).at(column).vertical)
                        ++rows;
                }
                rows = std::min(rows, table->rows() - row);
                columns = std::min(columns, table->columns() - column);
                if (rows > 1 || columns > 1)
                    table->mergeCells(row, column, rows, columns);
            }
        }
    }

    QTextDocument* document_;
    QTextCursor cursor_;
    QList<RtfKeptGroup> documentGroups_;
    QStringList sectionWords_{QString()}; // the first section's definition, then each next one's
    QList<QTextCursor> sectionBreaks_;    // before the object of each \sect
    int lastFootnoteMark_ = -1;           // a mark whose footnote has not come yet
    bool pageBreakBefore_ = false;        // a \page ended the paragraph before
    QList<FormatState> groups_;
    bool endsWithParagraphMark_ = false;

    QHash<int, QList<ListLevel>> listDefinitions_; // by \listid
    QList<ListLevel> listDraft_;
    int listDraftId_ = 0;
    QString levelText_;
    QHash<int, ListOverride> listOverrides_; // by \ls
    ListOverride overrideDraft_;
    int overrideLs_ = 0;
    ParagraphNumbering numberingDraft_;
    QHash<QPair<int, int>, QPointer<QTextList>> lists_; // by \ls and level
    QPointer<QTextList> numberingList_;

    QList<OpenTable> tables_; // from the outermost to the one the text goes to
    std::array<RowDefinition, maxTableDepth + 1> rowDefinitions_; // by depth, from 1
};

} // namespace

void RtfReader::read(const QString& rtf, QTextDocument* document) {
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    if (RtfParser::looksLikeRtf(rtf)) {
        // Emptying the document in the same edit block as the building makes the whole text one
        // new content: an editor then lays it out step by step as it is shown, not all at once.
        QTextCursor edit(document);
        edit.beginEditBlock();
        document->clear();
        DocumentBuilder(document).build(rtf);
        edit.endEditBlock();
    } else { // Windows line ends would otherwise give an empty paragraph after each line
        document->setPlainText(QString(rtf).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
        RtfKept::setDocumentGroups(document, {});
    }
    document->setUndoRedoEnabled(undo);
}
