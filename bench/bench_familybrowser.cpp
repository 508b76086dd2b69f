// The Family File page on a Legacy family file of 100,000 persons (LegacyFamilyFileBench.h),
// read as the program reads it, through the family-file helper: from connecting the file until
// the first screen of the person list is painted, against mdb-export of tblIR measured in the
// same run (goal: at most 1.5 times); and showing one person's details until the window is
// painted (goal: under 100 ms), after the first, which waits for the details' tables if they
// are still being read. The same for a Relatively Yours 3 family folder of 100,000 persons
// written as Paradox tables and read in place, against the reader alone filling the copy.
// Peak memory is reported as peak_rss_mb.
#include "LegacyFamilyFileBench.h"
#include "RatioReporter.h"

#include "ParadoxWriter.h"
#include "familybrowser/dmLegacy.h"
#include "familybrowser/dmRy3.h"
#include "familybrowser/fLegacy.h"
#include "familybrowser/fRy3.h"
#include "familyfile/FamilyFileInChild.h"
#include "paradox/Ry3Tables.h"
#include "ui/Interaction.h"

#include <QApplication>
#include <QDialog>
#include <QDir>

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
class PaintingInteraction final : public DecliningInteraction {
public:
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

// A family folder of persons with one marriage for each two of them and a child of each
// marriage, every fifth person with a second name row; CODES in the shared folder.
struct LargeRy3Folder {
    LargeRy3Folder() {
        const int persons = benchNoteCount(100000);
        const QString folder = dir.filePath(QStringLiteral("family"));
        const QString shared = dir.filePath(QStringLiteral("shared"));
        timeGenerating(QStringLiteral("RY3 folder of %1 persons").arg(persons), [&] {
            QDir().mkpath(folder);
            QDir().mkpath(shared);
            const QStringList& names = placeAndFamilyNames();
            QList<QVariantList> nameRows, marriages, children;
            int nameRef = 0;
            for (int i = 1; i <= persons; ++i) {
                for (int backRef : {0, i % 5 == 0 ? i : -1}) {
                    if (backRef < 0)
                        continue;
                    nameRows.push_back({++nameRef, i, names.at(i % names.size()),
                                        QStringLiteral("Given%1").arg(i % 700), QVariant(),
                                        QVariant(), QVariant(), QStringLiteral("MF").mid(i % 2, 1),
                                        backRef, QStringLiteral("19000312"), QVariant(), false});
                }
                if (i % 2 == 0) {
                    marriages.push_back({i / 2, i - 1, i});
                    children.push_back({(i * 7) % persons + 1, i - 1, i, i / 2});
                }
            }
            for (const auto& [table, rows] :
                 {std::pair{"NAME", nameRows}, std::pair{"MARRIAGE", marriages},
                  std::pair{"CHILDREN", children}}) {
                const QString name = QString::fromLatin1(table);
                const QString problem =
                    writeParadoxTable(folder, name, {ry3TableFields(name), rows});
                if (!problem.isEmpty())
                    qFatal("%s", qPrintable(problem));
            }
            for (const char* table : {"EVENTS", "EVENTSPL", "TEXT", "RESEARCH"})
                writeParadoxTable(folder, QString::fromLatin1(table),
                                  {ry3TableFields(QString::fromLatin1(table)), {}});
            writeParadoxTable(shared, QStringLiteral("CODES"),
                              {ry3TableFields(QStringLiteral("CODES")),
                               {{QStringLiteral("EV"), QStringLiteral("BIRT"),
                                 QStringLiteral("Birth"), QStringLiteral("A")}}});
        });
        data.state.FamilyFilePath = folder;
        data.state.FamilyFileType = 2;
        data.state.SettingsFile = dir.filePath(QStringLiteral("pelmar.ini"));
        TdmRy3::setSharedFolder(data.state.SettingsFile, shared);
        this->persons = persons;
    }

    int persons = 0;
    TempDataDirectory data;
    TempDir dir;
};

LargeRy3Folder& ry3Folder() {
    return builtOnce<LargeRy3Folder>();
}

double ry3ReaderSeconds = 0;

void BM_Ry3Reader(benchmark::State& state) {
    LargeRy3Folder& f = ry3Folder();
    ry3ReaderSeconds = secondsPerIteration(state, [&f] {
        Ry3FamilyFile copy;
        benchmark::DoNotOptimize(copy.read(readRy3Tables, f.data.state.FamilyFilePath, {}));
    });
}

void BM_OpenRy3Page(benchmark::State& state) {
    LargeRy3Folder& f = ry3Folder();
    std::unique_ptr<TdmRy3> dmRy3;
    const double seconds = secondsToFirstScreen(
        state,
        [&] {
            dmRy3 = std::make_unique<TdmRy3>(
                f.data.state, readRy3Tables,
                [](const QString& folder, const QStringList& tables, Database& into) {
                    return readRy3FirstRecords(folder, tables, 1000, into);
                });
            dmRy3->OpenRy3();
            return std::make_unique<TfmRy3>(*dmRy3, f.data.dm, f.data.state);
        },
        [&] { dmRy3.reset(); });
    reportRatio(state, seconds, ry3ReaderSeconds, "ratio_to_reader");
    reportPeakMemory(state);
}

void BM_ShowRy3Person(benchmark::State& state) {
    LargeRy3Folder& f = ry3Folder();
    TdmRy3 dmRy3(f.data.state, readRy3Tables);
    dmRy3.OpenRy3();
    PaintingInteraction painting;
    Interaction* previous = Interaction::install(&painting);
    int person = 0;
    const double seconds = secondsPerIteration(state, [&] {
        person = (person + 7919) % f.persons;
        dmRy3.ShowRy3Person(1 + person);
    });
    Interaction::install(previous);
    state.counters["ms_per_person"] = seconds * 1000;
    reportPeakMemory(state);
}

} // namespace

BENCHMARK(BM_MdbExportPersons)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_OpenFamilyFilePage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ShowPerson)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Ry3Reader)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenRy3Page)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ShowRy3Person)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv) {
    if (const std::optional<int> written = writeFamilyFileWhenAsked(argc, argv))
        return *written;
    RatioReporter ratios;
    reporter = &ratios;
    return runBenchmarks<QApplication>(argc, argv, &ratios);
}
