/*
 * Lays out a banded report over linked data sources into pages and draws them onto a painter, an
 * image, a PDF file or a list of texts. Pagination walks a Cursor through the bands in print
 * order: title, master header, each master row with its group header, data and detail bands, then
 * the footers and the summary. A Layout without a painter measures each page and records where it
 * starts. Drawing a page runs layPage again from that stored start with a painter, so measuring
 * and drawing share one path and come out the same. Band values come from moving the links to the
 * cursor's rows; flowing memo and rich-text objects become QTextDocuments, prepared ahead for
 * master rows by ReportFlows and kept from measuring for drawing.
 */
#include "ReportDocument.h"

#include "ReportFlows.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>

#include <algorithm>
#include <limits>

namespace {

// Null gives empty text. A date field that is a QDate, or whose first ten characters parse as an
// ISO date, reads as d MMM yyyy, so "1900-03-12T10:00" gives "12 Mar 1900". Anything else is shown
// as its text.
QString displayed(const QVariant& value, bool asDate) {
    if (value.isNull())
        return {};
    if (asDate) {
        const QDate date = value.typeId() == QMetaType::QDate
                               ? value.toDate()
                               : QDate::fromString(value.toString().left(10), Qt::ISODate);
        if (date.isValid())
            return date.toString(QStringLiteral("d MMM yyyy"));
    }
    return value.toString();
}

// Where a slice of a laid-out document that should end at `to` ends: at the top of the first
// line that would be cut, unless that line starts at the slice's start (a line or picture
// taller than the page), which is then cut where the page ends.
double cutInDocument(QTextDocument& document, double from, double to) {
    // A slice that reaches the document's end needs no cut.
    if (to >= document.size().height())
        return to;
    double cut = to;
    auto* layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QRectF box = layout->blockBoundingRect(block);
        if (box.bottom() <= from || box.top() >= to)
            continue;
        const QTextLayout* lines = block.layout();
        for (int i = 0; i < lines->lineCount(); ++i) {
            const QTextLine line = lines->lineAt(i);
            const double top = box.top() + line.y();
            // Only a line that starts inside the slice, strictly after `from`, and runs past `to`
            // moves the cut. For slice 0 to 100, a line at 90 of height 15 cuts at 90, while a
            // line at 0 that is 150 tall leaves the cut at 100.
            if (top > from && top < to && top + line.height() > to)
                cut = std::min(cut, top);
        }
    }
    return cut;
}

QStringList textsOfSlice(QTextDocument& document, double from, double to) {
    QStringList texts;
    auto* layout = document.documentLayout();
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QRectF box = layout->blockBoundingRect(block);
        // Only blocks whose top lies in [from, to) are listed, so a block split across pages is
        // listed on the page where it starts.
        if (box.top() >= from && box.top() < to && !block.text().isEmpty())
            texts << block.text();
    }
    return texts;
}

} // namespace

// The bands in the order they print; End marks the report as finished.
enum class Stage {
    Title,
    MasterHeader,
    GroupHeader,
    MasterData,
    DetailHeader,
    DetailData,
    DetailFooter,
    GroupFooter,
    MasterFooter,
    Summary,
    End
};

// A place in the report: a band at a master row (and detail row), and how much of the band's
// height earlier pages already showed.
struct ReportDocument::Cursor {
    Stage stage = Stage::Title;
    int row = 0;
    int detail = 0;
    int detailRow = 0;
    // Height of the current band already drawn on earlier pages, in band coordinates; 0 when the
    // band starts on this page.
    double shown = 0;

    // `shown` is left out, so a band continued on a new page is still the same place and keeps its
    // filled values.
    bool samePlace(const Cursor& other) const {
        return stage == other.stage && row == other.row && detail == other.detail &&
               detailRow == other.detailRow;
    }
};

// A band with its values filled in: the texts of its text objects and the laid-out documents
// of its memo and rich-text objects, with the height it takes.
struct ReportDocument::Placed {
    Cursor place;
    const Band* band = nullptr;
    std::vector<QString> texts;                        // by object
    std::vector<std::unique_ptr<QTextDocument>> flows; // by object; empty for the others
    // The band's own height, grown to fit the tallest flowing object.
    double height = 0;
};

