// Reading a Legacy Family Tree file of 100,000 persons (LegacyFamilyFileBench.h): the
// family-file helper copying its tables into an in-memory database, as opening a Notebook's
// person list does (the individuals' table) and as a person's details need (all of them),
// against mdb-export of tblIR measured in the same run. The whole person list's goal, to its
// first screen, is measured by bench_familybrowser.
//
// Peak memory: the largest resident size of one run of mdb-export and of the family-file
// helper, each measured apart from the timed runs, and of this program, which holds the copy.
#include "LegacyFamilyFileBench.h"
#include "RatioReporter.h"
#include "familyfile/FamilyFileInChild.h"
#include "store/Sqlite.h"

#include <sys/resource.h>

namespace {

RatioReporter* reporter = nullptr;

void reportOwnPeak(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["own_peak_MB"] = double(usage.ru_maxrss) / 1024;
}

void BM_MdbExportPersons(benchmark::State& state) {
    measureMdbExportOfPersons(state);
}
BENCHMARK(BM_MdbExportPersons)->Unit(benchmark::kMillisecond)->UseRealTime();

void readTables(benchmark::State& state, const QStringList& tables) {
    const QString file = builtOnce<GeneratedFamilyFile>().path();
    const double seconds = secondsPerIteration(state, [&] {
        Database into;
        into.open(QStringLiteral(":memory:"));
        const QString message = readLegacyFamilyFile(file, tables, into);
        if (!message.isEmpty())
            state.SkipWithError(message.toUtf8().constData());
    });
    if (reporter && reporter->has("BM_MdbExportPersons"))
        reportRatio(state, seconds * 1000, reporter->times["BM_MdbExportPersons"],
                    "ratio_to_mdb_export");
    reportOwnPeak(state);
    TempDir scratch;
    state.counters["helper_peak_MB"] = peakMegabytes(
        familyFileHelper(), QStringList{QStringLiteral("legacy"), file,
                                        scratch.filePath(QStringLiteral("tables.sqlite"))} +
                                tables);
}

void BM_ReadPersons(benchmark::State& state) {
    readTables(state, {QStringLiteral("tblIR")});
}
BENCHMARK(BM_ReadPersons)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadAllLegacyTables(benchmark::State& state) {
    readTables(state, legacy::tableNames());
}
BENCHMARK(BM_ReadAllLegacyTables)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    if (const std::optional<int> written = writeFamilyFileWhenAsked(argc, argv))
        return *written;
    RatioReporter ratios;
    reporter = &ratios;
    return runBenchmarks(argc, argv, &ratios);
}
