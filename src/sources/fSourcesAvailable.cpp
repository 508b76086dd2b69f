/*
 * Builds the Select Source picker as a grid over tbSource's full title and period, and handles its
 * Select command. Select reads the current row. In resource mode it first starts a new tbAddrR row
 * from that source, then stores the source's number in the application state and accepts the
 * dialog. chooseSource keeps tbSource open for as long as the modal picker runs.
 */
#include "fSourcesAvailable.h"

#include "DatasetOpening.h"
#include "store/AppState.h"
#include "store/DatasetModel.h"
#include "store/datamod.h"
#include "widgets/DataGrid.h"
#include "widgets/ErrorReport.h"
#include "widgets/ListPage.h"
#include "widgets/ModalWindow.h"

#include <QHeaderView>
#include <QTableView>

namespace {

// The width counts average characters, not pixels: at an average character width of 7 pixels the
// title column gets 7 × 60 = 420 pixels.
constexpr int titleWidth = 60; // average characters

} // namespace

TfmSourcesAvailable::TfmSourcesAvailable(AppState& state, Tdm& dm, QWidget* parent)
    : PickerWindow(QStringLiteral("Select Source . . ."), QStringLiteral("Select Source"), parent)
    , state_(state)
    , dm_(dm) {
    setObjectName(QStringLiteral("fmSourcesAvailable"));
    grid()->view()->setObjectName(QStringLiteral("gSourcesAvailableTv"));
    grid()->view()->horizontalHeader()->show();
    showListColumns(*grid(), dm_.tbSource,
                    {{"title_full", "Source Title"}, {"period", "Period"}, {"sid", "SID"}});
    // The sid column stays in the model so that Select can read it, but the user never sees it.
    grid()->setColumnVisible(QStringLiteral("sid"), false);
    grid()->setFixedColumns({QStringLiteral("sid")});
    grid()->setSearchColumn(QStringLiteral("title_full"));
    // Titles are long; a period is a few years.
    const QString title = QStringLiteral("title_full");
    grid()->view()->setColumnWidth(grid()->model()->columnOf(title),
                                   grid()->view()->fontMetrics().averageCharWidth() * titleWidth);
    // Period is the last column, so it takes whatever width the title leaves.
    grid()->view()->horizontalHeader()->setStretchLastSection(true);
    resize(720, 420);
}

void TfmSourcesAvailable::SelectExecute() {
    const Dataset& sources = *dm_.tbSource;
    // A closed or empty source list selects nothing, and the picker stays open.
    if (!sources.active() || sources.isEmpty())
        return;
    const qint64 sid = sources.integer(QStringLiteral("sid"));
    const QString title = sources.text(QStringLiteral("title_full"));
    const QString period = sources.text(QStringLiteral("period"));
    // If starting the resource fails, the error is reported and the function returns before
    // SelectedSourceId is written or the dialog is accepted. The user can then pick again or
    // cancel.
    if (mode() == ResourceMode && !runReportingErrors([&] { startResource(sid, title, period); }))
        return;
    state_.SelectedSourceId = sid;
    accept();
}

// The resource takes the start of a title longer than a resource's title holds.
void TfmSourcesAvailable::startResource(qint64 sid, const QString& title, const QString& period) {
    Dataset& resources = *dm_.tbAddrR;
    resources.insert();
    resources.setValue(QStringLiteral("sid"), sid);
    // For example, a 300-character title put into a title field of size 100 keeps its first 100
    // characters.
    resources.setValue(QStringLiteral("title"),
                       title.left(resources.field(QStringLiteral("title")).size));
    resources.setValue(QStringLiteral("period"), period);
}

bool chooseSource(AppState& state, Tdm& dm, TfmSourcesAvailable::Mode mode, QWidget* parent) {
    const OpenedForNow opened(*dm.tbSource);
    TfmSourcesAvailable picker(state, dm, parent);
    // Only SelectExecute accepts the dialog, so Cancel, Escape and a failed resource start all
    // return false.
    return showModalWindow(picker, mode) == QDialog::Accepted;
}
