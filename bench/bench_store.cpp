// The schema check and the Note search on 100,000 generated Notes with RTF bodies.
//
// Baselines in the same run: creating the tables and loading the Notes, for the schema check
// on current data (goal: under 2% of it, and well under 50 ms); a LIKE scan of the seven
// searched columns, for the full-text Note search (goal: at least 50 times faster).

#include "store/Schema.h"
#include "store/Sqlite.h"
#include "store/StoreDatabase.h"
#include "store/TableLayout.h"
#include "store/TextSearch.h"

#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int noteCount = 100000;

// Made-up words, a few thousand of them, so that some are common and some rare.
QStringList vocabulary() {
    static const char* const syllables[] = {"ab", "ba", "ca", "de", "el", "fi", "go", "ha",
                                            "in", "jo", "ka", "li", "mo", "na", "or", "pe",
                                            "qu", "ri", "sa", "te", "ul", "vo", "wi", "ys"};
    QStringList words;
    for (const char* a : syllables) {
        for (const char* b : syllables) {
            for (const char* c : {"", "n", "rt", "ck"})
                words << QString::fromLatin1(a) + QString::fromLatin1(b) + QString::fromLatin1(c);
        }
    }
    return words;
}

QString someWords(QRandomGenerator& random, const QStringList& words, int count) {
    QStringList picked;
    for (int i = 0; i < count; ++i) {
        // Squaring skews the choice: low indexes are common words, high ones rare.
        const double r = random.generateDouble();
        picked << words[int(r * r * double(words.size() - 1))];
    }
    return picked.join(QLatin1Char(' '));
}

QString rtfBody(QRandomGenerator& random, const QStringList& words) {
    QString rtf = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0 Arial;}"
        "{\\f1\\froman\\fcharset0 Times New Roman;}}{\\colortbl ;\\red0\\green0\\blue255;}"
        "\\viewkind4\\uc1\\pard\\f0\\fs20 ");
    const int paragraphs = 2 + int(random.bounded(4));
    for (int p = 0; p < paragraphs; ++p) {
        rtf += someWords(random, words, 15 + int(random.bounded(30)));
        rtf += QStringLiteral(" {\\b ") + someWords(random, words, 3) + QStringLiteral("}");
        rtf += QStringLiteral(" \\cf1 ") + someWords(random, words, 5) + QStringLiteral("\\cf0");
        rtf += QStringLiteral("\\par\r\n");
    }
    return rtf + QLatin1Char('}');
}

void loadNotes(Database& db) {
    const QStringList words = vocabulary();
    QRandomGenerator random(1851);
    Transaction transaction(db);
    Statement insert = db.prepare(QStringLiteral(
        "INSERT INTO pelmar (NBID, CATEGORY, SUBJECT, TITLE, DETAILS, DATE, SOURCE, FILENO, "
        "REPOSITORY) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < noteCount; ++i) {
        insert.bindAll({1 + i % 5, someWords(random, words, 1).toUpper(),
                        someWords(random, words, 4), someWords(random, words, 6),
                        rtfBody(random, words), QStringLiteral("1890-01-01"),
                        someWords(random, words, 5), QStringLiteral("NB-%1").arg(i),
                        someWords(random, words, 3)});
        insert.exec();
        insert.reset();
    }
    transaction.commit();
}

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
        loadNotes(db);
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

// A rare word of the vocabulary.
QString searchWord() {
    return vocabulary().at(vocabulary().size() * 9 / 10);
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

// Keeps each benchmark's median (or only) time, for the ratios printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration && run.repetitions <= 1)
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
            else if (run.aggregate_name == "median")
                times[run.run_name.function_name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times; // milliseconds
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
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
    benchmark::Shutdown();
    return 0;
}
