// Opening the Notebook module on a large Notebook (the All Notes list, as the window opens when
// it has no Note to return to) against reading every Note's row and against a bare lazy view
// of the same Notes. Two Notebooks are built once:
// PELMAR_BENCH_NOTES Notes (default 100,000) and ten times as many. Each opening reports its
// ratio to reading all the Notebook's rows, measured in the same run, and the resident memory
// of the process before and after the window is shown.
#include "BareListView.h"
#include "BenchSupport.h"

#include "notebook/NotebookHost.h"
#include "notebook/fNotebook.h"

#include <QApplication>

#include <map>
#include <memory>

namespace {

class Host final : public NotebookHost {
public:
    void setNotebookCommandEnabled(bool) override {}
    void setNoteActions(const QList<QAction*>&) override {}
    bool openNotebook(qint64) override { return true; }
    void createNotebook(const QString&) override {}
    void showNotebookPreferences() override {}
    void openLink(const QString&) override {}
    int showModal(QDialog&, int) override { return 0; }
    void showNotebookReports() override {}
};

// Notebook 1 holds PELMAR_BENCH_NOTES Notes, Notebook 2 ten times as many, with RTF bodies.
struct LargeNotebooks : TempDataDirectory {
    Host host;

    LargeNotebooks() {
        const int smallCount = benchNoteCount(100000);
        timeGenerating(QStringLiteral("%1 Notes").arg(smallCount * 11), [&] {
            for (const auto& [nbid, count] : {std::pair{1, smallCount}, {2, smallCount * 10}}) {
                addNotebook(QStringLiteral("Notebook %1").arg(nbid), {.id = nbid});
                generateNotes(dm.dBase, nbid, count,
                              QStringLiteral("CATEGORY, SUBJECT, SOURCE, FILENO, DETAILS"),
                              QStringLiteral("'CATEGORY ' || (i % 12), 'Census of ' || i, 'Returns "
                                             "of the parish of St Mary', 'HF-' || i, ") +
                                  censusRtfBody());
            }
        });
    }
};

LargeNotebooks& data() {
    return builtOnce<LargeNotebooks>();
}

std::map<qint64, double> readAllSeconds;  // by Notebook
std::map<qint64, double> bareViewSeconds; // by Notebook

// The baseline: every column of every Note of the Notebook.
void BM_ReadAllNotes(benchmark::State& state) {
    Tdm& dm = data().dm;
    const qint64 nbid = state.range(0);
    readAllSeconds[nbid] = secondsPerIteration(state, [&] { readAllNotes(dm.dBase, nbid); });
}

// The baseline of the first paint: a bare lazy view of the Notebook's Notes in the list's order.
void BM_BareListView(benchmark::State& state) {
    Tdm& dm = data().dm;
    const qint64 nbid = state.range(0);
    bareViewSeconds[nbid] = secondsPerIteration(state, [&] {
        paintBareListView(
            dm.dBase, QStringLiteral("pelmar"),
            {QStringLiteral("ITEM"), QStringLiteral("CATEGORY"), QStringLiteral("SUBJECT"),
             QStringLiteral("TITLE"), QStringLiteral("DATE"), QStringLiteral("SOURCE"),
             QStringLiteral("FILENO")},
            {QStringLiteral("NBID"), QStringLiteral("ITEM")}, QStringLiteral("NBID = ?"), {nbid});
    });
}

// Creating and showing the window until the list's first screen is painted; GroupLists 0 lists
// the Notes in their order, 1 groups them by Category.
void BM_OpenNotebookModule(benchmark::State& state) {
    LargeNotebooks& d = data();
    const qint64 nbid = state.range(0);
    d.state.ActiveNotebookId = nbid;
    d.state.ActiveNotebookName = QStringLiteral("Notebook %1").arg(nbid);
    d.state.SystemSettings.GroupLists = int(state.range(1));
    const double before = residentMiB();
    double after = 0;
    const double seconds = secondsToFirstScreen(
        state, [&d] { return std::make_unique<TfmNotebook>(d.state, d.dm, d.host); },
        [&after] { after = residentMiB(); });
    state.counters["rows"] = double(d.dm.dBase
                                        .scalar(QStringLiteral("SELECT count(*) FROM pelmar WHERE "
                                                               "NBID = ?"),
                                                {nbid})
                                        .toLongLong());
    reportRatio(state, seconds, readAllSeconds[nbid], "ratio_to_read_all");
    reportRatio(state, seconds, bareViewSeconds[nbid], "ratio_to_bare_view");
    state.counters["rss_before_MiB"] = before;
    state.counters["rss_after_MiB"] = after;
}

BENCHMARK(BM_ReadAllNotes)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_BareListView)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenNotebookModule)
    ->Args({1, 0})
    ->Args({1, 1})
    ->Args({2, 0})
    ->Args({2, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks<QApplication>(argc, argv);
}
