#include "EncodedImage.h"
#include "MetafileDrawing.h"
#include "richtext/WmfPicture.h"

#include <QImage>
#include <QList>

#include <gtest/gtest.h>

namespace {

struct Record {
    quint16 function;
    QList<quint16> words;
};

void appendWord(QByteArray& data, quint32 word) {
    data.append(char(word & 0xff)).append(char(word >> 8 & 0xff));
}

// The words of a bitmap as metafile records hold it: a BMP file without its file header.
QList<quint16> dibWords(QColor color) {
    QByteArray dib = encodedImage("BMP", color, {2, 2}).mid(14);
    if (dib.size() % 2)
        dib.append('\0');
    QList<quint16> words;
    for (qsizetype i = 0; i < dib.size(); i += 2)
        words.append(quint16(uchar(dib[i]) | uchar(dib[i + 1]) << 8));
    return words;
}

// A metafile of the records after its header, with room for `objects` pens, brushes and fonts.
QByteArray metafile(const QList<Record>& records, quint16 objects = 4) {
    QByteArray body;
    for (const Record& record : records) {
        const quint32 size = 3 + quint32(record.words.size());
        appendWord(body, size & 0xffff);
        appendWord(body, size >> 16);
        appendWord(body, record.function);
        for (quint16 word : record.words)
            appendWord(body, word);
    }
    body.append(QByteArray::fromHex("030000000000"));
    QByteArray data;
    for (quint32 word :
         {1u, 9u, 0x300u, quint32(9 + body.size() / 2) & 0xffff, 0u, quint32(objects), 0u, 0u, 0u})
        appendWord(data, word);
    return data + body;
}

QList<quint16> withColor(QList<quint16> words, QColor color, int at) {
    words[at] = quint16(color.red() | color.green() << 8);
    words[at + 1] = quint16(color.blue());
    return words;
}

// On a window of 100 by 100: a red rectangle at the top left, a blue triangle at the bottom
// right, black text at the top right and a green bitmap at the bottom left.
const QList<Record> drawing = {
    {0x020C, {100, 100}},                           // SetWindowExt
    {0x02FA, {5, 0, 0, 0, 0}},                      // CreatePenIndirect: none
    {0x012D, {0}},                                  // SelectObject
    {0x02FC, withColor({0, 0, 0, 0}, Qt::red, 1)},  // CreateBrushIndirect
    {0x012D, {1}},                                  // SelectObject
    {0x041B, {45, 45, 0, 0}},                       // Rectangle
    {0x01F0, {1}},                                  // DeleteObject
    {0x02FC, withColor({0, 0, 0, 0}, Qt::blue, 1)}, // takes the freed place
    {0x012D, {1}},                                  // SelectObject
    {0x0324, {3, 100, 55, 100, 100, 55, 100}},      // Polygon
    {0x02FB, {40, 0, 0, 0, 700, 0, 0, 0, 0}},       // CreateFontIndirect
    {0x012D, {2}},                                  // SelectObject
    {0x0521, {2, 'W' | 'W' << 8, 0, 55}},           // TextOut "WW" at 55, 0
    {0x0B41, QList<quint16>{0x0020, 0x00CC, 2, 2, 0, 0, 45, 45, 55, 0} + dibWords(Qt::green)},
};

} // namespace

TEST(WmfPicture, DrawsShapesTextAndBitmapsOnItsWindow) {
    const QImage image = renderWmf(metafile(drawing), {200, 200});
    expectTheTestDrawing(image);
}

TEST(WmfPicture, ClippingNarrowsTheDrawingUntilTheStateIsRestored) {
    const QImage image = renderWmf(metafile({{0x020C, {100, 100}},      // SetWindowExt
                                             {0x02FA, {5, 0, 0, 0, 0}}, // no pen
                                             {0x012D, {0}},             // SelectObject
                                             {0x001E, {}},              // SaveDC
                                             {0x0416, {100, 50, 0, 0}}, // IntersectClipRect
                                             {0x02FC, withColor({0, 0, 0, 0}, Qt::red, 1)}, // brush
                                             {0x012D, {1}},
                                             {0x041B, {100, 100, 0, 0}}, // Rectangle
                                             {0x0127, {0xffff}},         // RestoreDC -1
                                             {0x02FC, withColor({0, 0, 0, 0}, Qt::blue, 1)},
                                             {0x012D, {2}},
                                             {0x041B, {100, 100, 60, 60}}}),
                                   {100, 100});
    ASSERT_FALSE(image.isNull());
    EXPECT_TRUE(near(image.pixelColor(20, 20), Qt::red));
    EXPECT_TRUE(near(image.pixelColor(80, 20), Qt::white));
    EXPECT_TRUE(near(image.pixelColor(80, 80), Qt::blue));
}

TEST(WmfPicture, NoMetafileOrNothingDrawnIsNoPicture) {
    EXPECT_TRUE(renderWmf(QByteArray::fromHex("0100"), {10, 10}).isNull());
    EXPECT_TRUE(renderWmf(metafile({{0x041B, {45, 45, 0, 0}}}), {10, 10}).isNull()); // no window
}

// Records that lie about their lengths, counts and indexes are drawn within their bounds or
// passed over; so is any damage to a metafile.
TEST(WmfPicture, HostileRecordsAreReadWithinTheirBounds) {
    const QList<QByteArray> hostile = {
        metafile({{0x020C, {100, 100}}, {0x0324, {65535, 1, 2}}, {0x0325, {65535}}}),
        metafile({{0x020C, {100, 100}}, {0x0538, {65535, 65535, 3}}, {0x0538, {2, 3}}}),
        metafile({{0x012D, {65535}}, {0x01F0, {65535}}, {0x0127, {0x8000}}, {0x0127, {32767}}}),
        metafile({{0x020C, {100, 100}}, {0x0521, {65535, 1}}, {0x0A32, {0, 0, 65535, 6}}}),
        metafile(
            {{0x020C, {100, 100}},
             {0x0B41, {0, 0, 2, 2, 0, 0, 9, 9, 0, 0, 40, 0, 65535, 32767, 65535, 32767, 1, 32}}}),
        metafile(QList<Record>(300, Record{0x001E, {}}) +
                     QList<Record>(5000, Record{0x02FA, {0, 0}}),
                 65535),
        metafile({{0x020C, {0, 0}}, {0x041B, {1, 1, 0, 0}}, {0x02FB, {0x8000, 0, 0, 0, 0}}}),
        metafile({{0x020C, {1, 1}},
                  {0x02FA, {0, 0x7fff, 0, 0}},
                  {0x012D, {0}},
                  {0x0213, {0x7fff, 0x8000}}}),
        metafile({}).chopped(6) + QByteArray::fromHex("ffffffff4101") + QByteArray(10, 'x'),
        QByteArray::fromHex("010009000003ffffffff0000ffffffff0000"
                            "02000000"),
    };
    for (const QByteArray& data : hostile) {
        const QImage image = renderWmf(data, {50, 50});
        EXPECT_TRUE(image.isNull() || image.size() == QSize(50, 50));
    }
    renderDamagedCopies(metafile(drawing), 7, renderWmf);
}
