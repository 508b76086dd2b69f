/*
 * Tests that pictures in RTF survive a round trip. Each test reads RTF into a QTextDocument with
 * RtfReader, collects the pictures with picturesOf, writes the document with RtfWriter and reads
 * the result again. A Picture pairs two things: the QTextImageFormat the editor shows (its width,
 * height and resource name), and the kept form, which holds the group's original words and the
 * picture's bytes. The tests compare both across the two reads. The helpers build small encoded
 * images, recover the image a format displays from the document's resources, and strip object
 * replacement characters or blanks so shown text can be compared with rtfToPlainText.
 */
#include "DocumentPictures.h"
#include "EncodedImage.h"
#include "richtext/RtfKeptGroup.h"
#include "richtext/RtfKeptPicture.h"
#include "richtext/RtfLexer.h"
#include "richtext/RtfPlainText.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "richtext/WmfPicture.h"
#include "support/DocumentDump.h"
#include "support/FileContents.h"
#include "support/Interop.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// A 4 by 3 red image encoded in the given format, so a test can check both the kept bytes and a
// red pixel of what is shown.
QByteArray redPicture(const char* format) {
    return encodedImage(format, Qt::red, {4, 3});
}

// A bitmap as \dibitmap holds it: a BMP file without its 14-byte file header.
QByteArray packedBitmap() {
    return redPicture("BMP").mid(14);
}

// The smallest metafiles: a WMF header and its end record; an EMF header record and its end.
const QByteArray wmf = QByteArray::fromHex("010009000003"
                                           "0c000000"
                                           "0000"
                                           "03000000"
                                           "0000"
                                           "030000000000");
const QByteArray emf = QByteArray::fromHex("01000000"
                                           "18000000"
                                           "00000000000000000a0000000a000000"
                                           "0e000000"
                                           "14000000"
                                           "0000000010000000"
                                           "14000000");

// The reader registers the picture's displayed image under the format's name as an image resource.
// Decoding those bytes gives what the editor draws, or a null image if the resource is absent or
// cannot be decoded.
QImage shownImage(const QTextDocument& document, const QTextImageFormat& format) {
    return QImage::fromData(
        document.resource(QTextDocument::ImageResource, QUrl(format.name())).toByteArray());
}

// The picture itself counts as an object replacement character in the document's text, so removing
// it leaves only the words around the picture.
QString shownText(const QTextDocument& document) {
    return document.toPlainText().remove(QChar::ObjectReplacementCharacter);
}

// The reader and rtfToPlainText may place spaces and line breaks differently around damaged
// groups, so only the non-blank characters are compared.
QString withoutBlanks(QString text) {
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

} // namespace

