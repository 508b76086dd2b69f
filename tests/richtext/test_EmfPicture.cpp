#include "EncodedImage.h"
#include "MetafileDrawing.h"
#include "richtext/EmfPicture.h"
#include "richtext/RtfReader.h"
#include "support/EnhancedMetafile.h"

#include <QTextBlock>
#include <QTextDocument>
#include <QUrl>

#include <QImage>
#include <QList>

#include <gtest/gtest.h>

namespace {

struct Record {
    quint32 type;
    QList<qint32> values; // 32-bit values after the type and size
};

qint32 colorRef(QColor color) {
    return color.red() | color.green() << 8 | color.blue() << 16;
}

// Values of 16-bit points, two a value.
qint32 points16(qint16 x, qint16 y) {
    return quint16(x) | quint16(y) << 16;
}

// An EMF whose bounds are 0,0 to 99,99, with its records and room for `handles` objects.
QByteArray enhancedMetafile(const QList<Record>& records, quint16 handles = 8) {
    QByteArray body;
    for (const Record& record : records)
        appendEmfRecord(body, record.type, record.values);
    return enhancedMetafile(body, int(records.size()), handles, 100);
}

// A bitmap as StretchDIBits holds it: the record's fixed part, then the bitmap's header and
// pixels, the offsets counting from the record's start.
Record stretchDib(QRect to, QColor color) {
    const QByteArray dib = encodedImage("BMP", color, {2, 2}).mid(14);
    const qint32 headerSize = 40;
    QList<qint32> values = {0,
                            0,
                            99,
                            99,
                            to.x(),
                            to.y(),
                            0,
                            0,
                            2,
                            2,
                            80,
                            headerSize,
                            80 + headerSize,
                            qint32(dib.size()) - headerSize,
                            0,
                            0x00CC0020,
                            to.width(),
                            to.height()};
    QByteArray padded = dib;
    padded.append(QByteArray((4 - padded.size() % 4) % 4, '\0'));
    for (qsizetype i = 0; i < padded.size(); i += 4)
        values.append(qint32(uchar(padded[i]) | uchar(padded[i + 1]) << 8 |
                             uchar(padded[i + 2]) << 16 | uchar(padded[i + 3]) << 24));
    return {81, values};
}

// On bounds of 100 by 100, drawn through a window of 200 by 200 units: a red rectangle at the
// top left, a blue triangle at the bottom right filled as a path, black text at the top right,
// and a green bitmap at the bottom left.
const QList<Record> drawing = {
    {17, {8}},                                                     // SetMapMode: anisotropic
    {9, {200, 200}},                                               // SetWindowExtEx
    {11, {100, 100}},                                              // SetViewportExtEx
    {38, {1, 5, 0, 0, 0}},                                         // CreatePen: none
    {37, {1}},                                                     // SelectObject
    {39, {2, 0, colorRef(Qt::red), 0}},                            // CreateBrushIndirect
    {37, {2}},                                                     // SelectObject
    {43, {0, 0, 90, 90}},                                          // Rectangle
    {40, {2}},                                                     // DeleteObject
    {39, {2, 0, colorRef(Qt::blue), 0}},                           // CreateBrushIndirect
    {37, {2}},                                                     // SelectObject
    {59, {}},                                                      // BeginPath
    {27, {200, 110}},                                              // MoveToEx
    {89, {0, 0, 0, 0, 2, points16(200, 200), points16(110, 200)}}, // PolylineTo16
    {61, {}},                                                      // CloseFigure
    {60, {}},                                                      // EndPath
    {62, {0, 0, 99, 99}},                                          // FillPath
    {82, {3, -40, 0, 0, 0, 700, 0, 0, 0, 0, 0}},                   // ExtCreateFontIndirectW
    {37, {3}},                                                     // SelectObject
    {84, {0, 0, 99, 99, 1, 0, 0, 110, 0, 2, 76, 0, 0, 0, 0, 0, 0, 'W' | 'W' << 16}}, // "WW"
    stretchDib({0, 110, 90, 90}, Qt::green),
};

} // namespace

TEST(EmfPicture, DrawsShapesPathsTextAndBitmapsThroughItsTransformations) {
    const QImage image = renderEmf(enhancedMetafile(drawing), {200, 200});
    expectTheTestDrawing(image);
}

TEST(EmfPicture, WorldTransformationMovesTheDrawing) {
    const QImage image =
        renderEmf(enhancedMetafile({{39, {1, 0, colorRef(Qt::red), 0}},
                                    {37, {1}},
                                    {37, {int(0x80000008)}}, // the stock empty pen
                                    {35, {0x3f800000, 0, 0, 0x3f800000, 0x42480000, 0}}, // dx 50
                                    {43, {0, 0, 40, 40}}}),
                  {100, 100});
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(near(image.pixelColor(70, 20), Qt::red));
    EXPECT_TRUE(near(image.pixelColor(20, 20), Qt::white));
}

