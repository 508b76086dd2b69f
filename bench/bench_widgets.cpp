// The list grid over a large Notebook: showing the first screen, grouping, preview rows,
// scrolling to the end and incremental search, against reading every row.
// PELMAR_BENCH_NOTES sets the number of Notes (default 1,000,000).
#include "BenchSupport.h"
#include "support/RowsRead.h"

#include "store/DatasetModel.h"
#include "widgets/DataGrid.h"

#include <QApplication>
#include <QTableView>
#include <QThread>

namespace {

// One Notebook of Notes in twelve categories, with a grid on it.
struct LargeList : TempDataDirectory {
    const int noteCount = benchNoteCount(1000000);
    DataGrid grid;

    LargeList() {
        timeGenerating(QStringLiteral("%1 Notes").arg(noteCount), [&] {
            generateNotes(dm.dBase, 1, noteCount, QStringLiteral("CATEGORY, SUBJECT, SOURCE"),
                          QStringLiteral("'CATEGORY ' || (i % 12), 'Census of ' || i, 'Returns of "
                                         "the parish of St Mary, household ' || i || ', with the "
                                         "names of every person who spent the night there.'"));
        });
        dm.tbNote->setFilter(Filter::equals(QStringLiteral("NBID"), 1));
        dm.tbNote->setFiltered(true);
        dm.tbNote->open();
        grid.resize(1000, 700);
        grid.show();
    }

    void paint() { benchmark::DoNotOptimize(grid.grab()); }
};

LargeList& list() {
    return builtOnce<LargeList>();
}

// The baseline: reading every row of the Notebook.
void BM_ReadAllRows(benchmark::State& state) {
    Tdm& dm = list().dm;
    for (auto _ : state)
        readAllNotes(dm.dBase, 1);
}

void BM_GridFirstScreen(benchmark::State& state) {
    LargeList& l = list();
    for (auto _ : state) {
        l.grid.setDataset(l.dm.tbNote);
        l.paint();
    }
    state.counters["rows"] = l.grid.model()->rowCount();
}

void BM_PreviewOnAndOff(benchmark::State& state) {
    LargeList& l = list();
    l.grid.setDataset(l.dm.tbNote);
    l.grid.setPreviewField(QStringLiteral("Source"), 2);
    for (auto _ : state) {
        l.grid.setPreviewVisible(true);
        l.paint();
        l.grid.setPreviewVisible(false);
        l.paint();
    }
}

// The first page in Category order comes from the index on (NBID, CATEGORY), which has it.
void BM_GroupByCategoryAndPaint(benchmark::State& state) {
    LargeList& l = list();
    l.grid.setDataset(l.dm.tbNote);
    for (auto _ : state) {
        l.grid.setGroupColumn(QStringLiteral("Category"));
        l.paint();
        state.PauseTiming();
        l.grid.setGroupColumn({});
        state.ResumeTiming();
    }
}

void BM_GroupedWithPreviewScrollToEnd(benchmark::State& state) {
    LargeList& l = list();
    l.grid.setDataset(l.dm.tbNote);
    l.grid.setPreviewField(QStringLiteral("Source"), 2);
    l.grid.setPreviewVisible(true);
    l.grid.setGroupColumn(QStringLiteral("Category"));
    for (auto _ : state) {
        l.grid.view()->scrollToBottom();
        l.paint();
        l.grid.view()->scrollToTop();
        l.paint();
    }
    l.grid.setGroupColumn({});
    l.grid.setPreviewVisible(false);
}

// One typed key finding a Note near the end of the list, once the list has read its row ids as
// it does while the program is idle: the top of the list is looked at, then the folded-case
// Subject index. Each key starts a new search.
void BM_IncrementalSearchKey(benchmark::State& state) {
    LargeList& l = list();
    l.grid.setDataset(l.dm.tbNote);
    l.grid.setSearchColumn(QStringLiteral("Subject"));
    idleUntilAllRowsRead(*l.dm.tbNote);
    int key = 0;
    for (auto _ : state) {
        l.grid.incrementalSearch(QStringLiteral("census of %1").arg(l.noteCount - 1 - key++));
        l.paint();
        state.PauseTiming();
        QThread::msleep(unsigned(QApplication::keyboardInputInterval()) + 10);
        state.ResumeTiming();
    }
}

BENCHMARK(BM_ReadAllRows)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_GridFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_PreviewOnAndOff)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_GroupByCategoryAndPaint)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_GroupedWithPreviewScrollToEnd)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_IncrementalSearchKey)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks<QApplication>(argc, argv);
}
