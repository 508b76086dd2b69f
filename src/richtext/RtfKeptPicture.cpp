/*
 * Keeps an RTF picture's group text and bytes together with the size it was shown at, and turns
 * them to a QVariantMap and back. forEachPictureWord finds each control word at the picture's own
 * depth, with the span of its number. When the picture is shown at another size, groupForSize
 * rewrites its goal sizes from the new pixel size plus any cropping and resets its scales to 100.
 * The rest of the group is copied as it stands.
 */
#include "RtfKeptPicture.h"

#include "RtfLexer.h"

#include <QHash>
#include <QVariantMap>

#include <cmath>
#include <functional>

namespace {

constexpr double twipsPerPixel = 15.0; // 1440 twips and 96 pixels an inch

// 100 pixels give 1500 twips.
int twipsFromPixels(double pixels) {
    return int(std::lround(pixels * twipsPerPixel));
}

bool sameSize(QSizeF a, QSizeF b) {
    // Sizes within half a pixel count as the same, so float layout sizes match the stored one.
    return std::abs(a.width() - b.width()) < 0.5 && std::abs(a.height() - b.height()) < 0.5;
}

// The picture's own words (not those of a group within it) and their values.
void forEachPictureWord(
    QStringView group,
    const std::function<void(QStringView word, int value, qsizetype from, qsizetype to)>& found) {
    RtfLexer lexer(group);
    for (RtfToken token = lexer.next(); token.type != RtfToken::Type::End; token = lexer.next()) {
        // Depth 1 is inside the picture group itself, so words in nested groups are passed over.
        if (token.type != RtfToken::Type::ControlWord || lexer.depth() != 1)
            continue;
        const qsizetype from = token.text.data() - group.data() + token.text.size();
        qsizetype to = from;
        if (to < group.size() && group[to] == u'-')
            ++to;
        while (to < group.size() && group[to].isDigit())
            ++to;
        found(token.text, token.param, from, to);
    }
}

} // namespace

QVariant RtfKeptPicture::toVariant() const {
    return QVariantMap{{QStringLiteral("group"), group},
                       {QStringLiteral("data"), data},
                       {QStringLiteral("shownSize"), shownSize}};
}

RtfKeptPicture RtfKeptPicture::fromVariant(const QVariant& value) {
    const QVariantMap map = value.toMap();
    return {map.value(QStringLiteral("group")).toString(),
            map.value(QStringLiteral("data")).toByteArray(),
            map.value(QStringLiteral("shownSize")).toSizeF()};
}

QString RtfKeptPicture::groupForSize(QSizeF size) const {
    // An unchanged size writes the group back as it came.
    if (sameSize(size, shownSize))
        return group;
    // The goal sizes are those before cropping.
    QHash<QStringView, int> crops;
    forEachPictureWord(group, [&](QStringView word, int value, qsizetype, qsizetype) {
        if (word.startsWith(u"piccrop"))
            crops.insert(word.sliced(7), std::max(0, value));
    });
    // A picture 200 pixels wide with \piccropl150 gets \picwgoal 3150. Scales go back to 100
    // because the goal now holds the shown size.
    const QHash<QStringView, int> values{
        {u"picwgoal", twipsFromPixels(size.width()) + crops.value(u"l") + crops.value(u"r")},
        {u"pichgoal", twipsFromPixels(size.height()) + crops.value(u"t") + crops.value(u"b")},
        {u"picscalex", 100},
        {u"picscaley", 100}};
    QString out;
    qsizetype copied = 0;
    bool widthGiven = false;
    bool heightGiven = false;
    // Each wanted word's number is replaced in place, and the flags note whether the group had the
    // goal words at all.
    forEachPictureWord(group, [&](QStringView word, int, qsizetype from, qsizetype to) {
        if (!values.contains(word))
            return;
        out += QStringView(group).sliced(copied, from - copied);
        out += QString::number(values.value(word));
        copied = to;
        widthGiven = widthGiven || word == u"picwgoal";
        heightGiven = heightGiven || word == u"pichgoal";
    });
    out += QStringView(group).sliced(copied);
    // A group without a goal word gets one added after the copied text; scale words that were
    // never there are not added.
    if (!widthGiven)
        out += QStringLiteral("\\picwgoal") + QString::number(values.value(u"picwgoal"));
    if (!heightGiven)
        out += QStringLiteral("\\pichgoal") + QString::number(values.value(u"pichgoal"));
    return out;
}