// Lays out pages one after the other from a cursor; with a painter it draws them as well.
class ReportDocument::Layout {
public:
    Layout(ReportDocument& document, int totalPages)
        : doc_(document)
        , report_(document.report_)
        , totalPages_(totalPages)
        , masterRows_(document.links_[std::size_t(report_.masterLink)].rowCount()) {
        // area_ is the printable rectangle in report dots: the page less its margins, converted
        // from millimetres.
        const QRectF page = report_.pageLayout.fullRect(QPageLayout::Millimeter);
        const QMarginsF margins = report_.pageLayout.margins(QPageLayout::Millimeter);
        area_ = QRectF(
            ReportTemplate::dotsFromMm(margins.left()), ReportTemplate::dotsFromMm(margins.top()),
            ReportTemplate::dotsFromMm(page.width() - margins.left() - margins.right()),
            ReportTemplate::dotsFromMm(page.height() - margins.top() - margins.bottom()));
    }

    // Lays out the page `pageIndex` that starts at `start`; returns where the next page starts.
    Cursor layPage(const Cursor& start, int pageIndex, QPainter* painter, QStringList* texts) {
        painter_ = painter;
        texts_ = texts;
        // Pages count from 1 for the Page and TotalPages fields.
        page_ = pageIndex + 1;
        Cursor at = start;
        // Skipping empty bands first means a page never starts on one.
        skipEmptyBands(at);
        if (at.stage != Stage::End)
            moveLinks(at);
        const double contentTop = area_.top() + report_.pageHeader.height;
        const double contentBottom = area_.bottom() - report_.pageFooter.height;
        // Less than 5 mm between the header and the footer is treated as no room, and the template
        // is refused.
        if (contentBottom - contentTop < ReportTemplate::dotsFromMm(5))
            throw ReportError(QStringLiteral("The report template \"%1\" cannot be used: its "
                                             "page header and footer leave no room on the page.")
                                  .arg(report_.fileName));
        if (drawing())
            drawFixedBand(report_.pageHeader, area_.top());
        double y = contentTop;
        bool pageEmpty = true;
        while (at.stage != Stage::End) {
            const Band& band = bandAt(at);
            // A band marked to start a new page ends this page, unless the page is still empty or
            // the band continues from an earlier page.
            if (band.startNewPage && !pageEmpty && at.shown == 0)
                break;
            const Placed& placed = place(at);
            const double left = placed.height - at.shown;
            const double room = contentBottom - y;
            if (left <= room) {
                drawSlice(placed, at.shown, placed.height, y);
                y += left;
                at = advance(at);
                skipEmptyBands(at);
                pageEmpty = false;
                continue;
            }
            // A flowing band is cut at a line of its documents; a fixed band is cut only by the
            // room left.
            double cut =
                band.flows() ? cutBand(placed, at.shown, at.shown + room) : at.shown + room;
            // A band that fits on a page of its own starts on the next one rather than leaving
            // its fixed part here alone.
            const bool tooLittle = cut <= at.shown || (at.shown == 0 && cut < band.height);
            // On a page that already has content, a fixed band that does not fit, or a flowing
            // band whose cut gives too little, moves whole to the next page. For example, a band
            // 300 tall with 120 room whose cut falls at 80 waits for the next page.
            if (!pageEmpty && (tooLittle || !band.flows()))
                break;
            // On an empty page nothing can wait, so a cut that gives no progress becomes the full
            // room, cutting through a line.
            if (cut <= at.shown)
                cut = at.shown + room;
            drawSlice(placed, at.shown, cut, y);
            if (band.flows()) {
                // The next page resumes this band at the cut.
                at.shown = cut;
            } else { // taller than a page: cut visibly and go on
                at = advance(at);
                skipEmptyBands(at);
            }
            // After any cut the page is full.
            break;
        }
        if (drawing()) {
            // The footer shows the values of the page's first rows. Those of the master alone
            // are read there without moving, which would load the master's details again.
            int footerRow = -1;
            // Layout moves the links (in place, detailRows and groupKey), so they no longer hold
            // the page's first rows. Only when the report runs past this page, and the page did
            // not end where it started, are the footer's rows put back.
            if (at.stage != Stage::End && !at.samePlace(start) && masterRows_ > 0) {
                if (readsOnlyMaster(report_.pageFooter))
                    footerRow = masterRowOf(start);
                else
                    moveLinks(start);
            }
            drawFixedBand(report_.pageFooter, contentBottom, footerRow);
        }
        return at;
    }

private:
    bool drawing() const { return painter_ || texts_; }

