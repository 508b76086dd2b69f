#include "NotebookOperations.h"

#include "store/AppState.h"
#include "store/Archive.h"
#include "store/TableLayout.h"
#include "store/datamod.h"
#include "ui/Interaction.h"
#include "ui/MessageBoxes.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <algorithm>
#include <optional>

namespace {

// Runs `work`, then `cleanUp`, also when `work` throws (the exception goes on afterwards).
template <typename Work, typename CleanUp>
void runThenCleanUp(Work work, CleanUp cleanUp) {
    try {
        work();
    } catch (...) {
        cleanUp();
        throw;
    }
    cleanUp();
}

QString trimmedOr(const Dataset& ds, const char* column, const char* fallback) {
    const QString value = ds.text(QString::fromLatin1(column)).trimmed();
    return value.isEmpty() ? QString::fromLatin1(fallback) : value;
}

// Hands progress positions to the data module, but only when the bar would show something
// new: emptying a large Notebook passes through hundreds of thousands of positions above the
// bar's maximum, and repainting an unchanged bar for each would cost more than the deleting.
class ProgressPositions {
public:
    explicit ProgressPositions(Tdm& dm)
        : dm_(dm) {}
    void report(qint64 position) {
        const int shown = int(std::clamp<qint64>(position, 0, 100));
        if (shown != last_) {
            last_ = shown;
            dm_.reportProgress(shown);
        }
    }

private:
    Tdm& dm_;
    int last_ = -1;
};

// A detail table of the sample: the table it is copied into and the columns copied, each
// detail row taking as its item the sample table's XFER.
struct SampleDetail {
    const char* table;
    const char* columns; // after nbid and item
};

// In the order the sample's rows are linked and copied.
const SampleDetail sampleDetails[] = {
    {"pelper", "rin, sname, gname, age, event, date, date_type, location, role, user1, "
               "marriage_id, source_id"},
    {"pelcor", "type, name, method, todate, reply, reference, user1"},
    {"pelres", "rid, sid, repository, document, checked, datechk, results, callno, user1, "
               "info_required"},
    {"peldoc", "document, pathname, fileno, format, comments, user1"},
};

const QString sampleNoteColumns =
    QStringLiteral("Category, Subject, Title, RIN, Details, Date, Source, FileNo, Repository, FId");
const QString sampleFileName = QStringLiteral("sample.db");
// The sample is some fifty kilobytes; anything far larger is not the program's sample. The
// size limit also bounds what the sample's tables hold (see checkSampleTable).
const ArchiveLimits sampleLimits{16, qint64(64) << 20};
// The sample has fifteen Notes with a few detail rows each; a small file can still hold
// millions of empty rows.
constexpr qint64 maxSampleRows = 1000;

QString sampleTable(const char* table) {
    return QLatin1Char('x') + QString::fromLatin1(table);
}

struct SampleTable {
    QString name;
    QString columns; // the columns the load reads, separated by ", "
};

QList<SampleTable> sampleTables() {
    QList<SampleTable> tables{
        {QStringLiteral("xpelmar"), QStringLiteral("Item, ") + sampleNoteColumns}};
    for (const SampleDetail& detail : sampleDetails) {
        tables.append({sampleTable(detail.table),
                       QStringLiteral("nbid, item, xfer, ") + QString::fromLatin1(detail.columns)});
    }
    return tables;
}

// Why the engine's check of the sample table's pages fails, or an empty text. A damaged or
// forged file can give many rows one long chain of pages, so that they read as far more data
// than the file holds; the check finds every page that is used twice. It would also test the
// table's CHECK constraints, whose expressions the file chooses, so those are left out.
QString damagedPages(Database& db, const QString& table) {
    QString result;
    db.exec(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
    runThenCleanUp(
        [&] {
            result = db.scalar(QStringLiteral("SELECT quick_check FROM pragma_quick_check(?, "
                                              "'sample')"),
                               {table})
                         .toString();
        },
        [&] { db.exec(QStringLiteral("PRAGMA ignore_check_constraints = OFF")); });
    if (result == QStringLiteral("ok"))
        return {};
    // Without the engine's heading "*** in database sample ***".
    QStringList lines = result.split(QLatin1Char('\n'));
    lines.removeIf([](const QString& line) { return line.startsWith(QStringLiteral("***")); });
    return lines.join(QStringLiteral("; "));
}

// Refuses a sample table that is not what the build writes, before a row of it is read: a view
// or a virtual table could compute rows without end, and a generated column a value of any size
// for every row. So each must be a table whose pages are sound, with the columns the load reads
// stored as plain columns, and of at most maxSampleRows rows. As its pages are its own, the
// table holds no more than the file, whose size the archive's limits bound.
void checkSampleTable(Database& db, const SampleTable& table) {
    const QString type =
        db.scalar(QStringLiteral("SELECT type FROM pragma_table_list WHERE schema = 'sample' AND "
                                 "name = ? COLLATE NOCASE"),
                  {table.name})
            .toString();
    if (type.isEmpty())
        throw ArchiveError(QStringLiteral("%1 has no table %2.").arg(sampleFileName, table.name));
    if (type != QStringLiteral("table")) {
        // The engine's kinds besides "table": "view", "virtual" and "shadow".
        const QString kind =
            type == QStringLiteral("view") ? type : type + QStringLiteral(" table");
        throw ArchiveError(QStringLiteral("%1 in %2 is a %3, where a plain table belongs.")
                               .arg(table.name, sampleFileName, kind));
    }
    if (const QString damage = damagedPages(db, table.name); !damage.isEmpty()) {
        throw ArchiveError(QStringLiteral("the table %1 of %2 is damaged (%3).")
                               .arg(table.name, sampleFileName, damage));
    }
    QSet<QString> stored;
    for (Statement columns = db.prepare(
             QStringLiteral("SELECT name FROM pragma_table_xinfo(?, 'sample') WHERE hidden = 0"),
             {table.name});
         columns.next();)
        stored.insert(columns.value(0).toString().toLower());
    for (const QString& column : table.columns.split(QStringLiteral(", "))) {
        if (!stored.contains(column.toLower())) {
            throw ArchiveError(QStringLiteral("the table %1 of %2 has no stored column %3.")
                                   .arg(table.name, sampleFileName, column));
        }
    }
    const qint64 rows =
        db.scalar(QStringLiteral("SELECT count(*) FROM sample.%1").arg(table.name)).toLongLong();
    if (rows > maxSampleRows) {
        throw ArchiveError(QStringLiteral("the table %1 of %2 holds %3 rows; at most %4 are "
                                          "accepted.")
                               .arg(table.name, sampleFileName, QString::number(rows),
                                    QString::number(maxSampleRows)));
    }
}

// Checks the sample tables of the extracted sample file, then copies them into temporary
// tables of the connection, under their own names, so the load's statements find them there.
// Throws ArchiveError for a table that the checks refuse, with nothing copied.
void stageSampleTables(Database& db, const QString& sampleFile) {
    db.run(QStringLiteral("ATTACH DATABASE ? AS sample"), {sampleFile});
    runThenCleanUp(
        [&] {
            const QList<SampleTable> tables = sampleTables();
            for (const SampleTable& table : tables)
                checkSampleTable(db, table);
            for (const SampleTable& table : tables) {
                db.exec(QStringLiteral("DROP TABLE IF EXISTS temp.%1; CREATE TEMP TABLE %1 AS "
                                       "SELECT %2 FROM sample.%1")
                            .arg(table.name, table.columns));
            }
        },
        [&] { db.exec(QStringLiteral("DETACH DATABASE sample")); });
}

void dropSampleTables(Tdm& dm) {
    QStringList drops{QStringLiteral("DROP TABLE IF EXISTS temp.xpelmar")};
    for (const SampleDetail& detail : sampleDetails)
        drops << QStringLiteral("DROP TABLE IF EXISTS temp.") + sampleTable(detail.table);
    dm.RunSQL(drops.join(QStringLiteral("; ")));
}

void showSampleProblem(const QString& problem) {
    ShowNotice(NoticeKind::Error, QStringLiteral("File Error"),
               QStringLiteral("The Sample data cannot be loaded: ") + problem +
                   QStringLiteral("\r\nNothing has been changed. Contact Pelmar support for a "
                                  "replacement file."));
}

} // namespace

NotebookOperations::NotebookOperations(Tdm& dm, AppState& state)
    : dm_(dm)
    , state_(state) {}

// Opening ------------------------------------------------------------------------------------

bool NotebookOperations::OpenNotebook(qint64 nbid) {
    Dataset& config = *dm_.tbConfig;
    config.setFilter(Filter::equals(QStringLiteral("NBID"), nbid));
    config.setFiltered(true);
    if (!config.active())
        config.open();
    if (config.isEmpty()) {
        ShowNotice(NoticeKind::Error, QStringLiteral("File Error"),
                   QStringLiteral("An error has occurred on opening the selected Notebook\r\n"
                                  "Please retry. If the problem persists please contact "
                                  "support."));
        return false;
    }
    state_.ActiveNotebookName = config.text(QStringLiteral("Name")).trimmed();
    state_.NotebookLabelFileNo = trimmedOr(config, "snFileno", "Ref #");
    state_.NotebookLabelRepository = trimmedOr(config, "snRepository", "Repository");
    state_.NotebookLabelSource = trimmedOr(config, "snSource", "Source");
    state_.NotebookLabelTitle = trimmedOr(config, "snTitle", "Title");
    state_.NotebookLabelSubject = trimmedOr(config, "snSubject", "Subject");
    state_.FileNoCounter = config.integer(QStringLiteral("Counter"));
    state_.FileNoStart = config.integer(QStringLiteral("StartNo"));
    state_.FileNoAutoAssign = config.integer(QStringLiteral("AutoAssign")) == 1;

    const QString familyFile = config.text(QStringLiteral("FamilyFile")).trimmed();
    state_.FamilyFileType = familyFile == QStringLiteral("Legacy Family Tree")   ? 1
                            : familyFile == QStringLiteral("Relatively Yours 3") ? 2
                                                                                 : 0;
    if (state_.FamilyFileType != 0) {
        state_.FamilyFilePath = config.text(QStringLiteral("FamilyPath")).trimmed();
        if (connectFamilyFile)
            connectFamilyFile(state_.FamilyFileType, state_.FamilyFilePath);
    }

    const QString delimiter = config.text(QStringLiteral("Delimiter"));
    const QString prefix = config.text(QStringLiteral("Prefix"));
    const QString suffix = config.text(QStringLiteral("Suffix"));
    state_.FileNoPrefix = prefix.isEmpty() ? prefix : prefix + delimiter;
    state_.FileNoSuffix = suffix.isEmpty() ? suffix : delimiter + suffix;

    // The old tables stored an empty text as null; here an empty subject counts as none too.
    // The condition is word for word that of pelmar's index of blank subjects, which holds only
    // these Notes: the statement reads nothing when there is nothing to fix.
    dm_.RunSQL(QStringLiteral("UPDATE pelmar SET Subject = 'No subject assigned' WHERE "
                              "(Subject IS NULL OR trim(Subject) = '') AND NBID = ?"),
               {nbid});
    return true;
}

void NotebookOperations::OpenSelectedNotebook(qint64 nbid) {
    if (nbid == 0)
        return;
    state_.ActiveNotebookId = nbid;
    if (openActiveNotebook)
        openActiveNotebook();
}

bool NotebookOperations::prepareManager() {
    Dataset& config = *dm_.tbConfig;
    config.setFiltered(false);
    if (config.active())
        config.refresh();
    else
        config.open();
    const bool listed = !config.isEmpty();
    if (state_.ActiveNotebookId == 0 && listed) {
        state_.ActiveNotebookId =
            dm_.dBase.scalar(QStringLiteral("SELECT NBID FROM pelcfg ORDER BY Name, NBID LIMIT 1"))
                .toLongLong();
    }
    forgetMergeChoices();
    return listed;
}

bool NotebookOperations::requireNotebooks() {
    if (dm_.dBase.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM pelcfg)")).toBool())
        return true;
    ShowNoRecordsFound();
    return false;
}

// Names --------------------------------------------------------------------------------------

bool NotebookOperations::acceptName(const QString& name) {
    if (name.isEmpty()) {
        ShowNotice(NoticeKind::Information, QStringLiteral("Action Cancelled"),
                   QStringLiteral("A Name must be entered for the Notebook"));
        return false;
    }
    if (const qsizetype length = characterCount(name); length > maxNameLength) {
        ShowNotice(NoticeKind::Warning, QStringLiteral("Action Cancelled"),
                   QStringLiteral("A Notebook name can have at most %1 characters; \"%2\" has "
                                  "%3.\r\n\r\nSelect OK to continue and retry using a shorter "
                                  "name.")
                       .arg(QString::number(maxNameLength), name, QString::number(length)));
        return false;
    }
    if (dm_.dBase
            .scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM pelcfg WHERE Name = ?)"), {name})
            .toBool()) {
        ShowNotice(NoticeKind::Warning, QStringLiteral("Action Cancelled"),
                   QStringLiteral("A Notebook with that name already exists!\r\n\r\nSelect OK to "
                                  "continue and retry using a different name."));
        return false;
    }
    return true;
}

