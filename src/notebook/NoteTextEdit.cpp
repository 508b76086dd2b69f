#include "NoteTextEdit.h"

#include "richtext/BreakMarks.h"
#include "richtext/RtfKeptGroup.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

#include <QHelpEvent>
#include <QImage>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextDocumentFragment>
#include <QToolTip>
#include <QUrl>
#include <QUuid>

#include <memory>

namespace {

const QString rtfMimeTypes[] = {QStringLiteral("text/rtf"), QStringLiteral("application/rtf"),
                                QStringLiteral("text/richtext")};

QString rtfOf(const QMimeData* source) {
    for (const QString& type : rtfMimeTypes) {
        if (source->hasFormat(type))
            return QString::fromLatin1(source->data(type));
    }
    return {};
}

// Gives `target` the data, kept in `data`, of the pictures that `pictures` shows: a copied
// fragment carries a picture's name, not its data.
void copyPictures(const QTextDocument& pictures, const QTextDocument& data, QTextDocument* target) {
    for (QTextBlock block = pictures.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QUrl name(format.toImageFormat().name());
            target->addResource(QTextDocument::ImageResource, name,
                                data.resource(QTextDocument::ImageResource, name));
        }
    }
}

} // namespace

NoteTextEdit::NoteTextEdit(QWidget* parent)
    : QTextEdit(parent) {
    setObjectName(QStringLiteral("rve"));
    setFrameShape(QFrame::NoFrame);
    setTabChangesFocus(true);
    setLineWrapMode(QTextEdit::WidgetWidth);
    viewport()->setMouseTracking(true);
    RtfKept::showFootnoteMarks(document());
}

void NoteTextEdit::paintEvent(QPaintEvent* event) {
    QTextEdit::paintEvent(event);
    QPainter painter(viewport());
    drawBreakMarks(painter, *document(), cursorForPosition(QPoint(0, 0)).position(),
                   QPointF(-horizontalScrollBar()->value(), -verticalScrollBar()->value()),
                   viewport()->height());
}

// Pictures of a Note are stored in it; nothing else is ever fetched. A non-null empty answer
// keeps the document from reading a local file of that name by itself.
QVariant NoteTextEdit::loadResource(int, const QUrl&) {
    return QVariant(QByteArray());
}

bool NoteTextEdit::event(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QTextEdit::event(event);
    const auto* help = static_cast<QHelpEvent*>(event);
    const QPoint at = viewport()->mapFrom(this, help->pos());
    const QString link = anchorAt(at);
    // A footnote mark shows its footnote.
    QTextCursor character = cursorForPosition(at);
    character.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    const QString tip = link.isEmpty() ? character.charFormat().toolTip()
                                       : link + QStringLiteral("\n(Ctrl+click to open)");
    if (tip.isEmpty())
        return QTextEdit::event(event);
    QToolTip::showText(help->globalPos(), tip, this);
    return true;
}

void NoteTextEdit::mouseReleaseEvent(QMouseEvent* event) {
    QTextEdit::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !(event->modifiers() & Qt::ControlModifier))
        return;
    const QString link = anchorAt(event->position().toPoint());
    if (!link.isEmpty())
        Q_EMIT linkActivated(link);
}

void NoteTextEdit::mouseMoveEvent(QMouseEvent* event) {
    QTextEdit::mouseMoveEvent(event);
    const bool overLink = (event->modifiers() & Qt::ControlModifier) &&
                          !anchorAt(event->position().toPoint()).isEmpty();
    viewport()->setCursor(overLink ? Qt::PointingHandCursor : Qt::IBeamCursor);
}

// The clipboard gets Qt's forms of the selection and RTF. Qt's own clipboard data lists only
// the forms it makes itself, so they are copied into plain clipboard data beside the RTF, which
// holds the selection's pictures (their data are resources of the Note's document).
QMimeData* NoteTextEdit::createMimeDataFromSelection() const {
    const std::unique_ptr<QMimeData> own(QTextEdit::createMimeDataFromSelection());
    auto* data = new QMimeData;
    for (const QString& format : own->formats())
        data->setData(format, own->data(format));
    QTextDocument selection;
    QTextCursor(&selection).insertFragment(textCursor().selection());
    copyPictures(selection, *document(), &selection);
    data->setData(rtfMimeTypes[0], RtfWriter::write(selection).toLatin1());
    return data;
}

bool NoteTextEdit::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasImage() || source->hasUrls() || !rtfOf(source).isEmpty() ||
           QTextEdit::canInsertFromMimeData(source);
}

// RTF comes first: it is the form a Note is stored in, so what is pasted from a Note keeps
// what the Note keeps (pictures, footnotes, bookmarks).
void NoteTextEdit::insertFromMimeData(const QMimeData* source) {
    if (const QString rtf = rtfOf(source); !rtf.isEmpty()) {
        QTextDocument pasted;
        RtfReader::read(rtf, &pasted);
        copyPictures(pasted, pasted, document());
        textCursor().insertFragment(QTextDocumentFragment(&pasted));
        return;
    }
    if (source->hasImage() && insertPicture(qvariant_cast<QImage>(source->imageData())))
        return;
    if (source->hasUrls()) {
        QTextCursor cursor = textCursor();
        for (const QUrl& url : source->urls()) {
            const QImage picture = url.isLocalFile() ? QImage(url.toLocalFile()) : QImage();
            if (picture.isNull() || !insertPicture(picture)) {
                const QString shown = url.isLocalFile() ? url.toLocalFile() : url.toString();
                QTextCharFormat link;
                link.setAnchor(true);
                link.setAnchorHref(url.toString());
                link.setForeground(QColor(Qt::blue));
                link.setFontUnderline(true);
                cursor.insertText(shown, link);
                cursor.insertText(QStringLiteral(" "), QTextCharFormat());
            }
        }
        return;
    }
    QTextEdit::insertFromMimeData(source);
}

// A picture is kept in the document under a name of its own, and saved with the Note.
bool NoteTextEdit::insertPicture(const QImage& picture) {
    if (picture.isNull())
        return false;
    const QUrl name(QStringLiteral("picture:") +
                    QUuid::createUuid().toString(QUuid::WithoutBraces));
    document()->addResource(QTextDocument::ImageResource, name, pngBytes(picture));
    QTextImageFormat format;
    format.setName(name.toString());
    format.setWidth(picture.width());
    format.setHeight(picture.height());
    textCursor().insertImage(format);
    return true;
}
