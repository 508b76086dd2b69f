// Merging one location into another when 10,000 Address Book entries and 1,000 Events point to
// it, as Location Details' Merge does it (the entries take the remaining location's address, the
// Events its id, the merged location goes, in one transaction), against the baseline of one bare
// UPDATE of the same entries' LID. Another 10,000 entries at other locations stay where they are.
// PELMAR_BENCH_NOTES sets the number of entries moved (default 10,000).
#include "BenchSupport.h"

#include "locations/LocationLinks.h"

namespace {

const int entryCount = benchNoteCount(10000);
const QString source = QStringLiteral("Bath,,Somerset,England");
const QString destination = QStringLiteral("Wells,,Somerset,England");

struct Locations : TempDataDirectory {
    qint64 destinationId = 0;

    Locations() {
        timeGenerating(QStringLiteral("%1 Address Book entries").arg(entryCount * 2), [&] {
            Transaction transaction(dm.dBase);
            destinationId = addLocation(destination, QStringLiteral("Wells"));
            const qint64 elsewhere =
                addLocation(QStringLiteral("Frome,,Somerset,England"), QStringLiteral("Frome"));
            addEntries(QStringLiteral("Frome"), elsewhere, entryCount);
            transaction.commit();
        });
    }

    qint64 addLocation(const QString& name, const QString& city) {
        return insertRow(QStringLiteral("pelloc"),
                         {{QStringLiteral("LOCATION"), name},
                          {QStringLiteral("CITY"), city},
                          {QStringLiteral("STATE"), QStringLiteral("Somerset")},
                          {QStringLiteral("COUNTRY"), QStringLiteral("England")}});
    }

    void addEntries(const QString& city, qint64 lid, int count) {
        dm.dBase.run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM "
                                    "n WHERE i < ?) INSERT INTO peladm (SNAME, SHORTNAME, CITY, "
                                    "STATE, COUNTRY, LID) SELECT 'Record Office ' || i, ? || ' "
                                    "office ' || i, ?, 'Somerset', 'England', ? FROM n"),
                     {count, city, city, lid});
    }

    // The location to merge, with its entries and Events, made anew for each iteration.
    qint64 prepareSource() {
        Transaction transaction(dm.dBase);
        dm.dBase.run(QStringLiteral("DELETE FROM peladm WHERE SHORTNAME LIKE 'Bath office %'"));
        dm.dBase.run(QStringLiteral("DELETE FROM pelevt"));
        dm.dBase.run(QStringLiteral("DELETE FROM pelloc WHERE LOCATION = ?"), {source});
        const qint64 lid = addLocation(source, QStringLiteral("Bath"));
        addEntries(QStringLiteral("Bath"), lid, entryCount);
        dm.dBase.run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                    "FROM n WHERE i < 1000) INSERT INTO pelevt (EID, NAME, LID) "
                                    "SELECT i, 'Baptism ' || i, ? FROM n"),
                     {lid});
        transaction.commit();
        return lid;
    }

    void checkMoved() {
        const qint64 moved =
            scalar(QStringLiteral("SELECT count(*) FROM peladm WHERE LID = ? AND CITY = 'Wells'"),
                   {destinationId})
                .toLongLong();
        if (moved != entryCount)
            std::fprintf(stderr, "%lld of %d entries moved\n", moved, entryCount);
    }
};

Locations& locations() {
    return builtOnce<Locations>();
}

double bareUpdateSeconds = 0;

template <typename Merge>
double timeMerging(benchmark::State& state, Merge merge, void (Locations::*check)() = nullptr) {
    Locations& l = locations();
    double total = 0;
    for (auto _ : state) {
        const qint64 sourceId = l.prepareSource();
        QElapsedTimer timer;
        timer.start();
        merge(l, sourceId);
        const double seconds = double(timer.nsecsElapsed()) / 1e9;
        state.SetIterationTime(seconds);
        total += seconds;
        if (check)
            (l.*check)();
    }
    state.counters["entries"] = entryCount;
    return total / double(state.iterations());
}

void BM_BareRelink(benchmark::State& state) {
    bareUpdateSeconds = timeMerging(state, [](Locations& l, qint64 sourceId) {
        l.dm.dBase.run(QStringLiteral("UPDATE peladm SET LID = ? WHERE LID = ?"),
                       {l.destinationId, sourceId});
    });
}

void BM_MergeLocations(benchmark::State& state) {
    const double seconds = timeMerging(
        state,
        [](Locations& l, qint64) {
            if (const auto problem = mergeLocations(l.dm.dBase, source, destination))
                std::fprintf(stderr, "merge refused: %s\n", qPrintable(*problem));
        },
        &Locations::checkMoved);
    if (bareUpdateSeconds > 0)
        state.counters["ratio_to_bare_relink"] = seconds / bareUpdateSeconds;
}

// The baseline first, so that the merge can be given as a ratio to it.
BENCHMARK(BM_BareRelink)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MergeLocations)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
