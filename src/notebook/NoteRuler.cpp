/*
 * Draws a ruler above a QTextEdit: an inch scale across the text width, the indent markers and tab
 * stops of the paragraph at the cursor, and a box showing the kind of tab a click adds. xOf and
 * positionOf convert between layout positions and ruler pixels through global coordinates,
 * following the editor's horizontal scroll. hitAt turns a mouse point into a marker. A press on
 * the box cycles the tab kind, a press on empty ruler adds a tab, and a press on a marker starts a
 * drag. The drag takes effect only on release, through changeBlocks, as one undo step over every
 * paragraph of the selection. The ruler repaints when the cursor moves, the text changes or the
 * editor scrolls.
 */
#include "NoteRuler.h"

#include <QContextMenuEvent>
#include <QHelpEvent>
#include <QLocale>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextFrame>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

constexpr int rulerHeight = 26;
constexpr int markerHalf = 5; // half the width of an indent triangle
constexpr int kindBoxSide = 16;
// The scale has a tick every eighth of an inch, which is 12 pixels.
constexpr double pixelsPerInch = 96.0;
constexpr int dragOffDistance = 20; // pixels below or above the ruler that remove a tab

// The order in which clicks on the kind box cycle through the tab kinds, wrapping from decimal
// back to left.
const QTextOption::TabType tabKinds[] = {QTextOption::LeftTab, QTextOption::CenterTab,
                                         QTextOption::RightTab, QTextOption::DelimiterTab};

const char* tabHint(QTextOption::TabType kind) {
    switch (kind) {
    case QTextOption::CenterTab:
        return "Center aligned tab";
    case QTextOption::RightTab:
        return "Right aligned tab";
    case QTextOption::DelimiterTab:
        return "Decimal aligned tab";
    default:
        return "Left aligned tab";
    }
}

// The sign of a tab's kind: an L for a left tab, mirrored for right, inverted T for centre,
// and a T with a dot for decimal.
void paintTab(QPainter& painter, int x, int baseline, QTextOption::TabType kind) {
    // Each sign is a 6-pixel stem standing on the baseline, with a horizontal stroke whose side
    // depends on the kind.
    const int top = baseline - 6;
    painter.drawLine(x, top, x, baseline);
    switch (kind) {
    case QTextOption::CenterTab:
        painter.drawLine(x - 4, baseline, x + 4, baseline);
        break;
    case QTextOption::RightTab:
        painter.drawLine(x - 5, baseline, x, baseline);
        break;
    case QTextOption::DelimiterTab:
        painter.drawLine(x - 4, baseline, x + 4, baseline);
        painter.drawPoint(x + 3, top + 2);
        break;
    default:
        painter.drawLine(x, baseline, x + 5, baseline);
        break;
    }
}

// The tip may be above or below the base, so one helper draws both the downward first-indent
// triangle and the upward ones.
QPolygon triangle(int x, int tip, int base) {
    return QPolygon({QPoint(x, tip), QPoint(x - markerHalf, base), QPoint(x + markerHalf, base)});
}

} // namespace

NoteRuler::NoteRuler(QTextEdit* editor, QWidget* parent)
    : QWidget(parent)
    , editor_(editor) {
    setObjectName(QStringLiteral("RVRuler"));
    setMouseTracking(true);
    // The markers follow the paragraph at the cursor and the scale follows the scroll, so each of
    // these changes needs a repaint.
    const auto repaint = [this] { update(); };
    connect(editor_, &QTextEdit::cursorPositionChanged, this, repaint);
    connect(editor_->document(), &QTextDocument::contentsChanged, this, repaint);
    connect(editor_->horizontalScrollBar(), &QScrollBar::valueChanged, this, repaint);
}

QSize NoteRuler::sizeHint() const {
    return {400, rulerHeight};
}

// Layout ------------------------------------------------------------------------------------

int NoteRuler::xOf(double position) const {
    const QTextFrameFormat page = editor_->document()->rootFrame()->frameFormat();
    // The layout x is the root frame's left margin, padding and border, plus the position, minus
    // the scroll. For example, a margin of 4, position 96 and scroll 0 gives viewport x 100, which
    // is then mapped into ruler coordinates.
    const double layoutX = page.leftMargin() + page.padding() + page.border() + position -
                           editor_->horizontalScrollBar()->value();
    const QPoint global = editor_->viewport()->mapToGlobal(QPoint(int(std::lround(layoutX)), 0));
    return mapFromGlobal(global).x();
}

double NoteRuler::positionOf(int x) const {
    // xOf is the position plus a fixed offset, up to rounding, so subtracting xOf(0) inverts it to
    // within a pixel.
    return x - xOf(0);
}

