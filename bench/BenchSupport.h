#pragma once

// What the benchmark programs share: their data directory (the tests' TempDataDirectory), the
// generated Notes, the baseline of reading every Note and the way a program runs its benchmarks.

#include "store/TableLayout.h"
#include "store/TextSearch.h"
#include "support/TempDataDirectory.h"
#include "widgets/Icons.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QRandomGenerator>
#include <QStringList>
#include <QTableView>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

// The number of Notes to generate: PELMAR_BENCH_NOTES when set, else `otherwise`.
inline int benchNoteCount(int otherwise) {
    const int n = qEnvironmentVariableIntValue("PELMAR_BENCH_NOTES");
    return n > 0 ? n : otherwise;
}

// Resident memory of this process in MiB, from the kernel's account of it.
inline double residentMiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

// Runs `generate` and says on stderr how long it took, apart from the benchmark report.
inline void timeGenerating(const QString& what, const std::function<void()>& generate) {
    QElapsedTimer timer;
    timer.start();
    generate();
    std::fprintf(stderr, "generated %s in %.1f s\n", qPrintable(what),
                 double(timer.elapsed()) / 1000);
}

// Inserts `count` Notes into Notebook `nbid` in one statement: `values` are the SQL expressions
// for `columns`, in which i numbers the Notes from 1.
inline void generateNotes(Database& db, qint64 nbid, int count, const QString& columns,
                          const QString& values) {
    db.run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                          "i < ?) INSERT INTO pelmar (NBID, %1) SELECT ?, %2 FROM n")
               .arg(columns, values),
           {count, nbid});
}

// The SQL expression of a short RTF body for generated Note i.
inline QString censusRtfBody() {
    return QStringLiteral("'{\\rtf1\\ansi{\\fonttbl\\f0 Arial;}\\f0\\fs20 Searched the census for "
                          "household ' || i || ' in the parish of St Mary; found the family with "
                          "three children.\\par}'");
}

// Every value of a query's rows.
inline std::vector<QVariantList> rowsOf(Statement& query) {
    std::vector<QVariantList> rows;
    while (query.next()) {
        QVariantList row;
        for (int c = 0; c < query.columnCount(); ++c)
            row << query.value(c);
        rows.push_back(std::move(row));
    }
    return rows;
}

// Reads every value of a query's rows into memory, as a baseline of reading them.
inline void readRows(Statement& query) {
    benchmark::DoNotOptimize(rowsOf(query).size());
}

// The columns of the found Notes that a Note search copies into pelsnb, which its baselines read.
inline const QString noteSearchColumns =
    QStringLiteral("NBID, ITEM, CATEGORY, FILENO, SUBJECT, SOURCE, TAG");

// A statement's text and the values bound to it.
struct BoundQuery {
    QString sql;
    QVariantList values;
};

// The baseline of the full-text Note search: a LIKE scan of the columns it searches, finding the
// Notes in which one of them holds every word of `value`, and reading the columns the search
// copies.
inline BoundQuery likeScan(const QString& value) {
    QVariantList patterns;
    QStringList everyWord;
    for (const TextSearchTerm& term : textSearchTerms(value)) {
        patterns << QLatin1Char('%') + term.word + QLatin1Char('%');
        everyWord << QStringLiteral("%1 LIKE ?") + QString::number(patterns.size());
    }
    QStringList inSomeColumn;
    for (const QString& column : findLayout(u"pelmar")->fullTextColumns)
        inSomeColumn << QLatin1Char('(') + everyWord.join(QStringLiteral(" AND ")).arg(column) +
                            QLatin1Char(')');
    return {QStringLiteral("SELECT %1 FROM pelmar WHERE %2")
                .arg(noteSearchColumns, inSomeColumn.join(QStringLiteral(" OR "))),
            patterns};
}

// The bare full-text Note search for `value`, reading the columns the search copies.
inline BoundQuery bareFullTextSearch(const QString& value) {
    const TableLayout& notes = *findLayout(u"pelmar");
    return {QStringLiteral("SELECT %1 FROM pelmar WHERE %2")
                .arg(noteSearchColumns, fullTextCondition(notes)),
            {fullTextQuery(textSearchTerms(value), notes.fullTextColumns)}};
}

