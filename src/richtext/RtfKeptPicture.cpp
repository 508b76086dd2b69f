#include "RtfKeptPicture.h"

#include "RtfLexer.h"

#include <QHash>
#include <QVariantMap>

#include <cmath>

namespace {

constexpr double twipsPerPixel = 15.0; // 1440 twips and 96 pixels an inch

int twipsFromPixels(double pixels) {
    return int(std::lround(pixels * twipsPerPixel));
}

bool sameSize(QSizeF a, QSizeF b) {
    return std::abs(a.width() - b.width()) < 0.5 && std::abs(a.height() - b.height()) < 0.5;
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
    if (sameSize(size, shownSize))
        return group;
    const QHash<QStringView, int> values{{u"picwgoal", twipsFromPixels(size.width())},
                                         {u"pichgoal", twipsFromPixels(size.height())},
                                         {u"picscalex", 100},
                                         {u"picscaley", 100}};
    QString out;
    qsizetype copied = 0;
    bool widthGiven = false;
    bool heightGiven = false;
    RtfLexer lexer(group);
    for (RtfToken token = lexer.next(); token.type != RtfToken::Type::End; token = lexer.next()) {
        // Only the picture's own words: a group within it may use the same words otherwise.
        if (token.type != RtfToken::Type::ControlWord || lexer.depth() != 1 ||
            !values.contains(token.text))
            continue;
        qsizetype from = token.text.data() - group.constData() + token.text.size();
        qsizetype to = from;
        if (to < group.size() && group[to] == u'-')
            ++to;
        while (to < group.size() && group[to].isDigit())
            ++to;
        out += QStringView(group).sliced(copied, from - copied);
        out += QString::number(values.value(token.text));
        copied = to;
        widthGiven = widthGiven || token.text == u"picwgoal";
        heightGiven = heightGiven || token.text == u"pichgoal";
    }
    out += QStringView(group).sliced(copied);
    if (!widthGiven)
        out += QStringLiteral("\\picwgoal") + QString::number(values.value(u"picwgoal"));
    if (!heightGiven)
        out += QStringLiteral("\\pichgoal") + QString::number(values.value(u"pichgoal"));
    return out;
}