bool NotebookOperations::CreateNotebook(const QString& requestedName) {
    NotebookCreateRefused = false;
    Dataset& config = *dm_.tbConfig;
    if (!config.active())
        config.open();
    const QString name = requestedName.trimmed();
    if (!acceptName(name)) {
        NotebookCreateRefused = true;
        return false;
    }
    config.insert();
    try {
        config.setValue(QStringLiteral("Name"), name);
        config.setValue(QStringLiteral("snSubject"), QStringLiteral("Subject"));
        config.setValue(QStringLiteral("snTitle"), QStringLiteral("Title"));
        config.setValue(QStringLiteral("snSource"), QStringLiteral("Source"));
        config.setValue(QStringLiteral("snRepository"), QStringLiteral("Repository"));
        config.setValue(QStringLiteral("snFileno"), QStringLiteral("File Ref#"));
        config.setValue(QStringLiteral("Counter"), 0);
        config.post();
    } catch (...) {
        config.cancel();
        throw;
    }
    ShowNotice(NoticeKind::Warning, QStringLiteral("Notebook Created"),
               QStringLiteral("A new Notebook named ") + name.toUpper() +
                   QStringLiteral(" has been created"));
    return true;
}

bool NotebookOperations::RenameNotebook(const QString& oldName) {
    if (!requireNotebooks())
        return false;
    const std::optional<QString> answer = Interaction::current().inputText(
        QStringLiteral("Rename Notebook . . ."), QStringLiteral("Change Name to"), QString());
    const QString newName = answer.value_or(QString()).trimmed();
    if (newName.isEmpty() || !acceptName(newName))
        return false;
    if (!AskYesNo(NoticeKind::Information, QStringLiteral("Confirm"),
                  QStringLiteral("Are you sure that you want to rename Notebook <") + oldName +
                      QLatin1Char('>')))
        return false;
    dm_.RunSQL(QStringLiteral("UPDATE pelcfg SET Name = ? WHERE Name = ?"), {newName, oldName});
    refreshNotebookList();
    return true;
}