    const ReportLink& link(int index) const { return doc_.links_[std::size_t(index)]; }

    const Band& bandAt(const Cursor& at) const {
        // An empty band for End, so every stage has a band to return.
        static const Band none;
        switch (at.stage) {
        case Stage::Title:
            return report_.reportTitle;
        case Stage::MasterHeader:
            return report_.masterHeader;
        case Stage::GroupHeader:
            return report_.group->header;
        case Stage::MasterData:
            return report_.masterData;
        case Stage::DetailHeader:
            return report_.details[std::size_t(at.detail)].header;
        case Stage::DetailData:
            return report_.details[std::size_t(at.detail)].data;
        case Stage::DetailFooter:
            return report_.details[std::size_t(at.detail)].footer;
        case Stage::GroupFooter:
            return report_.group->footer;
        case Stage::MasterFooter:
            return report_.masterFooter;
        case Stage::Summary:
            return report_.summary;
        case Stage::End:
            break;
        }
        return none;
    }

    void skipEmptyBands(Cursor& at) {
        while (at.stage != Stage::End && bandAt(at).isEmpty())
            at = advance(at);
    }

    // The place after `at`, in the order the bands are printed.
    Cursor advance(const Cursor& at) {
        switch (at.stage) {
        case Stage::Title:
            // Without master rows, the master header, rows and footer are passed over for the
            // summary.
            return masterRows_ > 0 ? Cursor{Stage::MasterHeader} : Cursor{Stage::Summary};
        case Stage::MasterHeader:
            return startOfRow(0);
        case Stage::GroupHeader:
            return {Stage::MasterData, at.row};
        case Stage::MasterData:
            return firstDetailWithRows(at.row, 0);
        case Stage::DetailHeader:
            return {Stage::DetailData, at.row, at.detail, 0};
        case Stage::DetailData:
            if (at.detailRow + 1 < detailRows(at.row, at.detail))
                return {Stage::DetailData, at.row, at.detail, at.detailRow + 1};
            return {Stage::DetailFooter, at.row, at.detail};
        case Stage::DetailFooter:
            return firstDetailWithRows(at.row, at.detail + 1);
        case Stage::GroupFooter:
            // After the last row's group footer comes the master footer.
            return at.row + 1 < masterRows_ ? startOfRow(at.row + 1) : Cursor{Stage::MasterFooter};
        case Stage::MasterFooter:
            return {Stage::Summary};
        case Stage::Summary:
        case Stage::End:
            break;
        }
        return {Stage::End};
    }

    Cursor startOfRow(int row) {
        // A group header starts row 0 and every row whose group key differs from the row before:
        // keys A, A, B give headers at rows 0 and 2.
        if (report_.group && (row == 0 || groupKey(row) != groupKey(row - 1)))
            return {Stage::GroupHeader, row};
        return {Stage::MasterData, row};
    }

    Cursor firstDetailWithRows(int row, int detail) {
        for (int d = detail; d < int(report_.details.size()); ++d) {
            if (detailRows(row, d) > 0)
                return {Stage::DetailHeader, row, d};
        }
        // A group footer follows the last row of a group: the last master row, or a row whose next
        // row has another key.
        if (report_.group && (row + 1 == masterRows_ || groupKey(row + 1) != groupKey(row)))
            return {Stage::GroupFooter, row};
        return row + 1 < masterRows_ ? startOfRow(row + 1) : Cursor{Stage::MasterFooter};
    }

    int detailRows(int row, int detail) {
        // Moving the master makes the detail link hold that row's details, so this leaves the
        // links moved; place moves them again before filling a band.
        link(report_.masterLink).moveTo(row);
        return link(report_.details[std::size_t(detail)].link).rowCount();
    }

    QString groupKey(int row) {
        link(report_.masterLink).moveTo(row);
        return evaluate(report_.group->expression);
    }

    // Makes the rows of the place current, master first, so that its details follow.
    static int masterRowOf(const Cursor& at) {
        // The title, master header, master footer and summary belong to no row and use row 0.
        const bool inRows = at.stage != Stage::Title && at.stage != Stage::MasterHeader &&
                            at.stage != Stage::MasterFooter && at.stage != Stage::Summary;
        return inRows ? at.row : 0;
    }

