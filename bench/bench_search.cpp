// The Note search of all Notebooks on 100,000 generated Notes with RTF bodies as a word
// processor writes them: one word and three words, each timed from the search command to the
// read result list (emptying and refilling pelsnb with the Notebook names, opening tbNBSearch
// and reading every result row's listed fields).
//
// Baseline in the same run: the bare full-text query that the search makes, reading the listed
// columns of the found Notes straight from pelmar. Goal: the whole search within 3 times the
// baseline. The index lookup alone (the found row ids, no Note read) is reported beside it.

#include "RatioReporter.h"

#include "notebook/NoteSearch.h"
#include "store/AppState.h"
#include "store/LayoutSql.h"
#include "store/Schema.h"
#include "store/TableLayout.h"
#include "store/TextSearch.h"
#include "store/datamod.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int noteCount = 100000;
constexpr int notebookCount = 5;

const QStringList& commonWords() {
    static const QStringList words =
        QStringLiteral(
            "the of and to in a was for on that with at by from his her he she they their born "
            "died "
            "married baptised buried christened son daughter wife husband father mother widow "
            "widower "
            "children family parish church register records census household head servant lodger "
            "farmer labourer miner weaver carpenter blacksmith mariner soldier clerk occupation "
            "age "
            "years months residence street lane road farm village town county district "
            "registration "
            "certificate will probate estate witness informant spinster bachelor banns licence "
            "cemetery headstone inscription plot grave memorial transcript index microfilm reel "
            "page "
            "folio entry volume archive library office letter reply sent received copy searched "
            "found not listed possibly same person appears later earlier emigrated arrived ship "
            "passenger voyage port settled land grant deed lease rent rate book directory "
            "newspaper "
            "notice obituary funeral inquest coroner court sessions petty quarter gaol prison "
            "hospital asylum workhouse school admission teacher scholar apprentice indenture")
            .split(QLatin1Char(' '));
    return words;
}

// Surnames and place names: made up, a few thousand of them, some common and most rare.
const QStringList& names() {
    static const QStringList words = [] {
        static const char* const starts[] = {"Ash",  "Brad", "Car",  "Dun",  "Eld",  "Fair", "Gar",
                                             "Hol",  "Kel",  "Lang", "Mar",  "Nor",  "Pen",  "Rad",
                                             "Shel", "Tal",  "Wel",  "Whit", "Bryn", "Cor"};
        static const char* const middles[] = {"", "a", "e", "i", "o", "en", "er", "in"};
        static const char* const ends[] = {
            "ton",  "ley",   "ford", "well",  "by",    "ham",  "stead", "wood", "field", "combe",
            "dale", "worth", "more", "ridge", "croft", "gate", "mouth", "s",    "son",   "er"};
        QStringList result;
        for (const char* s : starts) {
            for (const char* m : middles) {
                for (const char* e : ends)
                    result << QLatin1StringView(s) + QLatin1StringView(m) + QLatin1StringView(e);
            }
        }
        return result;
    }();
    return words;
}

// Squaring skews the choice: words early in the list are common, later ones rare.
const QString& pick(QRandomGenerator& random, const QStringList& words) {
    const double r = random.generateDouble();
    return words[qsizetype(r * r * double(words.size() - 1))];
}

QString sentence(QRandomGenerator& random, int words) {
    QStringList picked;
    for (int i = 0; i < words; ++i)
        picked << (random.bounded(5) == 0 ? pick(random, names()) : pick(random, commonWords()));
    return picked.join(QLatin1Char(' '));
}

// A body as a word processor stores it: font, colour and style tables, paragraph and character
// formatting, an escaped accent and a Unicode quote with its fallback.
QString rtfBody(QRandomGenerator& random) {
    QString rtf = QStringLiteral(
        "{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang3081{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 "
        "Arial;}{\\f1\\froman\\fprq2\\fcharset0 Times New Roman;}{\\f2\\fmodern\\fcharset0 "
        "Courier New;}}\r\n{\\colortbl ;\\red0\\green0\\blue0;\\red192\\green0\\blue0;"
        "\\red0\\green0\\blue255;}\r\n{\\stylesheet{\\s0\\f0\\fs20 Normal;}{\\s1\\b\\f0\\fs24 "
        "Heading;}}\r\n\\viewkind4\\uc1\\pard\\plain\\s1\\b\\f0\\fs24 ");
    rtf += sentence(random, 4) + QStringLiteral("\\par\r\n");
    const int paragraphs = 2 + int(random.bounded(5));
    for (int p = 0; p < paragraphs; ++p) {
        rtf += QStringLiteral("\\pard\\plain\\s0\\f0\\fs20\\lang3081 ");
        rtf += sentence(random, 10 + int(random.bounded(30)));
        rtf += QStringLiteral(", {\\b ") + pick(random, names()) + QStringLiteral("} ");
        rtf += sentence(random, 5) + QStringLiteral(" Andr\\'e9 ");
        rtf += QStringLiteral("{\\i\\cf2 ") + sentence(random, 6) + QStringLiteral("}\\tab ");
        rtf += QStringLiteral("%1 Mar 18%2 ").arg(1 + random.bounded(28)).arg(random.bounded(100));
        rtf += sentence(random, 8) + QStringLiteral("\\u8217?s ") + sentence(random, 4);
        rtf += QStringLiteral(".\\par\r\n");
    }
    return rtf + QStringLiteral("}\r\n");
}

