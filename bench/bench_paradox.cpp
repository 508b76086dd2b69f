// Reading the person table of a Relatively Yours 3 family folder: a 500,000-person NAME.DB,
// generated with pxlib's writer, read into an in-memory database whole and as far as the list's
// first screen needs, against reading the same file record by record with pxlib's plain file
// API (every value of every record), measured in the same run with the file already read once
// into memory. Each benchmark reports the peak memory of the process while it ran.
#include "BenchSupport.h"

#include "ParadoxWriter.h"
#include "paradox/Ry3Tables.h"
#include "store/Sqlite.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

// pxlib's header declares C functions without saying so.
extern "C" {
#include <paradox.h>
}

#include <malloc.h>

namespace {

// The records read for the first screen: the list's first rows with room for name rows that
// are not persons' main names.
constexpr qint64 firstScreenRecords = 1000;

struct NameTable {
    NameTable() {
        const int persons = benchNoteCount(500000);
        timeGenerating(QStringLiteral("NAME.DB of %1 persons").arg(persons), [&] {
            ParadoxTableSpec spec{ry3TableFields(QStringLiteral("NAME")), {}, 1252};
            spec.rows.reserve(persons);
            QRandomGenerator random(1851);
            for (int i = 1; i <= persons; ++i) {
                const bool alias = i % 10 == 0; // a second name row of the person before
                spec.rows.push_back(
                    {i, alias ? i - 1 : i, pickWord(random, placeAndFamilyNames()),
                     pickWord(random, placeAndFamilyNames()),
                     i % 3 ? QVariant(QStringLiteral("Henry")) : QVariant(), QVariant(), QVariant(),
                     i % 2 ? QStringLiteral("M") : QStringLiteral("F"), alias ? i - 1 : 0,
                     QStringLiteral("1%1%2")
                             .arg(700 + i % 250)
                             .arg(i % 12 + 1, 2, 10, QLatin1Char('0')) +
                         QStringLiteral("00"),
                     i % 4 ? QVariant() : QVariant(QStringLiteral("19100101")), i % 5 != 0});
            }
            const QString problem = writeParadoxTable(dir.path(), QStringLiteral("NAME"), spec);
            if (!problem.isEmpty())
                qFatal("%s", qPrintable(problem));
        });
        path = dir.filePath(QStringLiteral("NAME.DB"));
        QFile file(path);
        if (file.open(QIODevice::ReadOnly))
            benchmark::DoNotOptimize(file.readAll().size()); // into the system's cache
    }

    QTemporaryDir dir;
    QString path;
};

NameTable& table() {
    return builtOnce<NameTable>();
}

// The peak memory of the process since the last reset, in megabytes; resetting needs Linux.
// Memory freed after generating the table goes back to the system first, so that the peak is
// what the benchmark itself takes.
void resetPeakMemory() {
    malloc_trim(0);
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
}

double peakMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
    }
    return 0;
}

double pxlibSeconds = 0;

// Every value of every record through pxlib, as a program reading the table with it would.
void readWithPxlib(const QString& path) {
    pxdoc_t* doc = PX_new();
    if (PX_open_file(doc, QFile::encodeName(path).constData()) < 0)
        qFatal("pxlib cannot open %s", qPrintable(path));
    std::vector<char> record(size_t(PX_get_recordsize(doc)));
    const int fields = PX_get_num_fields(doc);
    qint64 sum = 0;
    for (int r = 0; r < PX_get_num_records(doc); ++r) {
        if (!PX_get_record(doc, r, record.data()))
            qFatal("pxlib cannot read record %d", r);
        char* data = record.data();
        for (int f = 0; f < fields; ++f) {
            const pxfield_t* field = PX_get_field(doc, f);
            if (field->px_ftype == pxfAlpha) {
                char* text = nullptr;
                if (PX_get_data_alpha(doc, data, field->px_flen, &text) > 0 && text) {
                    sum += qint64(std::strlen(text));
                    doc->free(doc, text);
                }
            } else if (field->px_ftype == pxfLogical) {
                char value = 0;
                sum += PX_get_data_byte(doc, data, field->px_flen, &value);
            } else {
                long value = 0;
                if (PX_get_data_long(doc, data, field->px_flen, &value) > 0)
                    sum += value;
            }
            data += field->px_flen;
        }
    }
    benchmark::DoNotOptimize(sum);
    PX_close(doc);
    PX_delete(doc);
}

void BM_PxlibRecordByRecord(benchmark::State& state) {
    NameTable& t = table();
    resetPeakMemory();
    pxlibSeconds = secondsPerIteration(state, [&] { readWithPxlib(t.path); });
    state.counters["peak_MB"] = peakMegabytes();
}

// Reads `records` records of NAME (all when negative) into a new in-memory database and shows
// the list's first screen from it.
void readNameAndFirstScreen(const QString& folder, qint64 records) {
    Database db;
    db.open(QStringLiteral(":memory:"));
    const QString problem =
        records < 0 ? readRy3Tables(folder, {QStringLiteral("NAME")}, db)
                    : readRy3FirstRecords(folder, {QStringLiteral("NAME")}, records, db);
    if (!problem.isEmpty())
        qFatal("%s", qPrintable(problem));
    Statement screen =
        db.prepare(QStringLiteral("SELECT NAMEREF, PERSONREF, SURNAME, FIRST, SEX, BORN_YMD, "
                                  "DIED_YMD, DECEASED FROM NAME WHERE BACKREF = 0 LIMIT ?"),
                   {firstScreenRows});
    readRows(screen);
}

void measureReading(benchmark::State& state, qint64 records) {
    NameTable& t = table();
    resetPeakMemory();
    const double seconds =
        secondsPerIteration(state, [&] { readNameAndFirstScreen(t.dir.path(), records); });
    state.counters["peak_MB"] = peakMegabytes();
    reportRatio(state, seconds, pxlibSeconds, "ratio_to_pxlib");
}

void BM_ReadNameWhole(benchmark::State& state) {
    measureReading(state, -1);
}

void BM_FirstScreen(benchmark::State& state) {
    measureReading(state, firstScreenRecords);
}

BENCHMARK(BM_PxlibRecordByRecord)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ReadNameWhole)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_FirstScreen)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
