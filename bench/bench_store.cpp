// The schema check and the Note search on 100,000 generated Notes with RTF bodies.
//
// Baselines in the same run: creating the tables and loading the Notes, for the schema check
// on current data (goal: under 2% of it, and well under 50 ms); a LIKE scan of the seven
// searched columns, for the full-text Note search (goal: at least 50 times faster).

#include "BenchSupport.h"
#include "RatioReporter.h"

#include "store/StoreDatabase.h"
#include "store/TableLayout.h"
#include "store/TextSearch.h"

#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int noteCount = 100000;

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

void NoteSearchFullText(benchmark::State& state) {
    Database& db = loadedDatabase();
    const TableLayout& notes = *findLayout(u"pelmar");
    const QString query = fullTextQuery(textSearchTerms(searchWord()), notes.fullTextColumns);
    const QString sql =
        QStringLiteral("SELECT count(*) FROM pelmar WHERE ") + fullTextCondition(notes);
    qint64 found = 0;
    for (auto _ : state)
        found = db.scalar(sql, {query}).toLongLong();
    state.counters[QStringLiteral("found").toStdString()] = double(found);
}

void NoteSearchLike(benchmark::State& state) {
    Database& db = loadedDatabase();
    const QString sql = QStringLiteral(
        "SELECT count(*) FROM pelmar WHERE DETAILS LIKE ?1 OR FILENO LIKE ?1 OR TITLE LIKE ?1 "
        "OR SOURCE LIKE ?1 OR CATEGORY LIKE ?1 OR REPOSITORY LIKE ?1 OR SUBJECT LIKE ?1");
    const QString pattern = QLatin1Char('%') + searchWord() + QLatin1Char('%');
    qint64 found = 0;
    for (auto _ : state)
        found = db.scalar(sql, {pattern}).toLongLong();
    state.counters[QStringLiteral("found").toStdString()] = double(found);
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
