// Deleting a Notebook of many Notes with one correspondence, research, person and document row
// each, as the Notebook Manager's Delete does it (Note by Note, moving the progress bar, in one
// transaction), against the baseline of one bare DELETE ... WHERE NBID per table of the same
// rows. A second Notebook of 1,000 Notes stays, so both must pick their rows.
// PELMAR_BENCH_NOTES sets the number of Notes (default 100,000).
#include "shell/NotebookOperations.h"
#include "store/AppState.h"
#include "store/Schema.h"
#include "store/datamod.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

int noteCount() {
    const int n = qEnvironmentVariableIntValue("PELMAR_BENCH_NOTES");
    return n > 0 ? n : 100000;
}

constexpr qint64 doomed = 1;
constexpr qint64 kept = 2;

struct Notebooks {
    QTemporaryDir dir;
    AppState state;
    Tdm dm{state};
    NotebookOperations ops{dm, state};

    Notebooks() {
        state.DataDir = dir.path();
        dm.ConnectDatabase();
        UpgradeSchema(dm.dBase);
        fill(kept, 1000);
    }

    // A Notebook of `notes` Notes, each with its four detail rows.
    void fill(qint64 nbid, int notes) {
        QElapsedTimer timer;
        timer.start();
        Transaction transaction(dm.dBase);
        dm.dBase.run(QStringLiteral("INSERT INTO pelcfg (NBID, Name) VALUES (?, ?)"),
                     {nbid, QStringLiteral("Notebook %1").arg(nbid)});
        dm.dBase.run(
            QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                           "i < ?) INSERT INTO pelmar (NBID, CATEGORY, SUBJECT, DETAILS) SELECT ?, "
                           "'CENSUS', 'Census of ' || i, '{\\rtf1\\ansi\\f0 Searched the census "
                           "for household ' || i || '.\\par}' FROM n"),
            {notes, nbid});
        const QString notesOf = QStringLiteral(" FROM pelmar WHERE NBID = ?");
        dm.dBase.run(QStringLiteral("INSERT INTO pelcor (NBID, ITEM, TYPE, NAME, TODATE) SELECT "
                                    "NBID, ITEM, 'OUT', 'County archive', '2024-01-15'") +
                         notesOf,
                     {nbid});
        dm.dBase.run(QStringLiteral("INSERT INTO pelres (NBID, ITEM, REPOSITORY, DOCUMENT) "
                                    "SELECT NBID, ITEM, 'County archive', 'Parish register'") +
                         notesOf,
                     {nbid});
        dm.dBase.run(QStringLiteral("INSERT INTO pelper (NBID, ITEM, SNAME, GNAME) SELECT NBID, "
                                    "ITEM, 'Pearce', 'John'") +
                         notesOf,
                     {nbid});
        dm.dBase.run(QStringLiteral("INSERT INTO peldoc (NBID, ITEM, DOCUMENT, PATHNAME) SELECT "
                                    "NBID, ITEM, 'Register page', 'https://example.org/'") +
                         notesOf,
                     {nbid});
        transaction.commit();
        std::fprintf(stderr, "generated a Notebook of %d Notes in %.1f s\n", notes,
                     double(timer.elapsed()) / 1000);
    }

    void checkOnlyTheKeptNotebookRemains() {
        for (const char* table : {"pelmar", "pelcor", "pelres", "pelper", "peldoc"}) {
            const qint64 left = dm.dBase
                                    .scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE NBID = ?")
                                                .arg(QString::fromLatin1(table)),
                                            {doomed})
                                    .toLongLong();
            if (left != 0)
                std::fprintf(stderr, "%s still holds %lld rows of the deleted Notebook\n", table,
                             left);
        }
    }
};

Notebooks& notebooks() {
    static Notebooks instance;
    return instance;
}

double bareDeleteSeconds = 0;

// Times `remove` on a freshly filled Notebook, in each iteration.
template <typename Remove>
double timeDeleting(benchmark::State& state, Remove remove) {
    Notebooks& n = notebooks();
    double total = 0;
    for (auto _ : state) {
        n.fill(doomed, noteCount());
        QElapsedTimer timer;
        timer.start();
        remove(n);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
        n.checkOnlyTheKeptNotebookRemains();
    }
    state.counters["notes"] = noteCount();
    return total / double(state.iterations());
}

void BM_BareDeleteByNbid(benchmark::State& state) {
    bareDeleteSeconds = timeDeleting(state, [](Notebooks& n) {
        Transaction transaction(n.dm.dBase);
        for (const char* table : {"peldoc", "pelcor", "pelres", "pelper", "pelmar", "pelcfg"}) {
            n.dm.dBase.run(
                QStringLiteral("DELETE FROM %1 WHERE NBID = ?").arg(QString::fromLatin1(table)),
                {doomed});
        }
        transaction.commit();
    });
}

void BM_DeleteNotebook(benchmark::State& state) {
    int progressUpdates = 0;
    const double seconds = timeDeleting(state, [&](Notebooks& n) {
        n.dm.progress = [&](int) { ++progressUpdates; };
        n.ops.removeNotebook(doomed);
        n.dm.progress = nullptr;
    });
    state.counters["progress_updates"] = double(progressUpdates) / double(state.iterations());
    if (bareDeleteSeconds > 0)
        state.counters["ratio_to_bare_delete"] = seconds / bareDeleteSeconds;
}

// The baseline first, so that the Notebook Manager's delete can be given as a ratio to it.
BENCHMARK(BM_BareDeleteByNbid)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteNotebook)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
