/*
 * Builds the read-only Source Detail popup over tbSource and shows it modally, once the requested
 * source has been made the current row.
 */
#include "fSourcePopup.h"

#include "DatasetOpening.h"
#include "store/datamod.h"
#include "ui/MessageBoxes.h"
#include "widgets/ModalWindow.h"

#include <QPushButton>

TfmSourcePopup::TfmSourcePopup(Tdm& dm, QWidget* parent)
    : SourceWindow(*dm.tbSource, QStringLiteral("Source Detail"), Labels::Popup, parent) {
    setObjectName(QStringLiteral("fmSourcePopup"));
    btnCancel = addCancelButton("btnCancel", QStringLiteral("Cancel"));
}

void ShowSourcePopup(Tdm& dm, qint64 sid, QWidget* parent) {
    Dataset& sources = *dm.tbSource;
    const OpenedForNow opened(sources);
    // A number of zero or below stands for no master source. A successful locate moves tbSource's
    // current row to the match, which is the row the popup then shows. The OpenedForNow guard
    // keeps the sources open until the modal popup has closed.
    if (sid <= 0 || !sources.locate(Filter::equals(QStringLiteral("sid"), sid))) {
        ShowNotice(NoticeKind::Warning, QString(),
                   QStringLiteral("The item does not exist on the Master Source file\r\nIt is "
                                  "Repository Specific Resource only"));
        return;
    }
    TfmSourcePopup popup(dm, parent);
    showModalWindow(popup, DetailWindow::ShowRow);
}
