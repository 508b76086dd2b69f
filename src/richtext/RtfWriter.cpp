/*
 * Turns a QTextDocument into one RTF string. RtfWriter::write makes a DocumentWriter, which first
 * walks the root frame and appends paragraphs, runs, fields, pictures and tables to body_. While
 * it does so, it gives each font, colour and list a table index the first time one is used. Groups
 * kept from reading are then renumbered against those same indexes. Only after that are the font,
 * colour and list tables built, so that every index the body and the kept groups use has an entry.
 * The output is the header, then the tables, the document's kept groups and the body.
 */
#include "RtfWriter.h"

#include "RtfKeptGroup.h"
#include "RtfKeptPicture.h"

#include <QBuffer>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QPixmap>
#include <QStringEncoder>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextFrame>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

#include <algorithm>
#include <cmath>

namespace {

constexpr double twipsPerPixel = 15.0; // 1440 twips and 96 pixels an inch
// 6.5 inches of text width times 1440 twips gives 9360; columns without a usable width share it.
constexpr int textWidthTwips = 9360;   // a letter page less one-inch margins
// Counted in hexadecimal digits, so each line of picture data holds 64 bytes.
constexpr qsizetype hexLineLength = 128;

// Rounds to the nearest twip, halves away from zero: 10.5 pixels gives 157.5 and so 158.
int twipsFromPixels(double pixels) {
    return int(std::lround(pixels * twipsPerPixel));
}

QString number(int value) {
    return QString::number(value);
}

// No delimiter follows the number, so the caller must make sure the next character cannot extend
// the word. For example, ("fs", 24) gives "\fs24", and ("fi", -360) gives "\fi-360".
QString controlWord(QStringView word, int value) {
    return QLatin1Char('\\') + word.toString() + QString::number(value);
}

// Tests the three bytes that every JPEG file starts with.
bool isJpeg(const QByteArray& data) {
    return data.startsWith("\xFF\xD8\xFF");
}

// Tests the eight-byte signature that starts every PNG file.
bool isPng(const QByteArray& data) {
    return data.startsWith("\x89PNG\r\n\x1A\n");
}

// The picture's bytes as they are written: JPEG and PNG files unchanged, anything else as PNG.
QByteArray pictureData(const QVariant& resource) {
    // Bytes in any other form are decoded and saved again as PNG. Bytes that do not decode give an
    // empty array, which writePicture then leaves out because no size can be read from it.
    if (resource.userType() == QMetaType::QByteArray) {
        const QByteArray data = resource.toByteArray();
        if (isJpeg(data) || isPng(data))
            return data;
        const QImage image = QImage::fromData(data);
        return image.isNull() ? QByteArray() : pngBytes(image);
    }
    if (resource.userType() == QMetaType::QImage)
        return pngBytes(resource.value<QImage>());
    if (resource.userType() == QMetaType::QPixmap)
        return pngBytes(resource.value<QPixmap>().toImage());
    return {};
}

// The tests run in this order: a centred alignment wins over justify and right. Anything else,
// including the default, is written as left.
QString alignmentWord(Qt::Alignment alignment) {
    if (alignment & Qt::AlignHCenter)
        return QStringLiteral("\\qc");
    if (alignment & Qt::AlignJustify)
        return QStringLiteral("\\qj");
    if (alignment & (Qt::AlignRight | Qt::AlignTrailing))
        return QStringLiteral("\\qr");
    return QStringLiteral("\\ql");
}

// Gives the \levelnfc value for each numbered style. 23 stands for every other style, bullets
// included, and isNumbered tests for exactly that value.
int levelNumberFormat(QTextListFormat::Style style) {
    switch (style) {
    case QTextListFormat::ListDecimal:
        return 0;
    case QTextListFormat::ListUpperRoman:
        return 1;
    case QTextListFormat::ListLowerRoman:
        return 2;
    case QTextListFormat::ListUpperAlpha:
        return 3;
    case QTextListFormat::ListLowerAlpha:
        return 4;
    default:
        return 23;
    }
}

// Circle and square get their own marks. Every other style, numbered ones included, gets the round
// bullet.
QChar bulletOf(QTextListFormat::Style style) {
    switch (style) {
    case QTextListFormat::ListCircle:
        return u'o';
    case QTextListFormat::ListSquare:
        return QChar(0x25AA);
    default:
        return QChar(0x2022);
    }
}

bool isNumbered(QTextListFormat::Style style) {
    return levelNumberFormat(style) != 23;
}

// Used once per document. Its tables and body fill up as write runs, so a second write call would
// repeat the body and keep the old indexes.
class DocumentWriter {
public:
    explicit DocumentWriter(const QTextDocument& document)
        : document_(document) {}

