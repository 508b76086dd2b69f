// Loading a large Note body into the editor and saving it back. The Note is generated once: about
// 2 MB of RTF with text paragraphs in several formats, tables and two JPEG pictures. Loading is
// RtfReader::read into a shown QTextEdit's document, saving is RtfWriter::write of it; both
// have a goal of under 0.2 s median. Qt's own HTML reading and writing of the same document is the
// baseline, measured in the same run.
//
// The same for a word processor's document of about 2 MB, as such programs write RTF: a style
// sheet, headers, sections, footnotes, numbered lists, tables with tables in their cells and
// twenty pictures (JPEG photographs and EMF and WMF drawings, which the editor draws itself).
#include "RatioReporter.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"
#include "support/EnhancedMetafile.h"

#include <QApplication>
#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextTable>
#include <QUrl>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// A size in QString characters (UTF-16 units), not in bytes: 2 × 1024 × 1024 = 2,097,152. Both
// generators grow their text until they reach it.
constexpr qsizetype targetSize = 2 * 1024 * 1024;

// A photograph-like picture (smooth colours with grain), which JPEG cannot shrink much.
QByteArray jpegPicture(int width, int height, quint32 seed) {
    // Each channel is a gradient plus a random grain of 0 to 47, wrapped with % 256. For a pixel
    // in the middle of the width, red is about 127 plus the grain. The seed makes the same picture
    // in every run.
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(seed);
    for (int y = 0; y < height; ++y) {
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x) {
            const int grain = int(random.bounded(48));
            line[x] = qRgb((x * 255 / width + grain) % 256, (y * 255 / height + grain) % 256,
                           (x + y + grain) % 256);
        }
    }
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG", 85);
    return jpeg;
}

// The JPEG bytes are registered as a document resource under the name, and the image format refers
// to that name. The image is shown at 320 by 240 whatever its pixel size. The new block makes the
// next content start a paragraph of its own.
void insertPicture(QTextDocument& document, QTextCursor& cursor, const QString& name,
                   const QByteArray& jpeg) {
    document.addResource(QTextDocument::ImageResource, QUrl(name), jpeg);
    QTextImageFormat format;
    format.setName(name);
    format.setWidth(320);
    format.setHeight(240);
    cursor.insertImage(format);
    cursor.insertBlock();
}

void insertParagraph(QTextCursor& cursor, int number) {
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("Arial")});
    plain.setFontPointSize(10);
    QTextCharFormat bold = plain;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat coloured = plain;
    coloured.setForeground(QColor(0x80, 0, 0));
    coloured.setFontItalic(true);
    cursor.insertText(QStringLiteral("Entry %1. ").arg(number), bold);
    cursor.insertText(QStringLiteral("Searched the parish registers of St Mary for the baptisms "
                                     "of the children of John and Elizabeth "),
                      plain);
    // The typographic apostrophe and the no-break space are outside ASCII, so the writer and
    // reader have to encode and decode them.
    cursor.insertText(QStringLiteral("O\u2019Brien"), coloured);
    cursor.insertText(QStringLiteral(" between 1838 and 1851; found three entries, the second "
                                     "with a note in the margin about the godparents.\u00a0"),
                      plain);
    cursor.insertBlock();
}

void insertTable(QTextCursor& cursor, int number) {
    // insertTable leaves the cursor in the first cell. The cells are filled through their own
    // cursors, and the move to End puts the main cursor after the table; without it the next
    // paragraphs would go into the table.
    QTextTable* table = cursor.insertTable(6, 4);
    const char* const headings[] = {"Name", "Relation", "Age", "Born"};
    for (int column = 0; column < 4; ++column)
        table->cellAt(0, column).firstCursorPosition().insertText(QLatin1String(headings[column]));
    for (int row = 1; row < 6; ++row) {
        table->cellAt(row, 0).firstCursorPosition().insertText(
            QStringLiteral("Person %1-%2").arg(number).arg(row));
        table->cellAt(row, 1).firstCursorPosition().insertText(QStringLiteral("Son"));
        table->cellAt(row, 2).firstCursorPosition().insertText(QString::number(10 + row));
        table->cellAt(row, 3).firstCursorPosition().insertText(QStringLiteral("Devon, England"));
    }
    cursor.movePosition(QTextCursor::End);
}

