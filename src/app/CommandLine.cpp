/*
 * Runs Pelmar's commands without a window. parseCommandLine separates the global options from a
 * command name and its arguments. runCommand finds the name in the commands() table, settles the
 * data directory and calls that entry's run function. Each run function checks its own arguments
 * first, answering bad usage with exit code 2, and then reaches the store through nested helpers:
 * withLockedDataDirectory takes the directory lock and turns store and archive errors into exit
 * code 1, withOpenDatabase opens the database under that lock, and withDataModule adds a data
 * module whose schema has been upgraded. Results go to standard output as tab-separated lines, and
 * errors go to standard error.
 */
#include "CommandLine.h"

#include "addressbook/AddressSearch.h"
#include "familybrowser/LegacyFamilyFile.h"
#include "familybrowser/Ry3FamilyFile.h"
#include "notebook/NoteFiles.h"
#include "notebook/NoteSearch.h"
#include "notebook/NotebookTransfer.h"
#include "reports/ReportCommand.h"
#include "shell/DataDirectoryChoice.h"
#include "familyfile/FamilyFileInChild.h"
#include "shell/NotebookOperations.h"
#include "sources/SourceSearch.h"
#include "store/AppState.h"
#include "store/Archive.h"
#include "store/DataDirectory.h"
#include "store/DataLock.h"
#include "store/DataMaintenance.h"
#include "store/Schema.h"
#include "store/Sqlite.h"
#include "store/StoreDatabase.h"
#include "store/datamod.h"
#include "transfer/TableTransfer.h"
#include "transfer/Version3Conversion.h"
#include "ui/Interaction.h"
#include "ui/MessageBoxes.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <QHash>

#include <cstdio>
#include <utility>
#include <variant>

namespace {

// Every error line starts with "pelmar: " and is written in the local 8-bit encoding, for example
// "pelmar: unknown command 'x'. Run 'pelmar --help' for the commands."
void printError(const QString& text) {
    std::fprintf(stderr, "pelmar: %s\n", text.toLocal8Bit().constData());
}

void printLine(const QString& text) {
    std::fprintf(stdout, "%s\n", text.toLocal8Bit().constData());
}

// A field of a tab-separated line, with the characters that would break the line or reach the
// terminal as control codes written as escapes: a backslash as \\, tab, line feed and carriage
// return as \t, \n and \r, any other control character as \xHH.
QString escapedField(const QString& text) {
    QString field;
    // The unescaped size is only a starting capacity; escapes can only make the field longer.
    field.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        // The backslash is doubled first of all so that a literal backslash followed by t can
        // never be read back as an escaped tab: the two characters \t in a text become \\t.
        case u'\\':
            field += QStringLiteral("\\\\");
            break;
        case u'\t':
            field += QStringLiteral("\\t");
            break;
        case u'\n':
            field += QStringLiteral("\\n");
            break;
        case u'\r':
            field += QStringLiteral("\\r");
            break;
        default:
            // Characters in the Cc category all lie below U+00A0, so two lowercase hex digits are
            // always enough: U+0007 becomes \x07 and DEL becomes \x7f.
            if (c.category() == QChar::Other_Control)
                field += QStringLiteral("\\x%1").arg(uint(c.unicode()), 2, 16, QLatin1Char('0'));
            else
                field += c;
        }
    }
    return field;
}

// One record of a list on standard output: its fields escaped and separated by tabs.
void printRecord(const QStringList& fields) {
    // Fields are escaped before they are joined, so a tab inside a field cannot split it: the
    // fields "A" and "B<tab>C" print as A, a tab, then B\tC.
    QStringList escaped;
    for (const QString& field : fields)
        escaped << escapedField(field);
    printLine(escaped.join(QLatin1Char('\t')));
}

int refuseArguments(const QString& command, const QStringList& arguments) {
    printError(QStringLiteral("%1 takes no arguments, but was given '%2'.")
                   .arg(command, arguments.join(QLatin1Char(' '))));
    // Exit code 2 marks wrong usage, as wrongUsage and the other argument checks also return; 1
    // marks a command that ran and failed.
    return 2;
}

// Runs `work` while holding the data directory's lock, so that a second Pelmar on the same
// directory is turned away before it touches anything. Errors of the store end the command.
int withLockedDataDirectory(const AppState& state, const std::function<int()>& work) {
    DataLock lock;
    // When another holder has the lock, acquire returns the refusal, and the command ends with 1
    // before any work runs. The lock object lives until this function returns, so it covers both
    // the work and the error handlers.
    if (const auto refused = lock.acquire(state.DataDir)) {
        printError(refused->message);
        return 1;
    }
    // Only SqlError and ArchiveError are turned into messages here; any other exception leaves
    // this function.
    try {
        return work();
    } catch (const SqlError& error) {
        printError(describeStoreError(error, state.DataDir));
        return 1;
    } catch (const ArchiveError& error) {
        printError(error.message());
        return 1;
    }
}

// Opens `db` on the data directory's database and runs `work` while holding the directory's lock.
int withOpenDatabase(const AppState& state, Database& db, const std::function<int()>& work) {
    // The database is opened only inside the lock, so nothing reads or writes it before the lock
    // is held. The caller owns db and outlives the call.
    return withLockedDataDirectory(state, [&] {
        openStoreDatabase(db, state.DataDir);
        return work();
    });
}

// Running the work to its end gives exit code 0; a store error it throws becomes 1 through
// withLockedDataDirectory.
int withDatabase(const AppState& state, const std::function<void(Database&)>& work) {
    Database db;
    return withOpenDatabase(state, db, [&] {
        work(db);
        return 0;
    });
}

