// Deleting a Notebook of many Notes with one correspondence, research, person and document row
// each, as the Notebook Manager's Delete does it (Note by Note, moving the progress bar, in one
// transaction), against the baseline of one bare DELETE ... WHERE NBID per table of the same
// rows. A second Notebook of 1,000 Notes stays, so both must pick their rows.
//
// Opening a Notebook of as many Notes, none without a subject, against the baseline of its
// blank-subject rule looking at every Note of the Notebook, as it did before only the Notes
// without a subject were indexed (goal: the whole opening under 1% of that look, and the same
// time whatever the number of Notes).
//
// PELMAR_BENCH_NOTES sets the number of Notes (default 100,000).
#include "BenchSupport.h"

#include "shell/NotebookOperations.h"

namespace {

const int noteCount = benchNoteCount(100000);

constexpr qint64 doomed = 1;
constexpr qint64 kept = 2;
constexpr qint64 opened = 3;

// The row each Note gets in each detail table.
struct DetailRows {
    const char* table;
    const char* columns;
    const char* values;
};
constexpr DetailRows detailRows[] = {
    {"pelcor", "TYPE, NAME, TODATE", "'OUT', 'County archive', '2024-01-15'"},
    {"pelres", "REPOSITORY, DOCUMENT", "'County archive', 'Parish register'"},
    {"pelper", "SNAME, GNAME", "'Pearce', 'John'"},
    {"peldoc", "DOCUMENT, PATHNAME", "'Register page', 'https://example.org/'"},
};

struct Notebooks : TempDataDirectory {
    NotebookOperations ops{dm, state};

    Notebooks() { fill(kept, 1000); }

    // A Notebook of `notes` Notes, each with its four detail rows.
    void fill(qint64 nbid, int notes) {
        timeGenerating(QStringLiteral("a Notebook of %1 Notes").arg(notes), [&] {
            Transaction transaction(dm.dBase);
            addNotebook(QStringLiteral("Notebook %1").arg(nbid), {.id = nbid});
            generateNotes(dm.dBase, nbid, notes, QStringLiteral("CATEGORY, SUBJECT, DETAILS"),
                          QStringLiteral("'CENSUS', 'Census of ' || i, ") + censusRtfBody());
            for (const DetailRows& detail : detailRows) {
                dm.dBase.run(QStringLiteral("INSERT INTO %1 (NBID, ITEM, %2) SELECT NBID, ITEM, %3 "
                                            "FROM pelmar WHERE NBID = ?")
                                 .arg(QLatin1StringView(detail.table),
                                      QLatin1StringView(detail.columns),
                                      QLatin1StringView(detail.values)),
                             {nbid});
            }
            transaction.commit();
        });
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
    return builtOnce<Notebooks>();
}

double bareDeleteSeconds = 0;

// Times `remove` on a freshly filled Notebook, in each iteration.
template <typename Remove>
double timeDeleting(benchmark::State& state, Remove remove) {
    Notebooks& n = notebooks();
    double total = 0;
    for (auto _ : state) {
        n.fill(doomed, noteCount);
        QElapsedTimer timer;
        timer.start();
        remove(n);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
        n.checkOnlyTheKeptNotebookRemains();
    }
    state.counters["notes"] = noteCount;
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
        const QMetaObject::Connection counting =
            QObject::connect(&n.dm, &Tdm::progressChanged, [&](int) { ++progressUpdates; });
        n.ops.removeNotebook(doomed);
        QObject::disconnect(counting);
    });
    state.counters["progress_updates"] = double(progressUpdates) / double(state.iterations());
    if (bareDeleteSeconds > 0)
        state.counters["ratio_to_bare_delete"] = seconds / bareDeleteSeconds;
}

// The baseline first, so that the Notebook Manager's delete can be given as a ratio to it.
BENCHMARK(BM_BareDeleteByNbid)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteNotebook)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The Notebook that the opening benchmarks open, filled on first use.
Notebooks& withOpenedNotebook() {
    static const bool filled = [] {
        notebooks().fill(opened, noteCount);
        return true;
    }();
    benchmark::DoNotOptimize(filled);
    return notebooks();
}

double blankSubjectLookSeconds = 0;

// The blank-subject rule reading every Note's subject in the Notebook through the index of the
// Notebook's topics, as the planner chose before.
void BM_BlankSubjectsLookingAtEveryNote(benchmark::State& state) {
    Database& db = withOpenedNotebook().dm.dBase;
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state) {
        db.run(QStringLiteral("UPDATE pelmar INDEXED BY pelmar_Topic SET Subject = 'No subject "
                              "assigned' WHERE (Subject IS NULL OR trim(Subject) = '') AND "
                              "NBID = ?"),
               {opened});
    }
    blankSubjectLookSeconds = double(timer.nsecsElapsed()) / 1e9 / double(state.iterations());
}

void BM_OpenNotebook(benchmark::State& state) {
    Notebooks& n = withOpenedNotebook();
    QElapsedTimer timer;
    timer.start();
    for (auto _ : state)
        n.ops.OpenNotebook(opened);
    const double seconds = double(timer.nsecsElapsed()) / 1e9 / double(state.iterations());
    state.counters["notes"] = noteCount;
    if (blankSubjectLookSeconds > 0)
        state.counters["percent_of_looking_at_every_note"] =
            100 * seconds / blankSubjectLookSeconds;
}

BENCHMARK(BM_BlankSubjectsLookingAtEveryNote)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenNotebook)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