// The Note as the editor saves it, grown to about targetSize.
QString generateNote() {
    QTextDocument document;
    QTextCursor cursor(&document);
    insertPicture(document, cursor, QStringLiteral("first"), jpegPicture(640, 480, 1));
    // Each part adds 40 paragraphs and one table, and the whole document is written after each
    // part to check its size. The result therefore passes targetSize by less than one part. The
    // second picture is added only if the loop reaches part 2.
    for (int part = 0; RtfWriter::write(document).size() < targetSize; ++part) {
        for (int paragraph = 0; paragraph < 40; ++paragraph)
            insertParagraph(cursor, part * 40 + paragraph);
        insertTable(cursor, part);
        if (part == 2)
            insertPicture(document, cursor, QStringLiteral("second"), jpegPicture(640, 480, 2));
    }
    return RtfWriter::write(document);
}

// Generated on the first call and shared by every Note benchmark. main calls it before the
// benchmarks run, so generating is not timed.
const QString& note() {
    static const QString rtf = generateNote();
    return rtf;
}

// An EMF drawing: coloured rectangles and ellipses, a filled path and a caption.
QByteArray emfDrawing(int seed) {
    // Collects the records and counts them, because enhancedMetafile is given the count along with
    // the records.
    QByteArray records;
    int count = 0;
    const auto record = [&](quint32 type, const QList<qint32>& values) {
        appendEmfRecord(records, type, values);
        ++count;
    };
    for (int i = 0; i < 40; ++i) {
        // The colour keeps only the low 24 bits. For seed 1 and i = 1 it is 40 + 6151 = 6191.
        record(39, {1, 0, (seed * 40 + i * 6151) & 0xffffff, 0}); // CreateBrushIndirect
        record(37, {1});                                          // SelectObject
        // The boxes step by 20 across and 10 down. For i = 39 the box is 780, 390 to 980, 540,
        // still within the 0 to 999 bounds used by the path's StrokeAndFillPath.
        record(i % 2 ? 42 : 43, {i * 20, i * 10, i * 20 + 200, i * 10 + 150}); // Ellipse, Rectangle
        record(40, {1});                                                       // DeleteObject
    }
    record(59, {});                                    // BeginPath
    record(27, {100, 700});                            // MoveToEx
    record(54, {900, 700});                            // LineTo
    record(54, {500, 950});                            // LineTo
    record(61, {});                                    // CloseFigure
    record(60, {});                                    // EndPath
    record(63, {0, 0, 999, 999});                      // StrokeAndFillPath
    record(82, {2, -60, 0, 0, 0, 700, 0, 0, 0, 0, 0}); // ExtCreateFontIndirectW
    record(37, {2});                                   // SelectObject
    // The text's UTF-16 characters are packed two to a 32-bit value, the first in the low 16 bits.
    record(84, {0, 0, 999, 999, 1, 0, 0, 100, 50, 4, 76, 0, 0, 0, 0, 0, 0, 'F' | 'i' << 16,
                'g' | '.' << 16}); // ExtTextOutW "Fig."
    return enhancedMetafile(records, count, 4, 1000);
}

// A WMF drawing on a window of 1000 units: rectangles and a polygon.
QByteArray wmfDrawing(int seed) {
    QByteArray records;
    // Each record starts with its length in 16-bit words: two for this 4-byte length, one for the
    // function and one per parameter, so 3 + words.size().
    const auto record = [&](quint16 function, std::initializer_list<qint16> words) {
        appendLittleEndian(records, quint32(3 + words.size()), 4);
        appendLittleEndian(records, function, 2);
        for (const qint16 word : words)
            appendLittleEndian(records, quint16(word), 2);
    };
    record(0x020C, {1000, 1000}); // SetWindowExt
    for (int i = 0; i < 40; ++i) {
        // The masking keeps the value between 0 and 255 before it is narrowed to 16 bits.
        record(0x02FC, {0, qint16((seed * 97 + i * 31) & 0xff), qint16(i * 5), 0}); // brush
        record(0x012D, {0});                                                        // select
        record(0x041B, {qint16(i * 20 + 300), qint16(i * 20 + 300), qint16(i * 20),
                        qint16(i * 20)}); // Rectangle
        record(0x01F0, {0});              // DeleteObject
    }
    // A triangle with three points: (100, 900), (900, 900) and (500, 600).
    record(0x0324, {3, 100, 900, 900, 900, 500, 600}); // Polygon
    records.append(QByteArray::fromHex("030000000000"));
    QByteArray header;
    // The header is nine values written as two bytes each. The fourth is the total length in
    // 16-bit words: the header's own nine plus the record bytes halved, masked to 16 bits.
    for (const quint32 word :
         {1u, 9u, 0x300u, quint32(9 + records.size() / 2) & 0xffff, 0u, 1u, 0u, 0u, 0u})
        appendLittleEndian(header, word, 2);
    return header + records;
}

