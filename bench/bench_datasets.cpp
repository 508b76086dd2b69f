// Datasets on large tables: opening a Notebook of many Notes and showing its first screen
// against reading every row, and posting Notes one by one against bare INSERTs.
// PELMAR_BENCH_NOTES sets the number of Notes (default 1,000,000).
#include "store/AppState.h"
#include "store/DatasetModel.h"
#include "store/Schema.h"
#include "store/datamod.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

int noteCount() {
    const int n = qEnvironmentVariableIntValue("PELMAR_BENCH_NOTES");
    return n > 0 ? n : 1000000;
}

// A data directory with one Notebook of noteCount() Notes with RTF bodies, built once.
struct LargeNotebook {
    QTemporaryDir dir;
    AppState state;
    Tdm dm{state};

    LargeNotebook() {
        state.DataDir = dir.path();
        dm.ConnectDatabase();
        UpgradeSchema(dm.dBase);
        QElapsedTimer timer;
        timer.start();
        dm.RunSQL(QStringLiteral(
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                      "?) INSERT INTO pelmar (NBID, CATEGORY, SUBJECT, TITLE, DETAILS) SELECT 1, "
                      "'CENSUS', 'Census of ' || i, 'Household ' || (i % 977), "
                      "'{\\rtf1\\ansi{\\fonttbl\\f0 Arial;}\\f0\\fs20 Searched the census "
                      "for household ' || i || ' in the parish of St Mary; found the family "
                      "with three children.\\par}' FROM n"),
                  {noteCount()});
        std::fprintf(stderr, "generated %d Notes in %.1f s\n", noteCount(),
                     double(timer.elapsed()) / 1000);
    }
};

LargeNotebook& notebook() {
    static LargeNotebook instance;
    return instance;
}

void openNotebook(Dataset& notes) {
    notes.close();
    notes.setFilter(Filter::equals(QStringLiteral("NBID"), 1));
    notes.setFiltered(true);
    notes.open();
}

void BM_OpenNotebookFirstScreen(benchmark::State& state) {
    Tdm& dm = notebook().dm;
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
    Tdm& dm = notebook().dm;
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
    Tdm& dm = notebook().dm;
    for (auto _ : state) {
        Statement all = dm.dBase.prepare(QStringLiteral("SELECT * FROM pelmar WHERE NBID = 1 "
                                                        "ORDER BY NBID, ITEM"));
        std::vector<QVariantList> rows;
        while (all.next()) {
            QVariantList row;
            for (int c = 0; c < all.columnCount(); ++c)
                row << all.value(c);
            rows.push_back(std::move(row));
        }
        benchmark::DoNotOptimize(rows.size());
    }
}

// Posting 10,000 Notes through tbNote with its rules, and the same rows by bare INSERTs; both
// in one transaction on a fresh data directory.
struct EmptyNotebook {
    QTemporaryDir dir;
    AppState state;
    Tdm dm{state};
    EmptyNotebook() {
        state.DataDir = dir.path();
        dm.ConnectDatabase();
        UpgradeSchema(dm.dBase);
    }
};

void BM_Post10000Notes(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        EmptyNotebook nb;
        nb.dm.tbNote->open();
        state.ResumeTiming();
        Transaction transaction(nb.dm.dBase);
        for (int i = 0; i < 10000; ++i) {
            nb.dm.tbNote->insert();
            nb.dm.tbNote->setValue(QStringLiteral("NBID"), 1);
            nb.dm.tbNote->setValue(QStringLiteral("Subject"), QStringLiteral("Census %1").arg(i));
            nb.dm.tbNote->post();
        }
        transaction.commit();
    }
}

void BM_Insert10000NotesBare(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        EmptyNotebook nb;
        state.ResumeTiming();
        Transaction transaction(nb.dm.dBase);
        Statement insert = nb.dm.dBase.prepare(QStringLiteral(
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
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
