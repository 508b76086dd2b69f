#include "NoteSearch.h"

#include "store/AppState.h"
#include "store/TableLayout.h"
#include "store/TextSearch.h"
#include "store/datamod.h"
#include "ui/MessageBoxes.h"

#include <QScopeGuard>

namespace {

const QString resultColumns = QStringLiteral("NBID, ITEM, CATEGORY, FILENO, SUBJECT, SOURCE, TAG");

// The result rows name their Notebook as they are inserted, so the results are written once.
// `notes` is pelmar, or pelmar with the index the statement must read it through.
QString fillStatement(const QString& condition, const QString& notes = QStringLiteral("pelmar")) {
    return QStringLiteral("INSERT INTO pelsnb (%1, NOTEBOOK) SELECT %1, (SELECT n.NAME FROM "
                          "pelcfg AS n WHERE n.NBID = pelmar.NBID) FROM %2 WHERE %3")
        .arg(resultColumns, notes, condition);
}

// The found Notes' numbers come from the full-text index. Looked up in the table, each one would
// read the Note's row as far as TAG, past its body; the index of the copied columns holds them
// all in a few bytes. The planner prefers looking numbers up in the table, so it is told.
const QString foundNotes = QStringLiteral("pelmar INDEXED BY pelmar_SearchResult");

// Runs `fill` (a statement that inserts the result rows, with its values) after emptying
// pelsnb; the number of results. They replace the previous ones entirely or not at all.
int refillSearchTable(Tdm& dm, const QString& fill, const QVariantList& values) {
    dm.tbNBSearch->close();
    // Results can always be found again, so their commit does not wait for the disk: the
    // write-ahead log keeps them consistent, and the next durable commit makes them durable.
    const int synchronous = dm.dBase.scalar(QStringLiteral("PRAGMA synchronous")).toInt();
    dm.dBase.exec(QStringLiteral("PRAGMA synchronous = NORMAL"));
    const auto durableAgain = qScopeGuard(
        [&] { dm.dBase.exec(QStringLiteral("PRAGMA synchronous = %1").arg(synchronous)); });
    Transaction transaction(dm.dBase);
    dm.RunSQL(QStringLiteral("DELETE FROM pelsnb"));
    const int found = fill.isEmpty() ? 0 : dm.dBase.run(fill, values);
    transaction.commit();
    return found;
}

} // namespace

int fillSearchResults(Tdm& dm, NoteSearchKind kind, const QString& value, qint64 notebookId) {
    if (kind == NoteSearchKind::Category) {
        return refillSearchTable(dm, fillStatement(QStringLiteral("CATEGORY = ? ORDER BY SUBJECT")),
                                 {value});
    }
    const TableLayout& notes = *findLayout(u"pelmar");
    const QString query = fullTextQuery(textSearchTerms(value), notes.fullTextColumns);
    // A value without words (only stop words or punctuation) finds nothing.
    if (query.isEmpty())
        return refillSearchTable(dm, QString(), {});
    QString condition = fullTextCondition(notes);
    QVariantList values{query};
    if (kind == NoteSearchKind::CurrentNotebook) {
        condition += QStringLiteral(" AND NBID = ?");
        values << notebookId;
    }
    return refillSearchTable(dm, fillStatement(condition, foundNotes), values);
}

int fillActiveList(Tdm& dm, qint64 notebookId) {
    return refillSearchTable(dm, fillStatement(QStringLiteral("TAG <> 0 AND NBID = ?")),
                             {notebookId});
}

bool openSearchResults(Tdm& dm) {
    dm.tbNBSearch->open();
    if (dm.tbNBSearch->isEmpty()) {
        ShowNoRecordsFound();
        return false;
    }
    return true;
}

NoteSearch::NoteSearch(Tdm& dm, AppState& state)
    : dm_(dm)
    , state_(state) {}

void NoteSearch::setSearchText(const QString& text) {
    state_.NoteSearchText = text;
}

bool NoteSearch::searchCurrentNotebook() {
    return searchFor(NoteSearchKind::CurrentNotebook, state_.NoteSearchText.trimmed());
}

bool NoteSearch::searchAllNotebooks() {
    return searchFor(NoteSearchKind::AllNotebooks, state_.NoteSearchText.trimmed());
}

bool NoteSearch::searchCategory(const QString& category) {
    return searchFor(NoteSearchKind::Category, category);
}

void NoteSearch::SearchNotes(NoteSearchKind kind, const QString& value) {
    history_ << value;
    fillSearchResults(dm_, kind, value, state_.ActiveNotebookId);
}

bool NoteSearch::searchFor(NoteSearchKind kind, const QString& value) {
    if (value.isEmpty())
        return false;
    SearchNotes(kind, value);
    return openSearchResults(dm_);
}