QString pictureGroup(const char* words, const QByteArray& data) {
    QString hex = QString::fromLatin1(data.toHex());
    // Breaks the hex into lines of 128 digits. The step is 129 because each inserted newline
    // shifts the rest by one: the first break goes in at 128 and the next at 257.
    for (qsizetype at = 128; at < hex.size(); at += 129)
        hex.insert(at, u'\n');
    return QStringLiteral("{\\pict%1\n%2}").arg(QLatin1String(words), hex);
}

// The n-th of the twenty pictures: photographs and drawings in turn.
QString wordProcessorPicture(int n) {
    // Over the twenty chapters, n % 4 gives 10 JPEG photographs (0 and 2), 5 EMF drawings (1) and
    // 5 WMF drawings (3).
    switch (n % 4) {
    case 0:
    case 2:
        return pictureGroup("\\jpegblip\\picw240\\pich180\\picwgoal3600\\pichgoal2700",
                            jpegPicture(240, 180, quint32(n)));
    case 1:
        return pictureGroup("\\emfblip\\picw2646\\pich2646\\picwgoal1500\\pichgoal1500",
                            emfDrawing(n));
    default:
        return pictureGroup("\\wmetafile8\\picw2646\\pich2646\\picwgoal1500\\pichgoal1500",
                            wmfDrawing(n));
    }
}

// A table of two rows whose first cell holds a table of its own.
QString nestedTable(int part) {
    // The outer row has two cells. The inner rows are level 2 (\itap2) and each ends with its own
    // \nestrow properties group. The outer row's properties are written again in braces just
    // before \row.
    const QString outerRow = QStringLiteral("\\trowd\\trgaph108\\clbrdrt\\brdrs\\brdrw10\\cellx4500"
                                            "\\clbrdrt\\brdrs\\brdrw10\\cellx9000");
    const QString innerRow =
        QStringLiteral("{\\*\\nesttableprops\\trowd\\trgaph108\\cellx1400\\cellx2800\\cellx4200"
                       "\\nestrow}{\\nonesttables\\par}\n");
    QString table;
    for (int row = 0; row < 2; ++row) {
        table += outerRow +
                 QStringLiteral("\n\\pard\\intbl\\itap1 Household %1-%2\\par\n").arg(part).arg(row);
        for (int inner = 0; inner < 3; ++inner)
            table += QStringLiteral("\\pard\\intbl\\itap2 Person %1\\nestcell %2\\nestcell "
                                    "Devon\\nestcell\n")
                         .arg(inner)
                         .arg(20 + inner) +
                     innerRow;
        table +=
            QStringLiteral("\\pard\\intbl\\itap1 Census 1851, HO107/%1\\cell\n").arg(1900 + part) +
            QStringLiteral("{") + outerRow + QStringLiteral("\\row}\n");
    }
    return table;
}

QString wordProcessorParagraph(int number) {
    // Each paragraph carries a footnote whose page number is number % 300, so entry 301 cites p.
    // 1.
    return QStringLiteral(
               "\\pard\\plain\\s0\\f0\\fs24\\sa120 {\\b Entry %1.} Searched the parish "
               "registers of St Mary for the baptisms of the children of John and Elizabeth "
               "{\\i\\cf2 O\\rquote Brien} between 1838 and 1851{\\super\\chftn}{\\footnote"
               "\\pard\\plain\\s0\\fs20{\\super\\chftn} Register of baptisms, p. %2.} and "
               "found three entries, the second with a note about the godparents.\\par\n")
        .arg(number)
        .arg(number % 300);
}

