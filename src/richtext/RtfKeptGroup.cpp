/*
 * Keeps RTF groups the editor cannot show and helps show the text around them. A group turns into
 * a QVariantMap and back, so it can ride in a character format or in a document property.
 * walkReferences finds each font and colour number in its text for renumbered and
 * forEachTableReference. The file also labels numbered list items and draws automatic footnote
 * marks through a handler registered on the layout. For export it removes kept-group characters
 * and turns footnote marks into raised text.
 */
#include "RtfKeptGroup.h"

#include "RtfLexer.h"

#include <QAbstractTextDocumentLayout>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>
#include <QTextObjectInterface>

#include <algorithm>

namespace {

// The name of the dynamic QObject property that holds the document-level groups as a QVariantList.
const char* const documentGroupsProperty = "rtfKeptDocumentGroups";

// \af refers to the font table just as \f does.
bool isFontWord(QStringView word) {
    return word == u"f" || word == u"af";
}

bool isColorWord(QStringView word) {
    static const QStringView words[] = {u"cf",      u"cb",     u"highlight", u"chcbpat",
                                        u"chcfpat", u"cbpat",  u"cfpat",     u"clcbpat",
                                        u"clcfpat", u"brdrcf", u"trcbpat",   u"trcfpat"};
    return std::find(std::begin(words), std::end(words), word) != std::end(words);
}

// Calls `reference` for each table reference with where its number stands in `rtf`.
void walkReferences(
    QStringView rtf,
    const std::function<void(bool isFont, int number, qsizetype from, qsizetype to)>& reference) {
    // Only control words with a parameter count. token.text is a view into `rtf`, so the pointer
    // difference gives its offset; the number starts right after the word's letters. The span then
    // covers an optional '-' and the digits. For "\f12 x" the word "f" sits at 1, giving from 2
    // and to 4.
    RtfLexer lexer(rtf);
    for (RtfToken token = lexer.next(); token.type != RtfToken::Type::End; token = lexer.next()) {
        if (token.type != RtfToken::Type::ControlWord || !token.hasParam)
            continue;
        const bool font = isFontWord(token.text);
        if (!font && !isColorWord(token.text))
            continue;
        const qsizetype from = token.text.data() - rtf.data() + token.text.size();
        qsizetype to = from;
        if (to < rtf.size() && rtf[to] == u'-')
            ++to;
        while (to < rtf.size() && rtf[to].isDigit())
            ++to;
        reference(font, token.param, from, to);
    }
}

// QVariantMap keys are strings, so table numbers are stored in decimal; fromVariant turns them
// back with toInt.
QVariantMap toMap(const QHash<int, QString>& fonts) {
    QVariantMap map;
    for (auto it = fonts.cbegin(); it != fonts.cend(); ++it)
        map.insert(QString::number(it.key()), it.value());
    return map;
}

QVariantMap toMap(const QHash<int, QColor>& colors) {
    QVariantMap map;
    for (auto it = colors.cbegin(); it != colors.cend(); ++it)
        map.insert(QString::number(it.key()), it.value());
    return map;
}

} // namespace

void forEachTableReference(QStringView rtf,
                           const std::function<void(bool isFont, int number)>& reference) {
    walkReferences(
        rtf, [&](bool isFont, int number, qsizetype, qsizetype) { reference(isFont, number); });
}

QVariant RtfKeptGroup::toVariant() const {
    return QVariantMap{{QStringLiteral("word"), word},
                       {QStringLiteral("rtf"), rtf},
                       {QStringLiteral("fonts"), toMap(fonts)},
                       {QStringLiteral("colors"), toMap(colors)}};
}

// Missing keys give an empty word, text or table, and a missing colour comes back as an invalid
// QColor.
RtfKeptGroup RtfKeptGroup::fromVariant(const QVariant& value) {
    const QVariantMap map = value.toMap();
    RtfKeptGroup group{map.value(QStringLiteral("word")).toString(),
                       map.value(QStringLiteral("rtf")).toString(),
                       {},
                       {}};
    const QVariantMap fonts = map.value(QStringLiteral("fonts")).toMap();
    for (auto it = fonts.cbegin(); it != fonts.cend(); ++it)
        group.fonts.insert(it.key().toInt(), it.value().toString());
    const QVariantMap colors = map.value(QStringLiteral("colors")).toMap();
    for (auto it = colors.cbegin(); it != colors.cend(); ++it)
        group.colors.insert(it.key().toInt(), it.value().value<QColor>());
    return group;
}

