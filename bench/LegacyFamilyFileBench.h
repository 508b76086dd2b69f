#pragma once

// What the family-file benchmarks share: a Legacy Family Tree file of 100,000 persons
// (PELMAR_BENCH_PERSONS overrides) written once by the tests' Jet writer, and the baseline they
// are measured against in the same run, mdbtools' mdb-export of tblIR to /dev/null.
#include "BenchSupport.h"
#include "LegacyFixture.h"
#include "support/TempDir.h"

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

#include <cstdlib>
#include <cstring>

inline const char* const writeFamilyFileCommand = "--write-family-file";

// The file is written by a run of the benchmark program of its own, so that the writer's
// memory is not counted as the benchmark's.
class GeneratedFamilyFile {
public:
    GeneratedFamilyFile() {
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

// Writes the family file when the program was run to do so (see GeneratedFamilyFile); the
// program's exit code then, else nothing.
inline std::optional<int> writeFamilyFileWhenAsked(int argc, char** argv) {
    if (argc != 4 || std::strcmp(argv[1], writeFamilyFileCommand) != 0)
        return std::nullopt;
    return jet::writeFile(legacy::generatedFamily(std::atoi(argv[3])),
                          QString::fromLocal8Bit(argv[2]))
               ? 0
               : 1;
}

// The largest resident size in MB of one run of `program`, as GNU time reports it, or 0 when
// time is missing. (A child's own figure would count the resident size it was forked with.)
inline double peakMegabytes(const QString& program, const QStringList& arguments) {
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

// The baseline: mdb-export of the persons' table, with its peak memory.
inline void measureMdbExportOfPersons(benchmark::State& state) {
    const QString file = builtOnce<GeneratedFamilyFile>().path();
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
