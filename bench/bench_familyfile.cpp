// Reading a Legacy Family Tree file of 100,000 persons (PELMAR_BENCH_PERSONS overrides),
// generated once by the tests' Jet writer: the family-file helper copying its tables into an
// in-memory database, as opening a Notebook's person list does. The baseline, measured in the
// same run, is mdbtools' mdb-export of tblIR to /dev/null. Whole person list goal (this and the
// list's first screen): at most 1.5 times the baseline.
//
// Peak memory is reported as the largest resident size of a child process so far (mdb-export
// runs first, so a higher figure after the reader is the helper's) and of this program.
#include "BenchSupport.h"
#include "LegacyFixture.h"
#include "RatioReporter.h"
#include "familyfile/FamilyFileInChild.h"
#include "store/Sqlite.h"
#include "support/TempDir.h"

#include <QProcess>

#include <sys/resource.h>

namespace {

RatioReporter* reporter = nullptr;

class FamilyFile {
public:
    FamilyFile() {
        const int persons = qEnvironmentVariableIntValue("PELMAR_BENCH_PERSONS");
        timeGenerating(QStringLiteral("the family file"), [&] {
            jet::writeFile(legacy::generatedFamily(persons > 0 ? persons : 100000), path());
        });
    }
    QString path() const { return dir_.filePath(QStringLiteral("family.fdb")); }

private:
    TempDir dir_;
};

void reportPeakMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    state.counters["children_peak_MB"] = double(usage.ru_maxrss) / 1024;
    getrusage(RUSAGE_SELF, &usage);
    state.counters["own_peak_MB"] = double(usage.ru_maxrss) / 1024;
}

void BM_MdbExportPersons(benchmark::State& state) {
    const QString file = builtOnce<FamilyFile>().path();
    for (auto _ : state) {
        QProcess exporter;
        exporter.setStandardOutputFile(QProcess::nullDevice());
        exporter.start(QStringLiteral("mdb-export"), {file, QStringLiteral("tblIR")});
        if (!exporter.waitForFinished(-1) || exporter.exitCode() != 0)
            state.SkipWithError("mdb-export failed");
    }
    reportPeakMemory(state);
}
BENCHMARK(BM_MdbExportPersons)->Unit(benchmark::kMillisecond)->UseRealTime();

void readTables(benchmark::State& state, const QStringList& tables) {
    const QString file = builtOnce<FamilyFile>().path();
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
    reportPeakMemory(state);
}

void BM_ReadPersons(benchmark::State& state) { readTables(state, {QStringLiteral("tblIR")}); }
BENCHMARK(BM_ReadPersons)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ReadAllLegacyTables(benchmark::State& state) { readTables(state, legacy::tableNames()); }
BENCHMARK(BM_ReadAllLegacyTables)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    RatioReporter ratios;
    reporter = &ratios;
    return runBenchmarks(argc, argv, &ratios);
}