    void moveLinks(const Cursor& at) {
        if (masterRows_ == 0)
            return;
        link(report_.masterLink).moveTo(masterRowOf(at));
        // Only detail data bands set the detail row; other detail bands see whatever row the
        // detail link holds after the master moves.
        if (at.stage == Stage::DetailData)
            link(report_.details[std::size_t(at.detail)].link).moveTo(at.detailRow);
    }

    // The text of `parts`, with the master's fields taken from row `masterRow` when given, else
    // from the current rows.
    QString evaluate(const std::vector<TextPart>& parts, int masterRow = -1) const {
        QString text;
        for (const TextPart& part : parts) {
            switch (part.kind) {
            case TextPart::Kind::Literal:
                text += part.text;
                break;
            case TextPart::Kind::Field:
                // With a master row given, the master's fields are read by row without moving the
                // link; other links always read their current row.
                text += displayed(masterRow >= 0 && part.link == report_.masterLink
                                      ? link(part.link).valueAt(masterRow, part.text)
                                      : link(part.link).value(part.text),
                                  part.asDate);
                break;
            case TextPart::Kind::Page:
                text += QString::number(page_);
                break;
            case TextPart::Kind::TotalPages:
                // While measuring, totalPages_ is 0, so the count shown is the current page;
                // drawing passes the full count.
                text += QString::number(std::max(totalPages_, page_));
                break;
            case TextPart::Kind::Today:
                text += doc_.today_.toString(QStringLiteral("d MMM yyyy"));
                break;
            }
        }
        return text;
    }

    // Starts the flowing objects of the master rows after `row` on the workers, those that
    // read no other link's fields.
    void prepareRowsAfter(int row) {
        // Looks up to ReportFlows::rowsAhead rows past `row`, never past the last master row, and
        // skips rows already started, so each row is prepared once.
        const int last = std::min(masterRows_ - 1, row + ReportFlows::rowsAhead);
        for (int ahead = std::max(row + 1, preparedThrough_ + 1); ahead <= last; ++ahead) {
            for (const ReportObject& object : report_.masterData.objects) {
                // Objects that read other links are left out, since their values depend on the
                // detail link's current row.
                if (object.flows() && readsOnlyMaster(object.parts))
                    doc_.flows_->prepare(object, ahead, evaluate(object.parts, ahead));
            }
        }
        preparedThrough_ = std::max(preparedThrough_, last);
    }

    // Whether the fields of `parts` are all the master's.
    bool readsOnlyMaster(const std::vector<TextPart>& parts) const {
        return std::all_of(parts.begin(), parts.end(), [&](const TextPart& part) {
            return part.kind != TextPart::Kind::Field || part.link == report_.masterLink;
        });
    }

    bool readsOnlyMaster(const Band& band) const {
        return std::all_of(band.objects.begin(), band.objects.end(),
                           [&](const ReportObject& object) { return readsOnlyMaster(object.parts); });
    }

    // The band at `at` with its values; the band last placed is kept, so a band that runs on
    // over pages is filled once.
    const Placed& place(const Cursor& at) {
        if (placed_.band && placed_.place.samePlace(at))
            return placed_;
        moveLinks(at);
        if (at.stage == Stage::MasterData)
            prepareRowsAfter(at.row);
        const Band& band = bandAt(at);
        // When only measuring, the previous master row's documents are handed to flows_ before
        // placed_ is overwritten, so drawing can use them later.
        if (!drawing())
            keepFlowsForDrawing();
        placed_ = Placed{};
        placed_.place = at;
        placed_.band = &band;
        placed_.height = band.height;
        placed_.texts.resize(band.objects.size());
        placed_.flows.resize(band.objects.size());
        for (std::size_t i = 0; i < band.objects.size(); ++i) {
            const ReportObject& object = band.objects[i];
            // Lines and frames carry no text.
            if (object.kind == ReportObject::Kind::Line || object.kind == ReportObject::Kind::Frame)
                continue;
            placed_.texts[i] = evaluate(object.parts);
            if (!object.flows())
                continue;
            placed_.flows[i] = at.stage == Stage::MasterData
                                   ? doc_.flows_->take(object, at.row, placed_.texts[i])
                                   : doc_.flows_->make(object, placed_.texts[i]);
            // The gap under the object stays under it when the document grows. A band 50 tall, an
            // object from 10 to 30 and a document 80 tall give height 10 + 80 + 20 = 110.
            const double bottomGap = std::max(0.0, band.height - object.rect.bottom());
            placed_.height = std::max(
                placed_.height,
                object.rect.top() +
                    std::max(object.rect.height(), placed_.flows[i]->size().height()) + bottomGap);
        }
        return placed_;
    }