// Text between references is copied as it stands, and each number's span is rewritten, with
// `copied` marking where the last span ended. With fonts {3: "Arial"} and fontNumber("Arial")
// giving 0, "{\f3 x}" becomes "{\f0 x}". Every number is rewritten, so an unmapped "\f007" comes
// out as "\f7".
QString RtfKeptGroup::renumbered(const std::function<int(const QString& font)>& fontNumber,
                                 const std::function<int(const QColor& color)>& colorNumber) const {
    QString out;
    out.reserve(rtf.size());
    qsizetype copied = 0;
    walkReferences(rtf, [&](bool isFont, int number, qsizetype from, qsizetype to) {
        // A number the source's table did not hold stays as it was.
        int mapped = number;
        if (isFont && fonts.contains(number))
            mapped = fontNumber(fonts.value(number));
        else if (!isFont && colors.contains(number))
            mapped = colorNumber(colors.value(number));
        out += QStringView(rtf).sliced(copied, from - copied);
        out += QString::number(mapped);
        copied = to;
    });
    // The text after the last reference, or all of it when there is none.
    out += QStringView(rtf).sliced(copied);
    return out;
}

namespace RtfKept {

namespace {

// Draws a footnote mark as its number, raised and smaller, in the text's colour.
class FootnoteMarkDrawer : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    using QObject::QObject;

    // As tall as the text's capitals stand, so that the smaller number drawn at its top is
    // raised.
    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& format) override {
        const QFontMetricsF text(textFont(format));
        return {QFontMetricsF(markFont(format)).horizontalAdvance(number(format)) + 1,
                text.ascent()};
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                    const QTextFormat& format) override {
        // Saving and restoring keep the mark's font and pen off whatever the layout draws next.
        painter->save();
        painter->setFont(markFont(format));
        const QTextCharFormat text = format.toCharFormat();
        // A format without its own foreground keeps the painter's current pen.
        if (text.foreground().style() != Qt::NoBrush)
            painter->setPen(text.foreground().color());
        painter->drawText(rect, Qt::AlignLeft | Qt::AlignTop, number(format));
        painter->restore();
    }

private:
    // A mark without the property shows as an empty string.
    static QString number(const QTextFormat& format) {
        return format.property(footnoteNumberProperty).toString();
    }
    static QFont textFont(const QTextFormat& format) {
        QFont font = format.toCharFormat().font();
        // A font sized in pixels reports a point size of -1, so 12 points is used to keep the 0.7
        // scaling meaningful.
        if (font.pointSizeF() <= 0)
            font.setPointSizeF(12);
        return font;
    }
    static QFont markFont(const QTextFormat& format) {
        QFont font = textFont(format);
        font.setPointSizeF(font.pointSizeF() * 0.7);
        return font;
    }
};

} // namespace

int listStart(const QTextListFormat& format) {
    // Lists without the property count from 1.
    return format.hasProperty(listStartProperty) ? format.intProperty(listStartProperty) : 1;
}