// For commands that work through the data module's datasets, on tables brought up to date as
// the program's start does.
int withDataModule(AppState& state, const std::function<int(Tdm&)>& work) {
    // The data module is built before the lock is taken, but its database is opened only under the
    // lock. UpgradeSchema runs before the work, so its datasets see up-to-date tables.
    Tdm dm(state);
    return withOpenDatabase(state, dm.dBase, [&] {
        UpgradeSchema(dm.dBase);
        return work(dm);
    });
}

int runInit(AppState& state, const QStringList& arguments) {
    if (!arguments.isEmpty())
        return refuseArguments(QStringLiteral("init"), arguments);
    // Unlike the looking commands, init does not first check for an existing database file;
    // opening the store and upgrading the schema set up the tables.
    return withDatabase(state, [](Database& db) { UpgradeSchema(db); });
}

int runInfo(AppState& state, const QStringList& arguments) {
    if (!arguments.isEmpty())
        return refuseArguments(QStringLiteral("info"), arguments);
    // A directory without a database has no tables; looking must not create the file.
    if (!QFileInfo::exists(databaseFilePath(state.DataDir)))
        return 0;
    return withDatabase(state, [](Database& db) {
        // One line for each table: its name, its description, its user version and its row count.
        for (const TableSummary& table : summarizeTables(db)) {
            printRecord({table.name, table.description, table.version.toString(),
                         QString::number(table.rows)});
        }
    });
}

void printSearchResults(Dataset& results) {
    // Columns are looked up by name once, then read by index for every row, in the order the
    // search command's summary lists them.
    std::vector<int> columns;
    for (const char* field : {"NBID", "Notebook", "Item", "Category", "Subject"})
        columns.push_back(results.fieldIndex(QLatin1StringView(field)));
    for (int row = 0; row < results.recordCount(); ++row) {
        QStringList line;
        for (const int column : columns)
            line << results.valueAt(row, column).toString();
        printRecord(line);
    }
}

// pelmar search [--notebook NAME] TEXT: the Notes the text finds, in one Notebook or in all.
int runSearch(AppState& state, const QStringList& arguments) {
    QStringList rest = arguments;
    std::optional<QString> notebook;
    // --notebook is recognised only as the first two arguments. "search --notebook Smith Parish"
    // gives notebook Smith and text Parish, while "search Parish --notebook Smith" leaves three
    // arguments and is refused with 2.
    if (rest.size() >= 2 && rest.first() == QStringLiteral("--notebook")) {
        notebook = rest.at(1);
        rest.remove(0, 2);
    }
    if (rest.size() != 1 || rest.first().trimmed().isEmpty()) {
        printError(QStringLiteral("search needs one TEXT to look for (quote a text of several "
                                  "words): search [--notebook NAME] TEXT"));
        return 2;
    }
    // For search a missing database is an error (exit 1), and it is checked before the data module
    // opens the directory, so that looking never creates the file.
    if (!QFileInfo::exists(databaseFilePath(state.DataDir))) {
        printError(QStringLiteral("%1 holds no Pelmar database, so there are no Notes to search.")
                       .arg(state.DataDir));
        return 1;
    }
    return withDataModule(state, [&](Tdm& dm) {
        if (notebook) {
            // notebookNamed yields either the NBID or an error text to print.
            const std::variant<qint64, QString> id = notebookNamed(dm.dBase, *notebook);
            if (const QString* error = std::get_if<QString>(&id)) {
                printError(*error);
                return 1;
            }
            // The found NBID becomes the active Notebook in the state that the NoteSearch below is
            // built on.
            state.ActiveNotebookId = std::get<qint64>(id);
        }
        NoteSearch search(dm, state);
        search.setSearchText(rest.first());
        const bool found = notebook ? search.searchCurrentNotebook() : search.searchAllNotebooks();
        // When nothing is found the command prints nothing and still ends with 0.
        if (found)
            printSearchResults(*dm.tbNBSearch);
        return 0;
    });
}

// Notebook commands ---------------------------------------------------------------------------

// Prints the notices the window would show, without the box's closing "Select OK to
// continue ...": on standard output when the command succeeds, on standard error when it fails
// (a refusal or an error), so a script sees a command's complaints where it looks for errors.
// Questions get the answer of a box closed with Escape, and dialogs are cancelled as in any
// headless run.
class NoticePrinter final : public DecliningInteraction {
public:
    // Installing itself as the interaction handler returns the previous handler, which the
    // destructor puts back. Printers must therefore end in the reverse order of their creation, as
    // scoped locals do.
    NoticePrinter()
        : previous_(Interaction::install(this)) {}
    // Notices not printed by finish() belong to a command that stopped with an error.
    ~NoticePrinter() override {
        // The previous handler is put back before printing. After finish() the list is already
        // empty, so nothing prints twice. If the work threw, finish() never ran, and its notices
        // go to standard error.
        Interaction::install(previous_);
        print(stderr);
    }
    NoticePrinter(const NoticePrinter&) = delete;
    NoticePrinter& operator=(const NoticePrinter&) = delete;

    // Prints the notices as the command's exit code says, and returns it.
    int finish(int exitCode) {
        print(exitCode == 0 ? stdout : stderr);
        return exitCode;
    }

    MessageButton showMessage(const MessageRequest& request) override {
        QString text = request.text;
        // The closing text is what an empty notice would consist of, so a message ending in it
        // loses exactly that suffix.
        const QString closing = noticeText(QString());
        if (text.endsWith(closing))
            text.chop(closing.size());
        // Windows line breaks become single line feeds, so the printed notice holds no carriage
        // returns.
        notices_ << text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        return escapeAnswer(request.buttons);
    }

private:
    void print(std::FILE* stream) {
        // std::exchange empties notices_ while the old list is printed, so a second print has
        // nothing left to write.
        for (const QString& notice : std::exchange(notices_, {}))
            std::fprintf(stream, "%s\n", notice.toLocal8Bit().constData());
    }