// A word processor's document of about targetSize, with twenty pictures.
QString generateWordProcessorDocument() {
    // The preamble holds the font, colour, style and list tables, the document information and a
    // first section with a header.
    QString rtf = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\froman\\fcharset0 Times New "
        "Roman;}{\\f1\\fswiss\\fcharset0 Arial;}}\n{\\colortbl;\\red0\\green0\\blue0;"
        "\\red128\\green0\\blue0;}\n{\\stylesheet{\\s0\\f0\\fs24 Normal;}{\\s1\\f1\\fs32\\b "
        "Heading 1;}}\n{\\*\\listtable{\\list{\\listlevel\\levelnfc0\\levelstartat1{\\leveltext"
        "\\'02\\'00.;}{\\levelnumbers\\'01;}\\fi-360\\li720}\\listid1}}\n{\\*\\listoverridetable"
        "{\\listoverride\\listid1\\listoverridecount0\\ls1}}\n{\\info{\\title Family notes}}\n"
        "\\sectd\\sbknone{\\header\\pard\\f1\\fs18 Family research\\par}\n");
    // Each chapter ends with \sect\sectd\sbkpage, which the filling loop below splits on.
    const int parts = 20;
    for (int part = 0; part < parts; ++part) {
        rtf += QStringLiteral("\\pard\\plain\\s1\\f1\\fs32\\b Chapter %1\\par\n").arg(part + 1);
        rtf += wordProcessorPicture(part) + QStringLiteral("\\par\n");
        for (int item = 0; item < 3; ++item)
            rtf += QStringLiteral("\\pard\\ls1\\fi-360\\li720{\\listtext %1.\\tab}Source %1\\par\n")
                       .arg(item + 1);
        rtf += nestedTable(part);
        rtf += QStringLiteral("\\pard\\sect\\sectd\\sbkpage\n");
    }
    // Text fills the chapters up to the size, spread evenly over them.
    const QString paragraph = wordProcessorParagraph(0);
    // The paragraph count is estimated from paragraph 0. Later paragraphs have longer numbers, so
    // the final size only approximates targetSize. If the chapters already exceed it, the count is
    // 0.
    const qsizetype paragraphs =
        std::max<qsizetype>(0, (targetSize - rtf.size()) / paragraph.size());
    QString filled;
    filled.reserve(targetSize + paragraph.size());
    qsizetype written = 0;
    // Splitting on the 20 separators gives 21 pieces, and each gets paragraphs / parts paragraphs
    // until the total is reached. With 1000 paragraphs, the first 20 pieces get 50 each and the
    // last piece gets none. The separator is put back before every piece but the first.
    for (const QStringView chapter : QStringView(rtf).split(u"\\sect\\sectd")) {
        if (!filled.isEmpty())
            filled += QStringLiteral("\\sect\\sectd");
        filled += chapter;
        for (qsizetype i = 0; i < paragraphs / parts && written < paragraphs; ++i)
            filled += wordProcessorParagraph(int(written++));
    }
    // Closes the group opened by {\rtf1.
    return filled + QStringLiteral("}\n");
}

// Unlike note(), this is first called from inside a benchmark when LoadWordProcessorDocument is
// run.
const QString& wordProcessorDocument() {
    static const QString rtf = generateWordProcessorDocument();
    return rtf;
}

// The editor is shown, as on the Note page: a hidden one would not lay out the text at all.
void LoadIntoEditor(benchmark::State& state) {
    QTextEdit editor;
    editor.resize(1000, 700);
    editor.show();
    for (auto _ : state)
        RtfReader::read(note(), editor.document());
    // Both counters are taken after the loop. The size is the QString length divided by 1024²,
    // which counts characters and not encoded bytes.
    state.counters["rtf_MB"] = double(note().size()) / (1024 * 1024);
    state.counters["characters"] = editor.document()->characterCount();
}

// For information: loading, then painting the first screen, as the Note page does when the
// user moves to the Note; the editor lays out the rest of the text in steps afterwards.
void LoadAndShowInEditor(benchmark::State& state) {
    QTextEdit editor;
    editor.resize(1000, 700);
    editor.show();
    for (auto _ : state) {
        RtfReader::read(note(), editor.document());
        // Grabbing the editor forces it to lay out and paint the first screen within the timing.
        benchmark::DoNotOptimize(editor.grab());
    }
}

