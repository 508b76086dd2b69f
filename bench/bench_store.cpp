// The schema check and the Note search on generated Notes with RTF bodies (100,000 unless
// PELMAR_BENCH_NOTES says otherwise).
//
// Baselines in the same run: creating the tables and loading the Notes, for the schema check
// on current data (goal: under 2% of it, and well under 50 ms); a LIKE scan of the seven
// searched columns, for the full-text Note search (goal: at least 50 times faster), both
// reading the columns a Note search copies. PELMAR_BENCH_NOTES sets the number of Notes.

#include "BenchSupport.h"
#include "RatioReporter.h"

#include "store/StoreDatabase.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

const int noteCount = benchNoteCount(100000);

// The database that the later benchmarks use: the one the load benchmark made.
QTemporaryDir& dataDir() {
    static QTemporaryDir dir;
    return dir;
}
Database& loadedDatabase() {
    static Database db;
    return db;
}

void CreateTablesAndLoadNotes(benchmark::State& state) {
    for (auto _ : state) {
        Database& db = loadedDatabase();
        db.close();
        QFile::remove(databaseFilePath(dataDir().path()));
        openStoreDatabase(db, dataDir().path());
        UpgradeSchema(db);
        insertWordProcessorNotes(db, noteCount, 5);
    }
}

void UpgradeSchemaOnCurrentData(benchmark::State& state) {
    Database& db = loadedDatabase();
    const qint64 changes = db.scalar(QStringLiteral("SELECT total_changes()")).toLongLong();
    for (auto _ : state)
        UpgradeSchema(db);
    if (db.scalar(QStringLiteral("SELECT total_changes()")).toLongLong() != changes)
        state.SkipWithError("the check changed rows of a current database");
}

// A rare name.
const QString& searchWord() {
    return placeAndFamilyNames().at(placeAndFamilyNames().size() * 9 / 10);
}

// Runs the query again and again, reading its rows into memory.
void readRepeatedly(benchmark::State& state, const BoundQuery& bound) {
    Statement query = loadedDatabase().prepare(bound.sql);
    for (auto _ : state) {
        query.reset();
        query.bindAll(bound.values);
        readRows(query);
    }
}

// Both searches read the columns that a Note search copies of each found Note.
void NoteSearchFullText(benchmark::State& state) {
    readRepeatedly(state, bareFullTextSearch(searchWord()));
}

void NoteSearchLike(benchmark::State& state) {
    readRepeatedly(state, likeScan(searchWord()));
}

BENCHMARK(CreateTablesAndLoadNotes)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(UpgradeSchemaOnCurrentData)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(NoteSearchFullText)->Unit(benchmark::kMillisecond)->Repetitions(5);
BENCHMARK(NoteSearchLike)->Unit(benchmark::kMillisecond)->Repetitions(5);

} // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    const int result = runBenchmarks(argc, argv, &reporter);
    auto& t = reporter.times;
    if (t.count("CreateTablesAndLoadNotes") && t.count("UpgradeSchemaOnCurrentData")) {
        std::printf("Schema check on current data: %.3f ms, %.4f%% of creating and loading "
                    "(goal: under 2%%, well under 50 ms)\n",
                    t["UpgradeSchemaOnCurrentData"],
                    100.0 * t["UpgradeSchemaOnCurrentData"] / t["CreateTablesAndLoadNotes"]);
    }
    if (t.count("NoteSearchFullText") && t.count("NoteSearchLike")) {
        std::printf("Note search: full text %.3f ms median, LIKE scan %.3f ms, %.0f times faster "
                    "(goal: at least 50)\n",
                    t["NoteSearchFullText"], t["NoteSearchLike"],
                    t["NoteSearchLike"] / t["NoteSearchFullText"]);
    }
    return result;
}
