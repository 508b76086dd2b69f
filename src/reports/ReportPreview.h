#pragma once

#include "Trm.h"

#include <QDialog>
#include <QImage>
#include <QTimer>

#include <deque>
#include <utility>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSpinBox;

// Prints a report through the system's print dialog, or writes it as PDF to a file the user
// names; a progress window shows the pages and can stop them.
void printReport(ReportDocument& report);
void exportReportToPdf(ReportDocument& report);

// The report preview: one page at a time at a chosen zoom, the list of pages, page navigation,
// find, print, export to PDF and page set-up; the report cannot be edited. The pages are found
// while the window is shown, a few at a time, so the first page shows at once; the progress bar
// under the pages stops the search when Cancel is pressed.
class TfmPreview : public QDialog {
    Q_OBJECT
public:
    explicit TfmPreview(ReportDocument& report, QWidget* parent = nullptr);

    int currentPage() const { return page_; }
    // The zoom as a scale of the page's real size; fit width and fit page follow the window.
    enum class Fit { None, Width, Page };
    double zoom() const { return zoom_; }
    // Finds every page now (as the idle steps would); the tests' way to wait for them.
    void finishPages();

    QAction *aPrint, *aExportPdf, *aPageSetup, *aFirst, *aPrior, *aNext, *aLast, *aFindNext;
    QComboBox* cbZoom;
    QSpinBox* sePage;
    QLabel* lblPages;
    QLineEdit* edFind;
    QListWidget* lvPages;
    QLabel* lblPage;
    QProgressBar* pbPages;
    QPushButton* btnStopPages;

public Q_SLOTS:
    void showPage(int index);
    void setZoom(Fit fit, double percent = 100);
    // Moves to the next page, from the current one on, whose texts hold the find text; the
    // text not found is said in the status line.
    void findNext();
    void pageSetup();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void findMorePages();
    void pagesFound();
    void renderPage();
    void zoomChosen(int index);
    double dotsPerInch() const;

    ReportDocument& report_;
    int page_ = 0;
    Fit fit_ = Fit::Width;
    double zoom_ = 1.0;
    QScrollArea* scroll_;
    QLabel* status_;
    QTimer stepper_;
    // The pages drawn last, at the zoom they were drawn at; a few only, so memory stays flat.
    std::deque<std::pair<std::pair<int, double>, QImage>> drawn_;
};

// The outputs of the windowed program: the preview window, the printer, a PDF file.
class ReportWindows : public ReportOutputs {
public:
    void output(ReportDocument& report, ReportOutput output) override;
};