    Interaction* previous_;
    QStringList notices_;
};

// Runs `work` with the Notebook operations on the data module, printing their notices.
int withNotebookOperations(AppState& state,
                           const std::function<int(Tdm&, NotebookOperations&)>& work) {
    return withDataModule(state, [&](Tdm& dm) {
        // The printer is created before the Notebook operations and destroyed after them, so it
        // catches every notice raised while they exist. finish() gets the work's exit code and
        // decides the stream from it.
        NoticePrinter notices;
        NotebookOperations operations(dm, state);
        return notices.finish(work(dm, operations));
    });
}

std::optional<QString> notebookNameArgument(const QString& command, const QStringList& arguments) {
    // Exactly one argument is needed: "create-notebook Family History" without quotes gives two,
    // prints this error, and its caller returns 2.
    if (arguments.size() == 1)
        return arguments.first();
    printError(QStringLiteral("%1 needs one NAME (quote a name of several words).").arg(command));
    return std::nullopt;
}

// A list command: it takes no arguments, and lists nothing from a directory without a database
// (looking must not create the file).
int runList(AppState& state, const QString& command, const QStringList& arguments,
            const std::function<void(Tdm&)>& list) {
    if (!arguments.isEmpty())
        return refuseArguments(command, arguments);
    // A missing database lists nothing with exit 0, without opening the directory.
    if (!QFileInfo::exists(databaseFilePath(state.DataDir)))
        return 0;
    return withDataModule(state, [&](Tdm& dm) {
        list(dm);
        return 0;
    });
}

int runNotebooks(AppState& state, const QStringList& arguments) {
    return runList(state, QStringLiteral("notebooks"), arguments, [](Tdm& dm) {
        // One line per Notebook: its NBID, its name, its Default flag with NULL read as 0, and how
        // many pelmar rows carry its NBID. Ordering by NBID after name keeps equal names in a
        // fixed order.
        for (Statement notebooks = dm.dBase.prepare(QStringLiteral(
                 "SELECT c.NBID, c.Name, coalesce(c.\"Default\", 0), (SELECT count(*) FROM pelmar "
                 "m WHERE m.NBID = c.NBID) FROM pelcfg c ORDER BY c.Name, c.NBID"));
             notebooks.next();) {
            printRecord({QString::number(notebooks.int64(0)), notebooks.value(1).toString(),
                         QString::number(notebooks.int64(2)), QString::number(notebooks.int64(3))});
        }
    });
}

// pelmar locations: the Location master by name, with how many Address Book entries use each.
int runLocations(AppState& state, const QStringList& arguments) {
    return runList(state, QStringLiteral("locations"), arguments, [](Tdm& dm) {
        // Postal code and coordinates are printed as stored, with NULL giving an empty field. The
        // last field counts the peladm entries whose LID is this location's.
        for (Statement locations = dm.dBase.prepare(QStringLiteral(
                 "SELECT l.LID, l.LOCATION, l.POSTALCODE, l.LATITUDEDEC, l.LONGITUDEDEC, (SELECT "
                 "count(*) FROM peladm a WHERE a.LID = l.LID) FROM pelloc l ORDER BY l.LOCATION, "
                 "l.LID"));
             locations.next();) {
            printRecord({QString::number(locations.int64(0)), locations.value(1).toString(),
                         locations.value(2).toString(), locations.value(3).toString(),
                         locations.value(4).toString(), QString::number(locations.int64(5))});
        }
    });
}

int runLoadSample(AppState& state, const QStringList& arguments) {
    if (!arguments.isEmpty())
        return refuseArguments(QStringLiteral("load-sample"), arguments);
    return withNotebookOperations(state, [](Tdm&, NotebookOperations& operations) {
        // Any result other than Loaded ends with 1; the reasons reach the user as notices.
        return operations.LoadSampleNotebook() == SampleLoadResult::Loaded ? 0 : 1;
    });
}

int runCreateNotebook(AppState& state, const QStringList& arguments) {
    const auto name = notebookNameArgument(QStringLiteral("create-notebook"), arguments);
    if (!name)
        return 2;
    return withNotebookOperations(state, [&](Tdm&, NotebookOperations& operations) {
        return operations.CreateNotebook(*name) ? 0 : 1;
    });
}

int runDeleteNotebook(AppState& state, const QStringList& arguments) {
    const auto name = notebookNameArgument(QStringLiteral("delete-notebook"), arguments);
    if (!name)
        return 2;
    return withNotebookOperations(state, [&](Tdm& dm, NotebookOperations& operations) {
        const std::variant<qint64, QString> found = notebookNamed(dm.dBase, *name);
        if (const QString* error = std::get_if<QString>(&found)) {
            printError(*error);
            return 1;
        }
        // The Notebook is removed without asking, and only after its name has been found.
        operations.removeNotebook(std::get<qint64>(found));
        return 0;
    });
}

// Note files --------------------------------------------------------------------------------

// The options of a command (each "--name VALUE") and its other arguments.
struct CommandOptions {
    // Options are keyed with their dashes, for example "--notebook"; a repeated option keeps its
    // last value, because QHash::insert replaces the earlier one. An empty error means parsing
    // succeeded.
    QHash<QString, QString> values;
    QStringList rest;
    QString error;
};

