// The Family File page on a Legacy family file of 100,000 persons: from connecting the file
// until the first screen of the person list is painted, against the reader alone filling the
// program's copy (the part that reads the file), measured in the same run; and showing one
// person's details until the window is painted. The same for a Relatively Yours 3 family folder
// of 100,000 persons written as Paradox tables and read in place. Peak memory is reported as
// peak_rss_mb.
#include "BenchSupport.h"

#include "ParadoxWriter.h"
#include "familybrowser/LegacyFamilyFile.h"
#include "familybrowser/LegacyFixture.h"
#include "familybrowser/dmLegacy.h"
#include "familybrowser/dmRy3.h"
#include "familybrowser/fLegacy.h"
#include "familybrowser/fRy3.h"
#include "paradox/Ry3Tables.h"
#include "ui/Interaction.h"

#include <QDialog>
#include <QDir>

#include <sys/resource.h>

namespace {

constexpr int marriagesPerPerson = 4; // one marriage of every fourth person's parents

// Fills the copy as a reader does: the tables with the columns the program reads, row by row.
QString readGeneratedFile(int persons, Database& into) {
    Transaction transaction(into);
    into.exec(QStringLiteral(
        "CREATE TABLE tblIR (ID INTEGER, IDIR INTEGER, Surname TEXT, GivenName TEXT, SoundsLike "
        "TEXT, Prefix TEXT, Title TEXT, Gender INTEGER, Living INTEGER, BirthD TEXT, IDLRBirth "
        "INTEGER, BirthNote TEXT, ChrisD TEXT, IDLRChris INTEGER, ChrisNote TEXT, DeathD TEXT, "
        "IDLRDeath INTEGER, DeathNote TEXT, DeathCause TEXT, BuriedD TEXT, IDLRBuried INTEGER, "
        "BuriedNote TEXT, IDMRParents INTEGER, UserRef TEXT, NeverMarried INTEGER, Notes TEXT, "
        "\"References\" TEXT, Medical TEXT);"
        "CREATE TABLE tblMR (IDMR INTEGER, IDIRHusb INTEGER, IDIRWife INTEGER, HusbSurname TEXT, "
        "HusbGivenName TEXT, WifeSurname TEXT, WifeGivenName TEXT, MarD TEXT, IDLRMar INTEGER);"
        "CREATE TABLE tblCR (IDMR INTEGER, IDIR INTEGER);"
        "CREATE TABLE tblER (IDIR INTEGER, EventD TEXT, IDET INTEGER, \"Desc\" TEXT, IDLREvent "
        "INTEGER);"
        "CREATE TABLE tblET (IDET INTEGER, EventType TEXT);"
        "CREATE TABLE tblLR (IDLR INTEGER, Location TEXT);"
        "CREATE TABLE tblTD (IDIR INTEGER, ToDoName TEXT, Status INTEGER, ToDoType INTEGER, "
        "OpenedD TEXT, ClosedD TEXT, Priority INTEGER, \"Desc\" TEXT, Results TEXT, FilingRef "
        "TEXT)"));
    const QStringList& names = placeAndFamilyNames();
    Statement person = into.prepare(QStringLiteral(
        "INSERT INTO tblIR (ID, IDIR, Surname, GivenName, Gender, Living, BirthD, IDLRBirth, "
        "DeathD, IDLRDeath, IDMRParents, Notes) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    Statement marriage = into.prepare(QStringLiteral(
        "INSERT INTO tblMR (IDMR, IDIRHusb, IDIRWife, HusbSurname, HusbGivenName, WifeSurname, "
        "WifeGivenName, MarD, IDLRMar) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
    Statement child = into.prepare(QStringLiteral("INSERT INTO tblCR (IDMR, IDIR) VALUES (?, ?)"));
    Statement event = into.prepare(QStringLiteral(
        "INSERT INTO tblER (IDIR, EventD, IDET, \"Desc\", IDLREvent) VALUES (?, ?, 1, ?, ?)"));
    for (int i = 1; i <= persons; ++i) {
        const QString surname = names.at(i % names.size());
        const QString given = QStringLiteral("Given%1").arg(i % 700);
        const int family = 1 + i / marriagesPerPerson;
        person.reset();
        person
            .bindAll({i, i, surname, given, i % 3, i % 2,
                      QStringLiteral("00%1%2%3")
                          .arg(1 + i % 28, 2, 10, QLatin1Char('0'))
                          .arg(1 + i % 12, 2, 10, QLatin1Char('0'))
                          .arg(1700 + i % 200),
                      1 + i % 500, QStringLiteral("1000001%1").arg(800 + i % 200), 1 + i % 300,
                      family, QStringLiteral("Research notes on person %1").arg(i)})
            .exec();
        child.reset();
        child.bindAll({family, i}).exec();
        event.reset();
        event
            .bindAll({i, QStringLiteral("0000001881"), QStringLiteral("Census of %1").arg(i),
                      1 + i % 500})
            .exec();
        if (i % marriagesPerPerson == 0) {
            marriage.reset();
            marriage
                .bindAll({i / marriagesPerPerson, i - 1, i, surname, given, surname,
                          QStringLiteral("Wife%1").arg(i), QStringLiteral("0001061850"),
                          1 + i % 500})
                .exec();
        }
    }
    into.exec(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 500) "
        "INSERT INTO tblLR (IDLR, Location) SELECT i, 'Parish' || i FROM n;"
        "INSERT INTO tblET (IDET, EventType) VALUES (1, 'Census')"));
    transaction.commit();
    return {};
}

struct LargeFamilyFile {
    LargeFamilyFile() { linkLegacyFile(state, dir.filePath(QStringLiteral("family.fdb"))); }
    FamilyFileReader reader() const {
        return [persons = persons](const QString&, const QStringList&, Database& into) {
            return readGeneratedFile(persons, into);
        };
    }

    int persons = benchNoteCount(100000);
    TempDataDirectory data;
    TempDir dir;
    AppState& state = data.state;
};

LargeFamilyFile& familyFile() {
    return builtOnce<LargeFamilyFile>();
}

double readerSeconds = 0;

void reportPeakMemory(benchmark::State& state) {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = double(usage.ru_maxrss) / 1024;
}

void BM_Reader(benchmark::State& state) {
    LargeFamilyFile& f = familyFile();
    readerSeconds = secondsPerIteration(state, [&f] {
        LegacyFamilyFile copy;
        benchmark::DoNotOptimize(copy.read(f.reader(), f.state.FamilyFilePath));
    });
}

void BM_OpenFamilyFilePage(benchmark::State& state) {
    LargeFamilyFile& f = familyFile();
    std::unique_ptr<TdmLegacy> dmLegacy;
    const double seconds = secondsToFirstScreen(
        state,
        [&] {
            dmLegacy = std::make_unique<TdmLegacy>(f.state, f.reader());
            dmLegacy->OpenLegacy();
            return std::make_unique<TfmLegacy>(*dmLegacy, f.data.dm, f.state);
        },
        [&] { dmLegacy.reset(); });
    reportRatio(state, seconds, readerSeconds, "ratio_to_reader");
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
    TdmLegacy dmLegacy(f.state, f.reader());
    dmLegacy.OpenLegacy();
    PaintingInteraction painting;
    Interaction* previous = Interaction::install(&painting);
    int person = 0;
    const double seconds = secondsPerIteration(state, [&] {
        person = (person + 7919) % f.persons;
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

BENCHMARK(BM_Reader)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenFamilyFilePage)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ShowPerson)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_Ry3Reader)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_OpenRy3Page)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ShowRy3Person)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv) {
    return runBenchmarks<QApplication>(argc, argv);
}
