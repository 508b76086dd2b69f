/*
 * Paints a clickable band with a style arrow and a bold caption, and keeps one expanded flag that
 * mouse and keyboard input change through setExpanded. setExpanded repaints and emits
 * expandedChanged only on a real change. The band colour defaults to a darkened window colour, and
 * its lightness decides whether the arrow and the text are drawn in white or black.
 */
#include "CollapsibleHeader.h"

#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {
constexpr int arrowSize = 12;
constexpr int captionIndent = 18;
} // namespace

CollapsibleHeader::CollapsibleHeader(const QString& caption, QWidget* parent)
    : QWidget(parent)
    , caption_(caption)
    , band_(defaultBandColor(palette())) {
    // Strong focus lets Tab reach the header, so the keys handled in keyPressEvent can work.
    setFocusPolicy(Qt::StrongFocus);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    // The height is one text line plus 8 pixels, and the minimum width keeps the whole caption
    // beside the 18-pixel indent the arrow takes.
    setFixedHeight(fontMetrics().height() + 8);
    setMinimumWidth(fontMetrics().horizontalAdvance(caption) + captionIndent + 8);
    setAccessibleName(caption);
}

QColor CollapsibleHeader::defaultBandColor(const QPalette& palette) {
    // A factor of 112 divides the brightness by 1.12, giving a slightly deeper shade of the window
    // background.
    return palette.color(QPalette::Window).darker(112);
}

void CollapsibleHeader::setExpanded(bool expanded) {
    // Returning early keeps expandedChanged from firing for a state that is already set, such as
    // Left pressed on a closed header.
    if (expanded_ == expanded)
        return;
    expanded_ = expanded;
    update();
    Q_EMIT expandedChanged(expanded);
}

void CollapsibleHeader::setBandColor(const QColor& color) {
    band_ = color;
    update();
}

void CollapsibleHeader::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), band_);
    p.setPen(palette().color(QPalette::Mid).lighter(130));
    p.drawLine(0, height() - 1, width(), height() - 1);
    // Dark bands (a caption colour) take light text.
    const QColor text = band_.lightnessF() < 0.5 ? QColor(Qt::white) : QColor(Qt::black);
    QStyleOption arrow;
    arrow.initFrom(this);
    // The arrow sits 3 pixels from the left edge and is centred vertically, inside the caption
    // indent.
    arrow.rect = QRect(3, (height() - arrowSize) / 2, arrowSize, arrowSize);
    arrow.palette.setColor(QPalette::ButtonText, text);
    arrow.palette.setColor(QPalette::WindowText, text);
    style()->drawPrimitive(expanded_ ? QStyle::PE_IndicatorArrowDown
                                     : QStyle::PE_IndicatorArrowRight,
                           &arrow, &p, this);
    p.setPen(text);
    p.drawText(rect().adjusted(captionIndent, 0, -4, -1), Qt::AlignVCenter | Qt::AlignLeft,
               caption_);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(1, 1, -2, -2);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

void CollapsibleHeader::mousePressEvent(QMouseEvent*) {
    setFocus(Qt::MouseFocusReason);
    setExpanded(!expanded_);
}

void CollapsibleHeader::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        setExpanded(!expanded_);
        break;
    case Qt::Key_Left:
        setExpanded(false);
        break;
    case Qt::Key_Right:
        setExpanded(true);
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}
