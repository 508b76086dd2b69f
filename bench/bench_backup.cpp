// Backup and restore of a data directory with generated Notes with word-processor RTF bodies
// (100,000 unless PELMAR_BENCH_NOTES says otherwise, about 1 GB of RTF).
//
// Baselines in the same run: `zip -1` of the database file alone, for the backup (snapshot, zip
// and verification; goal: within 1.3 times, with the progress bar moving), and `unzip` of the
// backup, for the restore (goal: within 1.5 times).

#include "BenchSupport.h"
#include "RatioReporter.h"

#include "store/DataMaintenance.h"
#include "store/StoreDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// Builds one data directory of generated Notes on first use, shared through loaded(), and times
// four operations on it, each as a single iteration repeated three times. The zip and unzip runs
// go through runTool, which marks a benchmark failed when its tool fails. Both unzip and restore
// read backup.zip, which only BackUpDataDirectory writes, so they depend on it having run earlier
// in the same run, as the order of registration gives. main prints each ratio only when both
// benchmarks of its pair ran.
const int noteCount = benchNoteCount(100000);

// A data directory with the generated Notes, and a folder for the archives.
struct LoadedDirectory {
    // The schema is upgraded before the insert so that pelmar exists; the Notes are dealt in turn
    // into Notebooks 1 to 5.
    LoadedDirectory() {
        QDir().mkpath(data());
        Database db;
        openStoreDatabase(db, data());
        UpgradeSchema(db);
        timeGenerating(QStringLiteral("%1 Notes").arg(noteCount),
                       [&] { insertWordProcessorNotes(db, noteCount, 5); });
    }
    QString data() const { return folder.filePath(QStringLiteral("data")); }
    QString archive(const QString& name) const { return folder.filePath(name); }

    QTemporaryDir folder;
};

LoadedDirectory& loaded() {
    // A function-local static, so it is built on the first call only, and a run that selects none
    // of these benchmarks generates nothing.
    static LoadedDirectory directory;
    return directory;
}

void runTool(benchmark::State& state, const QString& program, const QStringList& arguments,
             const QString& workingFolder) {
    QProcess process;
    process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    // A process that cannot start makes waitForFinished return false, so it is treated like a
    // nonzero exit.
    if (!process.waitForFinished(-1) || process.exitCode() != 0)
        state.SkipWithError(qPrintable(program + QStringLiteral(" failed")));
}

void ZipDatabaseFile(benchmark::State& state) {
    const QString zip = loaded().archive(QStringLiteral("baseline.zip"));
    for (auto _ : state) {
        // Removed first because zip adds to an existing archive, which would change the work done
        // in each repetition.
        QFile::remove(zip);
        runTool(state, QStringLiteral("zip"),
                {QStringLiteral("-1q"), zip, QStringLiteral("pelmar.db")}, loaded().data());
    }
}

void BackUpDataDirectory(benchmark::State& state) {
    int reports = 0;
    for (auto _ : state)
        backUpDataDirectory(loaded().data(), loaded().archive(QStringLiteral("backup.zip")),
                            [&](int) { ++reports; });
    state.counters["progress_reports"] = double(reports) / double(state.iterations());
}

void UnzipBackup(benchmark::State& state) {
    const QString target = loaded().archive(QStringLiteral("unzipped"));
    for (auto _ : state) {
        // Emptied first so that each repetition extracts into a fresh folder and unzip finds no
        // existing files to ask about.
        QDir(target).removeRecursively();
        runTool(state, QStringLiteral("unzip"),
                {QStringLiteral("-q"), loaded().archive(QStringLiteral("backup.zip")),
                 QStringLiteral("-d"), target},
                loaded().folder.path());
    }
}

void RestoreDataDirectory(benchmark::State& state) {
    for (auto _ : state)
        restoreDataDirectory(loaded().data(), loaded().archive(QStringLiteral("backup.zip")));
}

BENCHMARK(ZipDatabaseFile)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);
BENCHMARK(BackUpDataDirectory)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);
BENCHMARK(UnzipBackup)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);
BENCHMARK(RestoreDataDirectory)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(3);

} // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    const int result = runBenchmarks(argc, argv, &reporter);
    auto& t = reporter.times;
    // The times are medians in seconds, the benchmarks' unit, so the quotient is a plain ratio.
    if (t.count("ZipDatabaseFile") && t.count("BackUpDataDirectory")) {
        std::printf("Backup: %.2f s median, zip -1 of the database %.2f s, %.2f times "
                    "(goal: within 1.3)\n",
                    t["BackUpDataDirectory"], t["ZipDatabaseFile"],
                    t["BackUpDataDirectory"] / t["ZipDatabaseFile"]);
    }
    if (t.count("UnzipBackup") && t.count("RestoreDataDirectory")) {
        std::printf("Restore: %.2f s median, unzip %.2f s, %.2f times (goal: within 1.5)\n",
                    t["RestoreDataDirectory"], t["UnzipBackup"],
                    t["RestoreDataDirectory"] / t["UnzipBackup"]);
    }
    return result;
}