// Default Notebook ---------------------------------------------------------------------------

void NotebookOperations::SetDefaultNotebook(const NotebookRow& notebook) {
    if (!requireNotebooks())
        return;
    Transaction transaction(dm_.dBase);
    dm_.RunSQL(QStringLiteral("UPDATE pelcfg SET \"Default\" = 0"));
    dm_.RunSQL(QStringLiteral("UPDATE pelcfg SET \"Default\" = 1 WHERE Name = ?"), {notebook.name});
    dm_.RunSQL(QStringLiteral("SELECT * FROM pelsys"));
    if (!dm_.dqMisc->isEmpty())
        dm_.RunSQL(QStringLiteral("UPDATE pelsys SET DefaultNBID = ?"), {notebook.nbid});
    else
        dm_.RunSQL(QStringLiteral("INSERT INTO pelsys (DefaultNBID) VALUES (?)"), {notebook.nbid});
    transaction.commit();
    refreshNotebookList();
}

void NotebookOperations::ClearDefaultNotebook() {
    if (!requireNotebooks())
        return;
    Transaction transaction(dm_.dBase);
    dm_.RunSQL(QStringLiteral("UPDATE pelcfg SET \"Default\" = 0"));
    dm_.RunSQL(QStringLiteral("UPDATE pelsys SET DefaultNBID = 0"));
    transaction.commit();
    refreshNotebookList();
}

