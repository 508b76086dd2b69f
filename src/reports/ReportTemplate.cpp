/*
 * Reads an XML report template into a ReportTemplate. load makes a TemplateReader, and its read
 * method opens the file and checks that the root is <report>. It then descends one reader function
 * per element level: readReport, then readMaster, then readGroup or readDetail, then readBand,
 * then readObject. Each level loops on readNextStartElement until its own element closes.
 * Attributes come through small helpers that apply fallbacks, parse numbers and turn millimetres
 * into dots. Bracketed values in texts become TextParts whose link is an index into the caller's
 * link list. Every problem throws a ReportError through fail or failAtLine, naming the file and,
 * where known, the line.
 */
#include "ReportTemplate.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>

// True when any object is a memo or rich-text object; a band with no objects never flows.
bool Band::flows() const {
    return std::any_of(objects.begin(), objects.end(),
                       [](const ReportObject& object) { return object.flows(); });
}

namespace {

// Reads one template; every problem becomes a ReportError naming the file and the line.
class TemplateReader {
public:
    // links_ is kept as a reference, so the caller's vector must outlive the reader; load uses the
    // reader only within its own call, which keeps that true.
    TemplateReader(const QString& path, const std::vector<LinkFields>& links)
        : path_(path)
        , links_(links) {}

    ReportTemplate read() {
        // The file is local, and xml_ reads from it through a pointer, so all parsing has to
        // finish before read returns.
        QFile file(path_);
        if (!file.exists())
            fail(QStringLiteral("the file is missing. Reinstall Pelmar or put the template back "
                                "in its Reports folder."));
        if (!file.open(QIODevice::ReadOnly))
            fail(QStringLiteral("the file cannot be read (%1).").arg(file.errorString()));
        xml_.setDevice(&file);
        ReportTemplate result;
        result.fileName = QFileInfo(path_).fileName();
        // readNextStartElement skips the XML prolog and comments and stops at the first element,
        // which must be <report>.
        if (!xml_.readNextStartElement() || xml_.name() != u"report")
            failAtLine(QStringLiteral("it is not a report template (an XML file whose root "
                                      "element is <report>)."));
        readReport(result);
        // Each reading loop ends quietly when the reader hits an error, because
        // readNextStartElement then returns false; this check turns such an error into a
        // ReportError once the tree has been walked.
        if (xml_.hasError())
            failAtLine(QStringLiteral("it is not well-formed XML: %1.").arg(xml_.errorString()));
        return result;
    }

private:
    [[noreturn]] void fail(const QString& what) const {
        throw ReportError(QStringLiteral("The report template \"%1\" cannot be used: %2")
                              .arg(QDir::toNativeSeparators(path_), what));
    }
    [[noreturn]] void failAtLine(const QString& what) const {
        // When the reader holds a real XML error, that error and its line are reported in place of
        // the given message. For example, a nested element inside a <text> ends up here as a
        // not-well-formed message.
        if (xml_.hasError() && xml_.error() != QXmlStreamReader::CustomError)
            fail(QStringLiteral("it is not well-formed XML (line %1: %2).")
                     .arg(xml_.lineNumber())
                     .arg(xml_.errorString()));
        fail(QStringLiteral("line %1: %2").arg(xml_.lineNumber()).arg(what));
    }

    // A missing attribute gives the fallback; an attribute that is present but empty gives the
    // empty string, not the fallback.
    QString attribute(const char* name, const QString& fallback = {}) const {
        const auto attributes = xml_.attributes();
        const QString key = QString::fromLatin1(name);
        return attributes.hasAttribute(key) ? attributes.value(key).toString() : fallback;
    }

    double number(const char* name, double fallback = 0) const {
        const QString text = attribute(name);
        if (text.isEmpty())
            return fallback;
        bool ok = false;
        const double value = text.toDouble(&ok);
        if (!ok)
            failAtLine(QStringLiteral("the value \"%1\" of %2 is not a number.")
                           .arg(text, QString::fromLatin1(name)));
        return value;
    }