    // Hands the documents of the master row last placed to be drawn later, when pages are only
    // being found.
    void keepFlowsForDrawing() {
        if (!placed_.band || placed_.place.stage != Stage::MasterData)
            return;
        for (std::size_t i = 0; i < placed_.flows.size(); ++i) {
            if (placed_.flows[i])
                doc_.flows_->keep(placed_.band->objects[i], placed_.place.row, placed_.texts[i],
                                  std::move(placed_.flows[i]));
        }
    }

    // Where the slice of a flowing band from `from` should end to fit before `to`.
    double cutBand(const Placed& placed, double from, double to) const {
        double cut = to;
        for (std::size_t i = 0; i < placed.flows.size(); ++i) {
            const auto& flow = placed.flows[i];
            if (!flow)
                continue;
            const double top = placed.band->objects[i].rect.top();
            // Only documents that the slice's end falls inside need cutting.
            if (top >= to || top + flow->size().height() <= to)
                continue;
            // The slice is moved into the document's own coordinates and the cut back into the
            // band's; `from` is clamped at 0 for objects starting below it.
            cut = std::min(cut, top + cutInDocument(*flow, std::max(0.0, from - top), to - top));
        }
        return cut;
    }

    // Draws a page header or footer, with the master's fields from `masterRow` when given.
    void drawFixedBand(const Band& band, double y, int masterRow = -1) {
        if (band.isEmpty())
            return;
        Placed fixed;
        fixed.band = &band;
        fixed.height = band.height;
        fixed.flows.resize(band.objects.size());
        // Every object gets its text evaluated, with the master's fields read from masterRow when
        // one is given.
        for (const ReportObject& object : band.objects)
            fixed.texts.push_back(evaluate(object.parts, masterRow));
        drawSlice(fixed, 0, band.height, y);
    }

