#include "ReportFlows.h"

#include "richtext/RtfReader.h"

#include <QAbstractTextDocumentLayout>
#include <QCache>
#include <QImage>
#include <QMutex>
#include <QPixmap>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>

namespace {

// Text is laid out on a device of the report's own resolution, so that a page breaks alike
// whether it is measured, previewed, printed or written as PDF.
QPaintDevice& layoutDevice() {
    static QImage device = [] {
        QImage image(1, 1, QImage::Format_RGB32);
        const int dotsPerMeter = qRound(ReportTemplate::dotsPerInch / 0.0254);
        image.setDotsPerMeterX(dotsPerMeter);
        image.setDotsPerMeterY(dotsPerMeter);
        return image;
    }();
    return device;
}

// Pictures decoded from the bytes the RTF reader keeps, by their resource name (a hash of the
// bytes): the same picture in many Notes is decoded once, and being one image it is also
// written into a PDF once. Bounded by the images' bytes.
class DecodedPictures {
public:
    QImage image(const QString& name, const QByteArray& bytes) {
        {
            const QMutexLocker lock(&mutex_);
            if (const QImage* known = cache_.object(name))
                return *known;
        }
        const QImage decoded = QImage::fromData(bytes);
        if (!decoded.isNull()) {
            const QMutexLocker lock(&mutex_);
            cache_.insert(name, new QImage(decoded), decoded.sizeInBytes());
        }
        return decoded;
    }

private:
    static constexpr qsizetype maxBytes = 64 * 1024 * 1024;
    QMutex mutex_;
    QCache<QString, QImage> cache_{maxBytes};
};

// Calls `use` with the name and resource of each picture of `document`.
template <typename Use>
void forEachPicture(QTextDocument& document, Use use) {
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            const QTextCharFormat format = fragment.fragment().charFormat();
            if (!format.isImageFormat())
                continue;
            const QUrl name(format.toImageFormat().name());
            use(name, document.resource(QTextDocument::ImageResource, name));
        }
    }
}

// About what a laid-out document holds in memory: its text with formats and the glyphs of its
// lines (measured at some 75 bytes a character for Note bodies with a table), and its frame.
qsizetype estimatedBytes(const QTextDocument& document) {
    return qsizetype(document.characterCount()) * 80 + 4096;
}

void shareDecodedPictures(QTextDocument& document) {
    static DecodedPictures pictures;
    forEachPicture(document, [&](const QUrl& name, const QVariant& resource) {
        if (resource.userType() != QMetaType::QByteArray)
            return;
        const QImage image = pictures.image(name.toString(), resource.toByteArray());
        if (!image.isNull())
            document.addResource(QTextDocument::ImageResource, name, image);
    });
}

} // namespace

ReportFlows::ReportFlows()
    : owner_(QThread::currentThread()) {
    workers_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

ReportFlows::~ReportFlows() {
    clear();
}

std::unique_ptr<QTextDocument> ReportFlows::make(const ReportObject& object, const QString& text) {
    auto document = build(object, text);
    drawPicturesOnce(*document);
    return document;
}

// A document is drawn on the report's own thread, where Qt draws a picture as a pixmap it makes
// from the image; one pixmap for each picture lets a PDF writer write the picture once.
void ReportFlows::drawPicturesOnce(QTextDocument& document) {
    forEachPicture(document, [&](const QUrl& name, const QVariant& resource) {
        if (resource.userType() != QMetaType::QImage)
            return;
        const QString key = name.toString();
        if (!pixmaps_.contains(key)) {
            const QImage image = resource.value<QImage>();
            pixmaps_.insert(key, new QPixmap(QPixmap::fromImage(image)), image.sizeInBytes());
        }
        if (const QPixmap* pixmap = pixmaps_.object(key))
            document.addResource(QTextDocument::ImageResource, name, *pixmap);
    });
}

std::unique_ptr<QTextDocument> ReportFlows::build(const ReportObject& object,
                                                  const QString& text) {
    auto document = std::make_unique<QTextDocument>();
    document->setDocumentMargin(0);
    document->setDefaultFont(object.font);
    QTextOption option(object.alignment & Qt::AlignHorizontal_Mask);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    document->setDefaultTextOption(option);
    if (object.kind == ReportObject::Kind::Rich) {
        RtfReader::read(text, document.get());
        shareDecodedPictures(*document);
    } else {
        document->setPlainText(text);
    }
    // The layout is made once the text is in: made before, it would lay out the text as read,
    // at no width, decoding each picture for its size.
    document->documentLayout()->setPaintDevice(&layoutDevice());
    document->setTextWidth(object.rect.width());
    document->size(); // lays it out here, on the thread that makes it
    return document;
}

void ReportFlows::prepare(const ReportObject& object, int row, const QString& text) {
    const Key key{&object, row};
    if (prepared_.count(key) || kept_.count(key))
        return;
    auto promise = std::make_shared<std::promise<std::unique_ptr<QTextDocument>>>();
    prepared_.emplace(key, Prepared{text, promise->get_future()});
    workers_.start([promise, &object, text, owner = owner_] {
        try {
            auto document = build(object, text);
            document->moveToThread(owner);
            promise->set_value(std::move(document));
        } catch (...) {
            promise->set_exception(std::current_exception());
        }
    });
}

std::unique_ptr<QTextDocument> ReportFlows::take(const ReportObject& object, int row,
                                                 const QString& text) {
    if (const auto kept = kept_.find({&object, row}); kept != kept_.end()) {
        Kept document = std::move(kept->second);
        kept_.erase(kept);
        keptBytes_ -= document.bytes;
        if (document.text == text)
            return std::move(document.document);
    }
    dropOutside(row);
    const auto found = prepared_.find({&object, row});
    if (found == prepared_.end())
        return make(object, text);
    Prepared prepared = std::move(found->second);
    prepared_.erase(found);
    auto document = prepared.document.get();
    if (prepared.text != text)
        return make(object, text);
    drawPicturesOnce(*document);
    return document;
}

void ReportFlows::keep(const ReportObject& object, int row, const QString& text,
                       std::unique_ptr<QTextDocument> document) {
    const qsizetype bytes = estimatedBytes(*document);
    if (keptBytes_ + bytes > maxKeptBytes)
        return;
    if (kept_.try_emplace({&object, row}, Kept{text, std::move(document), bytes}).second)
        keptBytes_ += bytes;
}

void ReportFlows::dropOutside(int row) {
    for (auto entry = prepared_.begin(); entry != prepared_.end();) {
        const int preparedRow = entry->first.second;
        if (preparedRow >= row && preparedRow <= row + rowsAhead) {
            ++entry;
            continue;
        }
        // Waited for, so that the document is deleted here, on the thread it was handed to.
        entry->second.document.wait();
        entry = prepared_.erase(entry);
    }
}

void ReportFlows::clear() {
    workers_.waitForDone();
    prepared_.clear();
    kept_.clear();
    keptBytes_ = 0;
}
