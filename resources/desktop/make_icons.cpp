// Renders the program's SVG logo into the PNG sizes of the hicolor icon theme:
// make_icons LOGO.svg OUTPUT_FOLDER writes OUTPUT_FOLDER/NxN/apps/org.pelmar.Pelmar.png.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

// Exits with 2 on the wrong number of arguments, and with 1 when the logo is not a valid SVG or a
// PNG cannot be written.
int main(int argc, char* argv[]) {
    // The offscreen platform lets the tool run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fputs("usage: make_icons LOGO.svg OUTPUT_FOLDER\n", stderr);
        return 2;
    }
    QSvgRenderer logo(QString::fromLocal8Bit(argv[1]));
    if (!logo.isValid()) {
        std::fprintf(stderr, "make_icons: %s is not an SVG picture\n", argv[1]);
        return 1;
    }
    const QDir output(QString::fromLocal8Bit(argv[2]));
    // Each size starts from a transparent image, and the logo is rendered over the whole image, so
    // it is scaled to each square size.
    for (const int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
        QImage icon(size, size, QImage::Format_ARGB32_Premultiplied);
        icon.fill(Qt::transparent);
        QPainter painter(&icon);
        painter.setRenderHint(QPainter::Antialiasing);
        logo.render(&painter);
        painter.end();
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        const QString file = output.filePath(folder + QStringLiteral("/org.pelmar.Pelmar.png"));
        // Creates the size folder, for example 48x48/apps, before saving. The first failure stops
        // the remaining sizes.
        if (!output.mkpath(folder) || !icon.save(file)) {
            std::fprintf(stderr, "make_icons: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    return 0;
}
