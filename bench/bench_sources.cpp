// The Sources module on 100,000 sources held as 300,000 resources by 1,000 repositories:
// opening the module until the first screen of the source list is painted (against the bare
// query that reads that screen and against a bare lazy view of the same rows), and one search
// until its results are shown (against the bare query that finds the same rows), measured in the
// same run.
#include "BareListView.h"
#include "BenchSupport.h"

#include "sources/SourceSearch.h"
#include "sources/fSource.h"

#include <QApplication>
#include <QComboBox>

#include <memory>

namespace {

// The search finds the 100 sources of one author.
const QString searchText = QStringLiteral("Clerk 17");

struct LargeSources : TempDataDirectory {
    LargeSources() {
        const int sources = benchNoteCount(100000);
        timeGenerating(
            QStringLiteral("%1 sources and %2 resources").arg(sources).arg(sources * 3), [&] {
                Transaction transaction(dm.dBase);
                dm.dBase.run(QStringLiteral(
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                    "1000) INSERT INTO peladm (SNAME, SHORTNAME, COUNTRY) SELECT 'Repository ' "
                    "|| i, 'R' || i, 'England' FROM n"));
                dm.dBase.run(
                    QStringLiteral(
                        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
                        "?) INSERT INTO pelsrc (TITLE_FULL, PERIOD, TYPE, MEDIA, AUTHOR, ONFILE, "
                        "NOTE) SELECT 'Parish register of St Mary ' || i, (1700 + i % 200) || "
                        "'-' || (1750 + i % 200), 'Church Record', 'Microfilm', 'Clerk ' || (i % "
                        "1000), i % 2, 'Filmed in ' || (1950 + i % 50) FROM n"),
                    {sources});
                dm.dBase.run(QStringLiteral(
                    "INSERT INTO pelads (CID, SID, TITLE, PERIOD, CALLNO) SELECT 1 + (s.SID + "
                    "k.n) % 1000, s.SID, substr(s.TITLE_FULL, 1, 80), s.PERIOD, 'F' || s.SID || "
                    "'/' || k.n FROM pelsrc s CROSS JOIN (SELECT 0 AS n UNION ALL SELECT 1 "
                    "UNION ALL SELECT 2) k"));
                transaction.commit();
            });
    }
};

LargeSources& data() {
    return builtOnce<LargeSources>();
}

double bareFirstScreenSeconds = 0;
double bareViewSeconds = 0;
double bareSearchSeconds = 0;

// The baseline of opening: the source list's first screen, read by a query of its own.
void BM_BareFirstScreen(benchmark::State& state) {
    Database& db = data().dm.dBase;
    bareFirstScreenSeconds = secondsPerIteration(state, [&] {
        Statement rows = db.prepare(QStringLiteral("SELECT TYPE, TITLE_FULL, PERIOD, ONFILE, SID "
                                                   "FROM pelsrc ORDER BY TITLE_FULL LIMIT ?"),
                                    {firstScreenRows});
        readRows(rows);
    });
}

// The baseline of a window's first paint: a bare lazy view over the same rows.
void BM_BareListView(benchmark::State& state) {
    Database& db = data().dm.dBase;
    bareViewSeconds = secondsPerIteration(state, [&] {
        paintBareListView(db, QStringLiteral("pelsrc"),
                          {QStringLiteral("TYPE"), QStringLiteral("TITLE_FULL"),
                           QStringLiteral("PERIOD"), QStringLiteral("ONFILE")},
                          {QStringLiteral("TITLE_FULL"), QStringLiteral("SID")},
                          QStringLiteral("1"), {});
    });
}

// Creating and showing the window until the list's first screen is painted.
void BM_OpenSources(benchmark::State& state) {
    LargeSources& d = data();
    const double seconds = secondsToFirstScreen(
        state, [&d] { return std::make_unique<TfmSource>(d.state, d.dm, SourcesHost{}); });
    reportRatio(state, seconds, bareFirstScreenSeconds);
    reportRatio(state, seconds, bareViewSeconds, "ratio_to_bare_view");
}

// The baseline of the search: the same matches read by one query.
void BM_BareSearch(benchmark::State& state) {
    Database& db = data().dm.dBase;
    const Filter found = sourceSearchFilter(searchText);
    bareSearchSeconds = secondsPerIteration(state, [&] {
        Statement rows = db.prepare(
            QStringLiteral("SELECT SID, TITLE_FULL, PERIOD, TYPE FROM pelsrc WHERE %1 ORDER BY SID")
                .arg(found.condition),
            found.values);
        readRows(rows);
    });
}

// A search in the open window until its results are painted.
void BM_SearchSources(benchmark::State& state) {
    LargeSources& d = data();
    TfmSource window(d.state, d.dm, SourcesHost{});
    window.searchBox()->setEditText(searchText);
    const double seconds =
        secondsToSearchResults(state, window, [&window] { window.SourceGoExecute(); });
    state.counters["rows"] = double(d.dm.tbSrcSearch->recordCount());
    reportRatio(state, seconds, bareSearchSeconds);
}

BENCHMARK(BM_BareFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_BareListView)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenSources)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareSearch)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SearchSources)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks<QApplication>(argc, argv);
}