    // The fallback is also in millimetres and is converted as well. For example, height="25.4"
    // becomes 25.4 × 300 / 25.4 = 300 dots.
    double dots(const char* name, double fallbackMm = 0) const {
        return ReportTemplate::dotsFromMm(number(name, fallbackMm));
    }

    // Only the exact lowercase words true, 1 and yes count as set; "True", "on" or a missing
    // attribute are all false.
    bool flag(const char* name) const {
        const QString text = attribute(name);
        return text == u"true" || text == u"1" || text == u"yes";
    }

    // The font and size on <report> are stored before any band is read, because font() uses them
    // as the defaults for every object. The page attributes sit on this same element, so readPage
    // runs before moving into the children. A band element given twice keeps the last one read.
    void readReport(ReportTemplate& report) {
        report.title = attribute("title");
        defaultFamily_ = attribute("font", QStringLiteral("Liberation Serif"));
        defaultSize_ = number("size", 10);
        readPage(report);
        while (xml_.readNextStartElement()) {
            const auto name = xml_.name();
            if (name == u"pageHeader")
                report.pageHeader = readBand();
            else if (name == u"pageFooter")
                report.pageFooter = readBand();
            else if (name == u"title")
                report.reportTitle = readBand();
            else if (name == u"summary")
                report.summary = readBand();
            else if (name == u"master")
                readMaster(report);
            else
                unknownElement();
        }
    }

    void readPage(ReportTemplate& report) {
        // Paper names are compared case-sensitively, so "a4" fails.
        static const std::vector<std::pair<QString, QPageSize::PageSizeId>> papers = {
            {QStringLiteral("A4"), QPageSize::A4},
            {QStringLiteral("Letter"), QPageSize::Letter},
            {QStringLiteral("Legal"), QPageSize::Legal},
            {QStringLiteral("A5"), QPageSize::A5}};
        const QString paper = attribute("paper", QStringLiteral("A4"));
        const auto found = std::find_if(papers.begin(), papers.end(),
                                        [&](const auto& known) { return known.first == paper; });
        if (found == papers.end())
            failAtLine(QStringLiteral("the paper \"%1\" is not one of A4, A5, Letter and Legal.")
                           .arg(paper));
        // Any orientation other than exactly "landscape", including none, gives portrait.
        const auto orientation = attribute("orientation") == u"landscape" ? QPageLayout::Landscape
                                                                          : QPageLayout::Portrait;
        // The margins default to 15 mm on each side; a given value needs exactly four
        // space-separated tokens.
        QMarginsF margins(15, 15, 15, 15);
        const QStringList given = attribute("margins").split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (given.size() == 4)
            margins = QMarginsF(given[0].toDouble(), given[1].toDouble(), given[2].toDouble(),
                                given[3].toDouble());
        else if (!given.isEmpty())
            failAtLine(QStringLiteral("margins are four numbers: left, top, right and bottom."));
        report.pageLayout =
            QPageLayout(QPageSize(found->second), orientation, margins, QPageLayout::Millimeter);
    }

    // The master link is resolved first, so an unknown link fails before any band is read. Every
    // <detail> is appended in file order, while a second <group> replaces the first.
    void readMaster(ReportTemplate& report) {
        report.masterLink = linkIndex(attribute("link"));
        while (xml_.readNextStartElement()) {
            const auto name = xml_.name();
            if (name == u"header")
                report.masterHeader = readBand();
            else if (name == u"data")
                report.masterData = readBand();
            else if (name == u"footer")
                report.masterFooter = readBand();
            else if (name == u"group")
                report.group = readGroup();
            else if (name == u"detail")
                report.details.push_back(readDetail());
            else
                unknownElement();
        }
    }

    GroupSection readGroup() {
        GroupSection group;
        // The group expression is parsed like a text, so "[frxDBMaster.name]" becomes a single
        // Field part.
        group.expression = parts(attribute("expression"));
        while (xml_.readNextStartElement()) {
            if (xml_.name() == u"header")
                group.header = readBand();
            else if (xml_.name() == u"footer")
                group.footer = readBand();
            else
                unknownElement();
        }
        return group;
    }

