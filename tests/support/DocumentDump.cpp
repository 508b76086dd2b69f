/*
 * Turns a QTextDocument into a text listing for comparison in tests. dumpDocument walks the blocks
 * in order and joins one describeBlock result per block with newlines. Each block line gives its
 * table cell, list and paragraph format, followed by one indented line per fragment: its text,
 * resolved font, vertical alignment, colours and link, or, for an image, its size and a short hash
 * of its data.
 */
#include "DocumentDump.h"

#include <QCryptographicHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <QTextTable>
#include <QUrl>

namespace {

QString number(double value) {
    // One fixed decimal, so 12 becomes 12.0 and values that differ only after the first decimal
    // print the same.
    return QString::number(value, 'f', 1);
}

QString colorOf(const QBrush& brush) {
    // A brush with no style prints as -, which keeps an unset colour apart from an explicit one.
    return brush.style() == Qt::NoBrush ? QStringLiteral("-") : brush.color().name();
}

QString describeBlock(const QTextBlock& block, const QTextDocument& document) {
    QString line = QStringLiteral("block");
    if (const QTextTable* table = QTextCursor(block).currentTable()) {
        // The cell is found from the block's position, giving its row, column and spans against
        // the table's size.
        const QTextTableCell cell = table->cellAt(block.position());
        line += QStringLiteral(" cell(%1,%2 span %3x%4 of %5x%6)")
                    .arg(cell.row())
                    .arg(cell.column())
                    .arg(cell.rowSpan())
                    .arg(cell.columnSpan())
                    .arg(table->rows())
                    .arg(table->columns());
    }
    if (const QTextList* list = block.textList()) {
        line += QStringLiteral(" list(style %1 indent %2 label \"%3\")")
                    .arg(int(list->format().style()))
                    .arg(list->format().indent())
                    .arg(list->itemText(block));
    }
    const QTextBlockFormat f = block.blockFormat();
    // Only the horizontal bits of the alignment are printed, and tab stops are counted rather than
    // listed.
    line += QStringLiteral(" align %1 margins %2 %3 %4 %5 indent %6 line %7/%8 tabs %9 bg %10")
                .arg(int(f.alignment() & Qt::AlignHorizontal_Mask))
                .arg(number(f.leftMargin()), number(f.rightMargin()), number(f.topMargin()),
                     number(f.bottomMargin()), number(f.textIndent()))
                .arg(f.lineHeightType())
                .arg(number(f.lineHeight()))
                .arg(f.tabPositions().size())
                .arg(colorOf(f.background()));
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat c = it.fragment().charFormat();
        if (c.isImageFormat()) {
            const QTextImageFormat image = c.toImageFormat();
            // The image's data is looked up as a document resource by its name; a missing resource
            // hashes empty bytes. Twelve hex digits of the SHA-1 tell images apart without
            // printing their bytes.
            const QVariant data =
                document.resource(QTextDocument::ImageResource, QUrl(image.name()));
            line += QStringLiteral("\n  image %1x%2 %3")
                        .arg(number(image.width()), number(image.height()))
                        .arg(QString::fromLatin1(
                            QCryptographicHash::hash(data.toByteArray(), QCryptographicHash::Sha1)
                                .toHex()
                                .left(12)));
            continue;
        }
        // Resolving against the document's default font prints the family and size the text shows,
        // even where the fragment sets neither.
        const QFont font = c.font().resolve(document.defaultFont());
        line += QStringLiteral("\n  \"%1\" %2 %3pt%4%5%6%7 valign %8 fg %9 bg %10 link %11")
                    .arg(it.fragment().text(), font.families().value(0, font.family()),
                         number(font.pointSizeF()))
                    .arg(font.bold() ? QStringLiteral(" bold") : QString())
                    .arg(font.italic() ? QStringLiteral(" italic") : QString())
                    .arg(font.underline() ? QStringLiteral(" underline") : QString())
                    .arg(font.strikeOut() ? QStringLiteral(" strike") : QString())
                    .arg(int(c.verticalAlignment()))
                    .arg(colorOf(c.foreground()), colorOf(c.background()),
                         c.isAnchor() ? c.anchorHref() : QStringLiteral("-"));
    }
    return line;
}

} // namespace

QString dumpDocument(const QTextDocument& document) {
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
        lines.append(describeBlock(block, document));
    return lines.join(QLatin1Char('\n'));
}
