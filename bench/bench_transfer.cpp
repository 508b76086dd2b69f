// Table import and the version 3 conversion on generated files: importing 100,000 Sources from
// comma-separated text against a bare prepared INSERT of the same rows in one transaction, and
// converting a version 3 folder of 5 Notebooks of 20,000 Notes each against the bare inserts of
// the same Notebooks and Notes, measured in the same run.
#include "BenchSupport.h"

#include "transfer/TableTransfer.h"
#include "transfer/Version3Conversion.h"

#include <QDir>
#include <QFile>

namespace {

// The number of Notebooks in the version 3 folder. The generated Notes are split evenly among
// them, and the bare baseline inserts one pelcfg row for each.
constexpr int notebooks = 5;

// Wraps the text in double quotes and doubles each quote inside it, so a comma or quote stays
// inside one CSV field. For example, `Filmed in 1951, "good" copy` becomes `"Filmed in 1951,
// ""good"" copy"`.
QString quoted(const QString& text) {
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('"'), QLatin1String("\"\"")) +
           QLatin1Char('"');
}

void writeText(const QString& path, const QString& text) {
    // Creates the parent folders first, because the version 3 files go into subfolders such as NB1
    // and data. A file that cannot be opened aborts the whole run.
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        std::abort();
    file.write(text.toUtf8());
}

struct TransferFiles : TempDataDirectory {
    TransferFiles() {
        // The division is an integer one. With 100,000 sources each Notebook gets 20,000 Notes;
        // with 100,003 it still gets 20,000, so the label reports notes * notebooks, not the
        // requested count.
        const int sources = benchNoteCount(100000);
        const int notes = sources / notebooks;
        timeGenerating(QStringLiteral("%1 sources and %2 version 3 Notes in files")
                           .arg(sources)
                           .arg(notes * notebooks),
                       [&] {
                           writeSources(sources);
                           writeVersion3(notes);
                       });
    }

    // Each row is built once as a QVariantList, kept in sourceRows for the bare baseline, and once
    // as a CSV line for the import. Both benchmarks therefore load the same values.
    void writeSources(int count) {
        QString csv = QStringLiteral("TITLE_FULL,PERIOD,TYPE,MEDIA,AUTHOR,NOTE,ONFILE\r\n");
        for (int i = 1; i <= count; ++i) {
            // For i = 1 this gives the period "1701-1751", the author "Clerk 1" and ONFILE 1,
            // which the CSV writes as "True".
            const QVariantList row{QStringLiteral("Parish register of St Mary, volume %1").arg(i),
                                   QStringLiteral("%1-%2").arg(1700 + i % 200).arg(1750 + i % 200),
                                   QStringLiteral("Church Record"),
                                   QStringLiteral("Microfilm"),
                                   QStringLiteral("Clerk %1").arg(i % 1000),
                                   QStringLiteral("Filmed in %1, \"good\" copy").arg(1950 + i % 50),
                                   i % 2};
            sourceRows.push_back(row);
            // Only the title and the note are quoted, since only they hold commas or quotes; the
            // other fields are written bare.
            csv += quoted(row[0].toString()) + QLatin1Char(',') + row[1].toString() +
                   QLatin1Char(',') + row[2].toString() + QLatin1Char(',') + row[3].toString() +
                   QLatin1Char(',') + row[4].toString() + QLatin1Char(',') +
                   quoted(row[5].toString()) + QLatin1Char(',') +
                   (row[6].toInt() ? QStringLiteral("True") : QStringLiteral("False")) +
                   QStringLiteral("\r\n");
        }
        // The whole text is written in one call after every row has been built.
        sourcesFile = dir.filePath(QStringLiteral("sources.csv"));
        writeText(sourcesFile, csv);
    }

    void writeVersion3(int notesPerNotebook) {
        // Under this folder each Notebook gets a folder NB<n> with its pelmar files, and a data
        // folder holds the pelcfg files listing the Notebooks.
        version3 = dir.mkdir(QStringLiteral("v3"));
        QString configuration = QStringLiteral("key,nbName,nbPath\r\n");
        for (int nb = 1; nb <= notebooks; ++nb) {
            const QString folder = QStringLiteral("NB%1").arg(nb);
            // One configuration line per Notebook: key, name and a path ending in its folder. For
            // nb = 2 it reads 2,Notebook 2,C:\Pelmar3\NB2.
            configuration +=
                QStringLiteral("%1,Notebook %1,C:\\Pelmar3\\%2\r\n").arg(nb).arg(folder);
            QString notes = QStringLiteral("Item,Classification,Subject,Details,Date,FileNo\r\n");
            for (int i = 1; i <= notesPerNotebook; ++i) {
                // The in-memory row holds what the bare baseline inserts (NBID, CATEGORY, SUBJECT,
                // DETAILS, DATE, FILENO). The CSV line writes the same Note in the version 3
                // layout, with an item number and a day/month/year date. For nb = 1 and i = 5, the
                // date is "1851-03-06" in memory and 6/3/1851 in the file, and FileNo is N1/5.
                const QVariantList row{
                    nb,
                    QStringLiteral("CENSUS"),
                    QStringLiteral("Household %1 of notebook %2").arg(i).arg(nb),
                    QStringLiteral("{\\rtf1 Searched the census for household %1 "
                                   "of notebook %2, found the family.\\par}")
                        .arg(i)
                        .arg(nb),
                    QStringLiteral("1851-03-%1").arg(1 + i % 28, 2, 10, QLatin1Char('0')),
                    QStringLiteral("N%1/%2").arg(nb).arg(i)};
                noteRows.push_back(row);
                // Subject and details go through one multi-argument arg call. It fills %2 and %3
                // together, without scanning the inserted text for further markers.
                notes += QStringLiteral("%1,CENSUS,%2,%3,%4/3/1851,%5\r\n")
                             .arg(i)
                             .arg(row[2].toString(), quoted(row[3].toString()))
                             .arg(1 + i % 28)
                             .arg(row[5].toString());
            }
            // Each Notebook folder gets an empty pelmar.dat beside the pelmar.csv that holds its
            // Notes; the data folder gets the same pair for pelcfg.
            writeText(QDir(version3).filePath(folder + QStringLiteral("/pelmar.dat")), {});
            writeText(QDir(version3).filePath(folder + QStringLiteral("/pelmar.csv")), notes);
        }
        writeText(QDir(version3).filePath(QStringLiteral("data/pelcfg.dat")), {});
        writeText(QDir(version3).filePath(QStringLiteral("data/pelcfg.csv")), configuration);
    }

