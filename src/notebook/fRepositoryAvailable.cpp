/*
 * Lets the user choose an Address Book entry (tbAddrM) by short name and writes it where the
 * caller's mode says. Mode 0 writes it into the current Note's Repository; mode 1 adds a new
 * resource row tying the entry to the current Source; mode 2 writes it into the current research
 * item's repository. Showing the window opens the entries in short-name order if they are closed.
 * Ending the window by any route refreshes and closes them.
 */
#include "fRepositoryAvailable.h"

#include "store/datamod.h"
#include "widgets/DataGrid.h"
#include "widgets/ErrorReport.h"

namespace {

// Sets a field of a dataset's current row, starting an edit when it is browsing.
void setField(Dataset& dataset, const QString& field, const QVariant& value) {
    // An edit is started only when the row is browsing, so a row already being edited keeps its
    // pending changes in that same edit.
    if (!dataset.editing())
        dataset.edit();
    dataset.setValue(field, value);
}

} // namespace

TfmRepositoryAvailable::TfmRepositoryAvailable(Tdm& dm, QWidget* parent)
    : PickerWindow(QStringLiteral("Select Repository . . ."), QStringLiteral("Select Repository"),
                   parent)
    , dm_(dm) {
    grid()->setSearchColumn(QStringLiteral("shortname"));
}

void TfmRepositoryAvailable::showEvent(QShowEvent* event) {
    PickerWindow::showEvent(event);
    // FormShow runs only while the entries are closed, so an entries dataset that is already open
    // keeps its current order.
    if (!dm_.tbAddrM->active())
        FormShow();
}

void TfmRepositoryAvailable::FormShow() {
    dm_.tbAddrM->setOrder({QStringLiteral("shortname")});
    if (!dm_.tbAddrM->active())
        dm_.tbAddrM->open();
    showDataset(dm_.tbAddrM, {QStringLiteral("cid"), QStringLiteral("shortname")},
                {QStringLiteral("shortname")});
}

void TfmRepositoryAvailable::SelectExecute() {
    Dataset& entries = *dm_.tbAddrM;
    if (!entries.active() || entries.isEmpty())
        return;
    const QString shortName = entries.text(QStringLiteral("shortname"));
    // The window accepts only when the work reports success, so a write that fails leaves the
    // picker open for another try.
    const bool done = runReportingErrors([&] {
        switch (mode()) {
        case NoteRepository:
            setField(*dm_.tbNote, QStringLiteral("Repository"), shortName);
            break;
        case SourceRepository:
            linkToSource();
            break;
        case ResearchRepository:
            setField(*dm_.tbRes, QStringLiteral("repository"), shortName);
            break;
        // Any other mode writes nothing, but the window still closes.
        default:
            break;
        }
    });
    if (done)
        accept();
}

void TfmRepositoryAvailable::linkToSource() {
    Dataset& resources = *dm_.tbSrcRepository;
    Dataset& source = *dm_.tbSource;
    // A new row is inserted on every Select, so choosing the same entry twice gives two links. The
    // new row's title is copied from the Source's full title.
    resources.insert();
    resources.setValue(QStringLiteral("cid"), dm_.tbAddrM->value(QStringLiteral("cid")));
    resources.setValue(QStringLiteral("title"), source.value(QStringLiteral("title_full")));
    resources.setValue(QStringLiteral("period"), source.value(QStringLiteral("period")));
    resources.post();
    resources.refresh();
}

void TfmRepositoryAvailable::done(int result) {
    // done runs for both accept and reject, so the entries are refreshed and closed whichever way
    // the window ends.
    if (dm_.tbAddrM->active()) {
        dm_.tbAddrM->refresh();
        dm_.tbAddrM->close();
    }
    PickerWindow::done(result);
}
