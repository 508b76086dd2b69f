// "All Notes" of a Notebook of 10,000 Notes (PELMAR_BENCH_NOTES), each body RTF with a table and
// a picture, written as PDF: pages per second against a bare QPainter loop that draws the same
// texts, page for page, to a QPdfWriter in the same run (goal: at least 0.8 of it); the memory
// the report takes as its pages grow; and the time until the preview shows its first page
// (goal: under a second).
#include "BenchSupport.h"

#include "reports/ReportPreview.h"

#include <QBuffer>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>

namespace {

// A small photograph-like picture as RTF, the same for every Note.
QString pictureRtf() {
    QImage image(120, 80, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            image.setPixel(x, y, qRgb(90 + x, 70 + y, 60 + (x ^ y) % 80));
    }
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    image.save(&png, "PNG");
    return QStringLiteral("{\\pict\\pngblip\\picw120\\pich80\\picwgoal1800\\pichgoal1200 ") +
           QString::fromLatin1(png.data().toHex()) + QStringLiteral("}");
}

QString tableRtf(QRandomGenerator& random) {
    QString rtf;
    for (int row = 0; row < 3; ++row) {
        rtf += QStringLiteral("\\trowd\\trgaph108\\cellx2500\\cellx5000\\cellx7500 ");
        for (int cell = 0; cell < 3; ++cell)
            rtf +=
                QStringLiteral("\\pard\\intbl ") + sentence(random, 3) + QStringLiteral("\\cell ");
        rtf += QStringLiteral("\\row ");
    }
    return rtf + QStringLiteral("\\pard ");
}

QString noteBody(QRandomGenerator& random, const QString& picture) {
    return QStringLiteral("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\\f0\\fs20 ") +
           sentence(random, 40) + QStringLiteral("\\par ") + tableRtf(random) + picture +
           QStringLiteral("\\par ") + sentence(random, 30) + QStringLiteral("\\par}");
}

struct NotesWithPictures : TempDataDirectory {
    int notes = benchNoteCount(10000);

    NotesWithPictures() {
        state.ReportsDir = QCoreApplication::applicationDirPath() + QStringLiteral("/Reports/");
        addNotebook(QStringLiteral("Parish"), {.id = 1});
        timeGenerating(QStringLiteral("%1 Notes with a table and a picture").arg(notes), [&] {
            QRandomGenerator random(1881);
            const QString picture = pictureRtf();
            Transaction transaction(dm.dBase);
            Statement insert = dm.dBase.prepare(
                QStringLiteral("INSERT INTO pelmar (NBID, CATEGORY, SUBJECT, TITLE, DETAILS, "
                               "SOURCE, FILENO) VALUES (1, 'CENSUS', ?, ?, ?, ?, ?)"));
            for (int i = 0; i < notes; ++i) {
                insert.bindAll({sentence(random, 4), sentence(random, 6), noteBody(random, picture),
                                sentence(random, 4), QStringLiteral("NB-%1").arg(i)});
                insert.exec();
                insert.reset();
            }
            transaction.commit();
        });
    }

    // The All Notes report of the Notebook, as the report module prepares it.
    std::unique_ptr<ReportDocument> allNotes() {
        dm.RptSQL(QStringLiteral("select p.*, c.name as NotebookName from pelmar p left join "
                                 "pelcfg c on c.nbid = p.nbid where p.nbid = ? order by p.item"),
                  {1});
        for (Dataset* detail : {dm.tbDocRpt, dm.tbCorRpt, dm.tbResRpt}) {
            if (!detail->active())
                detail->open();
        }
        return ReportDocument::load(state.ReportsDir + QStringLiteral("nbook_01.fr3"),
                                    {{QStringLiteral("frxDBMaster"), *dm.dqRpt},
                                     {QStringLiteral("frxDBDetail_1"), *dm.tbDocRpt},
                                     {QStringLiteral("frxDBDetail_2"), *dm.tbCorRpt},
                                     {QStringLiteral("frxDBDetail_3"), *dm.tbResRpt}});
    }

    // The texts of every page of the report, which the baseline draws.
    const std::vector<QStringList>& pageTexts() {
        if (texts_.empty()) {
            auto report = allNotes();
            report->paginateAll();
            for (int page = 0; page < report->pageCount(); ++page)
                texts_.push_back(report->pageTexts(page));
        }
        return texts_;
    }

    QString pdfPath() const { return dir.filePath(QStringLiteral("report.pdf")); }

private:
    std::vector<QStringList> texts_;
};

NotesWithPictures& data() {
    return builtOnce<NotesWithPictures>();
}

double barePagesPerSecond = 0;

// The baseline: the report's texts, page for page, each drawn as wrapped text under the one
// before, onto A4 pages of a PDF writer.
void BM_BarePdfPainting(benchmark::State& state) {
    const std::vector<QStringList>& pages = data().pageTexts();
    const double seconds = secondsPerIteration(state, [&] {
        QPdfWriter writer(data().pdfPath());
        writer.setResolution(600);
        QPainter painter(&writer);
        QFont font(QStringLiteral("Liberation Serif"));
        font.setPixelSize(83); // 10 points at 600 dots per inch
        painter.setFont(font);
        const QRectF page(0, 0, writer.width(), writer.height());
        for (std::size_t p = 0; p < pages.size(); ++p) {
            if (p > 0)
                writer.newPage();
            double y = 0;
            for (const QString& text : pages[p]) {
                QRectF drawn;
                painter.drawText(QRectF(0, y, page.width(), page.height() - y), Qt::TextWordWrap,
                                 text, &drawn);
                y += drawn.height();
            }
        }
    });
    barePagesPerSecond = double(pages.size()) / seconds;
    state.counters["pages"] = double(pages.size());
    state.counters["pages_per_second"] = barePagesPerSecond;
}

// The report written as PDF, with the memory it took as its pages grew.
void BM_AllNotesToPdf(benchmark::State& state) {
    int pages = 0;
    double atTenthPage = 0;
    double atEnd = 0;
    const double seconds = secondsPerIteration(state, [&] {
        auto report = data().allNotes();
        writePdf(*report, data().pdfPath(), [&](int page) {
            if (page == 10)
                atTenthPage = residentMiB();
            return true;
        });
        atEnd = residentMiB();
        pages = report->pageCount();
    });
    const double pagesPerSecond = pages / seconds;
    state.counters["pages"] = pages;
    state.counters["pages_per_second"] = pagesPerSecond;
    state.counters["MiB_growth_after_page_10"] = atEnd - atTenthPage;
    if (barePagesPerSecond > 0)
        state.counters["ratio_to_bare_painting"] = pagesPerSecond / barePagesPerSecond;
}

// From asking for the report until the preview shows its first page.
void BM_FirstPreviewPage(benchmark::State& state) {
    std::unique_ptr<ReportDocument> report;
    std::unique_ptr<TfmPreview> preview;
    const double seconds = secondsPerIteration(
        state,
        [&] {
            report = data().allNotes();
            preview = std::make_unique<TfmPreview>(*report);
            preview->show();
            benchmark::DoNotOptimize(preview->lblPage->grab());
        },
        [&] {
            preview.reset();
            report.reset();
        });
    state.counters["seconds_to_first_page"] = seconds;
}

} // namespace

BENCHMARK(BM_BarePdfPainting)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AllNotesToPdf)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_FirstPreviewPage)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    return runBenchmarks<QApplication>(argc, argv);
}