CommandOptions parseOptions(const QStringList& arguments, const QStringList& names) {
    CommandOptions parsed;
    // Arguments not starting with "--" go to rest in their order. An option takes the next
    // argument as its value even if that starts with "--". Parsing stops at the first error.
    // ["--notebook", "A", "f.txt"] gives values {--notebook: A} and rest [f.txt]; ["--x"] gives
    // "unknown option '--x'".
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (!argument.startsWith(QStringLiteral("--"))) {
            parsed.rest << argument;
        } else if (!names.contains(argument)) {
            parsed.error = QStringLiteral("unknown option '%1'").arg(argument);
        } else if (i + 1 == arguments.size()) {
            parsed.error = QStringLiteral("%1 needs a value").arg(argument);
        } else {
            parsed.values.insert(argument, arguments.at(++i));
        }
        if (!parsed.error.isEmpty())
            break;
    }
    return parsed;
}

int wrongUsage(const QString& error, const QString& command) {
    // Callers pass a name taken from commands(), so the search finds that command's entry and its
    // usage text.
    const auto found = std::find_if(commands().begin(), commands().end(),
                                    [&](const Command& c) { return c.name == command; });
    // For example: "pelmar: note-export: give the Item number of one Note. Usage: pelmar
    // note-export ITEM --format rtf|txt|html [--output FILE]".
    printError(QStringLiteral("%1: %2. Usage: pelmar %1 %3").arg(command, error, found->usage));
    return 2;
}

// For commands that change nothing unless the data directory holds Pelmar's database already.
bool hasDatabase(const AppState& state) {
    if (QFileInfo::exists(databaseFilePath(state.DataDir)))
        return true;
    printError(QStringLiteral("%1 holds no Pelmar database: there are no Notebooks or Notes in "
                              "it.")
                   .arg(state.DataDir));
    return false;
}

// Like withDataModule, but with a bare Database instead of the data module's datasets.
int withUpToDateDatabase(const AppState& state, const std::function<int(Database&)>& work) {
    Database db;
    return withOpenDatabase(state, db, [&] {
        UpgradeSchema(db);
        return work(db);
    });
}

int runNoteImport(AppState& state, const QStringList& arguments) {
    const QString command = QStringLiteral("note-import");
    const CommandOptions options =
        parseOptions(arguments, {QStringLiteral("--notebook"), QStringLiteral("--subject"),
                                 QStringLiteral("--category")});
    if (!options.error.isEmpty())
        return wrongUsage(options.error, command);
    // --notebook is required and exactly one FILE must remain; --subject and --category may be
    // missing, in which case value() gives empty strings.
    if (!options.values.contains(QStringLiteral("--notebook")) || options.rest.size() != 1)
        return wrongUsage(QStringLiteral("give the Notebook and one FILE"), command);
    // The database is checked only after usage, so bad usage still gives 2 in a directory without
    // a database.
    if (!hasDatabase(state))
        return 1;
    const NoteFileImport request{options.values.value(QStringLiteral("--notebook")),
                                 options.values.value(QStringLiteral("--subject")),
                                 options.values.value(QStringLiteral("--category")),
                                 options.rest.first()};
    return withUpToDateDatabase(state, [&](Database& db) {
        const ImportedNote note = importNoteFile(db, request);
        if (!note.error.isEmpty()) {
            printError(note.error);
            return 1;
        }
        // On success the new Note's Item number is the only line printed.
        printLine(QString::number(note.item));
        return 0;
    });
}

int runNoteExport(AppState& state, const QStringList& arguments) {
    const QString command = QStringLiteral("note-export");
    const CommandOptions options =
        parseOptions(arguments, {QStringLiteral("--format"), QStringLiteral("--output")});
    if (!options.error.isEmpty())
        return wrongUsage(options.error, command);
    bool isNumber = false;
    // With no arguments left, value(0) is empty, so the conversion fails and isNumber stays false;
    // the size check catches extra arguments.
    const qint64 item = options.rest.value(0).toLongLong(&isNumber);
    if (options.rest.size() != 1 || !isNumber)
        return wrongUsage(QStringLiteral("give the Item number of one Note"), command);
    const std::optional<NoteFormat> format =
        noteFormatNamed(options.values.value(QStringLiteral("--format")));
    if (!format)
        return wrongUsage(QStringLiteral("--format must be rtf, txt or html"), command);
    if (!hasDatabase(state))
        return 1;
    return withUpToDateDatabase(state, [&](Database& db) {
        const ExportedNote note = exportNoteBody(db, item, *format);
        if (!note.error.isEmpty()) {
            printError(note.error);
            return 1;
        }
        const QString output = options.values.value(QStringLiteral("--output"));
        // Without --output the stored bytes go to standard output as they are, with no line feed
        // added, so the body can be piped.
        if (output.isEmpty()) {
            std::fwrite(note.data.constData(), 1, size_t(note.data.size()), stdout);
            return 0;
        }
        // The result is an error text when the file could not be written; when the write succeeds
        // none is returned.
        if (const std::optional<QString> error = writeFileAtomically(output, note.data)) {
            printError(*error);
            return 1;
        }
        return 0;
    });
}

// Table import and export ---------------------------------------------------------------

// export-table and import-table with the default settings, the file's first row naming the
// columns (an export writes it, so that its file imports again).
DelimitedFormat commandLineFormat() {
    DelimitedFormat format;
    format.titleRow = true;
    return format;
}

