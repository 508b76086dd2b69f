/*
 * Sends a report to the printer, a PDF file or a preview window; print and PDF run under a
 * progress window whose callback reports each page and answers whether to go on. The preview shows
 * the first page as soon as it is found, then finds more pages in steps from a zero-interval timer
 * while the window waits for the user. Jumping to the last page, finding text and page set-up need
 * every page, or a new pagination, before they go on. Each page is drawn to an image at the chosen
 * zoom, and the last few drawings are kept for reuse.
 */
#include "ReportPreview.h"

#include "ui/Interaction.h"
#include "widgets/ErrorReport.h"
#include "widgets/Icons.h"
#include "widgets/ModalWindow.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QProgressDialog>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QStandardPaths>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Pages asked of the report on each timer tick; a small step lets the window handle input between
// steps.
constexpr int pagesPerStep = 8;
// Page images kept in the preview, keyed by page and zoom; the oldest is dropped first.
constexpr std::size_t pagesKept = 4;

// Runs a long output with a window that counts the pages and can stop them.
bool withPageProgress(ReportDocument& report, const QString& what,
                      const std::function<bool(const std::function<bool(int)>&)>& work) {
    // A range of 0 to 0 shows a busy bar until the first page sets a maximum; the window appears
    // only if the work lasts over half a second.
    QProgressDialog progress(what, QStringLiteral("Cancel"), 0, 0);
    progress.setWindowTitle(report.reportTemplate().title);
    progress.setMinimumDuration(500);
    // Called with the 0-based index of each page done: page 4 of 10 shows 5 of 10. The maximum is
    // set again each time, as the page count can still grow during output. Processing events lets
    // Cancel be clicked; the answer is false once it was.
    return work([&](int page) {
        progress.setMaximum(report.pageCount());
        progress.setValue(page + 1);
        QCoreApplication::processEvents();
        return !progress.wasCanceled();
    });
}

} // namespace

void printReport(ReportDocument& report) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageLayout(report.reportTemplate().pageLayout);
    printer.setDocName(report.reportTemplate().title);
    QPrintDialog dialog(&printer);
    // The dialog offers pages 1 to the page count, and at least page 1 when no page was found.
    dialog.setMinMax(1, std::max(1, report.pageCount()));
    if (showModalWindow(dialog, 0) != QDialog::Accepted)
        return;
    // With a full page, drawing starts at the paper's corner rather than at the printable area's.
    printer.setFullPage(true);
    const bool range = printer.printRange() == QPrinter::PageRange;
    // The dialog's pages are 1-based: pages 2 to 5 give 1 to 4. Without a range, `to` is the
    // largest int, so every page is printed.
    const int from = range ? printer.fromPage() - 1 : 0;
    const int to = range ? printer.toPage() - 1 : std::numeric_limits<int>::max();
    withPageProgress(report, QStringLiteral("Printing . . ."), [&](const auto& progress) {
        return report.print(printer, from, to, progress);
    });
}

void exportReportToPdf(ReportDocument& report) {
    const QString path = Interaction::current().saveFileName(
        {QStringLiteral("Create PDF"),
         QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation) + QLatin1Char('/') +
             report.reportTemplate().title + QStringLiteral(".pdf"),
         QStringLiteral("PDF File (*.pdf)"), QStringLiteral("pdf")});
    // An empty path means the save dialog was cancelled.
    if (path.isEmpty())
        return;
    withPageProgress(report, QStringLiteral("Creating the PDF file . . ."),
                     [&](const auto& progress) { return writePdf(report, path, progress); });
}

void ReportWindows::output(ReportDocument& report, ReportOutput output) {
    switch (output) {
    case ReportOutput::Preview: {
        TfmPreview preview(report);
        showModalWindow(preview, 0);
        break;
    }
    case ReportOutput::Print:
        printReport(report);
        break;
    case ReportOutput::Pdf:
        exportReportToPdf(report);
        break;
    }
}

