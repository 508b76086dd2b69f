/*
 * Paints the splash picture in code on a fixed 480 by 260 pixmap: the logo on the left, the
 * product name with " 4", the version and a tagline on the right, and a border. The splash screen
 * then writes the legal notice centred at its foot and deletes itself when closed. programPicture
 * renders the SVG logo into a transparent square of any size.
 */
#include "fTitle.h"

#include "store/AppState.h"

#include <QPainter>
#include <QSvgRenderer>

namespace {

QPixmap splashPixmap(const AppState& state) {
    QPixmap pixmap(480, 260);
    pixmap.fill(QColor(0xfb, 0xf6, 0xe9));
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawPixmap(24, 30, programPicture(180));
    painter.setPen(QColor(0x4e, 0x2c, 0x1a));
    QFont title = painter.font();
    title.setPointSize(30);
    title.setBold(true);
    painter.setFont(title);
    painter.drawText(QRect(220, 60, 240, 60), Qt::AlignLeft | Qt::AlignVCenter,
                     state.ProductName + QStringLiteral(" 4"));
    QFont small = painter.font();
    small.setPointSize(10);
    small.setBold(false);
    painter.setFont(small);
    painter.drawText(QRect(222, 120, 240, 24), Qt::AlignLeft,
                     QStringLiteral("Version ") + state.FileVersion);
    painter.drawText(QRect(222, 144, 240, 40), Qt::AlignLeft | Qt::TextWordWrap,
                     QStringLiteral("Research notebooks for genealogists"));
    painter.setPen(QColor(0x6b, 0x3e, 0x26));
    // Shrinking the rectangle by one keeps the border's right and bottom lines inside the pixmap.
    painter.drawRect(pixmap.rect().adjusted(0, 0, -1, -1));
    return pixmap;
}

} // namespace

QPixmap programPicture(int size) {
    QPixmap picture(size, size);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    QSvgRenderer(QStringLiteral(":/icons/logo.svg")).render(&painter);
    return picture;
}

TfmTitle::TfmTitle(const AppState& state)
    : QSplashScreen(splashPixmap(state)) {
    setAttribute(Qt::WA_DeleteOnClose);
    showMessage(state.LegalNotice, Qt::AlignBottom | Qt::AlignHCenter, QColor(0x4e, 0x2c, 0x1a));
}