namespace {

// Greedy subtraction from the largest numeral: 1994 takes m, cm, xc and iv, giving "mcmxciv". Zero
// or less gives an empty string.
QString romanNumber(int value) {
    static const std::pair<int, const char*> numerals[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    QString roman;
    for (const auto& [step, numeral] : numerals) {
        for (; value >= step; value -= step)
            roman += QLatin1String(numeral);
    }
    return roman;
}

// a ... z, aa ... az, ba ...
QString alphabeticNumber(int value) {
    // Bijective base 26: 28 gives (27 % 26) = 'b', then value (27 / 26) = 1 gives 'a' in front, so
    // "ab". Zero or less gives an empty string.
    QString letters;
    for (; value > 0; value = (value - 1) / 26)
        letters.prepend(QChar(u'a' + (value - 1) % 26));
    return letters;
}

} // namespace

QString numberedItemLabel(const QTextList& list, const QTextBlock& block) {
    const QTextListFormat format = list.format();
    // itemNumber counts from 0, so the first item of a list starting at 4 is numbered 4.
    const int number = list.itemNumber(block) + listStart(format);
    QString text = QString::number(number);
    switch (format.style()) {
    case QTextListFormat::ListLowerAlpha:
    case QTextListFormat::ListUpperAlpha:
        text = alphabeticNumber(number);
        break;
    case QTextListFormat::ListLowerRoman:
    case QTextListFormat::ListUpperRoman:
        // Outside 1..4999 the decimal number stays in place of a roman one.
        if (number > 0 && number < 5000)
            text = romanNumber(number);
        break;
    default:
        break;
    }
    // Uppercase is applied after the letters are built, so lowercase tables serve both cases.
    if (format.style() == QTextListFormat::ListUpperAlpha ||
        format.style() == QTextListFormat::ListUpperRoman)
        text = text.toUpper();
    return format.numberPrefix() + text + listNumberSuffix(format);
}

QString listNumberSuffix(const QTextListFormat& format) {
    return format.hasProperty(QTextFormat::ListNumberSuffix) ? format.numberSuffix()
                                                             : QStringLiteral("."); // as Qt shows
}

QTextCharFormat groupFormat(const RtfKeptGroup& group) {
    QTextCharFormat format;
    format.setObjectType(objectType);
    // The whole group is stored as a map, and the key beside it is qHash of its text truncated to
    // int.
    format.setProperty(groupProperty, group.toVariant());
    format.setProperty(groupKeyProperty, int(qHash(group.rtf)));
    return format;
}

bool isKeptGroup(const QTextFormat& format) {
    // Both are required; the object type alone may be on a format that does not carry a group.
    return format.objectType() == objectType && format.hasProperty(groupProperty);
}

bool endsWithSectionBreak(const QTextBlock& block) {
    // An empty paragraph has no last fragment and so ends no section.
    auto last = block.end();
    if (last == block.begin())
        return false;
    --last;
    // Only the last fragment is examined, and its group is decoded from the variant to read its
    // word.
    const QTextCharFormat format = last.fragment().charFormat();
    return isKeptGroup(format) &&
           last.fragment().text().endsWith(QChar::ObjectReplacementCharacter) &&
           RtfKeptGroup::fromVariant(format.property(groupProperty)).word == u"sect";
}

bool isFootnoteMark(const QTextFormat& format) {
    return format.objectType() == footnoteMarkType;
}

void showFootnoteMarks(QTextDocument* document) {
    QAbstractTextDocumentLayout* layout = document->documentLayout();
    // The handler's QObject parent is the layout, which deletes it along with itself.
    layout->registerHandler(footnoteMarkType, new FootnoteMarkDrawer(layout));
}

void replaceKeptObjects(QTextDocument* document) {
    // The object characters, found by their fragments, then replaced from the end so that the
    // positions still to come do not move.
    QList<std::pair<int, QTextCharFormat>> objects;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const QTextCharFormat format = fragment.charFormat();
            if (!isKeptGroup(format) && !isFootnoteMark(format))
                continue;
            const QString text = fragment.text();
            // One fragment can hold several object characters that share a format, and each is
            // collected.
            for (int i = 0; i < text.size(); ++i) {
                if (text.at(i) == QChar::ObjectReplacementCharacter)
                    objects.append({fragment.position() + i, format});
            }
        }
    }
    QTextCursor cursor(document);
    // Wrapping the edits in an edit block makes them one undo step.
    cursor.beginEditBlock();
    for (auto it = objects.crbegin(); it != objects.crend(); ++it) {
        const auto& [position, format] = *it;
        cursor.setPosition(position);
        cursor.setPosition(position + 1, QTextCursor::KeepAnchor);
        // A kept group's character is removed outright.
        if (isKeptGroup(format)) {
            cursor.removeSelectedText();
        } else {
            QTextCharFormat text = format;
            // The object type is cleared, or the inserted number would be laid out as another
            // footnote-mark object. Inserting over the selection replaces the mark character.
            text.setObjectType(QTextFormat::NoObject);
            text.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
            cursor.insertText(format.property(footnoteNumberProperty).toString(), text);
        }
    }
    cursor.endEditBlock();
}

QList<RtfKeptGroup> documentGroups(const QTextDocument& document) {
    QList<RtfKeptGroup> groups;
    // Without the property the list is empty, so a document that was never given groups has none.
    for (const QVariant& group : document.property(documentGroupsProperty).toList())
        groups.append(RtfKeptGroup::fromVariant(group));
    return groups;
}

void setDocumentGroups(QTextDocument* document, const QList<RtfKeptGroup>& groups) {
    QVariantList list;
    for (const RtfKeptGroup& group : groups)
        list.append(group.toVariant());
    document->setProperty(documentGroupsProperty, list);
}

} // namespace RtfKept

#include "RtfKeptGroup.moc"