// Emptying and deleting ----------------------------------------------------------------------

void NotebookOperations::EmptyNotebook(qint64 nbid) {
    setProgressBarVisible(true);
    runThenCleanUp(
        [&] {
            Transaction transaction(dm_.dBase);
            deleteNotesOf(nbid);
            transaction.commit();
        },
        [&] { refreshNoteDatasets(); });
}

// Each Note's detail rows, the Notes taken in key order, then the Notes themselves.
//
// The detail rows are found by Item, not by NBID, because merged Notes keep detail rows that
// carry their old Notebook's number. They go in batches of Notes, one statement per table and
// batch, rather than four statements per Note: every statement that touches the persons table
// makes SQLite's full-text index write its pending changes out, and Note by Note a Notebook of
// 100,000 Notes took well over ten seconds. The progress positions are the per-Note ones,
// reported at the end of each batch.
void NotebookOperations::deleteNotesOf(qint64 nbid) {
    std::vector<qint64> items;
    for (Statement notes = dm_.dBase.prepare(
             QStringLiteral("SELECT Item FROM pelmar WHERE NBID = ? ORDER BY NBID, Item"), {nbid});
         notes.next();)
        items.push_back(notes.int64(0));

    const auto deleteFrom = [&](const char* table) {
        return dm_.dBase.prepare(QStringLiteral("DELETE FROM %1 WHERE item IN (SELECT Item FROM "
                                                "pelmar WHERE NBID = ? AND Item BETWEEN ? AND ?)")
                                     .arg(QString::fromLatin1(table)));
    };
    Statement documents = deleteFrom("peldoc");
    Statement correspondence = deleteFrom("pelcor");
    Statement research = deleteFrom("pelres");
    Statement persons = deleteFrom("pelper");

    constexpr std::size_t notesPerBatch = 500;
    ProgressPositions progress(dm_);
    qint64 position = qint64(items.size()) / 100;
    for (std::size_t first = 0; first < items.size(); first += notesPerBatch) {
        const std::size_t end = std::min(items.size(), first + notesPerBatch);
        const QVariantList batch{nbid, items[first], items[end - 1]};
        const auto run = [&](Statement& statement) {
            statement.reset();
            statement.bindAll(batch).exec();
        };
        state_.CurrentNoteItem = items[end - 1];
        run(documents);
        progress.report(position + 5);
        run(correspondence);
        progress.report(position + 10);
        run(research);
        progress.report(position + 15);
        position += 20 * qint64(end - first);
        run(persons);
        progress.report(position);
    }

    dm_.RunProg(QStringLiteral("DELETE FROM pelmar WHERE NBID = ?"), 80, {nbid});
    dm_.RunProg(QStringLiteral("UPDATE pelsys SET DefaultNBID = 0 WHERE DefaultNBID = ?"), 90,
                {nbid});
}

