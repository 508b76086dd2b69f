// Reading a Legacy Family Tree file of 100,000 persons (PELMAR_BENCH_PERSONS overrides),
// generated once by the tests' Jet writer: the family-file helper copying its tables into an
// in-memory database, as opening a Notebook's person list does. The baseline, measured in the
// same run, is mdbtools' mdb-export of tblIR to /dev/null. Whole person list goal (this and the
// list's first screen): at most 1.5 times the baseline.
//
// Peak memory: the largest resident size of one run of mdb-export and of the family-file
// helper, each measured apart from the timed runs, and of this program, which holds the copy.
#include "BenchSupport.h"
#include "LegacyFixture.h"
#include "RatioReporter.h"
#include "familyfile/FamilyFileInChild.h"
#include "store/Sqlite.h"
#include "support/TempDir.h"

#include <QProcess>
#include <QStandardPaths>

#include <cstdlib>
#include <cstring>

#include <sys/resource.h>

namespace {

RatioReporter* reporter = nullptr;

const char* const writeFamilyFileCommand = "--write-family-file";

class FamilyFile {
public:
    FamilyFile() {
        const int persons = qEnvironmentVariableIntValue("PELMAR_BENCH_PERSONS");
        timeGenerating(QStringLiteral("the family file"), [&] {
            QProcess::execute(QCoreApplication::applicationFilePath(),
                              {QString::fromLatin1(writeFamilyFileCommand), path(),
                               QString::number(persons > 0 ? persons : 100000)});
        });
    }
    QString path() const { return dir_.filePath(QStringLiteral("family.fdb")); }

private:
    TempDir dir_;
};

// The largest resident size in MB of one run of `program`, as GNU time reports it, or 0 when
// time is missing. (A child's own figure would count the resident size it was forked with.)
double peakMegabytes(const QString& program, const QStringList& arguments) {
    const QString time = QStandardPaths::findExecutable(QStringLiteral("time"));
    if (time.isEmpty())
        return 0;
    QProcess timed;
    timed.setStandardOutputFile(QProcess::nullDevice());
    timed.start(time, QStringList{QStringLiteral("-f"), QStringLiteral("%M"), program} + arguments);
    timed.waitForFinished(-1);
    const QList<QByteArray> lines = timed.readAllStandardError().trimmed().split('\n');
    return lines.last().toDouble() / 1024;
}

void reportOwnPeak(benchmark::State& state) {
    rusage usage{};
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
    state.counters["mdb_export_peak_MB"] =
        peakMegabytes(QStringLiteral("mdb-export"), {file, QStringLiteral("tblIR")});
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
    if (argc == 4 && std::strcmp(argv[1], writeFamilyFileCommand) == 0)
        return jet::writeFile(legacy::generatedFamily(std::atoi(argv[3])),
                              QString::fromLocal8Bit(argv[2]))
                   ? 0
                   : 1;
    RatioReporter ratios;
    reporter = &ratios;
    return runBenchmarks(argc, argv, &ratios);
}