int runTableTransfer(AppState& state, const QString& command, const QStringList& arguments,
                     bool exporting) {
    const QString notebookOption = QStringLiteral("--notebook");
    const CommandOptions options = parseOptions(arguments, {notebookOption});
    if (!options.error.isEmpty())
        return wrongUsage(options.error, command);
    const std::optional<TableKind> kind =
        options.rest.size() == 2 ? tableKindNamed(options.rest.first()) : std::nullopt;
    if (!kind || *kind == TableKind::Forms)
        return wrongUsage(QStringLiteral("give a KIND (notebook, addressbook, sources, "
                                         "categories or people) and a FILE"),
                          command);
    const bool byNotebook = options.values.contains(notebookOption);
    // --notebook is accepted only with the kind notebook.
    if (byNotebook && *kind != TableKind::Notebook)
        return wrongUsage(QStringLiteral("--notebook goes with the kind notebook"), command);
    // Only an export needs an existing database beforehand; an import goes on and opens the store
    // under the lock, as every data-module command does.
    if (exporting && !hasDatabase(state))
        return 1;
    return withDataModule(state, [&](Tdm& dm) {
        // 0 stands for the whole table when --notebook is not given.
        qint64 notebookId = 0;
        if (byNotebook) {
            const auto found = notebookNamed(dm.dBase, options.values.value(notebookOption));
            if (const QString* error = std::get_if<QString>(&found)) {
                printError(*error);
                return 1;
            }
            notebookId = std::get<qint64>(found);
        }
        const TransferResult result =
            transferKind(dm, *kind, notebookId,
                         exporting ? TransferDirection::Export : TransferDirection::Import,
                         {options.rest.at(1), commandLineFormat(), {}, {}});
        // The row count is printed even when a problem is reported: an import stopping at a bad
        // row prints the rows it read, then the problem on standard error, and ends with 1.
        printLine(QStringLiteral("%1 rows").arg(result.rows));
        if (result.problem.isEmpty())
            return 0;
        printError(result.problem);
        return 1;
    });
}

int runExportTable(AppState& state, const QStringList& arguments) {
    return runTableTransfer(state, QStringLiteral("export-table"), arguments, true);
}

int runImportTable(AppState& state, const QStringList& arguments) {
    return runTableTransfer(state, QStringLiteral("import-table"), arguments, false);
}

int runConvertV3(AppState& state, const QStringList& arguments) {
    if (arguments.size() != 1)
        return wrongUsage(QStringLiteral("give the version 3 FOLDER"),
                          QStringLiteral("convert-v3"));
    return withDataModule(state, [&](Tdm& dm) {
        // Unlike the other commands that change data, convert-v3 does not first require an
        // existing database.
        const ConversionResult result = ConvertVersion3Files(dm.dBase, arguments.first());
        if (result.noConfiguration) {
            printError(QStringLiteral("%1 holds no data/pelcfg.dat: the Pelmar 3.x files cannot "
                                      "be converted as the configuration file cannot be located.")
                           .arg(arguments.first()));
            return 1;
        }
        if (!result.problem.isEmpty()) {
            printError(result.problem);
            return 1;
        }
        // One line per table: the table's name, a tab and the number of rows added.
        for (const auto& [table, added] : result.added)
            printLine(QStringLiteral("%1\t%2").arg(table).arg(added));
        return 0;
    });
}

// A list command whose only option is --search TEXT: `list` prints every row, or with the TEXT
// those the search finds (saying so when it finds none). A directory without a database lists
// nothing; looking must not create the file.
int runSearchableList(
    AppState& state, const QString& command, const QStringList& arguments,
    const std::function<bool(Tdm&, const std::optional<QString>& searchText)>& list) {
    const QString searchOption = QStringLiteral("--search");
    const CommandOptions options = parseOptions(arguments, {searchOption});
    if (!options.error.isEmpty())
        return wrongUsage(options.error, command);
    // --search is the only option, and any bare argument is refused with 2.
    if (!options.rest.isEmpty())
        return wrongUsage(QStringLiteral("unexpected argument '%1'").arg(options.rest.first()),
                          command);
    std::optional<QString> searchText;
    if (options.values.contains(searchOption)) {
        searchText = options.values.value(searchOption);
        // A search text of only spaces, for example --search "  ", is refused as usage.
        if (searchText->trimmed().isEmpty())
            return wrongUsage(QStringLiteral("--search needs a TEXT to look for"), command);
    }
    // This is checked after usage, so bad usage still gives 2 in a directory without a database.
    if (!QFileInfo::exists(databaseFilePath(state.DataDir)))
        return 0;
    return withDataModule(state, [&](Tdm& dm) {
        // list reports whether it printed any row. An empty result is announced only when a search
        // was asked for; an empty table lists nothing silently.
        if (!list(dm, searchText) && searchText)
            ShowNoRecordsFound();
        return 0;
    });
}

// pelmar addressbook [--search TEXT]: the Address Book's entries, all or those the search finds.
int runAddressBook(AppState& state, const QStringList& arguments) {
    return runSearchableList(
        state, QStringLiteral("addressbook"), arguments,
        [](Tdm& dm, const std::optional<QString>& searchText) {
            // One line per entry: cid, Abbreviated Name, Organisation/Surname, City, Country and
            // Type, as the addressbook summary lists them.
            const std::vector<AddressBookEntry> entries = addressBookEntries(dm, searchText);
            for (const AddressBookEntry& entry : entries) {
                printRecord({QString::number(entry.cid), entry.shortName, entry.name, entry.city,
                             entry.country, entry.type});
            }
            return !entries.empty();
        });
}