bool NotebookOperations::DeleteNotebook(qint64 nbid) {
    if (!requireNotebooks())
        return false;
    if (!ConfirmDeletion(QStringLiteral("delete a Notebook.")))
        return false;
    removeNotebook(nbid);
    return true;
}

void NotebookOperations::removeNotebook(qint64 nbid) {
    runThenCleanUp(
        [&] {
            Transaction transaction(dm_.dBase);
            EmptyNotebook(nbid);
            dm_.RunProg(QStringLiteral("DELETE FROM pelcfg WHERE NBID = ?"), 100, {nbid});
            transaction.commit();
            forgetRemovedNotebook(nbid);
        },
        [&] {
            setProgressBarVisible(false);
            refreshNotebookList();
        });
}

bool NotebookOperations::EmptyNotebookCommand(const NotebookRow& notebook) {
    if (!ConfirmDeletion(QStringLiteral("remove all notes from the Notebook : ") + notebook.name))
        return false;
    runThenCleanUp(
        [&] {
            EmptyNotebook(notebook.nbid);
            ShowNotice(NoticeKind::Information, QStringLiteral("Operation Successful"),
                       QStringLiteral("All notes have been removed from Notebook : ") +
                           notebook.name);
        },
        [&] {
            setProgressBarVisible(false);
            refreshNotebookList();
        });
    return true;
}

