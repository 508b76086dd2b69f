// Loading a large Note body into the editor and saving it back. The Note is generated once: about
// 2 MB of RTF with text paragraphs in several formats, tables and two JPEG pictures. Loading is
// RtfReader::read into a shown QTextEdit's document, saving is RtfWriter::write of it; both
// have a goal of under 0.2 s median. Qt's own HTML reading and writing of the same document is the
// baseline, measured in the same run.
#include "RatioReporter.h"
#include "richtext/RtfReader.h"
#include "richtext/RtfWriter.h"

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

constexpr qsizetype targetSize = 2 * 1024 * 1024;

// A photograph-like picture (smooth colours with grain), which JPEG cannot shrink much.
QByteArray jpegPicture(int width, int height, quint32 seed) {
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
    cursor.insertText(QStringLiteral("O\u2019Brien"), coloured);
    cursor.insertText(QStringLiteral(" between 1838 and 1851; found three entries, the second "
                                     "with a note in the margin about the godparents.\u00a0"),
                      plain);
    cursor.insertBlock();
}

void insertTable(QTextCursor& cursor, int number) {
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
    for (int part = 0; RtfWriter::write(document).size() < targetSize; ++part) {
        for (int paragraph = 0; paragraph < 40; ++paragraph)
            insertParagraph(cursor, part * 40 + paragraph);
        insertTable(cursor, part);
        if (part == 2)
            insertPicture(document, cursor, QStringLiteral("second"), jpegPicture(640, 480, 2));
    }
    return RtfWriter::write(document);
}

const QString& note() {
    static const QString rtf = generateNote();
    return rtf;
}

// The editor is shown, as on the Note page: a hidden one would not lay out the text at all.
void LoadIntoEditor(benchmark::State& state) {
    QTextEdit editor;
    editor.resize(1000, 700);
    editor.show();
    for (auto _ : state)
        RtfReader::read(note(), editor.document());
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
        benchmark::DoNotOptimize(editor.grab());
    }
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

BENCHMARK(LoadIntoEditor)->Unit(benchmark::kMillisecond)->Repetitions(9);
BENCHMARK(SaveFromEditor)->Unit(benchmark::kMillisecond)->Repetitions(9);
BENCHMARK(LoadAndShowInEditor)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(LoadHtmlIntoEditor)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(SaveHtmlFromEditor)->Unit(benchmark::kMillisecond)->Repetitions(5);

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
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    std::printf("generated Note: %.2f MB of RTF\n", double(note().size()) / (1024 * 1024));
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printFigures(reporter, "Loading into the editor", "LoadIntoEditor", "LoadHtmlIntoEditor");
    printFigures(reporter, "Saving from the editor", "SaveFromEditor", "SaveHtmlFromEditor");
    if (reporter.has("LoadAndShowInEditor"))
        std::printf("Loading and showing the first screen: %.1f ms median\n",
                    reporter.times["LoadAndShowInEditor"]);
    benchmark::Shutdown();
    return 0;
}
