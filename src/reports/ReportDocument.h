#pragma once

#include "ReportLink.h"
#include "ReportTemplate.h"

#include <QDate>
#include <QImage>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QPainter;
class ReportFlows;
class QPagedPaintDevice;
class QTextDocument;

// A report being laid out: a template over its links. Pages are found in a first pass that
// records only where each page starts, so memory stays flat however long the report; a page is
// laid out again when it is drawn. The flowing objects of the rows ahead are laid out on worker
// threads meanwhile (ReportFlows). Painting goes through QPainter onto any device: a PDF writer,
// a printer, an image per page for the preview.
class ReportDocument {
public:
    // The links in the template's order, master first.
    ReportDocument(ReportTemplate report, std::vector<ReportLink> links);
    ~ReportDocument();
    // Reads the template at `path` for these links (see ReportTemplate::load).
    static std::unique_ptr<ReportDocument> load(const QString& path, std::vector<ReportLink> links);
    ReportDocument(const ReportDocument&) = delete;
    ReportDocument& operator=(const ReportDocument&) = delete;

    const ReportTemplate& reportTemplate() const { return report_; }
    // Lays the report out anew on another page (the preview's page set-up).
    void setPageLayout(const QPageLayout& layout);
    // The date the report shows as [Date] (today unless set).
    void setToday(const QDate& date) { today_ = date; }

    // Finds up to `pages` more page starts; false once every page is known.
    bool paginate(int pages);
    // Finds every page; `progress` hears the pages found so far and may stop the pass by
    // returning false (then false is returned).
    bool paginateAll(const std::function<bool(int pages)>& progress = {});
    bool paginated() const { return done_; }
    // The pages known so far (all of them once paginated()).
    int pageCount() const;

    // Draws page `index` onto a painter whose device shows the whole page at `dotsPerInch`.
    void drawPage(int index, QPainter& painter, double deviceDotsPerInch);
    // The page as an image at `dotsPerInch` (the preview).
    QImage pageImage(int index, double dotsPerInch);
    // The texts of the page, in the order they are drawn (the preview's find).
    QStringList pageTexts(int index);

    // Draws pages `from` to `to` (0-based, inclusive) onto a paged device (a PDF writer or a
    // printer), first finding every page; `progress` hears each page drawn and may stop.
    bool print(QPagedPaintDevice& device, int from, int to,
               const std::function<bool(int page)>& progress = {});

private:
    struct Cursor;
    struct Placed;
    class Layout;

    ReportTemplate report_;
    std::vector<ReportLink> links_;
    std::vector<Cursor> pageStarts_;
    std::unique_ptr<Cursor> next_;
    bool done_ = false;
    QDate today_ = QDate::currentDate();
    // The layout that finds pages, kept between calls so that a band running on over the pages
    // of two calls is filled once.
    std::unique_ptr<Layout> measuring_;
    std::unique_ptr<ReportFlows> flows_; // last: its workers stop before the template goes
};

// Writes the whole report as a PDF file; a file that cannot be written throws ReportError.
// `progress` hears each page written and may stop (then false is returned and the file removed).
bool writePdf(ReportDocument& document, const QString& path,
              const std::function<bool(int page)>& progress = {});
