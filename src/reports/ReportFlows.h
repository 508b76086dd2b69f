#pragma once

#include "ReportTemplate.h"

#include <QCache>
#include <QPixmap>
#include <QThreadPool>

#include <future>
#include <map>
#include <memory>

class QTextDocument;
class QThread;

// The laid-out documents of a report's flowing objects (memo and rich text). Reading the Note
// bodies' RTF and laying out their text is most of a report's work, so the documents of the
// master rows ahead are made on worker threads while the pages before them are found or drawn.
// A few rows ahead are kept at most, so memory stays flat however long the report. Documents
// laid out while pages were found are kept for drawing within a fixed memory budget: a report of
// a few hundred Notes lays each body out once, a longer one its first rows.
class ReportFlows {
public:
    ReportFlows();
    ~ReportFlows();
    ReportFlows(const ReportFlows&) = delete;
    ReportFlows& operator=(const ReportFlows&) = delete;

    // How many master rows ahead of the one being placed are worth preparing.
    static constexpr int rowsAhead = 8;

    // Starts making the document of `object` showing `text` at master row `row` on a worker
    // thread, unless it is under way already.
    void prepare(const ReportObject& object, int row, const QString& text);
    // The document of `object` showing `text` at master row `row`: the one prepared when it
    // shows that text, else one made now.
    std::unique_ptr<QTextDocument> take(const ReportObject& object, int row, const QString& text);
    // Keeps the document of `object` at master row `row`, done with while pages were found, for
    // drawing that row, if the documents kept stay within their budget.
    void keep(const ReportObject& object, int row, const QString& text,
              std::unique_ptr<QTextDocument> document);
    // Drops every prepared document (the page was set up anew, say).
    void clear();

    // A document of `object` showing `text`, laid out at the report's width, made now.
    std::unique_ptr<QTextDocument> make(const ReportObject& object, const QString& text);

private:
    struct Prepared {
        QString text;
        std::future<std::unique_ptr<QTextDocument>> document;
    };
    struct Kept {
        QString text;
        std::unique_ptr<QTextDocument> document;
        qsizetype bytes = 0;
    };
    using Key = std::pair<const ReportObject*, int>;
    static constexpr qsizetype maxPixmapBytes = 32 * 1024 * 1024;
    static constexpr qsizetype maxKeptBytes = 64 * 1024 * 1024;

    // Drops the documents prepared for rows before `row` or too far after it (a page far away
    // was shown).
    void dropOutside(int row);
    // Made on any thread: pictures met in rich text are decoded once for every document that
    // shows them.
    static std::unique_ptr<QTextDocument> build(const ReportObject& object, const QString& text);
    void drawPicturesOnce(QTextDocument& document);

    QThread* owner_;
    QThreadPool workers_;
    std::map<Key, Prepared> prepared_;
    std::map<Key, Kept> kept_;
    qsizetype keptBytes_ = 0;
    QCache<QString, QPixmap> pixmaps_{maxPixmapBytes};
};