// A data directory with the tables, five Notebooks and the Notes, built once.
struct GeneratedNotebooks {
    QTemporaryDir dir;
    AppState state;
    Tdm dm{state};

    GeneratedNotebooks() {
        state.DataDir = dir.path();
        dm.ConnectDatabase();
        UpgradeSchema(dm.dBase);
        QElapsedTimer timer;
        timer.start();
        Transaction transaction(dm.dBase);
        for (int n = 1; n <= notebookCount; ++n)
            dm.dBase.run(QStringLiteral("INSERT INTO pelcfg (NAME) VALUES (?)"),
                         {QStringLiteral("Research %1").arg(n)});
        QRandomGenerator random(1851);
        Statement insert = dm.dBase.prepare(QStringLiteral(
            "INSERT INTO pelmar (NBID, CATEGORY, SUBJECT, TITLE, DETAILS, DATE, SOURCE, FILENO, "
            "REPOSITORY) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        for (int i = 0; i < noteCount; ++i) {
            insert.bindAll({1 + i % notebookCount, pick(random, commonWords()).toUpper(),
                            pick(random, names()) + QLatin1Char(' ') + sentence(random, 3),
                            sentence(random, 6), rtfBody(random), QStringLiteral("1890-01-01"),
                            sentence(random, 5), QStringLiteral("NB-%1").arg(i),
                            pick(random, names()) + QStringLiteral(" Record Office")});
            insert.exec();
            insert.reset();
        }
        transaction.commit();
        std::fprintf(stderr, "generated %d Notes in %.1f s\n", noteCount,
                     double(timer.elapsed()) / 1000);
    }
};

GeneratedNotebooks& data() {
    static GeneratedNotebooks instance;
    return instance;
}

// A surname of moderate frequency, and three words that occur together in some Notes.
const QString& oneWord() {
    static const QString word = names().at(names().size() / 8);
    return word;
}
const QString& threeWords() {
    static const QString words =
        QStringLiteral("baptised parish ") + names().at(names().size() / 16);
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

// Runs `sql`, whose one parameter takes the full-text query for `value`, reading every row.
void readQuery(benchmark::State& state, const QString& value, const QString& sql) {
    const TableLayout& notes = *findLayout(u"pelmar");
    Statement query = data().dm.dBase.prepare(sql);
    const QString match = fullTextQuery(textSearchTerms(value), notes.fullTextColumns);
    int found = 0;
    for (auto _ : state) {
        query.reset();
        query.bind(1, match);
        for (found = 0; query.next(); ++found) {
            for (int column = 0; column < query.columnCount(); ++column)
                benchmark::DoNotOptimize(query.value(column));
        }
    }
    state.counters["found"] = found;
}

void bareQuery(benchmark::State& state, const QString& value) {
    readQuery(
        state, value,
        QStringLiteral("SELECT NBID, ITEM, CATEGORY, FILENO, SUBJECT, SOURCE, TAG FROM pelmar "
                       "WHERE ") +
            fullTextCondition(*findLayout(u"pelmar")));
}

void indexLookup(benchmark::State& state, const QString& value) {
    const QString index = quoteIdentifier(fullTextTableName(*findLayout(u"pelmar")));
    readQuery(state, value, QStringLiteral("SELECT rowid FROM %1 WHERE %1 MATCH ?").arg(index));
}

void SearchOneWord(benchmark::State& state) {
    searchAll(state, oneWord());
}
void BareQueryOneWord(benchmark::State& state) {
    bareQuery(state, oneWord());
}
void IndexLookupOneWord(benchmark::State& state) {
    indexLookup(state, oneWord());
}
void SearchThreeWords(benchmark::State& state) {
    searchAll(state, threeWords());
}
void BareQueryThreeWords(benchmark::State& state) {
    bareQuery(state, threeWords());
}
void IndexLookupThreeWords(benchmark::State& state) {
    indexLookup(state, threeWords());
}

BENCHMARK(IndexLookupOneWord)->Unit(benchmark::kMillisecond)->Repetitions(7);
BENCHMARK(BareQueryOneWord)->Unit(benchmark::kMillisecond)->Repetitions(7);
BENCHMARK(SearchOneWord)->Unit(benchmark::kMillisecond)->Repetitions(7);
BENCHMARK(IndexLookupThreeWords)->Unit(benchmark::kMillisecond)->Repetitions(7);
BENCHMARK(BareQueryThreeWords)->Unit(benchmark::kMillisecond)->Repetitions(7);
BENCHMARK(SearchThreeWords)->Unit(benchmark::kMillisecond)->Repetitions(7);

void printRatio(RatioReporter& reporter, const char* what, const std::string& words) {
    const std::string search = "Search" + words, bare = "BareQuery" + words,
                      lookup = "IndexLookup" + words;
    if (!reporter.has(search) || !reporter.has(bare) || !reporter.has(lookup))
        return;
    const double s = reporter.times[search];
    const double b = reporter.times[bare];
    std::printf("%s: search %.3f ms median, bare full-text query %.3f ms: %.2f times (goal: "
                "within 3); index lookup alone %.3f ms\n",
                what, s, b, s / b, reporter.times[lookup]);
}

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    data();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatio(reporter, "One word", "OneWord");
    printRatio(reporter, "Three words", "ThreeWords");
    benchmark::Shutdown();
    return 0;
}