    QString write() {
        body_.reserve(document_.characterCount() * 4); // room for the markup, in one piece
        // The body is written first so that the font, colour and list tables collect every entry
        // it uses.
        writeFrame(document_.rootFrame());
        QString documentGroups;
        // Renumbering a kept group can add fonts and colours too, so this also runs before the
        // tables are built.
        for (const RtfKeptGroup& group : RtfKept::documentGroups(document_))
            documentGroups += keptGroupText(group) + QLatin1Char('\n');
        QString rtf = QStringLiteral("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n");
        rtf += fontTable() + colorTable() + listTables();
        rtf += documentGroups + body_;
        rtf += QStringLiteral("}\n");
        return rtf;
    }

private:
    // Tables start at depth 1. Other child frames are written flat, as if their blocks belonged to
    // this frame. Every plain block ends with \par unless it only holds the place before a table.
    void writeFrame(const QTextFrame* frame) {
        for (auto it = frame->begin(); !it.atEnd(); ++it) {
            if (const QTextFrame* child = it.currentFrame()) {
                if (const auto* table = qobject_cast<const QTextTable*>(child))
                    writeTable(*table, 1);
                else
                    writeFrame(child);
            } else if (!onlyHoldsPlaceForTable(frame->begin(), it)) {
                writeParagraph(it.currentBlock(), 0, QStringLiteral("\\par"));
            }
        }
    }

    // The editor keeps a paragraph before a table that starts a text or a cell; left empty, it
    // is no paragraph of the text, and the table comes first.
    static bool onlyHoldsPlaceForTable(const QTextFrame::iterator& first,
                                       const QTextFrame::iterator& it) {
        // Only the frame's first block can be a placeholder. A length of 1 means the block holds
        // nothing but its own separator.
        if (it != first || it.currentBlock().length() > 1)
            return false;
        auto next = it;
        ++next;
        return !next.atEnd() && qobject_cast<const QTextTable*>(next.currentFrame());
    }