// Every form of picture goes back as it came: the same bytes and the same words (format, sizes,
// scaling, cropping), also when written a second time, and the text around it stays.
TEST(RtfPictures, EveryFormIsWrittenBackAsItCame) {
    // One case per picture form. The words are compared as a prefix of the kept group, and the
    // data as the kept bytes.
    const struct {
        const char* form;
        QString words; // the group's words before its data
        QByteArray data;
        QString binary; // data given as \bin instead of hexadecimal digits
    } cases[] = {
        {"png",
         u"{\\pict\\pngblip\\picw4\\pich3\\picwgoal600\\pichgoal450"_qs,
         redPicture("PNG"),
         {}},
        {"jpeg",
         u"{\\pict\\jpegblip\\picw4\\pich3\\picscalex50\\picscaley200"_qs,
         redPicture("JPG"),
         {}},
        {"emf",
         u"{\\pict{\\*\\picprop{\\sp{\\sn wzName}{\\sv Logo}}}\\emfblip\\picw254\\pich254"
         u"\\piccropl10\\piccropt-20\\picwgoal144\\pichgoal144"_qs,
         emf,
         {}},
        {"wmf", u"{\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal1440\\pichgoal720"_qs, wmf, {}},
        {"dib", u"{\\pict\\dibitmap0\\picw4\\pich3\\picbmp\\picbpp24"_qs, packedBitmap(), {}},
        {"macpict",
         u"{\\pict\\macpict\\picw20\\pich10"_qs,
         QByteArray::fromHex("00ff11020aff"),
         {}},
        {"bin", u"{\\pict\\wmetafile8\\picw100\\pich100"_qs, wmf, u"\\bin24 "_qs},
        {"shppict", u"{\\pict\\pngblip\\picw4\\pich3"_qs, redPicture("PNG"), {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.form);
        // Hexadecimal digits by default. In the binary case, \bin24 is followed by the raw bytes
        // as Latin-1 characters, one per byte; 24 is the byte count of wmf.
        const QString data = c.binary.isEmpty() ? QString::fromLatin1(c.data.toHex())
                                                : c.binary + QString::fromLatin1(c.data);
        // The space ends the last control word so that the data does not run into it.
        QString group = c.words + u' ' + data + u'}';
        // Wrapped as a word processor writes it: the PNG in \*\shppict, with a WMF alternative in
        // \nonshppict. The single-picture check below shows that only the PNG is read.
        if (QByteArray(c.form) == "shppict")
            group = u"{\\*\\shppict"_qs + group + u"}{\\nonshppict{\\pict\\wmetafile8 "_qs +
                    QString::fromLatin1(wmf.toHex()) + u"}}"_qs;
        QTextDocument document;
        // Text on both sides of the group checks that reading the picture neither swallows nor
        // leaks text.
        RtfReader::read(u"{\\rtf1 before "_qs + group + u" after\\par}"_qs, &document);
        const QList<Picture> read = picturesOf(document);
        ASSERT_EQ(read.size(), 1);
        EXPECT_EQ(read[0].kept.data, c.data);
        EXPECT_TRUE(read[0].kept.group.startsWith(c.words)) << read[0].kept.group.toStdString();

        const QString written = RtfWriter::write(document);
        QTextDocument again;
        RtfReader::read(written, &again);
        // Two spaces: the one after "before" and the one before "after". The picture's character
        // between them is removed by shownText.
        EXPECT_EQ(shownText(again), u"before  after"_qs);
        const QList<Picture> reread = picturesOf(again);
        ASSERT_EQ(reread.size(), 1) << written.toStdString();
        EXPECT_EQ(reread[0].kept.data, c.data);
        // Compared as std::string so that a failure prints both groups readably.
        EXPECT_EQ(reread[0].kept.group.toStdString(), read[0].kept.group.toStdString());
        // The displayed size must also survive the round trip, not just the kept words.
        EXPECT_EQ(QSizeF(reread[0].format.width(), reread[0].format.height()),
                  QSizeF(read[0].format.width(), read[0].format.height()));
        // Writing the reread document must give the same RTF, so repeated saves do not drift.
        EXPECT_EQ(RtfWriter::write(again).toStdString(), written.toStdString());
    }
}

TEST(RtfPictures, AResizedPictureKeepsItsBytesWithItsNewSize) {
    QTextDocument document;
    // The picture's goal is 1440 by 720 and its scale 50 percent. That is shown as 48 by 24, since
    // 1440 / 15 = 96 and 96 × 0.5 = 48, and 720 / 15 × 0.5 = 24.
    RtfReader::read(u"{\\rtf1 a{\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal1440\\pichgoal720"
                    u"\\picscalex50\\picscaley50 "_qs +
                        QString::fromLatin1(wmf.toHex()) + u"}b}"_qs,
                    &document);
    Picture picture = picturesOf(document).value(0);
    EXPECT_EQ(QSizeF(picture.format.width(), picture.format.height()), QSizeF(48, 24));
    picture.format.setWidth(200);
    picture.format.setHeight(100);
    QTextCursor cursor(&document);
    // Position 1 is the picture's character, just after "a". Selecting it and setting the format
    // is how the editor's resize reaches the document.
    cursor.setPosition(1);
    cursor.setPosition(2, QTextCursor::KeepAnchor);
    cursor.setCharFormat(picture.format);

    const QString written = RtfWriter::write(document);
    // The new size is written as goals of 200 × 15 = 3000 and 100 × 15 = 1500, with the scale
    // reset to 100. \picw and \pich keep their original values.
    EXPECT_TRUE(written.contains(
        u"{\\pict\\wmetafile8\\picw2540\\pich1270\\picwgoal3000\\pichgoal1500\\picscalex100"
        u"\\picscaley100"_qs))
        << written.toStdString();
    QTextDocument again;
    RtfReader::read(written, &again);
    const Picture resized = picturesOf(again).value(0);
    EXPECT_EQ(QSizeF(resized.format.width(), resized.format.height()), QSizeF(200, 100));
    // The bytes are unchanged by the resize; only the words describing the size change.
    EXPECT_EQ(resized.kept.data, wmf);
}

// What Qt can draw is shown as itself; anything else as a stand-in that says what it is.
TEST(RtfPictures, ShownAsThemselvesOrAsAStandInSayingWhatTheyAre) {
    QTextDocument document;
    // Three pictures in one document: a packed bitmap Qt can decode, then a WMF and an EMF.
    RtfReader::read(u"{\\rtf1{\\pict\\dibitmap0\\picw4\\pich3 "_qs +
                        QString::fromLatin1(packedBitmap().toHex()) +
                        u"}{\\pict\\wmetafile8\\picw5080\\pich2540 "_qs +
                        QString::fromLatin1(wmf.toHex()) +
                        u"}{\\pict\\emfblip\\picw5080\\pich2540 "_qs +
                        QString::fromLatin1(emf.toHex()) + u"}}"_qs,
                    &document);
    const QList<Picture> pictures = picturesOf(document);
    ASSERT_EQ(pictures.size(), 3);
    // The bitmap is decoded from its packed bytes, so it shows at its own 4 by 3 pixels and in its
    // own colour.
    const QImage bitmap = shownImage(document, pictures[0].format);
    EXPECT_EQ(bitmap.size(), QSize(4, 3));
    EXPECT_EQ(bitmap.pixelColor(1, 1), QColor(Qt::red));
    // The two stand-ins differ by their labels ("WMF picture", "EMF picture" and the size).
    const QImage wmfStandIn = shownImage(document, pictures[1].format);
    const QImage emfStandIn = shownImage(document, pictures[2].format);
    // \picw5080 by \pich2540 is shown as 192 by 96 pixels. The tooltip gives the same size as 5.1
    // by 2.5 cm.
    EXPECT_EQ(wmfStandIn.size(), QSize(192, 96));
    EXPECT_EQ(wmfStandIn.size(), emfStandIn.size());
    EXPECT_NE(wmfStandIn, emfStandIn);
    EXPECT_EQ(pictures[1].format.toolTip(), u"WMF picture, 5.1 \u00d7 2.5 cm"_qs);
    // A picture shown as itself needs no tooltip.
    EXPECT_TRUE(pictures[0].format.toolTip().isEmpty());
}

// Lying sizes, odd digits, binary data longer than the text and a picture joined to text by
// nesting past the lexer's depth: read without harm, written and read again with the same text.
// Cropping cuts the shown picture and its size, and the picture goes back whole with its
// cropping; a negative crop (a margin) is shown without the margin.
TEST(RtfPictures, CroppedPicturesShowTheirKeptPart) {
    // The left two columns are red and the right two blue, so the part a crop keeps can be told
    // from the colour of its first pixel.
    QImage halves(4, 2, QImage::Format_RGB32);
    halves.fill(Qt::red);
    for (int x = 2; x < 4; ++x)
        for (int y = 0; y < 2; ++y)
            halves.setPixelColor(x, y, Qt::blue);
    const QByteArray png = pngBytes(halves);
    // Reads one 600 by 300 goal PNG, with the given crop words placed after the goal sizes.
    // Returns the picture and the image it shows.
    const auto read = [&](const char* crop) {
        QTextDocument document;
        RtfReader::read(QStringLiteral("{\\rtf1 {\\pict\\pngblip\\picw4\\pich2\\picwgoal600"
                                       "\\pichgoal300%1 %2}}")
                            .arg(QString::fromLatin1(crop), QString::fromLatin1(png.toHex())),
                        &document);
        const QList<Picture> pictures = picturesOf(document);
        EXPECT_EQ(pictures.size(), 1);
        return std::pair(pictures.value(0), shownImage(document, pictures.value(0).format));
    };
    // Cropping 300 from the left of a 600 goal leaves 300 by 300, shown as 20 by 20. Of the 4
    // pixel wide image, the left half goes, so the first shown pixel is blue.
    const auto [right, rightImage] = read("\\piccropl300");
    EXPECT_EQ(right.format.width(), 20.0);
    EXPECT_EQ(right.format.height(), 20.0);
    EXPECT_EQ(rightImage.size(), QSize(2, 2));
    EXPECT_EQ(rightImage.pixelColor(0, 0), QColor(Qt::blue));
    EXPECT_EQ(right.kept.data, png);
    EXPECT_TRUE(right.kept.group.contains(u"\\piccropl300"_qs));

    // Negative crops add no margin to the display. The width stays 600 / 15 = 40, and the full 4
    // by 2 image is shown.
    const auto [margin, marginImage] = read("\\piccropl-300\\piccropt-5000");
    EXPECT_EQ(margin.format.width(), 40.0);
    EXPECT_EQ(marginImage.size(), QSize(4, 2));

    // Resized by the user, a cropped picture is written with goal sizes that give the new size
    // once cropped again.
    QTextImageFormat resized = right.format;
    resized.setWidth(30);
    resized.setHeight(30);
    QTextDocument document;
    // The resized format is put into a new document, so the written size comes from the format
    // alone. On reading, the kept cropping is applied again, giving 30 by 30.
    QTextCursor(&document).insertImage(resized);
    QTextDocument again;
    RtfReader::read(RtfWriter::write(document), &again);
    ASSERT_EQ(picturesOf(again).size(), 1);
    EXPECT_EQ(picturesOf(again).value(0).format.width(), 30.0);
    EXPECT_EQ(picturesOf(again).value(0).format.height(), 30.0);
}

TEST(RtfPictures, HostilePicturesLoseNoText) {
    // Exactly the lexer's maximum depth of opening braces, so the last case's picture sits at or
    // past that depth.
    const QString deep = QString(RtfLexer::maxDepth, u'{');
    // In order: negative, huge and zero size and scale words; an odd number of hex digits; a \bin
    // count far past the end of the text; a bitmap with a stated header; a picture group nested
    // inside another; and a picture behind maxDepth braces.
    const QString cases[] = {
        u"{\\rtf1 a{\\pict\\wmetafile8\\picw-5\\pich2147483647\\picwgoal-9\\picscalex0 0100}b}"_qs,
        u"{\\rtf1 a{\\pict\\pngblip 89504e470}b}"_qs,
        u"{\\rtf1 a{\\pict\\emfblip\\bin999999999 0100}b}"_qs,
        u"{\\rtf1 a{\\pict\\dibitmap0 28000000ffffff7fffffff7f01002000"_qs + QString(48, u'0') +
            u"}b}"_qs,
        u"{\\rtf1 a{\\pict\\wmetafile8 0100{\\pict 02}03}b}"_qs,
        u"{\\rtf1 a"_qs + deep + u"x{\\pict\\wmetafile8 0100}"_qs +
            QString(RtfLexer::maxDepth, u'}') + u"b}"_qs,
    };
    for (const QString& rtf : cases) {
        SCOPED_TRACE(rtf.right(60).toStdString());
        QTextDocument document;
        RtfReader::read(rtf, &document);
        const QString text = withoutBlanks(shownText(document));
        // The shown text must match what the plain-text extractor finds in the same RTF, ignoring
        // blanks.
        EXPECT_EQ(text, withoutBlanks(rtfToPlainText(rtf)));
        QTextDocument again;
        RtfReader::read(RtfWriter::write(document), &again);
        // Writing and reading again must not lose or add text, whatever the reader made of the
        // damaged picture.
        EXPECT_EQ(withoutBlanks(shownText(again)), text);
    }
}

class RtfPicturesInterop : public ::testing::Test {
protected:
    // findInteropFolder sets folder_ to the folder of sample RTF files named by "rtf".
    void SetUp() override { findInteropFolder(QStringLiteral("rtf"), folder_); }
    QString folder_;
};

TEST_F(RtfPicturesInterop, MetafilesOfAWordProcessorAreDrawnAndWrittenBackByteForByte) {
    // Latin-1 keeps every byte of the file as one character, as in the other readers of these
    // files.
    const QString rtf =
        QString::fromLatin1(readFile(QDir(folder_).filePath(u"rtfjs-simplepict.rtf"_qs)));
    QTextDocument document;
    RtfReader::read(rtf, &document);
    const QList<Picture> read = picturesOf(document);
    ASSERT_EQ(read.size(), 3);
    QTextDocument again;
    RtfReader::read(RtfWriter::write(document), &again);
    const QList<Picture> reread = picturesOf(again);
    ASSERT_EQ(reread.size(), 3);
    for (qsizetype i = 0; i < read.size(); ++i) {
        // All three pictures in the sample carry the same words, which the kept group must hold
        // unchanged.
        EXPECT_TRUE(read[i].kept.group.contains(
            u"\\wmetafile8\\picw3545\\pich1640\\picwgoal2010\\pichgoal930"_qs));
        // Shown as the metafile draws it, not as a stand-in.
        const QImage shown = shownImage(document, read[i].format);
        // The metafile is drawn by renderWmf at the size shown. Pixels must match after both are
        // brought to one format, proving the display is the metafile's own drawing.
        EXPECT_EQ(shown.convertToFormat(QImage::Format_RGB32),
                  renderWmf(read[i].kept.data, shown.size()).convertToFormat(QImage::Format_RGB32));
        EXPECT_EQ(reread[i].kept.data, read[i].kept.data);
        EXPECT_EQ(reread[i].kept.group, read[i].kept.group);
    }
}

// A picture that is a field's result (as word processors write an included picture) keeps both
// its bytes and the field's instruction.
TEST(RtfPictures, APictureInAFieldKeepsItsBytesAndTheField) {
    const QByteArray png = redPicture("PNG");
    // The picture is the field's result. The field's instruction names a file and a switch that
    // the reader must keep beside the picture.
    const QString source = QStringLiteral("{\\rtf1 Map: {\\field{\\*\\fldinst INCLUDEPICTURE "
                                          "\"map.png\" \\\\* MERGEFORMAT}{\\fldrslt "
                                          "{\\pict\\pngblip\\picw4\\pich3 %1}}} end\\par}")
                               .arg(QString::fromLatin1(png.toHex()));
    QTextDocument document;
    RtfReader::read(source, &document);
    const QString written = RtfWriter::write(document);
    // The instruction is written back inside its own braces within \fldinst.
    EXPECT_TRUE(written.contains(QStringLiteral("\\fldinst{INCLUDEPICTURE \"map.png\"")))
        << written.toStdString();
    QTextDocument again;
    RtfReader::read(written, &again);
    const QList<Picture> pictures = picturesOf(again);
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_EQ(pictures[0].kept.data, png);
    // The second write equals the first, so the field and picture reach a stable form after one
    // round trip.
    EXPECT_EQ(RtfWriter::write(again), written);
}
