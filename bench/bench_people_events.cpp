// The People and Events modules on 500,000 persons and 500,000 events: opening each module until
// the first screen of its list is painted (against the bare query that reads that screen and
// against a bare lazy view of the same rows), and
// one search until its results are shown (against the bare query that finds the same rows),
// measured in the same run.
#include "BareListView.h"
#include "BenchSupport.h"

#include "events/fEvents.h"
#include "people/fPeople.h"

#include <QApplication>
#include <QComboBox>

#include <memory>

namespace {

// Each search finds the 100 rows of one family name or place.
const QString personSearchText = QStringLiteral("Family4321");
const QString eventSearchText = QStringLiteral("Parish4321");

// The columns the person search looks in. Of the values generated below, only SURNAME holds
// "Family" texts, and SURNAME is 'Family' || (i % 5000), so with 500,000 persons the matches are
// the i with i % 5000 == 4321: 4321, 9321, … 499321, which is 100 persons.
const QStringList personSearchColumns = {QStringLiteral("SURNAME"),  QStringLiteral("GIVENNAME"),
                                         QStringLiteral("BIRTHLOC"), QStringLiteral("BAPLOC"),
                                         QStringLiteral("DEATHLOC"), QStringLiteral("BURIALLOC"),
                                         QStringLiteral("NOTES")};

// Fills the data directory's database with persons, 5,000 places and events, each through one
// recursive INSERT … SELECT, all three under one transaction that is committed only after the last
// insert.
struct LargePeopleAndEvents : TempDataDirectory {
    LargePeopleAndEvents() {
        const int rows = benchNoteCount(500000);
        timeGenerating(QStringLiteral("%1 persons and %1 events").arg(rows), [&] {
            Transaction transaction(dm.dBase);
            // The CTE counts i from 1 to rows. For i = 4321 this gives SURNAME Family4321,
            // GIVENNAME Given121 (4321 % 700), BIRTHDATE 18210312 (1700 + 4321 % 200 = 1821),
            // BIRTHLOC Town1321 and DEATHLOC Town321.
            dm.dBase.run(
                QStringLiteral(
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                    "INSERT INTO pelidv (IID, SURNAME, GIVENNAME, BIRTHDATE, BIRTHLOC, DEATHDATE, "
                    "DEATHLOC, NOTES) SELECT i, 'Family' || (i % 5000), 'Given' || (i % 700), "
                    "(1700 + i % 200) || '0312', 'Town' || (i % 3000), '-99999999', "
                    "'Town' || (i % 2000), 'Notes on person ' || i FROM n"),
                {rows});
            dm.dBase.run(QStringLiteral(
                "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 5000) "
                "INSERT INTO pelloc (LOCATION, COUNTRY) SELECT 'Parish' || i, 'Ireland' FROM n"));
            // LID takes the values 1 to 5000, as many as the location rows inserted just before.
            // For i = 4320, LID is 4321, SORTDATE is 18200301 and EVENTDATE is "On 1 Mar 1820", so
            // the sortable and shown dates agree.
            dm.dBase.run(
                QStringLiteral(
                    "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                    "INSERT INTO pelevt (EID, TYPE, NAME, EVENTDATE, SORTDATE, LID, NOTES) SELECT "
                    "i, 'Census', 'Event ' || i, 'On 1 Mar ' || (1700 + i % 200), "
                    "(1700 + i % 200) || '0301', 1 + i % 5000, 'Household of ' || i FROM n"),
                {rows});
            transaction.commit();
        });
    }
};

LargePeopleAndEvents& data() {
    return builtOnce<LargePeopleAndEvents>();
}

// Timings of the bare baselines, set by the Bare benchmarks and read by the module benchmarks for
// their ratios. They stay 0 when the bare benchmark is not run, for example when a filter leaves
// it out.
double barePeopleScreenSeconds = 0;
double barePeopleViewSeconds = 0;
double bareEventsScreenSeconds = 0;
double bareEventsViewSeconds = 0;
double barePeopleSearchSeconds = 0;
double bareEventsSearchSeconds = 0;

// Prepares the query on the shared database with its values bound and reads every row it returns,
// so a baseline pays for fetching as well as planning.
void readQuery(const QString& sql, const QVariantList& values = {}) {
    Statement rows = data().dm.dBase.prepare(sql, values);
    readRows(rows);
}

void BM_BarePeopleScreen(benchmark::State& state) {
    // Builds the data before timing starts, so generating 500,000 rows is not counted in the first
    // iteration.
    data();
    barePeopleScreenSeconds = secondsPerIteration(state, [] {
        readQuery(QStringLiteral("SELECT IID, RIN, SURNAME, GIVENNAME, BIRTHDATE, BAPDATE, "
                                 "DEATHDATE, BURIALDATE FROM pelidv ORDER BY SURNAME, GIVENNAME "
                                 "LIMIT ?"),
                  {firstScreenRows});
    });
}

void BM_BarePeopleView(benchmark::State& state) {
    barePeopleViewSeconds = secondsPerIteration(state, [] {
        paintBareListView(
            data().dm.dBase, QStringLiteral("pelidv"),
            {QStringLiteral("SURNAME"), QStringLiteral("GIVENNAME"), QStringLiteral("BIRTHDATE"),
             QStringLiteral("BAPDATE"), QStringLiteral("DEATHDATE"), QStringLiteral("BURIALDATE")},
            {QStringLiteral("SURNAME"), QStringLiteral("GIVENNAME"), QStringLiteral("KEY")},
            QStringLiteral("1"), {});
    });
}

void BM_OpenPeople(benchmark::State& state) {
    LargePeopleAndEvents& d = data();
    // A new People window is made in each iteration, so every measurement includes building the
    // module from nothing.
    const double seconds = secondsToFirstScreen(
        state, [&d] { return std::make_unique<TfmPeople>(d.state, d.dm, PeopleHost{}); });
    // Two ratios for the same time: against the bare query of the first screen and against the
    // bare lazy view.
    reportRatio(state, seconds, barePeopleScreenSeconds);
    reportRatio(state, seconds, barePeopleViewSeconds, "ratio_to_bare_view");
}

void BM_BarePeopleSearch(benchmark::State& state) {
    // The filter is built once outside the timing. Its condition text goes into the SQL and its
    // values are bound, as the module would do.
    const Filter found = Filter::textSearch(personSearchText, personSearchColumns);
    barePeopleSearchSeconds = secondsPerIteration(state, [&] {
        readQuery(QStringLiteral("SELECT KEY, SURNAME, GIVENNAME, BIRTHDATE, BIRTHLOC, DEATHDATE, "
                                 "DEATHLOC FROM pelidv WHERE %1 ORDER BY SURNAME, GIVENNAME")
                      .arg(found.condition),
                  found.values);
    });
}

void BM_SearchPeople(benchmark::State& state) {
    LargePeopleAndEvents& d = data();
    // The window is made, sized and shown once, and the search text is typed once, so each
    // iteration measures only running the search and painting.
    TfmPeople window(d.state, d.dm, PeopleHost{});
    window.resize(1280, 800);
    window.show();
    window.searchBox()->setEditText(personSearchText);
    const double seconds = secondsPerIteration(state, [&] {
        window.aPeopleGoExecute();
        // Grabbing the window forces a paint, so the time covers showing the results and not only
        // finding them.
        benchmark::DoNotOptimize(window.grab());
    });
    // The found row count after the last iteration, as a check that the search found the expected
    // 100 rows.
    state.counters["rows"] = double(d.dm.tbIndSearch->recordCount());
    reportRatio(state, seconds, barePeopleSearchSeconds);
}

void BM_BareEventsScreen(benchmark::State& state) {
    data();
    bareEventsScreenSeconds = secondsPerIteration(state, [] {
        readQuery(QStringLiteral("SELECT e.EID, e.NAME, e.EVENTDATE, e.SORTDATE, l.LOCATION FROM "
                                 "pelevt e LEFT JOIN pelloc l ON l.LID = e.LID ORDER BY e.NAME "
                                 "LIMIT ?"),
                  {firstScreenRows});
    });
}

void BM_BareEventsView(benchmark::State& state) {
    bareEventsViewSeconds = secondsPerIteration(state, [] {
        paintBareListView(
            data().dm.dBase, QStringLiteral("pelevt"),
            {QStringLiteral("NAME"), QStringLiteral("EVENTDATE"), QStringLiteral("LID")},
            {QStringLiteral("NAME"), QStringLiteral("KEY")}, QStringLiteral("1"), {});
    });
}

void BM_OpenEvents(benchmark::State& state) {
    LargePeopleAndEvents& d = data();
    const double seconds =
        secondsToFirstScreen(state, [&d] { return std::make_unique<TfmEvents>(d.state, d.dm); });
    reportRatio(state, seconds, bareEventsScreenSeconds);
    reportRatio(state, seconds, bareEventsViewSeconds, "ratio_to_bare_view");
}

void BM_BareEventsSearch(benchmark::State& state) {
    const Filter found = eventSearchFilter(eventSearchText);
    bareEventsSearchSeconds = secondsPerIteration(state, [&] {
        // The search condition is applied to pelevt in a subquery, and the outer query joins the
        // place name in for display, as the list shows it.
        readQuery(QStringLiteral("SELECT e.EID, e.NAME, e.EVENTDATE, l.LOCATION FROM pelevt e "
                                 "LEFT JOIN pelloc l ON l.LID = e.LID WHERE e.KEY IN (SELECT KEY "
                                 "FROM pelevt WHERE %1) ORDER BY e.NAME")
                      .arg(found.condition),
                  found.values);
    });
}

void BM_SearchEvents(benchmark::State& state) {
    LargePeopleAndEvents& d = data();
    TfmEvents window(d.state, d.dm);
    window.resize(1280, 800);
    window.show();
    window.searchBox()->setEditText(eventSearchText);
    const double seconds = secondsPerIteration(state, [&] {
        window.aEventGoExecute();
        benchmark::DoNotOptimize(window.grab());
    });
    state.counters["rows"] = double(d.dm.tbEvents->recordCount());
    reportRatio(state, seconds, bareEventsSearchSeconds);
}

// The order of registration matters: each bare benchmark runs before the module benchmark that
// divides by its time. The cheap first-screen queries get 20 iterations and the rest get 5.
BENCHMARK(BM_BarePeopleScreen)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_BarePeopleView)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenPeople)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BarePeopleSearch)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SearchPeople)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareEventsScreen)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_BareEventsView)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenEvents)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareEventsSearch)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SearchEvents)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

// The module windows are widgets, so the run needs a QApplication.
int main(int argc, char** argv) {
    return runBenchmarks<QApplication>(argc, argv);
}