// pelmar sources [--search TEXT]: the Source master by title, all or those the search finds.
int runSources(AppState& state, const QStringList& arguments) {
    return runSearchableList(state, QStringLiteral("sources"), arguments,
                             [](Tdm& dm, const std::optional<QString>& searchText) {
                                 const std::vector<SourceListing> sources =
                                     sourceListings(dm.dBase, searchText);
                                 for (const SourceListing& source : sources)
                                     printRecord({QString::number(source.sid), source.title,
                                                  source.author, source.media});
                                 return !sources.empty();
                             });
}

// Reports ------------------------------------------------------------------------------------

// pelmar report GROUP POSITION [--notebook NAME] [--item N] --output FILE.pdf
int runReport(AppState& state, const QStringList& arguments) {
    const QString command = QStringLiteral("report");
    const CommandOptions options =
        parseOptions(arguments, {QStringLiteral("--notebook"), QStringLiteral("--item"),
                                 QStringLiteral("--output")});
    if (!options.error.isEmpty())
        return wrongUsage(options.error, command);
    bool groupOk = false;
    bool positionOk = false;
    ReportRequest request;
    // value() gives an empty string for a missing argument, so the conversion fails: "report 5 1
    // --output a.pdf" gives group 5 and position 1, while "report 5 --output a.pdf" is refused.
    request.group = options.rest.value(0).toInt(&groupOk);
    request.position = options.rest.value(1).toInt(&positionOk);
    if (options.rest.size() != 2 || !groupOk || !positionOk)
        return wrongUsage(QStringLiteral("give the report's GROUP and POSITION as numbers"), command);
    request.output = options.values.value(QStringLiteral("--output"));
    // --output is the one required option.
    if (request.output.isEmpty())
        return wrongUsage(QStringLiteral("give the PDF file to write with --output"), command);
    request.notebook = options.values.value(QStringLiteral("--notebook"));
    // --item is optional, but when it is given it must be a whole number.
    if (options.values.contains(QStringLiteral("--item"))) {
        bool itemOk = false;
        request.item = options.values.value(QStringLiteral("--item")).toLongLong(&itemOk);
        if (!itemOk)
            return wrongUsage(QStringLiteral("--item takes a number"), command);
    }
    if (!hasDatabase(state))
        return 1;
    return withDataModule(state, [&](Tdm& dm) {
        // writeReportPdf returns a problem text when the report could not be written, and nothing
        // when the PDF was written.
        if (const auto problem = writeReportPdf(state, dm, request)) {
            printError(*problem);
            return 1;
        }
        return 0;
    });
}

// Repair, backup and restore ------------------------------------------------------------------

std::optional<QString> archiveArgument(const QString& command, const QStringList& arguments) {
    // Exactly one argument, and it must not be empty: "backup ''" is refused like a missing
    // FILE.zip.
    if (arguments.size() == 1 && !arguments.first().isEmpty())
        return arguments.first();
    printError(QStringLiteral("%1 needs one FILE.zip. Usage: pelmar %1 FILE.zip").arg(command));
    return std::nullopt;
}

// The snapshot is consistent while another Pelmar works on the data, so a backup needs no lock:
// a scheduled backup runs while the window is open.
int runBackup(AppState& state, const QStringList& arguments) {
    const auto archive = archiveArgument(QStringLiteral("backup"), arguments);
    if (!archive)
        return 2;
    // Backup takes no lock and opens no database, so only ArchiveError needs catching here.
    try {
        backUpDataDirectory(state.DataDir, *archive);
    } catch (const ArchiveError& error) {
        printError(error.message());
        return 1;
    }
    // Printed only when backUpDataDirectory returns without throwing.
    printLine(QStringLiteral("Archive %1 created and verified.").arg(*archive));
    return 0;
}

int runRestore(AppState& state, const QStringList& arguments) {
    const auto archive = archiveArgument(QStringLiteral("restore"), arguments);
    if (!archive)
        return 2;
    // Restore runs under the lock, so it is refused while another Pelmar holds the directory. Its
    // archive or store errors become exit code 1 in withLockedDataDirectory.
    return withLockedDataDirectory(state, [&] {
        restoreDataDirectory(state.DataDir, *archive);
        printLine(QStringLiteral("Archive %1 restored into %2.").arg(*archive, state.DataDir));
        return 0;
    });
}

int runRepair(AppState& state, const QStringList& arguments) {
    if (!arguments.isEmpty())
        return refuseArguments(QStringLiteral("repair"), arguments);
    if (!hasDatabase(state))
        return 1;
    Database db;
    // The schema is not upgraded first, so the repair sees the tables as they stand on disk.
    return withOpenDatabase(state, db, [&] {
        const RepairReport report = repairTables(db);
        printLine(QStringLiteral("Checked the tables and rebuilt their indexes: %1.")
                      .arg(report.repaired.join(QStringLiteral(", "))));
        // The list of repaired tables is printed in either case; only a report that is not sound
        // lists its damage, adds the advice and ends with 1.
        if (report.sound())
            return 0;
        for (const QString& damage : report.damage)
            printError(damage);
        printError(QStringLiteral("%1 is damaged beyond what rebuilding the indexes mends. "
                                  "Restore it from a backup: pelmar restore FILE.zip")
                       .arg(databaseFilePath(state.DataDir)));
        return 1;
    });
}

