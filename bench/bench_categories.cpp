// The Categories module on 10,000 category codes: opening the module until the first screen of
// the list is painted (against the bare query that reads that screen and against a bare lazy
// view of the same rows), and one search until its results are shown (against the bare query
// that finds the same rows), measured in the same run.
#include "BareListView.h"
#include "BenchSupport.h"

#include "categories/fCategory.h"

#include <QApplication>
#include <QComboBox>

#include <memory>

namespace {

// The search finds the 100 categories of one county.
const QString searchText = QStringLiteral("Somerset 17");

struct ManyCategories : TempDataDirectory {
    ManyCategories() {
        const int categories = benchNoteCount(10000);
        timeGenerating(QStringLiteral("%1 categories").arg(categories), [&] {
            Transaction transaction(dm.dBase);
            dm.dBase.run(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 "
                                        "FROM n WHERE i < ?) INSERT INTO pelcgy (CATEGORY, "
                                        "DESCRIPTION, DEFINITION) SELECT 'CGY' || i, 'Parish "
                                        "registers of Somerset ' || (i % 100), 'Notes of "
                                        "category ' || i FROM n"),
                         {categories});
            transaction.commit();
        });
    }
};

ManyCategories& data() {
    return builtOnce<ManyCategories>();
}

double bareFirstScreenSeconds = 0;
double bareViewSeconds = 0;
double bareSearchSeconds = 0;

// The baseline of opening: the list's first screen, read by a query of its own.
void BM_BareFirstScreen(benchmark::State& state) {
    Database& db = data().dm.dBase;
    bareFirstScreenSeconds = secondsPerIteration(state, [&] {
        Statement rows = db.prepare(QStringLiteral("SELECT CATEGORY, DESCRIPTION FROM pelcgy "
                                                   "ORDER BY CATEGORY LIMIT ?"),
                                    {firstScreenRows});
        readRows(rows);
    });
}

// The baseline of a window's first paint: a bare lazy view over the same rows.
void BM_BareListView(benchmark::State& state) {
    Database& db = data().dm.dBase;
    bareViewSeconds = secondsPerIteration(state, [&] {
        paintBareListView(db, QStringLiteral("pelcgy"),
                          {QStringLiteral("CATEGORY"), QStringLiteral("DESCRIPTION")},
                          {QStringLiteral("CATEGORY")}, QStringLiteral("1"), {});
    });
}

// Creating and showing the window until the list's first screen is painted.
void BM_OpenCategories(benchmark::State& state) {
    ManyCategories& d = data();
    const double seconds = secondsToFirstScreen(
        state, [&d] { return std::make_unique<TfmCategory>(d.state, d.dm, CategoriesHost{}); });
    reportRatio(state, seconds, bareFirstScreenSeconds);
    reportRatio(state, seconds, bareViewSeconds, "ratio_to_bare_view");
}

// The baseline of the search: the same matches read by one query.
void BM_BareSearch(benchmark::State& state) {
    Database& db = data().dm.dBase;
    const Filter found = categorySearchFilter(searchText);
    bareSearchSeconds = secondsPerIteration(state, [&] {
        Statement rows = db.prepare(
            QStringLiteral("SELECT CATEGORY, DESCRIPTION FROM pelcgy WHERE %1 ORDER BY CATEGORY")
                .arg(found.condition),
            found.values);
        readRows(rows);
    });
}

// A search in the open window until its results are painted.
void BM_SearchCategories(benchmark::State& state) {
    ManyCategories& d = data();
    TfmCategory window(d.state, d.dm, CategoriesHost{});
    window.searchBox()->setEditText(searchText);
    const double seconds =
        secondsToSearchResults(state, window, [&window] { window.CategorySearchExecute(); });
    state.counters["rows"] = double(d.dm.tbCtgySearch->recordCount());
    reportRatio(state, seconds, bareSearchSeconds);
}

BENCHMARK(BM_BareFirstScreen)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_BareListView)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenCategories)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_BareSearch)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SearchCategories)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks<QApplication>(argc, argv);
}
