// The Address Book on 100,000 entries with 300,000 contact points: opening the module until the
// first screen of the repository list is painted, against the bare query that reads that screen
// and against a bare lazy view of the same rows, and one search until its results are shown,
// against the bare query that finds the same rows, each measured in the same run.
#include "BareListView.h"
#include "BenchSupport.h"

#include "addressbook/AddressSearch.h"
#include "addressbook/fAddressBook.h"

#include <QApplication>

#include <memory>

namespace {

// The search finds the 100 entries of one city, each with its three contact point names.
const QString searchText = QStringLiteral("Town 17");

struct LargeAddressBook : TempDataDirectory {
    LargeAddressBook() {
        const int entries = benchNoteCount(100000);
        timeGenerating(
            QStringLiteral("%1 entries and %2 contact points").arg(entries).arg(entries * 3), [&] {
                Transaction transaction(dm.dBase);
                dm.dBase.run(QStringLiteral(
                                 "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                                 "WHERE i < ?) INSERT INTO peladm (SNAME, GNAME, SHORTNAME, CITY, "
                                 "STATE, COUNTRY, TYPE) SELECT 'Repository ' || i, 'Section ' || "
                                 "(i % 50), 'R' || i, 'Town ' || (i % 1000), 'County ' || (i % "
                                 "40), 'England', 'Archive' FROM n"),
                             {entries});
                dm.dBase.run(
                    QStringLiteral("INSERT INTO peladd (CID, NAME, METHOD, ADDRESS) SELECT m.CID, "
                                   "k.name, 'Telephone', '0113 ' || m.CID FROM peladm m CROSS JOIN "
                                   "(SELECT 'Office' AS name UNION ALL SELECT 'Reading Room' UNION "
                                   "ALL SELECT 'Home') k"));
                transaction.commit();
            });
    }
};

LargeAddressBook& data() {
    return builtOnce<LargeAddressBook>();
}

double bareFirstScreenSeconds = 0;
double bareViewSeconds = 0;
double bareSearchSeconds = 0;

// The baseline of opening: the repository list's first screen, read by a query of its own.
void BM_BareFirstScreen(benchmark::State& state) {
    Database& db = data().dm.dBase;
    bareFirstScreenSeconds = secondsPerIteration(state, [&] {
        Statement rows =
            db.prepare(QStringLiteral("SELECT TYPE, SNAME, GNAME, CITY, STATE, COUNTRY, CID FROM "
                                      "peladm ORDER BY SNAME LIMIT ?"),
                       {firstScreenRows});
        readRows(rows);
    });
}

// The baseline of a window's first paint: a bare lazy view over the same rows.
void BM_BareListView(benchmark::State& state) {
    Database& db = data().dm.dBase;
    bareViewSeconds = secondsPerIteration(state, [&] {
        paintBareListView(
            db, QStringLiteral("peladm"),
            {QStringLiteral("TYPE"), QStringLiteral("SNAME"), QStringLiteral("GNAME"),
             QStringLiteral("CITY"), QStringLiteral("STATE"), QStringLiteral("COUNTRY")},
            {QStringLiteral("SNAME"), QStringLiteral("CID")}, QStringLiteral("1"), {});
    });
}

// Creating and showing the window until the list's first screen is painted.
void BM_OpenAddressBook(benchmark::State& state) {
    LargeAddressBook& d = data();
    const double seconds = secondsToFirstScreen(
        state, [&d] { return std::make_unique<TfmAddressBook>(d.state, d.dm, AddressBookHost{}); });
    reportRatio(state, seconds, bareFirstScreenSeconds);
    reportRatio(state, seconds, bareViewSeconds, "ratio_to_bare_view");
}

// The baseline of the search: the same matches read by one query over the entries and their
// contact points.
void BM_BareSearch(benchmark::State& state) {
    Database& db = data().dm.dBase;
    const Filter found = addressSearchFilter(searchText);
    bareSearchSeconds = secondsPerIteration(state, [&] {
        Statement rows = db.prepare(
            QStringLiteral("SELECT * FROM (SELECT DISTINCT m.CID, m.SNAME, m.GNAME, m.CITY, d.NAME "
                           "AS CONTACTPOINT FROM peladm m LEFT JOIN peladd d ON d.CID = m.CID) "
                           "WHERE %1")
                .arg(found.condition),
            found.values);
        readRows(rows);
    });
}

// A search in the open window until its results are painted.
void BM_SearchAddressBook(benchmark::State& state) {
    LargeAddressBook& d = data();
    TfmAddressBook window(d.state, d.dm, AddressBookHost{});
    d.state.AddressSearchText = searchText;
    const double seconds =
        secondsToSearchResults(state, window, [&window] { window.SearchAddressBookExecute(); });
    state.counters["rows"] = double(d.dm.tbABSearch->recordCount());
    reportRatio(state, seconds, bareSearchSeconds);
}

BENCHMARK(BM_BareFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_BareListView)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenAddressBook)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareSearch)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SearchAddressBook)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks<QApplication>(argc, argv);
}