TfmPreview::TfmPreview(ReportDocument& report, QWidget* parent)
    : QDialog(parent)
    , cbZoom(new QComboBox(this))
    , sePage(new QSpinBox(this))
    , lblPages(new QLabel(this))
    , edFind(new QLineEdit(this))
    , lvPages(new QListWidget(this))
    , lblPage(new QLabel(this))
    , pbPages(new QProgressBar(this))
    , btnStopPages(new QPushButton(QStringLiteral("Cancel"), this))
    , report_(report)
    , scroll_(new QScrollArea(this))
    , status_(new QLabel(this)) {
    setObjectName(QStringLiteral("frxPreview"));
    setWindowTitle(QStringLiteral("Preview - ") + report.reportTemplate().title);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    resize(900, 1000);

    auto* tools = new QToolBar(this);
    // Adds a toolbar action with a theme icon and shortcut, connects it to `slot` and returns it
    // so that it can be enabled or disabled later.
    const auto action = [&](const char* caption, const char* icon, QKeySequence key, auto slot) {
        QAction* a = tools->addAction(themeIcon(icon), QString::fromLatin1(caption));
        a->setShortcut(key);
        connect(a, &QAction::triggered, this, slot);
        return a;
    };
    aPrint = action("&Print", "document-print", QKeySequence::Print,
                    [this] { runReportingErrors([this] { printReport(report_); }); });
    aExportPdf = action("Export to PDF", "document-export", QKeySequence(),
                        [this] { runReportingErrors([this] { exportReportToPdf(report_); }); });
    aPageSetup =
        action("Page Set-up", "document-properties", QKeySequence(), &TfmPreview::pageSetup);
    tools->addSeparator();
    aFirst = action("First Page", "go-first", QKeySequence(Qt::CTRL | Qt::Key_Home),
                    [this] { showPage(0); });
    aPrior = action("Previous Page", "go-previous", QKeySequence(Qt::Key_PageUp),
                    [this] { showPage(page_ - 1); });
    tools->addWidget(sePage);
    tools->addWidget(lblPages);
    aNext = action("Next Page", "go-next", QKeySequence(Qt::Key_PageDown),
                   [this] { showPage(page_ + 1); });
    // The last page is known only once every page is found, so the remaining pages are found
    // first.
    aLast = action("Last Page", "go-last", QKeySequence(Qt::CTRL | Qt::Key_End), [this] {
        finishPages();
        showPage(report_.pageCount() - 1);
    });
    tools->addSeparator();
    // The order counts: zoomChosen takes index 0 and 1 as the fits and reads every other item as a
    // percentage.
    cbZoom->addItems({QStringLiteral("Fit width"), QStringLiteral("Fit page"),
                      QStringLiteral("50%"), QStringLiteral("75%"), QStringLiteral("100%"),
                      QStringLiteral("150%"), QStringLiteral("200%")});
    tools->addWidget(cbZoom);
    tools->addSeparator();
    edFind->setPlaceholderText(QStringLiteral("Find"));
    edFind->setClearButtonEnabled(true);
    tools->addWidget(edFind);
    aFindNext = action("Find Next", "edit-find", QKeySequence::FindNext, &TfmPreview::findNext);
    connect(edFind, &QLineEdit::returnPressed, this, &TfmPreview::findNext);

    lblPage->setAlignment(Qt::AlignCenter);
    scroll_->setWidget(lblPage);
    // The label keeps the size of the drawn page, and the scroll area scrolls over it.
    scroll_->setWidgetResizable(false);
    scroll_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    scroll_->setBackgroundRole(QPalette::Dark);
    lvPages->setMaximumWidth(120);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(lvPages);
    splitter->addWidget(scroll_);
    splitter->setStretchFactor(0, 0);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({lvPages->maximumWidth(), width()});
    // The page follows the room it is shown in, which is known once the layout has settled.
    scroll_->viewport()->installEventFilter(this);

    auto* bottom = new QHBoxLayout;
    bottom->addWidget(status_, 1);
    bottom->addWidget(pbPages);
    bottom->addWidget(btnStopPages);
    pbPages->setRange(0, 0);
    pbPages->setFormat(QStringLiteral("%v pages"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->addWidget(tools);
    layout->addWidget(splitter, 1);
    layout->addLayout(bottom);

    sePage->setMinimum(1);
    // The spin box counts from 1, the pages from 0.
    connect(sePage, &QSpinBox::valueChanged, this, [this](int shown) { showPage(shown - 1); });
    connect(lvPages, &QListWidget::currentRowChanged, this, &TfmPreview::showPage);
    connect(cbZoom, &QComboBox::currentIndexChanged, this, &TfmPreview::zoomChosen);
    // Stopping keeps the pages found so far; the report stays unpaginated, so the count keeps its
    // "+".
    connect(btnStopPages, &QPushButton::clicked, this, [this] {
        stepper_.stop();
        pbPages->hide();
        btnStopPages->hide();
        status_->setText(QStringLiteral("Stopped after %1 pages.").arg(report_.pageCount()));
    });
    // With a zero interval, the timer runs whenever the event loop is idle.
    connect(&stepper_, &QTimer::timeout, this, &TfmPreview::findMorePages);

    // The first page shows at once; the others are found while the window waits for the user.
    report_.paginate(1);
    pagesFound();
    // The timer is started only when pages remain to be found.
    if (!report_.paginated())
        stepper_.start(0);
    showPage(0);
}

void TfmPreview::findMorePages() {
    // A false answer from paginate stops the timer; the pages found in the step are still shown.
    if (!report_.paginate(pagesPerStep))
        stepper_.stop();
    pagesFound();
}

// Finds every remaining page at once, blocking the window; used where all pages are needed.
void TfmPreview::finishPages() {
    if (report_.paginated())
        return;
    stepper_.stop();
    report_.paginateAll();
    pagesFound();
}

// Brings the page list, spin box, Next action and progress up to the page count. Only items for
// new pages are added, and signals are blocked so that neither the list nor the spin box calls
// showPage.
void TfmPreview::pagesFound() {
    const int pages = report_.pageCount();
    const QSignalBlocker blockList(lvPages);
    const QSignalBlocker blockSpin(sePage);
    for (int i = lvPages->count(); i < pages; ++i)
        lvPages->addItem(QStringLiteral("Page %1").arg(i + 1));
    sePage->setMaximum(std::max(1, pages));
    // New pages can follow the shown one, so Next is checked again.
    aNext->setEnabled(page_ + 1 < pages);
    pbPages->setValue(pages);
    if (report_.paginated()) {
        lblPages->setText(QStringLiteral(" of %1").arg(pages));
        pbPages->hide();
        btnStopPages->hide();
        // Pages drawn before the count was known show it now.
        drawn_.clear();
        renderPage();
    } else {
        lblPages->setText(QStringLiteral(" of %1 +").arg(pages));
    }
}

void TfmPreview::showPage(int index) {
    // Out-of-range indexes are ignored, such as Next on the last page or the row -1 a cleared list
    // reports.
    if (index < 0 || index >= report_.pageCount())
        return;
    page_ = index;
    {
        // Blocked so that setting the list and spin box does not call showPage again.
        const QSignalBlocker blockList(lvPages);
        const QSignalBlocker blockSpin(sePage);
        lvPages->setCurrentRow(index);
        sePage->setValue(index + 1);
    }
    aFirst->setEnabled(index > 0);
    aPrior->setEnabled(index > 0);
    aNext->setEnabled(index + 1 < report_.pageCount());
    renderPage();
    scroll_->verticalScrollBar()->setValue(0);
}

// At zoom 1.0 the page is drawn at the screen's logical resolution, so 96 dots an inch on a 96-dpi
// screen.
double TfmPreview::dotsPerInch() const {
    return zoom_ * logicalDpiX();
}

void TfmPreview::renderPage() {
    if (report_.pageCount() == 0)
        return;
    const QSizeF inches = report_.reportTemplate().pageLayout.fullRect(QPageLayout::Inch).size();
    // The fits take the zoom from the viewport less an 8-pixel margin: a viewport 808 wide gives
    // room 800, and an 8.5-inch page at 96 dpi gives a zoom of 800 / 816, about 0.98.
    const QSize room = scroll_->viewport()->size() - QSize(8, 8);
    if (fit_ == Fit::Width)
        zoom_ = room.width() / (inches.width() * logicalDpiX());
    else if (fit_ == Fit::Page)
        zoom_ = std::min(room.width() / (inches.width() * logicalDpiX()),
                         room.height() / (inches.height() * logicalDpiY()));
    zoom_ = std::clamp(zoom_, 0.1, 8.0);
    const auto key = std::make_pair(page_, zoom_);
    auto found = std::find_if(drawn_.begin(), drawn_.end(),
                              [&](const auto& kept) { return kept.first == key; });
    if (found == drawn_.end()) {
        // Drawn at the device pixel ratio, so that high-density screens show it sharp, while the
        // label is sized in device-independent pixels.
        const qreal ratio = devicePixelRatioF();
        QImage image = report_.pageImage(page_, dotsPerInch() * ratio);
        image.setDevicePixelRatio(ratio);
        // The newest drawing goes to the front; past four kept, the one at the back goes.
        drawn_.emplace_front(key, std::move(image));
        if (drawn_.size() > pagesKept)
            drawn_.pop_back();
        found = drawn_.begin();
    }
    lblPage->setPixmap(QPixmap::fromImage(found->second));
    lblPage->resize(lblPage->pixmap().deviceIndependentSize().toSize());
}

void TfmPreview::setZoom(Fit fit, double percent) {
    fit_ = fit;
    // The percentage counts only with no fit; a fit computes its zoom in renderPage.
    if (fit == Fit::None)
        zoom_ = percent / 100.0;
    renderPage();
}

// Items after the first two are read as percentages without their "%": "150%" gives 150, so a zoom
// of 1.5.
void TfmPreview::zoomChosen(int index) {
    if (index == 0)
        setZoom(Fit::Width);
    else if (index == 1)
        setZoom(Fit::Page);
    else
        setZoom(Fit::None, cbZoom->itemText(index).chopped(1).toDouble());
}

bool TfmPreview::eventFilter(QObject* watched, QEvent* event) {
    // Only a fitted page changes with the room it has; a fixed zoom ignores resizes.
    if (watched == scroll_->viewport() && event->type() == QEvent::Resize && fit_ != Fit::None)
        renderPage();
    return QDialog::eventFilter(watched, event);
}

// Searches each page's texts, joined by newlines and ignoring case, from the shown page to the
// last, with no wrap-around. The status label's "found" property holds the 1-based page of the
// last hit. When that is the shown page, the search starts on the next one, so a repeated Find
// Next moves on: a hit on page 3 with index 2 shown starts at index 3.
void TfmPreview::findNext() {
    const QString wanted = edFind->text().trimmed();
    if (wanted.isEmpty())
        return;
    finishPages();
    const int pages = report_.pageCount();
    const int start = status_->property("found").toInt() == page_ + 1 ? page_ + 1 : page_;
    for (int i = start; i < pages; ++i) {
        if (report_.pageTexts(i).join(QLatin1Char('\n')).contains(wanted, Qt::CaseInsensitive)) {
            showPage(i);
            status_->setProperty("found", i + 1);
            status_->setText(QStringLiteral("\"%1\" found on page %2.").arg(wanted).arg(i + 1));
            return;
        }
    }
    // Cleared so that the next search starts on the shown page again.
    status_->setProperty("found", 0);
    status_->setText(QStringLiteral("\"%1\" was not found after page %2.").arg(wanted).arg(start));
}

void TfmPreview::pageSetup() {
    // The printer only carries the page layout through the dialog.
    QPrinter printer;
    printer.setPageLayout(report_.reportTemplate().pageLayout);
    QPageSetupDialog dialog(&printer, this);
    if (showModalWindow(dialog, 0) != QDialog::Accepted)
        return;
    // The timer is stopped before the layout changes, and drawn pages and the list are dropped, as
    // each was made for the old layout; pagination then starts again as the constructor starts it.
    stepper_.stop();
    report_.setPageLayout(printer.pageLayout());
    drawn_.clear();
    lvPages->clear();
    report_.paginate(1);
    pbPages->show();
    btnStopPages->show();
    pagesFound();
    if (!report_.paginated())
        stepper_.start(0);
    showPage(0);
}