// Merging ------------------------------------------------------------------------------------

void NotebookOperations::setMergeSource(const NotebookRow& notebook) {
    mergeSource_ = notebook;
    if (mergeChoiceChanged)
        mergeChoiceChanged();
}

void NotebookOperations::setMergeDestination(const NotebookRow& notebook) {
    mergeDestination_ = notebook;
    if (mergeChoiceChanged)
        mergeChoiceChanged();
}

void NotebookOperations::forgetMergeChoices() {
    mergeSource_ = {};
    mergeDestination_ = {};
    if (mergeChoiceChanged)
        mergeChoiceChanged();
}

bool NotebookOperations::MergeNotebooks() {
    const NotebookRow source = mergeSource_;
    const NotebookRow destination = mergeDestination_;
    const auto exists = [&](qint64 nbid) {
        return dm_.dBase
            .scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM pelcfg WHERE NBID = ?)"), {nbid})
            .toBool();
    };
    bool merged = false;
    const auto merge = [&] {
        if (source.nbid == destination.nbid) {
            ShowNotice(NoticeKind::Error, QStringLiteral("Input Error"),
                       QStringLiteral("Source and Destination Notebooks cannot be the same"));
            return;
        }
        // Moving Notes to a Notebook that is not there would hide them for good.
        if (!exists(source.nbid) || !exists(destination.nbid)) {
            ShowNotice(NoticeKind::Error, QStringLiteral("Input Error"),
                       QStringLiteral("Choose both a Source and a Destination Notebook from the "
                                      "list before merging."));
            return;
        }
        if (!AskYesNo(NoticeKind::Question, QStringLiteral("Confirm"),
                      QStringLiteral("Notebook <") + source.name +
                          QStringLiteral("> is to be merged into <") + destination.name +
                          QStringLiteral(">\r\n\r\nSelect YES To continue or\r\nSelect NO  To "
                                         "cancel the Merge process.")))
            return;
        setProgressBarVisible(true);
        runThenCleanUp(
            [&] {
                Transaction transaction(dm_.dBase);
                dm_.RunProg(QStringLiteral("UPDATE pelmar SET NBID = ? WHERE NBID = ?"), 80,
                            {destination.nbid, source.nbid});
                dm_.RunProg(QStringLiteral("DELETE FROM pelcfg WHERE NBID = ?"), 100,
                            {source.nbid});
                dm_.RunSQL(
                    QStringLiteral("UPDATE pelsys SET DefaultNBID = 0 WHERE DefaultNBID = ?"),
                    {source.nbid});
                transaction.commit();
                merged = true;
                forgetRemovedNotebook(source.nbid);
                ShowNotice(NoticeKind::Information, QStringLiteral("Action Successful"),
                           QStringLiteral("Notebook <") + source.name +
                               QStringLiteral("> has been merged into <") + destination.name);
            },
            [&] { setProgressBarVisible(false); });
    };
    runThenCleanUp(merge, [&] {
        forgetMergeChoices();
        if (merged)
            refreshNoteDatasets();
        refreshNotebookList();
    });
    return merged;
}

// The sample Notebook ------------------------------------------------------------------------