// Reads the family file (or RY3 family folder) only; the data directory is not touched.
int runFamilyFilePersons(AppState&, const QStringList& arguments) {
    const QString command = QStringLiteral("familyfile-persons");
    if (arguments.size() != 1) {
        printError(QStringLiteral("%1 needs one FILE. Usage: pelmar %1 FILE").arg(command));
        return 2;
    }
    const QString file = arguments.first();
    const QFileInfo found(file);
    // A path that is neither a file nor a folder is a failed command (1), not wrong usage.
    if (!found.isFile() && !found.isDir()) {
        printError(QStringLiteral("There is no family file %1: give the path of a Legacy Family "
                                  "Tree file (.fdb) or of a Relatively Yours 3 family folder.")
                       .arg(file));
        return 1;
    }
    // A folder is read as a Relatively Yours 3 family folder, anything else as a Legacy file; the
    // reading function is passed into the listing function.
    const bool ry3 = found.isDir();
    const FamilyFilePersons persons = ry3 ? ry3FamilyFilePersons(readRy3FamilyFolder, file)
                                          : legacyFamilyFilePersons(readLegacyFamilyFile, file);
    if (persons.problem) {
        printError(*persons.problem);
        return 1;
    }
    // The line of headings comes first and matches the chosen format.
    printRecord(ry3 ? ry3FamilyFilePersonHeadings() : familyFilePersonHeadings());
    for (const QStringList& person : persons.rows)
        printRecord(person);
    return 0;
}

} // namespace

CommandLine parseCommandLine(const QStringList& arguments) {
    QCommandLineParser parser;
    // Everything after the command belongs to the command, options included.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption dataDir(QStringLiteral("data-dir"),
                                     QStringLiteral("Use DIR as the data directory."),
                                     QStringLiteral("DIR"));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Show this help."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Show the program's name and version."));
    parser.addOptions({dataDir, help, version});

    CommandLine result;
    // An unknown global option, or --data-dir without a value, stops parsing; the result carries
    // only the error text.
    if (!parser.parse(arguments)) {
        result.error = parser.errorText();
        return result;
    }
    result.dataDir = parser.value(dataDir);
    result.help = parser.isSet(help);
    result.version = parser.isSet(version);
    // For "pelmar --data-dir D search --notebook N text" the parser takes --data-dir D for itself,
    // and the positional arguments are search, --notebook, N and text. The command becomes
    // "search" with the arguments [--notebook, N, text].
    QStringList positional = parser.positionalArguments();
    if (!positional.isEmpty()) {
        result.command = positional.takeFirst();
        result.arguments = positional;
    }
    // A value given but empty, as in --data-dir "", is an error of its own, since it passes the
    // parser.
    if (parser.isSet(dataDir) && result.dataDir.isEmpty())
        result.error = QStringLiteral("--data-dir needs a folder.");
    return result;
}

const std::vector<Command>& commands() {
    // Built once, on the first call. Each entry holds a name, a usage (empty when the command
    // takes no arguments), a summary and the function that runs it; the help lists them in this
    // order.
    static const std::vector<Command> all = {
        {QStringLiteral("init"), QString(),
         QStringLiteral("Create the tables in the data directory, or bring them up to date."),
         runInit},
        {QStringLiteral("info"), QString(),
         QStringLiteral("List the tables: name, description, user version and row count, "
                        "separated by tabs."),
         runInfo},
        {QStringLiteral("search"), QStringLiteral("[--notebook NAME] TEXT"),
         QStringLiteral("Find the Notes whose words hold TEXT, in one Notebook or in all; print "
                        "NBID, Notebook, Item, Category and Subject, separated by tabs."),
         runSearch},
        {QStringLiteral("notebooks"), QString(),
         QStringLiteral("List the Notebooks by name: NBID, name, default flag (1 or 0) and "
                        "number of Notes, separated by tabs."),
         runNotebooks},
        {QStringLiteral("locations"), QString(),
         QStringLiteral("List the Location master by name: LID, location, postal code, latitude "
                        "and longitude in decimal degrees and number of Address Book entries, "
                        "separated by tabs."),
         runLocations},
        {QStringLiteral("load-sample"), QString(),
         QStringLiteral("Load the sample Notebook \"Sample\" from the program's sample.zip."),
         runLoadSample},
        {QStringLiteral("create-notebook"), QStringLiteral("NAME"),
         QStringLiteral("Create a Notebook named NAME."), runCreateNotebook},
        {QStringLiteral("delete-notebook"), QStringLiteral("NAME"),
         QStringLiteral("Delete the Notebook named NAME with all its Notes, without asking."),
         runDeleteNotebook},
        {QStringLiteral("addressbook"), QStringLiteral("[--search TEXT]"),
         QStringLiteral("List the Address Book's entries by name, or those whose names, city or "
                        "contact points hold every word of TEXT: cid, Abbreviated Name, "
                        "Organisation/Surname, City, Country and Type, separated by tabs."),
         runAddressBook},
        {QStringLiteral("sources"), QStringLiteral("[--search TEXT]"),
         QStringLiteral("List the Source master by title, or the sources whose title, period or "
                        "author holds every word of TEXT: SID, title, author and media, "
                        "separated by tabs."),
         runSources},
        {QStringLiteral("note-import"),
         QStringLiteral("--notebook NAME [--subject TEXT] [--category CODE] FILE"),
         QStringLiteral("Add a Note to the Notebook NAME whose body is FILE (RTF, or plain text "
                        "taken as paragraphs), with the next file reference; print its Item. "
                        "The subject is the file's name unless given."),
         runNoteImport},
        {QStringLiteral("note-export"),
         QStringLiteral("ITEM --format rtf|txt|html [--output FILE]"),
         QStringLiteral("Write the body of the Note ITEM to FILE or standard output: RTF as "
                        "stored, plain text (UTF-8) or HTML with its pictures."),
         runNoteExport},
        {QStringLiteral("backup"), QStringLiteral("FILE.zip"),
         QStringLiteral("Back up the data directory into the zip archive FILE.zip (a snapshot of "
                        "the database and the other Pelmar files), verified before it takes the "
                        "name; it may run while Pelmar's window is open."),
         runBackup},
        {QStringLiteral("restore"), QStringLiteral("FILE.zip"),
         QStringLiteral("Replace the data with the backup FILE.zip, without asking, after checking "
                        "it whole; refused while Pelmar uses the data directory. After an error "
                        "the data stays as it was."),
         runRestore},
        {QStringLiteral("repair"), QString(),
         QStringLiteral("Check the main tables and rebuild their indexes; exit code 1 when "
                        "damage remains."),
         runRepair},
        {QStringLiteral("export-table"), QStringLiteral("[--notebook NAME] KIND FILE"),
         QStringLiteral("Write every row of a table to FILE as comma-separated text with a first "
                        "row of column names; KIND is notebook (the transfer table, or with "
                        "--notebook the Notebook NAME's Notes with their persons, documents and "
                        "research items), addressbook (the entries with their contact points "
                        "and resources), sources, categories or people. Print the number of "
                        "rows."),
         runExportTable},
        {QStringLiteral("import-table"), QStringLiteral("[--notebook NAME] KIND FILE"),
         QStringLiteral("Append the rows of the delimited text FILE to a table (KIND as for "
                        "export-table), its columns matched by the names of its first row; stop "
                        "at the first bad row, keeping the rows before it (a Notebook or the "
                        "Address Book takes none of a file with a bad row). Print the number of "
                        "rows read."),
         runImportTable},
        {QStringLiteral("convert-v3"), QStringLiteral("FOLDER"),
         QStringLiteral("Add the data of version 3 in FOLDER (its data folder and Notebook "
                        "folders, each table exported as NAME.csv beside NAME.dat) to the data "
                        "directory, skipping what is there already; print the rows added to "
                        "each table, separated by a tab. All or nothing."),
         runConvertV3},
        {QStringLiteral("familyfile-persons"), QStringLiteral("FILE"),
         QStringLiteral("Print the persons of the Legacy Family Tree file FILE as the Family "
                        "File page lists them (persons with a RIN, by surname and given name): "
                        "RIN, surname, given names, gender, born, died, buried and living, "
                        "separated by a tab, after a line of headings; or, FILE being a "
                        "Relatively Yours 3 family folder, its persons in the order of their "
                        "IID: IID, surname, first and second name, gender, born, died and "
                        "living. The file is only read."),
         runFamilyFilePersons},
        {QStringLiteral("report"),
         QStringLiteral("GROUP POSITION [--notebook NAME] [--item N] --output FILE.pdf"),
         QStringLiteral("Write a report as PDF: GROUP 1 (Notebook: 0 Current Note, 1 All Notes, "
                        "4 and 5 Person Analysis by Name and by Date, 6 Associated Documents, 7 "
                        "and 8 Notebook Index by File Reference and by Subject), 4 (0 Category "
                        "List), 5 (Address Book: 0 Current Repository, 1 All Repositories, 3 "
                        "Contact List, 4 Resource List) or 7 (Sources: 0 Current Source, 1 All "
                        "Sources, 2 Source Index). --notebook limits it to that Notebook, else it "
                        "covers all; --item names the Note, entry (cid) or Source (SID) of a "
                        "Current report."),
         runReport},
    };
    return all;
}

