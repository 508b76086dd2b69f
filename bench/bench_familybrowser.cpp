// The Family File page on a Legacy family file of 100,000 persons (LegacyFamilyFileBench.h),
// read as the program reads it, through the family-file helper: from connecting the file until
// the first screen of the person list is painted, against mdb-export of tblIR measured in the
// same run (goal: at most 1.5 times); and showing one person's details until the window is
// painted (goal: under 100 ms), after the first, which waits for the details' tables if they
// are still being read. Peak memory is reported as peak_rss_mb.
#include "LegacyFamilyFileBench.h"
#include "RatioReporter.h"

#include "familybrowser/dmLegacy.h"
#include "familybrowser/fLegacy.h"
#include "familyfile/FamilyFileInChild.h"
#include "ui/Interaction.h"

#include <QApplication>
#include <QDialog>

#include <sys/resource.h>

namespace {

RatioReporter* reporter = nullptr;

struct LargeFamilyFile {
    LargeFamilyFile() {
        state.FamilyFileType = 1;
        state.FamilyFilePath = builtOnce<GeneratedFamilyFile>().path();
    }

    TempDataDirectory data;
    AppState& state = data.state;
};

LargeFamilyFile& familyFile() {
    return builtOnce<LargeFamilyFile>();
}

void reportPeakMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024;
}

void BM_MdbExportPersons(benchmark::State& state) {
    measureMdbExportOfPersons(state);
}

void BM_OpenFamilyFilePage(benchmark::State& state) {
    LargeFamilyFile& f = familyFile();
    std::unique_ptr<TdmLegacy> dmLegacy;
    const double seconds = secondsToFirstScreen(
        state,
        [&] {
            dmLegacy = std::make_unique<TdmLegacy>(f.state, readLegacyFamilyFile);
            dmLegacy->OpenLegacy();
            return std::make_unique<TfmLegacy>(*dmLegacy, f.data.dm, f.state);
        },
        [&] { dmLegacy.reset(); });
    if (reporter && reporter->has("BM_MdbExportPersons"))
        reportRatio(state, seconds * 1000, reporter->times["BM_MdbExportPersons"],
                    "ratio_to_mdb_export");
    reportPeakMemory(state);
}

// Shows the modal detail window as a window and paints it, in place of running it.
class PaintingInteraction final : public Interaction {
public:
    MessageButton showMessage(const MessageRequest& request) override {
        return escapeAnswer(request.buttons);
    }
    std::optional<QString> inputText(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    QString openFileName(const FileDialogRequest&) override { return {}; }
    QString saveFileName(const FileDialogRequest&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    int runModal(QDialog& window) override {
        window.show();
        benchmark::DoNotOptimize(window.grab());
        return 0;
    }
};

void BM_ShowPerson(benchmark::State& state) {
    LargeFamilyFile& f = familyFile();
    TdmLegacy dmLegacy(f.state, readLegacyFamilyFile);
    dmLegacy.OpenLegacy();
    PaintingInteraction painting;
    Interaction* previous = Interaction::install(&painting);
    QElapsedTimer first;
    first.start();
    dmLegacy.ShowLegacyPerson(1);
    state.counters["first_person_ms"] = double(first.elapsed());
    int person = 0;
    const double seconds = secondsPerIteration(state, [&] {
        person = (person + 7919) % 100000;
        dmLegacy.ShowLegacyPerson(1 + person);
    });
    Interaction::install(previous);
    state.counters["ms_per_person"] = seconds * 1000;
    reportPeakMemory(state);
}

} // namespace

BENCHMARK(BM_MdbExportPersons)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OpenFamilyFilePage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ShowPerson)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv) {
    if (const std::optional<int> written = writeFamilyFileWhenAsked(argc, argv))
        return *written;
    RatioReporter ratios;
    reporter = &ratios;
    return runBenchmarks<QApplication>(argc, argv, &ratios);
}
