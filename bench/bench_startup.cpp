// Start-up: the main window made and shown until the window system has painted it (it opens
// its default Notebook of PELMAR_BENCH_NOTES Notes, default 1,000,000, right after), and until
// the Notebook is shown, against a minimal Qt Widgets window (a main window with a menu bar, a
// tool bar and a table) made and shown the same way in the same run. Grabbing the window would
// also lay out every hidden menu, which showing it does not, so the first paint is the one the
// window system asks for.
#include "BenchSupport.h"

#include "shell/fMain.h"

#include <QApplication>
#include <QMainWindow>
#include <QMenuBar>
#include <QTableView>
#include <QToolBar>

#include <memory>

namespace {

struct DefaultNotebook : TempDataDirectory {
    DefaultNotebook() {
        const int count = benchNoteCount(1000000);
        timeGenerating(QStringLiteral("%1 Notes").arg(count), [&] {
            addNotebook(QStringLiteral("Research"), {.id = 1});
            generateNotes(dm.dBase, 1, count, QStringLiteral("CATEGORY, SUBJECT, SOURCE, DETAILS"),
                          QStringLiteral("'CATEGORY ' || (i % 12), 'Census of ' || i, 'Returns "
                                         "of the parish of St Mary', ") +
                              censusRtfBody());
        });
        insertRow(QStringLiteral("pelsys"),
                  {{QStringLiteral("DEFAULTFONTSIZE"), 8}, {QStringLiteral("DEFAULTNBID"), 1}});
        state.DataDirFixed = true;
        dm.disconnectDatabase(); // the window connects, as at start
    }
};

DefaultNotebook& data() {
    return builtOnce<DefaultNotebook>();
}

double minimalSeconds = 0;

void BM_MinimalWindow(benchmark::State& state) {
    minimalSeconds = secondsToFirstScreen(
        state,
        [] {
            auto window = std::make_unique<QMainWindow>();
            window->menuBar()->addMenu(QStringLiteral("File"));
            window->addToolBar(QStringLiteral("Tools"))->addAction(QStringLiteral("Open"));
            window->setCentralWidget(new QTableView);
            return window;
        },
        [] {}, FirstPaint::AsShown);
}

void BM_StartWithDefaultNotebook(benchmark::State& state) {
    DefaultNotebook& d = data();
    const double seconds = secondsToFirstScreen(
        state,
        [&d] {
            d.state.ActiveNotebookId = 0; // as at start: the settings name the default
            return std::make_unique<TfmMain>(d.state, d.dm);
        },
        [&d] { d.dm.disconnectDatabase(); }, FirstPaint::AsShown);
    reportRatio(state, seconds, minimalSeconds, "ratio_to_minimal_window");
}

// Further, until the default Notebook has opened in the window and its list has painted.
void BM_StartUntilTheNotebookIsShown(benchmark::State& state) {
    DefaultNotebook& d = data();
    std::unique_ptr<TfmMain> window;
    const double seconds = secondsPerIteration(
        state,
        [&] {
            d.state.ActiveNotebookId = 0;
            window = std::make_unique<TfmMain>(d.state, d.dm);
            window->resize(1280, 800);
            window->show();
            while (!window->moduleWindow())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            benchmark::DoNotOptimize(window->grab());
        },
        [&] {
            window.reset();
            d.dm.disconnectDatabase();
        });
    reportRatio(state, seconds, minimalSeconds, "ratio_to_minimal_window");
}

BENCHMARK(BM_MinimalWindow)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartWithDefaultNotebook)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_StartUntilTheNotebookIsShown)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks<QApplication>(argc, argv);
}