// The baseline of the list benchmarks: every column of every Note of Notebook `nbid`, read into
// memory.
inline void readAllNotes(Database& db, qint64 nbid) {
    Statement all = db.prepare(
        QStringLiteral("SELECT * FROM pelmar WHERE NBID = ? ORDER BY NBID, ITEM"), {nbid});
    readRows(all);
}

// Common words of research notes, in falling frequency as pickWord() chooses them.
inline const QStringList& commonWords() {
    static const QStringList words =
        QStringLiteral(
            "the of and to in a was for on that with at by from his her he she they their born "
            "died married baptised buried christened son daughter wife husband father mother "
            "widow widower children family parish church register records census household head "
            "servant lodger farmer labourer miner weaver carpenter blacksmith mariner soldier "
            "clerk occupation age years months residence street lane road farm village town "
            "county district registration certificate will probate estate witness informant "
            "spinster bachelor banns licence cemetery headstone inscription plot grave memorial "
            "transcript index microfilm reel page folio entry volume archive library office "
            "letter reply sent received copy searched found not listed possibly same person "
            "appears later earlier emigrated arrived ship passenger voyage port settled land "
            "grant deed lease rent rate book directory newspaper notice obituary funeral inquest "
            "coroner court sessions petty quarter gaol prison hospital asylum workhouse school "
            "admission teacher scholar apprentice indenture")
            .split(QLatin1Char(' '));
    return words;
}

// Surnames and place names: made up, a few thousand of them, some common and most rare.
inline const QStringList& placeAndFamilyNames() {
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
inline const QString& pickWord(QRandomGenerator& random, const QStringList& words) {
    const double r = random.generateDouble();
    return words[qsizetype(r * r * double(words.size() - 1))];
}

// `count` words, one in five a name.
inline QString sentence(QRandomGenerator& random, int count) {
    QStringList picked;
    for (int i = 0; i < count; ++i) {
        picked << (random.bounded(5) == 0 ? pickWord(random, placeAndFamilyNames())
                                          : pickWord(random, commonWords()));
    }
    return picked.join(QLatin1Char(' '));
}

// A body as a word processor stores it: font, colour and style tables, paragraph and character
// formatting, an escaped accent and a Unicode quote with its fallback.
inline QString wordProcessorRtfBody(QRandomGenerator& random) {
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
        rtf += QStringLiteral(", {\\b ") + pickWord(random, placeAndFamilyNames()) +
               QStringLiteral("} ");
        rtf += sentence(random, 5) + QStringLiteral(" Andr\\'e9 ");
        rtf += QStringLiteral("{\\i\\cf2 ") + sentence(random, 6) + QStringLiteral("}\\tab ");
        rtf += QStringLiteral("%1 Mar 18%2 ").arg(1 + random.bounded(28)).arg(random.bounded(100));
        rtf += sentence(random, 8) + QStringLiteral("\\u8217?s ") + sentence(random, 4);
        rtf += QStringLiteral(".\\par\r\n");
    }
    return rtf + QStringLiteral("}\r\n");
}