// The box of the kind of tab a click sets, at the right end, clear of the text.
QRect NoteRuler::kindBox() const {
    // The box sits 4 pixels in from the right edge and is centred vertically; with the 26-pixel
    // height its top is at y 5.
    return {width() - kindBoxSide - 4, (height() - kindBoxSide) / 2, kindBoxSide, kindBoxSide};
}

double NoteRuler::textRight() const {
    const QTextDocument* document = editor_->document();
    const QTextFrameFormat page = document->rootFrame()->frameFormat();
    // This is the width left for paragraph text, in the same units as indents and tab positions,
    // with margins, padding and border removed on both sides.
    return document->textWidth() - page.leftMargin() - page.rightMargin() -
           2 * (page.padding() + page.border());
}

// Changes ----------------------------------------------------------------------------------

// Every paragraph of the selection, as one step of undo.
void NoteRuler::changeBlocks(const std::function<void(QTextBlockFormat&)>& change) {
    // A read-only editor leaves every ruler action without effect.
    if (editor_->isReadOnly())
        return;
    QTextCursor cursor = editor_->textCursor();
    QTextDocument* document = editor_->document();
    // This covers the block holding the selection start through the block holding its end; without
    // a selection that is just the cursor's paragraph.
    QTextBlock block = document->findBlock(cursor.selectionStart());
    const QTextBlock last = document->findBlock(cursor.selectionEnd());
    // The edit block spans the whole document, so the separate setBlockFormat calls below undo
    // together.
    cursor.beginEditBlock();
    for (;; block = block.next()) {
        QTextBlockFormat format = block.blockFormat();
        change(format);
        QTextCursor(block).setBlockFormat(format);
        // The loop also stops when it runs past the last block of the document.
        if (block == last || !block.isValid())
            break;
    }
    cursor.endEditBlock();
    update();
}

void NoteRuler::moveIndent(Marker marker, double position) {
    const double right = textRight();
    position = std::clamp(position, 0.0, right);
    // Each paragraph keeps its own first-line x. With left 20 and indent 10 (first line at 30),
    // dragging Hanging to 40 sets the margin to 40 and the indent to -10, so the first line stays
    // at 30. Dragging Right to 550 with a text width of 600 sets the right margin to 50.
    changeBlocks([&](QTextBlockFormat& format) {
        const double left = format.leftMargin();
        const double first = left + format.textIndent();
        switch (marker) {
        case Marker::FirstIndent:
            format.setTextIndent(position - left);
            break;
        case Marker::HangingIndent: // the other lines move, the first stays
            format.setLeftMargin(position);
            format.setTextIndent(first - position);
            break;
        case Marker::LeftIndent: // all lines move together
            format.setLeftMargin(position);
            break;
        case Marker::RightIndent:
            format.setRightMargin(std::max(0.0, right - position));
            break;
        default:
            break;
        }
    });
}

QList<QTextOption::Tab> NoteRuler::tabs() const {
    // Only the cursor's paragraph is read. setTabs then writes this list to every selected
    // paragraph, replacing their own tab stops.
    return editor_->textCursor().blockFormat().tabPositions();
}

void NoteRuler::setTabs(QList<QTextOption::Tab> tabs) {
    // Sorting keeps list indexes in left-to-right order, so the index hitAt returns and the index
    // later passed to moveTab or removeTab refer to the same stop.
    std::sort(tabs.begin(), tabs.end(),
              [](const auto& a, const auto& b) { return a.position < b.position; });
    changeBlocks([&](QTextBlockFormat& format) { format.setTabPositions(tabs); });
}

void NoteRuler::addTab(double position) {
    QList<QTextOption::Tab> all = tabs();
    // A negative position becomes 0. A decimal tab aligns on the first character of the system
    // locale's decimal point.
    QTextOption::Tab tab(std::max(0.0, position), newTabKind_);
    if (newTabKind_ == QTextOption::DelimiterTab)
        tab.delimiter = QLocale::system().decimalPoint().at(0);
    all.append(tab);
    setTabs(all);
}

void NoteRuler::moveTab(int index, double position) {
    QList<QTextOption::Tab> all = tabs();
    if (index < 0 || index >= all.size())
        return;
    all[index].position = std::clamp(position, 0.0, textRight());
    setTabs(all);
}

void NoteRuler::removeTab(int index) {
    QList<QTextOption::Tab> all = tabs();
    if (index < 0 || index >= all.size())
        return;
    all.removeAt(index);
    setTabs(all);
}