// Some programs write no bounds: the frame, in 0.01 mm, gives them with the reference device's
// size in pixels and millimetres.
TEST(EmfPicture, WithoutBoundsTheFrameGivesThem) {
    QByteArray data = enhancedMetafile(drawing);
    for (const int at : {12, 16, 20}) // the bounds' top, right and bottom: 0, 0, 0
        data.replace(at, 4, QByteArray(4, '\0'));
    // A frame of 100 device pixels a side: 1024 pixels are 320 mm.
    const QByteArray frame = QByteArray::fromHex("350c0000350c0000"); // 3125 a side
    data.replace(32, 8, frame);
    expectTheTestDrawing(renderEmf(data, {200, 200}));
}

TEST(EmfPicture, ClippingNarrowsTheDrawingUntilTheStateIsRestored) {
    const QImage image = renderEmf(enhancedMetafile({{37, {int(0x80000008)}}, // the empty pen
                                                     {33, {}},                // SaveDC
                                                     {30, {0, 0, 50, 100}},   // IntersectClipRect
                                                     {39, {1, 0, colorRef(Qt::red), 0}},
                                                     {37, {1}},
                                                     {43, {0, 0, 99, 99}},
                                                     {34, {-1}}, // RestoreDC
                                                     {39, {2, 0, colorRef(Qt::blue), 0}},
                                                     {37, {2}},
                                                     {43, {60, 60, 99, 99}}}),
                                   {100, 100});
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(near(image.pixelColor(20, 20), Qt::red));
    EXPECT_TRUE(near(image.pixelColor(80, 20), Qt::white));
    EXPECT_TRUE(near(image.pixelColor(80, 80), Qt::blue));
}

TEST(EmfPicture, ANoteShowsTheDrawingNotAStandIn) {
    QTextDocument document;
    RtfReader::read(QStringLiteral("{\\rtf1 {\\pict\\emfblip\\picw2540\\pich2540\\picwgoal1500"
                                   "\\pichgoal1500 %1}}")
                        .arg(QString::fromLatin1(enhancedMetafile(drawing).toHex())),
                    &document);
    const QTextCharFormat format = document.begin().begin().fragment().charFormat();
    ASSERT_TRUE(format.isImageFormat());
    const QImage shown = QImage::fromData(
        document.resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()))
            .toByteArray());
    ASSERT_EQ(shown.size(), QSize(100, 100));
    EXPECT_TRUE(near(shown.pixelColor(20, 20), Qt::red));
    EXPECT_TRUE(format.toolTip().isEmpty()); // a stand-in says what it stands for
}

TEST(EmfPicture, NoEnhancedMetafileOrNothingDrawnIsNoPicture) {
    EXPECT_TRUE(renderEmf(QByteArray::fromHex("01000000"), {10, 10}).isNull());
    EXPECT_TRUE(renderEmf(enhancedMetafile({{9, {10, 10}}}), {10, 10}).isNull());
    QByteArray wrongSignature = enhancedMetafile(drawing);
    wrongSignature[40] = 'X';
    EXPECT_TRUE(renderEmf(wrongSignature, {10, 10}).isNull());
}

// Records that lie about their sizes, counts, offsets and indexes are read within their bounds
// or passed over; so is any damage to a metafile.
TEST(EmfPicture, HostileRecordsAreReadWithinTheirBounds) {
    const QList<QByteArray> hostile = {
        enhancedMetafile({{3, {0, 0, 0, 0, 0x7fffffff, 1, 2}}, {86, {0, 0, 0, 0, -1}}}),
        enhancedMetafile({{8, {0, 0, 0, 0, 0x7fffffff, 0x7fffffff, 3}}, {91, {0, 0, 0, 0, 2, 3}}}),
        enhancedMetafile({{37, {-1}},
                          {40, {-1}},
                          {34, {int(0x80000000)}},
                          {34, {0x7fffffff}},
                          {38, {-1, 0, 0, 0, 0}},
                          {39, {0x7fffffff, 0, 0, 0}}}),
        enhancedMetafile({{84, {0, 0, 0, 0, 1, 0, 0, 0, 0, -1, -1, 0}},
                          {83, {0, 0, 0, 0, 1, 0, 0, 0, 0, 100, 70, 0}}}),
        enhancedMetafile({{81, {0, 0, 0, 0, 0, 0, 0, 0, 9, 9, -1, -1, -1, -1, 0, 0, 5, 5}},
                          {76, {0, 0, 0, 0, 0, 0, 9, 9, 0, 0,  0,    0, 0,
                                0, 0, 0, 0, 0, 0, 0, 0, 0, 40, 9999, 1, 1}}}),
        enhancedMetafile(QList<Record>(300, Record{33, {}}) +
                             QList<Record>(5000, Record{38, {0, 0, 0, 0, 0}}),
                         65535),
        enhancedMetafile({{35, {0x7f800000, 0x7fc00000, 0, 0, 0, 0}},
                          {43, {0, 0, 9, 9}},
                          {82, {0, int(0x80000000), 0, 0, 0, 0}}}),
        enhancedMetafile({{61, {}}, {62, {}}, {64, {}}, {60, {}}, {68, {}}}),
        enhancedMetafile({}).chopped(20) + QByteArray::fromHex("03000000ffffff7f") +
            QByteArray(10, 'x'),
    };
    for (const QByteArray& data : hostile) {
        const QImage image = renderEmf(data, {50, 50});
        EXPECT_TRUE(image.isNull() || image.size() == QSize(50, 50));
    }
    renderDamagedCopies(enhancedMetafile(drawing), 11, renderEmf);
}