SampleLoadResult NotebookOperations::LoadSampleNotebook() {
    const QString archive = state_.ResourcesDir + QStringLiteral("sample.zip");
    if (!QFileInfo::exists(archive)) {
        ShowNotice(NoticeKind::Information, QStringLiteral("File Error"),
                   QStringLiteral("The file containing the Sample data cannot be found. \r\n"
                                  "Contact Pelmar support for a replacement file."));
        NotebookCreateRefused = false;
        return SampleLoadResult::ArchiveMissing;
    }
    // The archive is checked and its tables read before anything is created, so that a
    // refused archive changes nothing. It is unpacked under the system's temporary folder, so
    // that a load that is killed leaves its copy where the system clears it away rather than in
    // the data directory.
    try {
        const ExtractedArchive extracted = extractArchive(archive, QDir::tempPath(), sampleLimits);
        if (!extracted.files().contains(sampleFileName)) {
            throw ArchiveError(
                QStringLiteral("the archive %1 does not hold %2.").arg(archive, sampleFileName));
        }
        stageSampleTables(dm_.dBase, extracted.filePath(sampleFileName));
    } catch (const ArchiveError& error) {
        showSampleProblem(error.message());
        return SampleLoadResult::Failed;
    } catch (const SqlError& error) {
        dropSampleTables(dm_);
        showSampleProblem(error.message());
        return SampleLoadResult::Failed;
    }

    SampleLoadResult result = SampleLoadResult::Failed;
    runThenCleanUp(
        [&] {
            Transaction transaction(dm_.dBase);
            if (!CreateNotebook(QStringLiteral("Sample"))) {
                result = SampleLoadResult::NameTaken;
                return;
            }
            refreshNotebookList();
            dm_.RunSQL(QStringLiteral("SELECT nbid FROM pelcfg WHERE name = ?"),
                       {QStringLiteral("Sample")});
            const qint64 nbid = dm_.dqMisc->integer(QStringLiteral("nbid"));
            try {
                copySampleIntoNotebook(nbid);
            } catch (const SqlError& error) {
                showSampleProblem(error.message());
                return;
            }
            transaction.commit();
            result = SampleLoadResult::Loaded;
        },
        [&] {
            dropSampleTables(dm_);
            refreshNotebookList();
            NotebookCreateRefused = false;
        });
    return result;
}

// Adds the staged sample Notes to the Notebook, then their detail rows linked to them.
void NotebookOperations::copySampleIntoNotebook(qint64 nbid) {
    // Only the Notes added here move into the sample Notebook, never a Note that was left
    // without a Notebook before.
    const qint64 lastItemBefore =
        dm_.dBase.scalar(QStringLiteral("SELECT coalesce(max(Item), 0) FROM pelmar")).toLongLong();
    dm_.RunSQL(QStringLiteral("INSERT INTO pelmar (%1, User2) SELECT %1, Item FROM xpelmar")
                   .arg(sampleNoteColumns));
    dm_.RunSQL(QStringLiteral("UPDATE pelmar SET nbid = ? WHERE nbid = 0 AND Item > ?"),
               {nbid, lastItemBefore});
    for (const SampleDetail& detail : sampleDetails) {
        dm_.RunSQL(QStringLiteral("UPDATE %1 AS d SET xfer = s.item, nbid = s.nbid FROM pelmar "
                                  "AS s WHERE s.user2 = d.item AND s.nbid = ?")
                       .arg(sampleTable(detail.table)),
                   {nbid});
    }
    for (const SampleDetail& detail : sampleDetails) {
        const QString columns = QString::fromLatin1(detail.columns);
        dm_.RunSQL(QStringLiteral("INSERT INTO %1 (nbid, item, %2) SELECT nbid, xfer, %2 FROM %3")
                       .arg(QString::fromLatin1(detail.table), columns, sampleTable(detail.table)));
    }
    dropSampleTables(dm_);
}

// Datasets -----------------------------------------------------------------------------------

void NotebookOperations::setProgressBarVisible(bool visible) {
    if (showProgressBar)
        showProgressBar(visible);
}

// The settings row goes with the list: these operations set or clear its default Notebook,
// and may have written the row itself.
void NotebookOperations::refreshNotebookList() {
    dm_.tbConfig->refresh();
    dm_.tbSys->refresh();
}

void NotebookOperations::forgetRemovedNotebook(qint64 nbid) {
    if (state_.ActiveNotebookId != nbid)
        return;
    state_.ActiveNotebookId = 0;
    state_.ActiveNotebookName.clear();
    if (activeNotebookRemoved)
        activeNotebookRemoved();
}

void NotebookOperations::refreshNoteDatasets() {
    for (Dataset* ds : {dm_.tbNote, dm_.tbCor, dm_.tbRes, dm_.tbPer, dm_.tbDoc})
        ds->refresh();
}