    DetailSection readDetail() {
        DetailSection detail;
        detail.link = linkIndex(attribute("link"));
        while (xml_.readNextStartElement()) {
            if (xml_.name() == u"header")
                detail.header = readBand();
            else if (xml_.name() == u"data")
                detail.data = readBand();
            else if (xml_.name() == u"footer")
                detail.footer = readBand();
            else
                unknownElement();
        }
        return detail;
    }

    // The height and newPage attributes must be read here, before the loop moves the reader into
    // the children. Every child element is taken as an object.
    Band readBand() {
        Band band;
        band.height = dots("height");
        band.startNewPage = flag("newPage");
        while (xml_.readNextStartElement())
            band.objects.push_back(readObject());
        return band;
    }

    ReportObject readObject() {
        static const std::vector<std::pair<QString, ReportObject::Kind>> kinds = {
            {QStringLiteral("text"), ReportObject::Kind::Text},
            {QStringLiteral("memo"), ReportObject::Kind::Memo},
            {QStringLiteral("rich"), ReportObject::Kind::Rich},
            {QStringLiteral("check"), ReportObject::Kind::CheckBox},
            {QStringLiteral("line"), ReportObject::Kind::Line},
            {QStringLiteral("frame"), ReportObject::Kind::Frame}};
        // unknownElement throws, so kind is never the end iterator when it is dereferenced below.
        const auto kind = std::find_if(kinds.begin(), kinds.end(), [&](const auto& known) {
            return xml_.name() == known.first;
        });
        if (kind == kinds.end())
            unknownElement();
        ReportObject object;
        object.kind = kind->second;
        object.rect = QRectF(dots("x"), dots("y"), dots("width"), dots("height"));
        object.font = font();
        object.color = colour("color", Qt::black);
        object.background = colour("background", QColor());
        object.alignment = alignment();
        object.border = flag("border");
        object.lineWidth = dots("lineWidth", 0.25);
        // The field attribute is read before readElementText, because that call moves the reader
        // to the end element, where the attributes are no longer available.
        const QString field = attribute("field");
        // ErrorOnUnexpectedElement makes a child element inside an object an XML error. That error
        // ends the enclosing loops and is reported by read.
        const QString text = xml_.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
        switch (object.kind) {
        case ReportObject::Kind::Text:
        case ReportObject::Kind::Memo:
            object.parts = parts(text);
            break;
        case ReportObject::Kind::Rich:
        case ReportObject::Kind::CheckBox:
            // The element's own text is ignored here. The field attribute is wrapped in brackets
            // and parsed, so field="frxDBMaster.notes" yields one Field part. Anything that parses
            // into other or extra parts fails.
            object.parts = parts(QLatin1Char('[') + field + QLatin1Char(']'));
            if (object.parts.size() != 1 || object.parts.front().kind != TextPart::Kind::Field)
                failAtLine(QStringLiteral("a rich-text or check-box object names one field as "
                                          "field=\"link.field\"."));
            break;
        case ReportObject::Kind::Line:
        case ReportObject::Kind::Frame:
            break;
        }
        return object;
    }

    // Point sizes are turned into pixels at the layout's 300 dots per inch. For example, size 10
    // gives 10 × 300 / 72 ≈ 41.7, which rounds to 42 pixels; the result is never below 1.
    QFont font() const {
        QFont result(attribute("font", defaultFamily_));
        result.setPixelSize(
            qMax(1, qRound(number("size", defaultSize_) * ReportTemplate::dotsPerInch / 72.0)));
        result.setBold(flag("bold"));
        result.setItalic(flag("italic"));
        return result;
    }

    QColor colour(const char* name, const QColor& fallback) const {
        const QString text = attribute(name);
        if (text.isEmpty())
            return fallback;
        // Accepts the colour names and #-hex forms that QColor::fromString parses. An empty
        // attribute gives the fallback, which for background is an invalid colour meaning no
        // background.
        const QColor result = QColor::fromString(text);
        if (!result.isValid())
            failAtLine(QStringLiteral("\"%1\" is not a colour.").arg(text));
        return result;
    }