    // Text: ASCII as it stands, the rest as \uN with a code page 1252 byte or "?" after it.
    QString escaped(QStringView text) {
        QString out;
        out.reserve(text.size());
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u == u'\\' || u == u'{' || u == u'}') {
                out += QLatin1Char('\\') + c;
            } else if (u == u'\t') {
                out += QStringLiteral("\\tab ");
            } else if (u == QChar::LineSeparator) {
                out += QStringLiteral("\\line ");
            } else if (u == 0xA0) {
                out += QStringLiteral("\\~");
            } else if (u < 0x20 || u == QChar::ObjectReplacementCharacter) {
                // Object replacement characters are dropped here because pictures and kept objects
                // are written from their formats, not from their text.
                continue;
            } else if (u < 0x80) {
                out += c;
            } else {
                out += controlWord(u"u", qint16(u)) + fallbackOf(c);
            }
        }
        return out;
    }

    // Finds the one code page 1252 byte for the character, or "?" when there is none. A lone
    // surrogate half cannot be encoded by itself, so it gets "?" at once.
    QString fallbackOf(QChar c) {
        if (c.isSurrogate())
            return QStringLiteral("?");
        const QByteArray byte = encoder_.encode(QStringView(&c, 1));
        const bool ok = !encoder_.hasError() && byte.size() == 1;
        // Clears any error, so that one character that failed does not make the next one fail.
        encoder_.resetState();
        if (!ok)
            return QStringLiteral("?");
        // For example, € encodes to byte 0x80 and is written as \'80.
        return QStringLiteral("\\'") +
               QString::number(uchar(byte.at(0)), 16).rightJustified(2, u'0');
    }

    // A paragraph `tableDepth` tables deep (0 outside tables).
    void writeParagraph(const QTextBlock& block, int tableDepth, const QString& end) {
        // \pard resets the paragraph properties, so each paragraph states all of its own and
        // inherits nothing from the one before.
        body_ += QStringLiteral("\\pard");
        if (tableDepth > 0)
            body_ += QStringLiteral("\\intbl");
        if (tableDepth > 1)
            body_ += controlWord(u"itap", tableDepth);
        // List numbers come from listNumber during this call, so the list table holds every list
        // that a paragraph uses.
        body_ += paragraphProperties(block);
        if (const QTextList* list = block.textList())
            body_ += listText(list, block);
        writeRuns(block);
        // A section break ends its paragraph itself.
        if (end != u"\\par" || !RtfKept::endsWithSectionBreak(block))
            body_ += end;
        body_ += QLatin1Char('\n');
    }

    QString paragraphProperties(const QTextBlock& block) {
        const QTextBlockFormat format = block.blockFormat();
        QString props;
        if (format.hasProperty(QTextFormat::BlockAlignment))
            props += alignmentWord(format.alignment());
        double left = format.leftMargin();
        // Pixels become twips. For list items, the indent set here is replaced by the hanging
        // indent below.
        int firstIndent = twipsFromPixels(format.textIndent());
        if (const QTextList* list = block.textList()) {
            // A list item's level is the list's indent, held to 1 through 9. The left margin grows
            // by that many indent widths. With indent 2, indentWidth 40 and margin 0, the left
            // margin is 80 pixels, giving \li1200 with \fi-360; \ilvl is one less than the level,
            // so 1.
            const int level = std::clamp(list->format().indent(), 1, 9);
            left += level * document_.indentWidth();
            firstIndent = -360;
            props += controlWord(u"ls", listNumber(list)) + controlWord(u"ilvl", level - 1);
        }
        if (left != 0)
            props += controlWord(u"li", twipsFromPixels(left));
        if (firstIndent != 0)
            props += controlWord(u"fi", firstIndent);
        if (format.rightMargin() != 0)
            props += controlWord(u"ri", twipsFromPixels(format.rightMargin()));
        if (format.topMargin() != 0)
            props += controlWord(u"sb", twipsFromPixels(format.topMargin()));
        if (format.bottomMargin() != 0)
            props += controlWord(u"sa", twipsFromPixels(format.bottomMargin()));
        props += lineSpacing(format);
        // The tab type word must come before the \tx it qualifies. Left tabs need no type word.
        for (const QTextOption::Tab& tab : format.tabPositions()) {
            if (tab.type == QTextOption::RightTab)
                props += QStringLiteral("\\tqr");
            else if (tab.type == QTextOption::CenterTab)
                props += QStringLiteral("\\tqc");
            else if (tab.type == QTextOption::DelimiterTab)
                props += QStringLiteral("\\tqdec");
            props += controlWord(u"tx", twipsFromPixels(tab.position));
        }
        if (format.background().style() != Qt::NoBrush)
            props += controlWord(u"cbpat", colorIndex(format.background().color()));
        if (format.pageBreakPolicy() & QTextFormat::PageBreak_AlwaysBefore)
            props += QStringLiteral("\\pagebb");
        if (format.layoutDirection() == Qt::RightToLeft)
            props += QStringLiteral("\\rtlpar");
        // The trailing space ends the last control word before the list label or the runs begin.
        return props + QLatin1Char(' ');
    }

    static QString lineSpacing(const QTextBlockFormat& format) {
        const double height = format.lineHeight();
        // Proportional spacing counts 240ths of a single line, so 150 percent gives
        // \sl360\slmult1. A negative \sl means exact spacing: 20 pixels gives \sl-300. Other
        // height types write nothing.
        switch (format.lineHeightType()) {
        case QTextBlockFormat::ProportionalHeight:
            return controlWord(u"sl", int(std::lround(height * 240 / 100))) +
                   QStringLiteral("\\slmult1");
        case QTextBlockFormat::FixedHeight:
            return controlWord(u"sl", -twipsFromPixels(height)) + QStringLiteral("\\slmult0");
        case QTextBlockFormat::MinimumHeight:
            return controlWord(u"sl", twipsFromPixels(height)) + QStringLiteral("\\slmult0");
        default:
            return {};
        }
    }

    // The label as text, for readers that do not know list tables.
    QString listText(const QTextList* list, const QTextBlock& block) {
        const QTextListFormat::Style style = list->format().style();
        // Numbered items get their label from RtfKept; bullet items get their style's bullet
        // character.
        const QString label =
            isNumbered(style) ? RtfKept::numberedItemLabel(*list, block) : QString(bulletOf(style));
        // \pard\plain keeps the label from taking on any paragraph or character properties, and
        // \tab separates it from the item's text.
        return QStringLiteral("{\\listtext\\pard\\plain ") + escaped(label) +
               QStringLiteral("\\tab}");
    }

    // Links and other fields wrap the runs of their result.
    void writeRuns(const QTextBlock& block) {
        // Holds the instruction of the field that is open now, or an empty string when no field is
        // open. Neighbouring fragments with the same instruction, such as a link with bold and
        // plain parts, stay in one result.
        QString field;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            const QString instruction = fieldInstructionOf(format);
            if (instruction != field) {
                if (!field.isEmpty())
                    body_ += QStringLiteral("}}}");
                if (!instruction.isEmpty())
                    body_ += QStringLiteral("{\\field{\\*\\fldinst{") + escaped(instruction) +
                             QStringLiteral("}}{\\fldrslt{");
                field = instruction;
            }
            if (format.isImageFormat()) {
                // Each object character in the fragment is one picture, so a fragment of three
                // characters writes the picture three times.
                for (qsizetype i = 0; i < fragment.length(); ++i)
                    writePicture(format.toImageFormat());
            } else if (RtfKept::isKeptGroup(format) || RtfKept::isFootnoteMark(format)) {
                writeKeptObjects(fragment);
            } else {
                body_ += QLatin1Char('{') + characterProperties(format) + QLatin1Char(' ') +
                         escaped(fragment.text()) + QLatin1Char('}');
            }
        }
        if (!field.isEmpty())
            body_ += QStringLiteral("}}}");
    }

    static QString fieldInstructionOf(const QTextCharFormat& format) {
        // A link becomes a HYPERLINK instruction. Quotes in the address become %22 so they cannot
        // end the quoted address early.
        if (format.isAnchor() && !format.anchorHref().isEmpty())
            return QStringLiteral("HYPERLINK \"") +
                   QString(format.anchorHref()).replace(u'"', QStringLiteral("%22")) +
                   QLatin1Char('"');
        // Otherwise this is a field instruction kept from reading. When the property is absent,
        // the result is empty and no field is opened.
        return format.property(RtfKept::fieldInstructionProperty).toString();
    }

    // A kept group or footnote mark is its own character; text typed beside one may share its
    // format, and is written as text.
    void writeKeptObjects(const QTextFragment& fragment) {
        const QTextCharFormat format = fragment.charFormat();
        // The object's text is worked out once per fragment. A footnote mark becomes \chftn, in
        // the mark's own character properties.
        const QString object =
            RtfKept::isKeptGroup(format)
                ? keptGroupText(RtfKeptGroup::fromVariant(format.property(RtfKept::groupProperty)))
                : QLatin1Char('{') + characterProperties(format) + QStringLiteral("\\chftn}");
        QTextCharFormat textFormat = format;
        // Dropping the object type lets characters typed next to the object be written as ordinary
        // runs.
        textFormat.setObjectType(QTextFormat::NoObject);
        for (const QChar c : fragment.text()) {
            if (c == QChar::ObjectReplacementCharacter)
                body_ += object;
            else
                body_ += QLatin1Char('{') + characterProperties(textFormat) + QLatin1Char(' ') +
                         escaped(QStringView(&c, 1)) + QLatin1Char('}');
        }
    }

    QString keptGroupText(const RtfKeptGroup& group) {
        // Fonts and colours named in the group are mapped into this writer's tables. An invalid
        // colour maps to 0, the colour table's default entry.
        return group.renumbered(
            [this](const QString& font) { return fontIndex(font); },
            [this](const QColor& color) { return color.isValid() ? colorIndex(color) : 0; });
    }

    QString characterProperties(const QTextCharFormat& format) {
        // Resolving against the document's default font fills in every property the format leaves
        // unset.
        const QFont font = format.font().resolve(document_.defaultFont());
        const QString family = font.families().value(0, font.family());
        // A size given in pixels is converted at 72 points per 96 pixels. \fs counts half points,
        // so 12 points, or 16 pixels, gives \fs24.
        const double points = font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize() * 0.75;
        QString props =
            controlWord(u"f", fontIndex(family)) + controlWord(u"fs", int(std::lround(points * 2)));
        if (font.bold())
            props += QStringLiteral("\\b");
        if (font.italic())
            props += QStringLiteral("\\i");
        if (font.underline())
            props += QStringLiteral("\\ul");
        if (font.strikeOut())
            props += QStringLiteral("\\strike");
        if (font.capitalization() == QFont::AllUppercase)
            props += QStringLiteral("\\caps");
        else if (font.capitalization() == QFont::SmallCaps)
            props += QStringLiteral("\\scaps");
        if (const int raised = format.property(RtfKept::raisedHalfPointsProperty).toInt())
            props += controlWord(raised > 0 ? u"up" : u"dn", std::abs(raised));
        if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
            props += QStringLiteral("\\super");
        else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
            props += QStringLiteral("\\sub");
        if (format.foreground().style() != Qt::NoBrush)
            props += controlWord(u"cf", colorIndex(format.foreground().color()));
        if (format.background().style() != Qt::NoBrush)
            props += controlWord(u"highlight", colorIndex(format.background().color()));
        return props;
    }

    // A picture read from RTF goes back as it came (resized: with its new size); one the editor
    // made is written as its PNG or JPEG file.
    void writePicture(const QTextImageFormat& format) {
        if (format.hasProperty(RtfKept::pictureProperty)) {
            const RtfKeptPicture kept =
                RtfKeptPicture::fromVariant(format.property(RtfKept::pictureProperty));
            // The kept group is resized to the picture's width and height now, and the bytes that
            // were read are written again.
            writePictureGroup(kept.groupForSize(QSizeF(format.width(), format.height())),
                              kept.data);
            return;
        }
        const QByteArray data =
            pictureData(document_.resource(QTextDocument::ImageResource, QUrl(format.name())));
        QBuffer buffer;
        buffer.setData(data);
        const QSize natural = QImageReader(&buffer).size(); // read from the header only
        if (!natural.isValid() || natural.isEmpty())
            return; // nothing to show: a picture whose data is gone is left out
        // A width or height the format does not set is taken from the picture itself.
        const double width = format.width() > 0 ? format.width() : natural.width();
        const double height = format.height() > 0 ? format.height() : natural.height();
        // \picw and \pich give the natural size in pixels, and the goals give the shown size in
        // twips: 200 pixels shown gives \picwgoal3000.
        writePictureGroup(
            QStringLiteral("{\\pict") +
                (isJpeg(data) ? QStringLiteral("\\jpegblip") : QStringLiteral("\\pngblip")) +
                controlWord(u"picw", natural.width()) + controlWord(u"pich", natural.height()) +
                controlWord(u"picwgoal", twipsFromPixels(width)) +
                controlWord(u"pichgoal", twipsFromPixels(height)),
            data);
    }

    // The group's words, then its data in lines of hexadecimal digits. A line break ends the
    // last word unless its delimiter is there already, so that a group read back and written
    // again stays the same.
    void writePictureGroup(const QString& words, const QByteArray& data) {
        // 100 bytes give 200 digits, written as lines of 128 and 72. The space reserved is the
        // digits, one line break per full line and 2 more.
        const QByteArray hex = data.toHex();
        QByteArray lines;
        lines.reserve(hex.size() + hex.size() / hexLineLength + 2);
        for (qsizetype i = 0; i < hex.size(); i += hexLineLength)
            lines.append(QByteArrayView(hex).sliced(i, std::min(hexLineLength, hex.size() - i)))
                .append('\n');
        body_ += words;
        if (!words.endsWith(u' '))
            body_ += QLatin1Char('\n');
        // The closing brace closes the group that `words` opened, so `words` must begin with "{".
        body_ += QString::fromLatin1(lines) + QLatin1Char('}');
    }

    // A table `depth` deep: the outermost defines each row before and after its cells, a
    // nested one after them, where it ends the row with \nestrow.
    void writeTable(const QTextTable& table, int depth) {
        // The right edges are worked out once per table and used in every row.
        const QList<int> edges = cellEdges(table);
        for (int row = 0; row < table.rows(); ++row) {
            // \trgaph is given twice the cell padding in twips: a padding of 4 pixels gives
            // \trgaph120.
            QString definition =
                QStringLiteral("\\trowd") +
                controlWord(u"trgaph", twipsFromPixels(2 * table.format().cellPadding()));
            for (int column = 0; column < table.columns(); ++column)
                definition +=
                    cellDefinition(table, row, column) + controlWord(u"cellx", edges.at(column));
            // An outermost row states its definition before its cells and again before \row.
            if (depth == 1)
                body_ += definition + QLatin1Char('\n');
            for (int column = 0; column < table.columns(); ++column)
                writeCell(table, row, column, depth);
            if (depth == 1)
                body_ += definition + QStringLiteral("\\row\n");
            else
                body_ += QStringLiteral("{\\*\\nesttableprops") + definition +
                         QStringLiteral("\\nestrow}{\\nonesttables\\par}\n");
        }
    }

    static QString cellDefinition(const QTextTable& table, int row, int column) {
        // cellAt returns the spanning cell for every position it covers, so a different row or
        // column marks a covered position. The span's first row or column gets the \clvmgf or
        // \clmgf word instead.
        const QTextTableCell cell = table.cellAt(row, column);
        QString definition;
        if (cell.row() != row)
            definition += QStringLiteral("\\clvmrg");
        else if (cell.rowSpan() > 1)
            definition += QStringLiteral("\\clvmgf");
        if (cell.column() != column)
            definition += QStringLiteral("\\clmrg");
        else if (cell.columnSpan() > 1)
            definition += QStringLiteral("\\clmgf");
        const QTextTableFormat format = table.format();
        // With no table border, only the merge words are written.
        if (format.border() <= 0)
            return definition;
        // A border width in pixels is held to 1 through 75 twips: 1 pixel gives \brdrw15, and 10
        // pixels gives 150, held to 75. All four sides get the same single border.
        const QString border =
            QStringLiteral("\\brdrs") +
            controlWord(u"brdrw", std::clamp(twipsFromPixels(format.border()), 1, 75));
        for (QStringView side : {u"t", u"l", u"b", u"r"})
            definition += QStringLiteral("\\clbrdr") + side.toString() + border;
        return definition;
    }

    // A cell's paragraphs and tables; its last paragraph ends the cell.
    void writeCell(const QTextTable& table, int row, int column, int depth) {
        const QString cellEnd =
            depth == 1 ? QStringLiteral("\\cell") : QStringLiteral("\\nestcell");
        const QTextTableCell cell = table.cellAt(row, column);
        // A covered position still gets an empty cell end. This keeps one cell end per \cellx in
        // every row.
        if (cell.row() != row || cell.column() != column) {
            body_ += QStringLiteral("\\pard\\intbl") +
                     (depth > 1 ? controlWord(u"itap", depth) : QString()) + cellEnd +
                     QLatin1Char('\n');
            return;
        }
        for (auto it = cell.begin(); !it.atEnd(); ++it) {
            if (const auto* nested = qobject_cast<const QTextTable*>(it.currentFrame())) {
                writeTable(*nested, depth + 1);
            } else if (!it.currentFrame() && !onlyHoldsPlaceForTable(cell.begin(), it)) {
                auto next = it;
                ++next;
                writeParagraph(it.currentBlock(), depth,
                               next.atEnd() ? cellEnd : QStringLiteral("\\par"));
            }
        }
    }

    // The right edge of each column in twips.
    QList<int> cellEdges(const QTextTable& table) const {
        // Gives the cumulative edges. With three columns and no usable widths, each column gets
        // 3120, so the edges are 3120, 6240 and 9360. A percentage is taken of 9360: 25 percent
        // gives 2340. A fixed width in pixels becomes twips. Any other width type, or a missing
        // one, gets the equal share.
        const QList<QTextLength> constraints = table.format().columnWidthConstraints();
        QList<int> edges;
        int edge = 0;
        for (int column = 0; column < table.columns(); ++column) {
            const QTextLength length = constraints.value(column);
            int width = textWidthTwips / table.columns();
            if (length.type() == QTextLength::FixedLength)
                width = twipsFromPixels(length.rawValue());
            else if (length.type() == QTextLength::PercentageLength)
                width = int(length.rawValue() * textWidthTwips / 100);
            // Each column is at least 1 twip wide, so the edges always increase.
            edge += std::max(width, 1);
            edges.append(edge);
        }
        return edges;
    }

    // Gives each family's zero-based index, used as the \f number. A family is added when it is
    // first used.
    int fontIndex(const QString& family) {
        qsizetype index = fonts_.indexOf(family);
        if (index < 0) {
            fonts_.append(family);
            index = fonts_.size() - 1;
        }
        return int(index);
    }

    // Colours are matched by RGB value, so two colours that differ only in alpha share one entry.
    int colorIndex(const QColor& color) {
        const QRgb rgb = color.rgb();
        qsizetype index = colors_.indexOf(rgb);
        if (index < 0) {
            colors_.append(rgb);
            index = colors_.size() - 1;
        }
        // For example, the first colour used becomes \cf1.
        return int(index) + 1; // entry 0 is the default colour
    }

    // Gives each list a number from 1, in the order lists are first used. The same number is the
    // list's \listid, its \listtemplateid and its \ls in listTables.
    int listNumber(const QTextList* list) {
        const auto it = lists_.constFind(list);
        if (it != lists_.constEnd())
            return it.value();
        listFormats_.append(list->format());
        return lists_[list] = int(listFormats_.size());
    }

    QString fontTable() {
        // When the document used no font, the default family is added, so that the table still has
        // the \f0 entry that \deff0 refers to.
        if (fonts_.isEmpty())
            fonts_.append(document_.defaultFont().family());
        QString table = QStringLiteral("{\\fonttbl");
        for (qsizetype i = 0; i < fonts_.size(); ++i) {
            // A copy is taken, so removing semicolons does not change fonts_. A semicolon would
            // end the table entry early.
            QString name = fonts_.at(i);
            table += QStringLiteral("{\\f") + number(int(i)) +
                     QStringLiteral("\\fnil\\fcharset0 ") + escaped(name.remove(u';')) +
                     QStringLiteral(";}");
        }
        return table + QStringLiteral("}\n");
    }

    QString colorTable() const {
        // The empty first entry is the default colour, which is why colorIndex starts at 1.
        QString table = QStringLiteral("{\\colortbl;");
        for (const QRgb rgb : colors_) {
            table += controlWord(u"red", qRed(rgb)) + controlWord(u"green", qGreen(rgb)) +
                     controlWord(u"blue", qBlue(rgb)) + QLatin1Char(';');
        }
        return table + QStringLiteral("}\n");
    }

    QString listTables() {
        if (listFormats_.isEmpty())
            return {};
        QString lists = QStringLiteral("{\\*\\listtable\n");
        QString overrides = QStringLiteral("{\\*\\listoverridetable\n");
        // Each list gets one \list with all nine levels and one override that changes nothing. The
        // override's \ls equals the list's id.
        for (qsizetype i = 0; i < listFormats_.size(); ++i) {
            const int id = int(i) + 1;
            lists += QStringLiteral("{\\list\\listtemplateid") + number(id) +
                     QStringLiteral("\\listhybrid");
            for (int level = 0; level < 9; ++level)
                lists += listLevel(listFormats_.at(i), level);
            lists += QStringLiteral("{\\listname ;}") + controlWord(u"listid", id) +
                     QStringLiteral("}\n");
            overrides += QStringLiteral("{\\listoverride") + controlWord(u"listid", id) +
                         QStringLiteral("\\listoverridecount0") + controlWord(u"ls", id) +
                         QStringLiteral("}\n");
        }
        return lists + QStringLiteral("}\n") + overrides + QStringLiteral("}\n");
    }

    QString listLevel(const QTextListFormat& format, int level) {
        const QTextListFormat::Style style = format.style();
        const int nfc = levelNumberFormat(style);
        QString text;
        QString numbers;
        if (isNumbered(style)) {
            const QString prefix = format.numberPrefix();
            const QString suffix = RtfKept::listNumberSuffix(format);
            // The first byte gives the length of the level text. The placeholder byte that follows
            // the prefix holds the level number. With no prefix and the suffix ".", level 0 gives
            // \'02\'00. as the level text and \'01 as the level numbers.
            text = byteEscape(int(prefix.size() + suffix.size() + 1)) + escaped(prefix) +
                   byteEscape(level) + escaped(suffix);
            // \levelnumbers gives the one-based position of the placeholder within the level text.
            numbers = byteEscape(int(prefix.size()) + 1);
        } else {
            text = byteEscape(1) + escaped(QString(bulletOf(style)));
        }
        return QStringLiteral("{\\listlevel") + controlWord(u"levelnfc", nfc) +
               controlWord(u"levelnfcn", nfc) + QStringLiteral("\\leveljc0") +
               controlWord(u"levelstartat", RtfKept::listStart(format)) +
               QStringLiteral("{\\leveltext ") + text + QStringLiteral(";}{\\levelnumbers ") +
               numbers + QStringLiteral(";}") + controlWord(u"fi", -360) +
               controlWord(u"li", 720 * (level + 1)) + QStringLiteral("}");
    }

    static QString byteEscape(int value) {
        // Only the low byte is written, as two hexadecimal digits: 5 gives \'05, and 300 gives
        // \'2c.
        return QStringLiteral("\\'") + QString::number(value & 0xFF, 16).rightJustified(2, u'0');
    }

    // Held by reference, so the document must outlive the writer. RtfWriter::write keeps the
    // writer only for the length of the call.
    const QTextDocument& document_;
    QString body_;
    // fonts_ and colors_ keep first-use order, and that order gives the table indexes.
    // listFormats_ is in the order of the numbers in lists_, less one.
    QStringList fonts_;
    QList<QRgb> colors_;
    QHash<const QTextList*, int> lists_;
    QList<QTextListFormat> listFormats_;
    // One encoder serves every fallbackOf call; it is reset after each character.
    QStringEncoder encoder_{"windows-1252"};
};

} // namespace

QString RtfWriter::write(const QTextDocument& document) {
    // A new writer for each call makes every document start with empty tables.
    return DocumentWriter(document).write();
}

// Encodes the image as PNG into an in-memory buffer and returns the bytes written.
QByteArray pngBytes(const QImage& picture) {
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return png;
}
