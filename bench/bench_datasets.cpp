// Datasets on large tables: opening a Notebook of many Notes and showing its first screen
// against reading every row, and posting Notes one by one against bare INSERTs.
// PELMAR_BENCH_NOTES sets the number of Notes (default 1,000,000).
#include "BenchSupport.h"

#include "store/DatasetModel.h"

namespace {

// A data directory with one Notebook of Notes with RTF bodies, built once.
struct LargeNotebook : TempDataDirectory {
    LargeNotebook() {
        const int count = benchNoteCount(1000000);
        timeGenerating(QStringLiteral("%1 Notes").arg(count), [&] {
            generateNotes(
                dm.dBase, 1, count, QStringLiteral("CATEGORY, SUBJECT, TITLE, DETAILS"),
                QStringLiteral("'CENSUS', 'Census of ' || i, 'Household ' || (i % 977), ") +
                    censusRtfBody());
        });
    }
};

void openNotebook(Dataset& notes) {
    notes.close();
    notes.setFilter(Filter::equals(QStringLiteral("NBID"), 1));
    notes.setFiltered(true);
    notes.open();
}

void BM_OpenNotebookFirstScreen(benchmark::State& state) {
    Tdm& dm = builtOnce<LargeNotebook>().dm;
    for (auto _ : state) {
        openNotebook(*dm.tbNote);
        DatasetModel model(dm.tbNote);
        for (int row = 0; row < 40; ++row) {
            for (int column = 0; column < model.columnCount(); ++column)
                benchmark::DoNotOptimize(model.index(row, column).data());
        }
    }
    state.counters["rows"] = dm.tbNote->recordCount();
    // The model holds a row id per row plus at most 32 pages of 64 cached rows.
    state.counters["bytes_per_row_held"] = double(sizeof(qint64));
}

void BM_ScrollToLastRow(benchmark::State& state) {
    Tdm& dm = builtOnce<LargeNotebook>().dm;
    openNotebook(*dm.tbNote);
    DatasetModel model(dm.tbNote);
    for (auto _ : state) {
        const int last = model.rowCount() - 1;
        for (int row = last; row > last - 40; --row)
            benchmark::DoNotOptimize(model.index(row, 2).data());
        benchmark::DoNotOptimize(model.index(model.rowCount() / 2, 2).data());
    }
}

// The baseline: reading every row of the Notebook.
void BM_ReadAllRows(benchmark::State& state) {
    Tdm& dm = builtOnce<LargeNotebook>().dm;
    for (auto _ : state)
        readAllNotes(dm.dBase, 1);
}

// Posting 10,000 Notes through tbNote with its rules, and the same rows by bare INSERTs; both
// in one transaction on a fresh data directory.
void BM_Post10000Notes(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        TempDataDirectory empty;
        empty.dm.tbNote->open();
        state.ResumeTiming();
        Transaction transaction(empty.dm.dBase);
        for (int i = 0; i < 10000; ++i) {
            empty.dm.tbNote->insert();
            empty.dm.tbNote->setValue(QStringLiteral("NBID"), 1);
            empty.dm.tbNote->setValue(QStringLiteral("Subject"),
                                      QStringLiteral("Census %1").arg(i));
            empty.dm.tbNote->post();
        }
        transaction.commit();
    }
}

void BM_Insert10000NotesBare(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        TempDataDirectory empty;
        state.ResumeTiming();
        Transaction transaction(empty.dm.dBase);
        Statement insert = empty.dm.dBase.prepare(QStringLiteral(
            "INSERT INTO pelmar (NBID, CATEGORY, SUBJECT) VALUES (?, 'UNASSIGNED', ?)"));
        for (int i = 0; i < 10000; ++i) {
            insert.reset();
            insert.bind(1, 1).bind(2, QStringLiteral("Census %1").arg(i)).exec();
        }
        transaction.commit();
    }
}

BENCHMARK(BM_OpenNotebookFirstScreen)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollToLastRow)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAllRows)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Post10000Notes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Insert10000NotesBare)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