void NoteRuler::setTabKind(int index, QTextOption::TabType kind) {
    QList<QTextOption::Tab> all = tabs();
    if (index < 0 || index >= all.size())
        return;
    all[index].type = kind;
    // Other kinds get an empty delimiter, so a tab switched away from decimal no longer keeps one.
    all[index].delimiter =
        kind == QTextOption::DelimiterTab ? QLocale::system().decimalPoint().at(0) : QChar();
    setTabs(all);
}

void NoteRuler::setNewTabKind(QTextOption::TabType kind) {
    newTabKind_ = kind;
    update();
}

// Painting ---------------------------------------------------------------------------------

void NoteRuler::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    // Painting goes background, scale, markers, then the kind box, so the box is drawn over
    // anything beneath it at the right end.
    painter.fillRect(rect(), palette().window());
    paintScale(painter);
    paintMarkers(painter);
    const QRect box = kindBox();
    painter.setPen(palette().color(QPalette::Mid));
    painter.setBrush(palette().base());
    painter.drawRect(box);
    painter.setPen(palette().color(QPalette::Text));
    paintTab(painter, box.center().x() - 1, box.bottom() - 4, newTabKind_);
}

void NoteRuler::paintScale(QPainter& painter) {
    const int left = xOf(0);
    const int right = xOf(textRight());
    // The white strip spans exactly the text width, with a 4-pixel inset at the top and bottom.
    const QRect strip(left, 4, right - left, height() - 8);
    painter.fillRect(strip, palette().base());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(strip.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Text));
    QFont small = font();
    // Labels use a font 2 points smaller than the widget's, but never below 6 points.
    small.setPointSizeF(std::max(6.0, small.pointSizeF() - 2));
    painter.setFont(small);
    const double step = pixelsPerInch / 8;
    // Every eighth tick is labelled with its inch number, every fourth tick (a half inch) is 5
    // pixels long and the others are 2. For example, tick 8 lies 96 pixels from the left and shows
    // 1. The last tick falls short of the right edge.
    for (int tick = 1; left + tick * step < right; ++tick) {
        const int x = left + int(std::lround(tick * step));
        if (tick % 8 == 0) {
            const QString label = QString::number(tick / 8);
            const QRect text(x - 10, strip.top(), 20, strip.height());
            painter.drawText(text, Qt::AlignCenter, label);
        } else {
            const int length = tick % 4 == 0 ? 5 : 2;
            const int middle = strip.center().y();
            painter.drawLine(x, middle - length / 2, x, middle + length / 2);
        }
    }
}

void NoteRuler::paintMarkers(QPainter& painter) {
    const QTextBlockFormat format = editor_->textCursor().blockFormat();
    const int first = xOf(format.leftMargin() + format.textIndent());
    const int left = xOf(format.leftMargin());
    const int right = xOf(textRight() - format.rightMargin());
    const int middle = height() / 2;
    painter.setPen(palette().color(QPalette::Dark));
    painter.setBrush(palette().button());
    // The first-indent triangle points down from the top into the upper half. The left margin gets
    // an upward triangle and, below it from middle+7, the box that hitAt treats as the left
    // indent.
    painter.drawPolygon(triangle(first, middle - 1, 0));
    painter.drawPolygon(triangle(left, middle + 1, middle + 7));
    painter.drawRect(left - markerHalf, middle + 7, 2 * markerHalf, 5);
    painter.drawPolygon(triangle(right, middle + 1, middle + 7));
    painter.setPen(palette().color(QPalette::Text));
    for (const QTextOption::Tab& tab : format.tabPositions())
        paintTab(painter, xOf(tab.position), height() - 4, tab.type);
}

// Mouse ------------------------------------------------------------------------------------

NoteRuler::Hit NoteRuler::hitAt(const QPoint& at) const {
    // The kind box is tested first, so it takes precedence over any marker under it.
    if (kindBox().contains(at))
        return {Marker::TabKind};
    const QTextBlockFormat format = editor_->textCursor().blockFormat();
    const auto near = [&](double position) { return std::abs(at.x() - xOf(position)) <= 4; };
    const int middle = height() / 2;
    const QList<QTextOption::Tab> tabs = format.tabPositions();
    // Tabs count only in the lower part and are tried before the indents, so a tab at the same x
    // as the left indent takes the click there.
    if (at.y() >= middle + 3) {
        for (int i = 0; i < tabs.size(); ++i) {
            if (near(tabs.at(i).position))
                return {Marker::Tab, i};
        }
    }
    if (at.y() < middle && near(format.leftMargin() + format.textIndent()))
        return {Marker::FirstIndent};
    // In the lower half at the left margin, points from middle+7 down hit the box and move both
    // margins; points above that hit the hanging triangle.
    if (at.y() >= middle && near(format.leftMargin()))
        return {at.y() >= middle + 7 ? Marker::LeftIndent : Marker::HangingIndent};
    if (at.y() >= middle && near(textRight() - format.rightMargin()))
        return {Marker::RightIndent};
    // A point near no marker yields None, which a press turns into a new tab.
    return {};
}