    // Draws the part of a band from `from` to `to` (band coordinates) at `y` on the page.
    void drawSlice(const Placed& placed, double from, double to, double y) {
        if (texts_)
            collectTexts(placed, from, to);
        if (!painter_)
            return;
        QPainter& p = *painter_;
        p.save();
        // Clipped to the slice's height on the page and shifted up by `from`, so band coordinates
        // from..to land at y.
        p.setClipRect(QRectF(area_.left(), y, area_.width(), to - from));
        p.translate(area_.left(), y - from);
        const auto& objects = placed.band->objects;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const ReportObject& object = objects[i];
            QRectF box = object.rect;
            if (placed.flows[i])
                box.setHeight(std::max(box.height(), placed.flows[i]->size().height()));
            if (box.bottom() < from || box.top() > to)
                continue;
            drawObject(object, box, placed.texts[i], placed.flows[i].get(), from, to);
        }
        p.restore();
    }

    void drawObject(const ReportObject& object, const QRectF& box, const QString& text,
                    QTextDocument* flow, double from, double to) {
        QPainter& p = *painter_;
        if (object.background.isValid())
            p.fillRect(box, object.background);
        const QPen pen(object.color, object.lineWidth);
        switch (object.kind) {
        case ReportObject::Kind::Text:
            p.save();
            p.setClipRect(box, Qt::IntersectClip);
            p.setFont(object.font);
            p.setPen(object.color);
            // The text is trimmed, then wrapped and clipped inside its box.
            p.drawText(box, int(object.alignment) | Qt::TextWordWrap, text.trimmed());
            p.restore();
            break;
        case ReportObject::Kind::Memo:
        case ReportObject::Kind::Rich: {
            p.save();
            p.translate(box.topLeft());
            // Only the part of the document inside the slice is painted, in the object's own
            // coordinates.
            const QRectF visible(0, std::max(0.0, from - box.top()), box.width(),
                                 to - std::max(from, box.top()));
            p.setClipRect(visible, Qt::IntersectClip);
            QAbstractTextDocumentLayout::PaintContext context;
            // Lines that only touch the slice belong to the page before or after: left out
            // here, their text is not found twice in the PDF.
            context.clip = visible.adjusted(0, 0.5, 0, -0.5);
            context.palette.setColor(QPalette::Text, object.color);
            flow->documentLayout()->draw(&p, context);
            p.restore();
            break;
        }
        case ReportObject::Kind::CheckBox:
            drawCheckBox(box, text, pen);
            break;
        case ReportObject::Kind::Line:
            p.setPen(pen);
            p.drawLine(box.topLeft(), box.bottomRight());
            break;
        case ReportObject::Kind::Frame:
            p.setPen(pen);
            p.drawRect(box);
            break;
        }
        if (object.border && object.kind != ReportObject::Kind::Frame) {
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            p.drawRect(box);
        }
    }

    void drawCheckBox(const QRectF& box, const QString& value, const QPen& pen) {
        QPainter& p = *painter_;
        const double side = std::min(box.width(), box.height());
        const QRectF square(box.topLeft(), QSizeF(side, side));
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(square);
        // Ticked for any value except empty, "0" or "false" in any case: "Yes" and "1" tick,
        // "FALSE" does not.
        const bool checked = !value.isEmpty() && value != u"0" &&
                             value.compare(QStringLiteral("false"), Qt::CaseInsensitive) != 0;
        if (!checked)
            return;
        QPen tick = pen;
        tick.setWidthF(pen.widthF() * 1.8);
        p.setPen(tick);
        p.drawPolyline(QPolygonF({square.topLeft() + QPointF(side * 0.2, side * 0.55),
                                  square.topLeft() + QPointF(side * 0.42, side * 0.78),
                                  square.topLeft() + QPointF(side * 0.82, side * 0.22)}));
    }

    void collectTexts(const Placed& placed, double from, double to) {
        const auto& objects = placed.band->objects;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const QRectF& box = objects[i].rect;
            // Flowing objects give the blocks that start in the slice; plain text objects count
            // only when their top is in the slice, so each text is collected on one page.
            if (placed.flows[i]) {
                *texts_ << textsOfSlice(*placed.flows[i], from - box.top(), to - box.top());
            } else if (box.top() >= from && box.top() < to && !placed.texts[i].isEmpty() &&
                       objects[i].kind == ReportObject::Kind::Text) {
                *texts_ << placed.texts[i];
            }
        }
    }

    ReportDocument& doc_;
    const ReportTemplate& report_;
    int totalPages_;
    int masterRows_;
    QRectF area_;
    int page_ = 1;
    QPainter* painter_ = nullptr;
    QStringList* texts_ = nullptr;
    Placed placed_;
    int preparedThrough_ = -1; // the last master row whose flowing objects were started
};

// A new document starts at the title with no pages measured.
ReportDocument::ReportDocument(ReportTemplate report, std::vector<ReportLink> links)
    : report_(std::move(report))
    , links_(std::move(links))
    , next_(std::make_unique<Cursor>())
    , flows_(std::make_unique<ReportFlows>()) {}

ReportDocument::~ReportDocument() = default;

std::unique_ptr<ReportDocument> ReportDocument::load(const QString& path,
                                                     std::vector<ReportLink> links) {
    // The template is loaded knowing each link's name and field names.
    std::vector<LinkFields> fields;
    for (const ReportLink& link : links)
        fields.push_back({link.name(), link.fieldNames()});
    return std::make_unique<ReportDocument>(ReportTemplate::load(path, fields), std::move(links));
}

int ReportDocument::pageCount() const {
    return int(pageStarts_.size());
}

void ReportDocument::setPageLayout(const QPageLayout& layout) {
    // A new page layout makes every measured page and prepared document stale, so pagination
    // starts again from the title.
    report_.pageLayout = layout;
    measuring_.reset();
    flows_->clear();
    pageStarts_.clear();
    *next_ = Cursor{};
    done_ = false;
}