    // Runs after each iteration, so every import or insert starts from an empty pelsrc.
    void removeSources() { dm.dBase.run(QStringLiteral("DELETE FROM pelsrc")); }
    void removeNotebooks() {
        // Clears both tables inside one transaction, so Notes and their Notebooks go together.
        Transaction transaction(dm.dBase);
        dm.dBase.run(QStringLiteral("DELETE FROM pelmar"));
        dm.dBase.run(QStringLiteral("DELETE FROM pelcfg"));
        transaction.commit();
    }

    QString sourcesFile;
    QString version3;
    std::vector<QVariantList> sourceRows;
    std::vector<QVariantList> noteRows;
};

// All four benchmarks reach the generated files and rows through this one accessor.
TransferFiles& data() {
    return builtOnce<TransferFiles>();
}

// Seconds per iteration of each baseline. They are kept so the import and the conversion can
// report a ratio to them, and they stay 0 when the baseline does not run in the same process.
double bareSourcesSeconds = 0;
double bareNotesSeconds = 0;

// The baseline of the import: the same rows, already in memory, by one prepared INSERT.
void BM_BareSourceInserts(benchmark::State& state) {
    TransferFiles& d = data();
    bareSourcesSeconds = secondsPerIteration(
        state,
        [&] {
            // One transaction covers all the inserts. The statement is prepared once and reset
            // after each row, so it can be bound again.
            Transaction transaction(d.dm.dBase);
            Statement insert = d.dm.dBase.prepare(QStringLiteral(
                "INSERT INTO pelsrc (TITLE_FULL, PERIOD, TYPE, MEDIA, AUTHOR, NOTE, ONFILE) "
                "VALUES (?, ?, ?, ?, ?, ?, ?)"));
            for (const QVariantList& row : d.sourceRows) {
                insert.bindAll(row);
                insert.exec();
                insert.reset();
            }
            transaction.commit();
        },
        [&] { d.removeSources(); });
}

void BM_ImportSources(benchmark::State& state) {
    TransferFiles& d = data();
    ImportRequest request;
    request.path = d.sourcesFile;
    request.format.titleRow = true;
    // Holds the row count of the last iteration, which is reported as the counter.
    qint64 rows = 0;
    const double seconds = secondsPerIteration(
        state, [&] { rows = importTable(d.dm, TableKind::Sources, request).rows; },
        [&] { d.removeSources(); });
    state.counters["rows"] = double(rows);
    reportRatio(state, seconds, bareSourcesSeconds, "ratio_to_bare_inserts");
}

// The baseline of the conversion: the Notebooks and their Notes, already in memory, by prepared
// INSERTs in one transaction.
void BM_BareNoteInserts(benchmark::State& state) {
    TransferFiles& d = data();
    bareNotesSeconds = secondsPerIteration(
        state,
        [&] {
            Transaction transaction(d.dm.dBase);
            for (int nb = 1; nb <= notebooks; ++nb)
                d.dm.dBase.run(
                    QStringLiteral("INSERT INTO pelcfg (NBID, NAME, USER1) VALUES (?, ?, ?)"),
                    {nb, QStringLiteral("Notebook %1").arg(nb), QStringLiteral("NB")});
            Statement insert = d.dm.dBase.prepare(QStringLiteral(
                "INSERT INTO pelmar (NBID, CATEGORY, SUBJECT, DETAILS, \"DATE\", FILENO) "
                "VALUES (?, ?, ?, ?, ?, ?)"));
            for (const QVariantList& row : d.noteRows) {
                insert.bindAll(row);
                insert.exec();
                insert.reset();
            }
            transaction.commit();
        },
        [&] { d.removeNotebooks(); });
}

void BM_ConvertVersion3(benchmark::State& state) {
    TransferFiles& d = data();
    qint64 notes = 0;
    const double seconds = secondsPerIteration(
        state,
        [&] {
            // A non-empty problem marks the benchmark as failed. The Note count is read from the
            // added map under "pelmar", or 0 when that key is absent.
            const ConversionResult result = ConvertVersion3Files(d.dm.dBase, d.version3);
            if (!result.problem.isEmpty())
                state.SkipWithError(qPrintable(result.problem));
            notes = result.added.count(QStringLiteral("pelmar"))
                        ? result.added.at(QStringLiteral("pelmar"))
                        : 0;
        },
        [&] { d.removeNotebooks(); });
    state.counters["notes"] = double(notes);
    reportRatio(state, seconds, bareNotesSeconds, "ratio_to_bare_inserts");
}

// Each baseline is registered before the benchmark compared with it, so the ratio uses this run's
// baseline.
BENCHMARK(BM_BareSourceInserts)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ImportSources)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_BareNoteInserts)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ConvertVersion3)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    return runBenchmarks(argc, argv);
}
