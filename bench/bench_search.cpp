// The Note search of all Notebooks on generated Notes with RTF bodies as a word processor writes
// them (PELMAR_BENCH_NOTES of them, default 100,000): one word and three words, each timed from
// the search command to the read result list (emptying and refilling pelsnb with the Notebook
// names, opening tbNBSearch and reading every result row's listed fields).
//
// Baselines in the same run: the bare full-text query that the search makes, reading the copied
// columns of the found Notes straight from pelmar (goal: the whole search within 2 times it), and
// a LIKE scan of the searched columns reading the same columns (goal: the search at least 50
// times faster). The index lookup alone (the found row ids, no Note read) is reported beside them.

#include "BenchSupport.h"
#include "RatioReporter.h"

#include "notebook/NoteSearch.h"
#include "store/LayoutSql.h"
#include "store/TableLayout.h"
#include "store/TextSearch.h"

#include <cstdio>

namespace {

const int noteCount = benchNoteCount(100000);
constexpr int notebookCount = 5;

// A data directory with the tables, five Notebooks and the Notes, built once.
struct GeneratedNotebooks : TempDataDirectory {
    GeneratedNotebooks() {
        timeGenerating(QStringLiteral("%1 Notes").arg(noteCount), [&] {
            for (int n = 1; n <= notebookCount; ++n)
                addNotebook(QStringLiteral("Research %1").arg(n));
            insertWordProcessorNotes(dm.dBase, noteCount, notebookCount);
        });
    }
};

GeneratedNotebooks& data() {
    return builtOnce<GeneratedNotebooks>();
}

// A surname of moderate frequency, and three words that occur together in some Notes.
const QString& oneWord() {
    static const QString word = placeAndFamilyNames().at(placeAndFamilyNames().size() / 8);
    return word;
}
const QString& threeWords() {
    static const QString words = QStringLiteral("baptised parish ") +
                                 placeAndFamilyNames().at(placeAndFamilyNames().size() / 16);
    return words;
}

void searchAll(benchmark::State& state, const QString& value) {
    Tdm& dm = data().dm;
    NoteSearch search(dm, data().state);
    search.setSearchText(value);
    const int listed[] = {dm.tbNBSearch->fieldIndex(QStringLiteral("Notebook")),
                          dm.tbNBSearch->fieldIndex(QStringLiteral("Category")),
                          dm.tbNBSearch->fieldIndex(QStringLiteral("Subject"))};
    int found = 0;
    for (auto _ : state) {
        found = search.searchAllNotebooks() ? dm.tbNBSearch->recordCount() : 0;
        for (int row = 0; row < found; ++row) {
            for (const int field : listed)
                benchmark::DoNotOptimize(dm.tbNBSearch->valueAt(row, field));
        }
    }
    state.counters["found"] = found;
}

// Runs the query again and again, reading every value of its rows.
void readQuery(benchmark::State& state, const BoundQuery& bound) {
    Statement query = data().dm.dBase.prepare(bound.sql);
    int found = 0;
    for (auto _ : state) {
        query.reset();
        query.bindAll(bound.values);
        for (found = 0; query.next(); ++found) {
            for (int column = 0; column < query.columnCount(); ++column)
                benchmark::DoNotOptimize(query.value(column));
        }
    }
    state.counters["found"] = found;
}

void bareQuery(benchmark::State& state, const QString& value) {
    readQuery(state, bareFullTextSearch(value));
}

void indexLookup(benchmark::State& state, const QString& value) {
    const TableLayout& notes = *findLayout(u"pelmar");
    readQuery(state, {fullTextMatch(notes),
                      {fullTextQuery(textSearchTerms(value), notes.fullTextColumns)}});
}

void likeScan(benchmark::State& state, const QString& value) {
    readQuery(state, ::likeScan(value));
}

BENCHMARK_CAPTURE(indexLookup, OneWord, oneWord())->Unit(benchmark::kMillisecond)->Repetitions(7);
BENCHMARK_CAPTURE(bareQuery, OneWord, oneWord())->Unit(benchmark::kMillisecond)->Repetitions(7);
BENCHMARK_CAPTURE(searchAll, OneWord, oneWord())->Unit(benchmark::kMillisecond)->Repetitions(7);
BENCHMARK_CAPTURE(indexLookup, ThreeWords, threeWords())
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7);
BENCHMARK_CAPTURE(bareQuery, ThreeWords, threeWords())
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7);
BENCHMARK_CAPTURE(searchAll, ThreeWords, threeWords())
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7);
// The scan reads every Note: three runs of each are enough.
BENCHMARK_CAPTURE(likeScan, OneWord, oneWord())->Unit(benchmark::kMillisecond)->Repetitions(3);
BENCHMARK_CAPTURE(likeScan, ThreeWords, threeWords())
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3);

void printRatio(RatioReporter& reporter, const char* what, const std::string& words) {
    const std::string search = "searchAll/" + words, bare = "bareQuery/" + words,
                      lookup = "indexLookup/" + words, like = "likeScan/" + words;
    if (!reporter.has(search) || !reporter.has(bare) || !reporter.has(lookup) ||
        !reporter.has(like))
        return;
    const double s = reporter.times[search];
    const double b = reporter.times[bare];
    const double l = reporter.times[like];
    std::printf("%s: search %.3f ms median; bare full-text query %.3f ms: %.2f times (goal: "
                "within 2); LIKE scan %.3f ms: %.0f times faster (goal: at least 50); index "
                "lookup alone %.3f ms\n",
                what, s, b, s / b, l, l / s, reporter.times[lookup]);
}

} // namespace

int main(int argc, char** argv) {
    RatioReporter reporter;
    const int result = runBenchmarks(argc, argv, &reporter);
    printRatio(reporter, "One word", "OneWord");
    printRatio(reporter, "Three words", "ThreeWords");
    return result;
}