// Inserts `count` Notes with word-processor bodies, in turn into Notebooks 1 to `notebooks`, in
// one transaction. The Notes are the same in every run.
inline void insertWordProcessorNotes(Database& db, int count, int notebooks) {
    QRandomGenerator random(1851);
    Transaction transaction(db);
    Statement insert = db.prepare(QStringLiteral(
        "INSERT INTO pelmar (NBID, CATEGORY, SUBJECT, TITLE, DETAILS, DATE, SOURCE, FILENO, "
        "REPOSITORY) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    for (int i = 0; i < count; ++i) {
        insert.bindAll(
            {1 + i % notebooks, pickWord(random, commonWords()).toUpper(),
             pickWord(random, placeAndFamilyNames()) + QLatin1Char(' ') + sentence(random, 3),
             sentence(random, 6), wordProcessorRtfBody(random), QStringLiteral("1890-01-01"),
             sentence(random, 5), QStringLiteral("NB-%1").arg(i),
             pickWord(random, placeAndFamilyNames()) + QStringLiteral(" Record Office")});
        insert.exec();
        insert.reset();
    }
    transaction.commit();
}

// The mean seconds one run of `work` took over the benchmark's iterations; `tidy` runs after
// each, outside the measured time.
template <typename Work, typename Tidy = void (*)()>
double secondsPerIteration(
    benchmark::State& state, Work work, Tidy tidy = [] {}) {
    QElapsedTimer timer;
    double total = 0;
    for (auto _ : state) {
        timer.start();
        work();
        total += double(timer.nsecsElapsed()) / 1e9;
        state.PauseTiming();
        tidy();
        state.ResumeTiming();
    }
    return total / double(state.iterations());
}

// Shows `window` and returns once the window system has had it painted: the window and its
// children are painted in one pass, which is over when the event loop returns from delivering it.
inline void showUntilPainted(QWidget& window) {
    struct FirstPaint : QObject {
        bool seen = false;
        bool eventFilter(QObject*, QEvent* event) override {
            seen = seen || event->type() == QEvent::Paint;
            return false;
        }
    } firstPaint;
    window.installEventFilter(&firstPaint);
    window.show();
    while (!firstPaint.seen)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    window.removeEventFilter(&firstPaint);
}

// The rows a 1280 by 800 module window shows of a list.
inline constexpr int firstScreenRows = 40;

// How a benchmark waits for a window's first paint: by grabbing it, which paints it at once
// (and also lays out its hidden children, such as its menus), or by letting the window system
// paint it as it shows it.
enum class FirstPaint { Grab, AsShown };

// The mean seconds from making a module window with `make` until the first screen of its list
// is painted at 1280 by 800; `painted` runs after each paint and the window is destroyed, both
// outside the measured time.
template <typename Make, typename Painted = void (*)()>
double secondsToFirstScreen(
    benchmark::State& state, Make make, Painted painted = [] {},
    FirstPaint paint = FirstPaint::Grab) {
    decltype(make()) window;
    return secondsPerIteration(
        state,
        [&] {
            window = make();
            window->resize(1280, 800);
            if (paint == FirstPaint::AsShown) {
                showUntilPainted(*window);
            } else {
                window->show();
                benchmark::DoNotOptimize(window->grab());
            }
        },
        [&] {
            painted();
            window.reset();
        });
}

// The mean seconds of a search in a module window shown at 1280 by 800, from running `search`
// until its results are painted.
inline double secondsToSearchResults(benchmark::State& state, QWidget& window,
                                     const std::function<void()>& search) {
    window.resize(1280, 800);
    window.show();
    return secondsPerIteration(state, [&] {
        search();
        benchmark::DoNotOptimize(window.grab());
    });
}

// Reports how many times its baseline, measured before in the same run, a benchmark took.
inline void reportRatio(benchmark::State& state, double seconds, double baselineSeconds,
                        const char* counter = "ratio_to_bare_query") {
    if (baselineSeconds > 0)
        state.counters[counter] = seconds / baselineSeconds;
}

// What runBenchmarks() releases before the application object goes.
inline std::vector<std::function<void()>>& fixtureReleases() {
    static std::vector<std::function<void()>> releases;
    return releases;
}

// One Fixture for the whole program, built on first use so that only the benchmarks run pay for
// its data, and released before the application object as widgets must be.
template <typename Fixture>
Fixture& builtOnce() {
    static std::unique_ptr<Fixture> fixture;
    if (!fixture) {
        fixture = std::make_unique<Fixture>();
        fixtureReleases().push_back([] { fixture.reset(); });
    }
    return *fixture;
}

// Runs the benchmarks selected on the command line under an Application object (widgets are
// drawn offscreen), reporting to `reporter`, or to the console when it is null.
template <typename Application = QCoreApplication>
int runBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter* reporter = nullptr) {
    if constexpr (std::is_base_of_v<QGuiApplication, Application>)
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    if constexpr (std::is_base_of_v<QApplication, Application>) {
        useProgramIconTheme(); // as the program starts
        // The fonts, the style and the platform's window machinery load with the first window
        // shown: no benchmark, baseline or not, pays for them.
        QTableView first;
        first.show();
        benchmark::DoNotOptimize(first.grab());
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(reporter);
    benchmark::Shutdown();
    for (const auto& release : fixtureReleases())
        release();
    return 0;
}
