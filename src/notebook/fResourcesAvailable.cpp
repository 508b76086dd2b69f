/*
 * Lists the resources of dqResearchLogSelect. Select copies the chosen resource's short name,
 * title, call number, rid and sid into the current research item in tbRes, starting an edit if
 * needed and not posting it. The query is closed and reopened on the first showing so that it is
 * read fresh, and Cancel closes it. Escape is ignored, so the window ends only through its
 * buttons.
 */
#include "fResourcesAvailable.h"

#include "store/datamod.h"
#include "widgets/DataGrid.h"
#include "widgets/ErrorReport.h"

#include <QKeyEvent>

TfmResourcesAvailable::TfmResourcesAvailable(Tdm& dm, QWidget* parent)
    : PickerWindow(QStringLiteral("Select Resource . . ."), QStringLiteral("Select Resource"),
                   parent)
    , dm_(dm) {
    grid()->view();
}

void TfmResourcesAvailable::showEvent(QShowEvent* event) {
    PickerWindow::showEvent(event);
    // shown_ limits FormShow to the first show event, so showing the window again does not re-read
    // the query or reset the grid.
    if (shown_)
        return;
    shown_ = true;
    FormShow();
}

void TfmResourcesAvailable::FormShow() {
    Dataset& resources = *dm_.dqResearchLogSelect;
    // Closing and then opening forces a fresh read even when the query was left open from an
    // earlier use.
    resources.close();
    resources.open();
    showDataset(&resources,
                {QStringLiteral("shortname"), QStringLiteral("title"), QStringLiteral("period"),
                 QStringLiteral("location"), QStringLiteral("callno"), QStringLiteral("rid"),
                 QStringLiteral("sid")},
                {QStringLiteral("shortname"), QStringLiteral("title"), QStringLiteral("period")});
}

void TfmResourcesAvailable::SelectExecute() {
    const Dataset& resources = *dm_.dqResearchLogSelect;
    if (!resources.active() || resources.isEmpty())
        return;
    const auto text = [&](const char* field) { return resources.text(QString::fromLatin1(field)); };
    const auto number = [&](const char* field) {
        return resources.integer(QString::fromLatin1(field)); // 0 when null
    };
    Dataset& item = *dm_.tbRes;
    // The item is not posted here; the user completes and saves it in the Research Item window. If
    // any write fails, the picker stays open.
    const bool filled = runReportingErrors([&] {
        if (!item.editing())
            item.edit();
        item.setValue(QStringLiteral("repository"), text("shortname"));
        item.setValue(QStringLiteral("document"), text("title"));
        item.setValue(QStringLiteral("callno"), text("callno"));
        item.setValue(QStringLiteral("rid"), number("rid"));
        item.setValue(QStringLiteral("sid"), number("sid"));
    });
    if (filled)
        accept();
}

void TfmResourcesAvailable::CancelExecute() {
    dm_.dqResearchLogSelect->close();
    reject();
}

void TfmResourcesAvailable::keyPressEvent(QKeyEvent* event) {
    // Ignoring Escape here means PickerWindow never sees the key, so the dialog's handling of
    // Escape does not run and the window is not rejected.
    if (event->key() == Qt::Key_Escape) {
        event->ignore();
        return;
    }
    PickerWindow::keyPressEvent(event);
}