// True only for note-import, note-export and report, the commands that handle note bodies or
// reports; any other name gives false.
bool commandUsesRichText(const QString& command) {
    return command == QStringLiteral("note-import") || command == QStringLiteral("note-export") ||
           command == QStringLiteral("report");
}

QString helpText() {
    QString text = QStringLiteral(
        "Usage: pelmar [--data-dir DIR] [COMMAND ...]\n"
        "\n"
        "Without a command, Pelmar opens its window. A command runs without a window against\n"
        "the data directory, prints its result and ends.\n"
        "\n"
        "Options:\n"
        "  --data-dir DIR  Use DIR as the data directory, without asking and without changing\n"
        "                  the stored data directory. DIR is created when missing.\n"
        "  -h, --help      Show this help.\n"
        "  -v, --version   Show the program's name and version.\n");
    if (!commands().empty()) {
        text += QStringLiteral("\nCommands:\n");
        for (const Command& command : commands()) {
            const QString usage =
                command.usage.isEmpty() ? QString() : QLatin1Char(' ') + command.usage;
            // Each command is a line of its name and usage, with its summary on the next line
            // indented by six spaces, for example "  search [--notebook NAME] TEXT".
            text += QStringLiteral("  %1%2\n      %3\n").arg(command.name, usage, command.summary);
        }
    }
    return text;
}

int runCommand(const CommandLine& commandLine, AppState& state) {
    const auto found = std::find_if(commands().begin(), commands().end(), [&](const Command& c) {
        return c.name == commandLine.command;
    });
    // An unknown command is refused before the data directory is settled, so a mistyped name never
    // brings up the directory choice.
    if (found == commands().end()) {
        printError(QStringLiteral("unknown command '%1'. Run 'pelmar --help' for the commands.")
                       .arg(commandLine.command));
        return 2;
    }
    // An explicit --data-dir is used as given, and a failure to use it ends with 1. Otherwise the
    // directory is resolved as at start, and a cancelled choice also ends with 1.
    if (!commandLine.dataDir.isEmpty()) {
        if (const auto error = useDataDirectory(state, commandLine.dataDir)) {
            printError(*error);
            return 1;
        }
    } else {
        ResolveDataDirectory(state);
        if (state.DataDirChoiceCancelled)
            return 1;
    }
    // The run function gets only the arguments after the command name, and its return value is the
    // exit code.
    return found->run(state, commandLine.arguments);
}