QString NoteRuler::hintOf(const Hit& hit, QTextOption::TabType kind) {
    switch (hit.marker) {
    case Marker::FirstIndent:
        return QStringLiteral("First Indent");
    case Marker::HangingIndent:
        return QStringLiteral("Hanging Indent");
    case Marker::LeftIndent:
        return QStringLiteral("Left Indent");
    case Marker::RightIndent:
        return QStringLiteral("Right Indent");
    case Marker::Tab:
    case Marker::TabKind:
        return QString::fromLatin1(tabHint(kind));
    default:
        return {};
    }
}

bool NoteRuler::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const Hit hit = hitAt(help->pos());
        const QTextOption::TabType kind =
            hit.marker == Marker::Tab ? tabs().at(hit.tab).type : newTabKind_;
        // With hints switched off the tooltip is hidden. The event is consumed either way, so no
        // default tooltip appears.
        const QString hint = hintsShown_ ? hintOf(hit, kind) : QString();
        if (hint.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), hint, this);
        return true;
    }
    return QWidget::event(event);
}

void NoteRuler::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton)
        return;
    const Hit hit = hitAt(event->position().toPoint());
    if (hit.marker == Marker::TabKind) {
        const auto* current = std::find(std::begin(tabKinds), std::end(tabKinds), newTabKind_);
        // The cycle wraps from the last kind in the list to the first.
        const auto* next = current + 1 == std::end(tabKinds) ? std::begin(tabKinds) : current + 1;
        setNewTabKind(*next);
        return;
    }
    if (hit.marker == Marker::None) {
        const double position = positionOf(event->position().toPoint().x());
        // A click on empty ruler outside the text span adds nothing.
        if (position >= 0 && position <= textRight())
            addTab(position);
        return;
    }
    // The press only records the marker; nothing changes until the button is released.
    dragged_ = hit;
    dragOff_ = false;
}

void NoteRuler::mouseMoveEvent(QMouseEvent* event) {
    if (dragged_.marker == Marker::None)
        return;
    const QPoint at = event->position().toPoint();
    // Only a tab can be dragged off. With the 26-pixel height, that means below y 46 or above y
    // -20.
    dragOff_ = dragged_.marker == Marker::Tab &&
               (at.y() > height() + dragOffDistance || at.y() < -dragOffDistance);
    setCursor(dragOff_ ? Qt::ForbiddenCursor : Qt::SizeHorCursor);
}

void NoteRuler::mouseReleaseEvent(QMouseEvent* event) {
    // The drag state is cleared on every release. A release without a matching press finds None
    // and does nothing.
    const Hit hit = std::exchange(dragged_, Hit());
    unsetCursor();
    if (hit.marker == Marker::None)
        return;
    const double position = positionOf(event->position().toPoint().x());
    // A tab released while off the ruler is removed; any other release moves the marker to the
    // release position.
    if (hit.marker != Marker::Tab)
        moveIndent(hit.marker, position);
    else if (dragOff_)
        removeTab(hit.tab);
    else
        moveTab(hit.tab, position);
}

void NoteRuler::contextMenuEvent(QContextMenuEvent* event) {
    const Hit hit = hitAt(event->pos());
    // Only a right-click on a tab offers a menu.
    if (hit.marker != Marker::Tab)
        return;
    QMenu menu(this);
    const std::pair<const char*, QTextOption::TabType> kinds[] = {
        {"Center align", QTextOption::CenterTab},
        {"Decimal align", QTextOption::DelimiterTab},
        {"Left align", QTextOption::LeftTab},
        {"Right align", QTextOption::RightTab},
    };
    for (const auto& [caption, kind] : kinds) {
        QAction* action = menu.addAction(QString::fromLatin1(caption));
        action->setCheckable(true);
        // The tab's current kind is shown checked. Each action copies its own index and kind, so
        // choosing it changes only that tab, and only to that kind.
        action->setChecked(tabs().at(hit.tab).type == kind);
        connect(action, &QAction::triggered, this,
                [this, index = hit.tab, kind = kind] { setTabKind(index, kind); });
    }
    menu.exec(event->globalPos());
}