bool ReportDocument::paginate(int pages) {
    if (done_)
        return false;
    // The measuring Layout lives across calls, so its kept band and prepared rows carry over from
    // page to page.
    if (!measuring_)
        measuring_ = std::make_unique<Layout>(*this, 0);
    for (int i = 0; i < pages && !done_; ++i) {
        // The start is recorded before the page is laid out, so pageCount() - 1 is the index of
        // the page being measured.
        pageStarts_.push_back(*next_);
        *next_ = measuring_->layPage(*next_, pageCount() - 1, nullptr, nullptr);
        done_ = next_->stage == Stage::End;
    }
    return !done_;
}

bool ReportDocument::paginateAll(const std::function<bool(int pages)>& progress) {
    // Measures 16 pages between progress calls; progress returning false stops with pages still
    // unmeasured.
    while (paginate(16)) {
        if (progress && !progress(pageCount()))
            return false;
    }
    return true;
}

void ReportDocument::drawPage(int index, QPainter& painter, double deviceDotsPerInch) {
    if (index < 0 || index >= pageCount())
        return;
    painter.save();
    const double scale = deviceDotsPerInch / ReportTemplate::dotsPerInch;
    painter.scale(scale, scale);
    // A fresh Layout with the full page count draws from the stored start, so any page can be
    // drawn alone, in any order.
    Layout(*this, pageCount()).layPage(pageStarts_[std::size_t(index)], index, &painter, nullptr);
    painter.restore();
}

QImage ReportDocument::pageImage(int index, double dotsPerInch) {
    const QSizeF inches = report_.pageLayout.fullRect(QPageLayout::Inch).size();
    // Pixels are the page in inches times the resolution: an 8.5 × 11 inch page at 100 dpi gives
    // 850 × 1100.
    QImage image((inches * dotsPerInch).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    drawPage(index, painter, dotsPerInch);
    return image;
}

QStringList ReportDocument::pageTexts(int index) {
    QStringList texts;
    if (index >= 0 && index < pageCount())
        Layout(*this, pageCount()).layPage(pageStarts_[std::size_t(index)], index, nullptr, &texts);
    return texts;
}

bool ReportDocument::print(QPagedPaintDevice& device, int from, int to,
                           const std::function<bool(int page)>& progress) {
    if (!paginateAll())
        return false;
    // The device page gets no margins, since area_ already places the drawing inside the
    // template's margins.
    device.setPageLayout(
        QPageLayout(report_.pageLayout.pageSize(), report_.pageLayout.orientation(), QMarginsF()));
    QPainter painter;
    if (!painter.begin(&device))
        throw ReportError(QStringLiteral("The report \"%1\" could not be started on its output.")
                              .arg(report_.fileName));
    const double dotsPerInch = device.logicalDpiX();
    // `to` is clamped to the last page, so the largest int asks for every page.
    to = std::min(to, pageCount() - 1);
    // One Layout for all printed pages keeps its last band and prepared rows from page to page.
    Layout layout(*this, pageCount());
    for (int page = std::max(0, from); page <= to; ++page) {
        // A new device page is started between pages, never before the first.
        if (page > std::max(0, from))
            device.newPage();
        painter.save();
        const double scale = dotsPerInch / ReportTemplate::dotsPerInch;
        painter.scale(scale, scale);
        layout.layPage(pageStarts_[std::size_t(page)], page, &painter, nullptr);
        painter.restore();
        if (progress && !progress(page)) {
            painter.end();
            return false;
        }
    }
    painter.end();
    return true;
}

bool writePdf(ReportDocument& document, const QString& path,
              const std::function<bool(int page)>& progress) {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a stopped or
    // failed print leaves an existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("The PDF file \"%1\" cannot be written: %2. Choose "
                                         "another folder or name.")
                              .arg(QDir::toNativeSeparators(path), file.errorString()));
    bool finished = false;
    {
        QPdfWriter writer(&file);
        writer.setTitle(document.reportTemplate().title);
        writer.setCreator(QStringLiteral("Pelmar"));
        // Pages are drawn at 600 dpi, the device's logical resolution that print scales the report
        // dots to.
        writer.setResolution(600);
        finished = document.print(writer, 0, std::numeric_limits<int>::max(), progress);
    }
    if (!finished) {
        file.cancelWriting();
        return false;
    }
    if (!file.commit())
        throw ReportError(QStringLiteral("The PDF file \"%1\" cannot be written: %2. Choose "
                                         "another folder or name.")
                              .arg(QDir::toNativeSeparators(path), file.errorString()));
    return true;
}