void LoadWordProcessorDocument(benchmark::State& state) {
    QTextEdit editor;
    editor.resize(1000, 700);
    editor.show();
    for (auto _ : state)
        RtfReader::read(wordProcessorDocument(), editor.document());
    state.counters["rtf_MB"] = double(wordProcessorDocument().size()) / (1024 * 1024);
}

// The editor is not shown, and the document is read once outside the timing, so each iteration
// measures only writing. The last result is kept for the size counter.
void SaveWordProcessorDocument(benchmark::State& state) {
    QTextEdit editor;
    RtfReader::read(wordProcessorDocument(), editor.document());
    QString rtf;
    for (auto _ : state)
        rtf = RtfWriter::write(*editor.document());
    state.counters["rtf_MB"] = double(rtf.size()) / (1024 * 1024);
}

void SaveFromEditor(benchmark::State& state) {
    QTextEdit editor;
    RtfReader::read(note(), editor.document());
    QString rtf;
    for (auto _ : state)
        rtf = RtfWriter::write(*editor.document());
    state.counters["rtf_MB"] = double(rtf.size()) / (1024 * 1024);
}

// The baseline: Qt's own HTML reading and writing of the same document.
const QString& noteHtml() {
    // The HTML is made once from the RTF as read, so the baseline handles the same content as the
    // RTF benchmarks.
    static const QString html = [] {
        QTextDocument document;
        RtfReader::read(note(), &document);
        return document.toHtml();
    }();
    return html;
}

void LoadHtmlIntoEditor(benchmark::State& state) {
    QTextEdit editor;
    for (auto _ : state)
        editor.document()->setHtml(noteHtml());
}

void SaveHtmlFromEditor(benchmark::State& state) {
    QTextEdit editor;
    RtfReader::read(note(), editor.document());
    for (auto _ : state)
        benchmark::DoNotOptimize(editor.document()->toHtml());
}

// An odd number of repetitions, so the median that main prints is a single middle run.
BENCHMARK(LoadIntoEditor)->Unit(benchmark::kMillisecond)->Repetitions(9);
BENCHMARK(SaveFromEditor)->Unit(benchmark::kMillisecond)->Repetitions(9);
BENCHMARK(LoadWordProcessorDocument)->Unit(benchmark::kMillisecond)->Repetitions(9);
BENCHMARK(SaveWordProcessorDocument)->Unit(benchmark::kMillisecond)->Repetitions(9);
BENCHMARK(LoadAndShowInEditor)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(LoadHtmlIntoEditor)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(SaveHtmlFromEditor)->Unit(benchmark::kMillisecond)->Repetitions(5);

// Prints nothing when the RTF benchmark did not run. The word processor's figures pass an empty
// name for the HTML baseline, which matches no benchmark, so they print no ratio.
void printFigures(RatioReporter& reporter, const char* what, const std::string& rtf,
                  const std::string& html) {
    if (!reporter.has(rtf))
        return;
    const double ms = reporter.times[rtf];
    std::printf("%s: %.1f ms median (goal: under 200 ms)", what, ms);
    if (reporter.has(html))
        std::printf("; Qt's HTML %.1f ms, %.2f times that", reporter.times[html],
                    ms / reporter.times[html]);
    std::printf("\n");
}

} // namespace

int main(int argc, char** argv) {
    // Must be set before QApplication is made, so that editors can be shown and painted without a
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Generates the Note before the benchmarks start, so no benchmark's timing includes generating
    // it.
    std::printf("generated Note: %.2f MB of RTF\n", double(note().size()) / (1024 * 1024));
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printFigures(reporter, "Loading into the editor", "LoadIntoEditor", "LoadHtmlIntoEditor");
    printFigures(reporter, "Saving from the editor", "SaveFromEditor", "SaveHtmlFromEditor");
    std::printf("word processor's document: %.2f MB of RTF\n",
                double(wordProcessorDocument().size()) / (1024 * 1024));
    printFigures(reporter, "Loading it into the editor", "LoadWordProcessorDocument", "");
    printFigures(reporter, "Saving it from the editor", "SaveWordProcessorDocument", "");
    if (reporter.has("LoadAndShowInEditor"))
        std::printf("Loading and showing the first screen: %.1f ms median\n",
                    reporter.times["LoadAndShowInEditor"]);
    benchmark::Shutdown();
    return 0;
}