    Qt::Alignment alignment() const {
        // Unrecognised values for align or valign fall back to left and top without an error.
        const QString align = attribute("align", QStringLiteral("left"));
        Qt::Alignment result = align == u"center"    ? Qt::AlignHCenter
                               : align == u"right"   ? Qt::AlignRight
                               : align == u"justify" ? Qt::AlignJustify
                                                     : Qt::AlignLeft;
        const QString vertical = attribute("valign", QStringLiteral("top"));
        result |= vertical == u"middle"   ? Qt::AlignVCenter
                  : vertical == u"bottom" ? Qt::AlignBottom
                                          : Qt::AlignTop;
        return result;
    }

    // A text with [link.field], [link.field|date], [Page], [TotalPages] and [Date] in it.
    std::vector<TextPart> parts(const QString& text) const {
        // A value is any bracketed run with no bracket inside it. "Page [Page] of [TotalPages]"
        // gives the parts Literal "Page ", Page, Literal " of ", TotalPages. A lone "[" stays part
        // of a literal, and empty text gives no parts.
        static const QRegularExpression value(QStringLiteral("\\[([^\\[\\]]*)\\]"));
        std::vector<TextPart> result;
        qsizetype at = 0;
        for (auto it = value.globalMatch(text); it.hasNext();) {
            const auto match = it.next();
            if (match.capturedStart() > at)
                result.push_back(
                    {TextPart::Kind::Literal, text.mid(at, match.capturedStart() - at)});
            result.push_back(valuePart(match.captured(1).trimmed()));
            at = match.capturedEnd();
        }
        if (at < text.size())
            result.push_back({TextPart::Kind::Literal, text.mid(at)});
        return result;
    }

    TextPart valuePart(const QString& name) const {
        // The three report values are matched case-sensitively after trimming; every other name
        // must be a link.field reference.
        if (name == u"Page")
            return {TextPart::Kind::Page, {}};
        if (name == u"TotalPages")
            return {TextPart::Kind::TotalPages, {}};
        if (name == u"Date")
            return {TextPart::Kind::Today, {}};
        QString reference = name;
        // A "|date" suffix is removed and sets asDate, so "frxDBMaster.born|date" looks up the
        // field born.
        const bool asDate = reference.endsWith(QStringLiteral("|date"));
        if (asDate)
            reference.chop(5);
        // The name is split at its first dot: the part before it is the link and the rest is the
        // field name.
        const qsizetype dot = reference.indexOf(QLatin1Char('.'));
        if (dot < 0)
            failAtLine(QStringLiteral("[%1] names no value; use [link.field], [Page], "
                                      "[TotalPages] or [Date].")
                           .arg(name));
        const int link = linkIndex(reference.left(dot));
        const QString field = reference.mid(dot + 1);
        // The field is found case-insensitively, but the part keeps the name as written in the
        // template.
        if (!links_[std::size_t(link)].fields.contains(field, Qt::CaseInsensitive))
            failAtLine(QStringLiteral("the link \"%1\" has no field \"%2\".")
                           .arg(links_[std::size_t(link)].link, field));
        TextPart part{TextPart::Kind::Field, field, link};
        part.asDate = asDate;
        return part;
    }

    // Link names match case-insensitively and the first match wins. The returned index is the
    // link's position in the caller's list, and the error message lists every known link.
    int linkIndex(const QString& name) const {
        for (std::size_t i = 0; i < links_.size(); ++i) {
            if (links_[i].link.compare(name, Qt::CaseInsensitive) == 0)
                return int(i);
        }
        QStringList known;
        for (const LinkFields& link : links_)
            known << link.link;
        failAtLine(QStringLiteral("the link \"%1\" is not one this report has (%2).")
                       .arg(name, known.join(QStringLiteral(", "))));
    }

    [[noreturn]] void unknownElement() const {
        failAtLine(QStringLiteral("<%1> is not known here.").arg(xml_.name().toString()));
    }

    QString path_;
    const std::vector<LinkFields>& links_;
    QXmlStreamReader xml_;
    // defaultFamily_ and defaultSize_ are set by readReport before any object asks font() for
    // them.
    QString defaultFamily_;
    double defaultSize_ = 10;
};

} // namespace

ReportTemplate ReportTemplate::load(const QString& path, const std::vector<LinkFields>& links) {
    return TemplateReader(path, links).read();
}
