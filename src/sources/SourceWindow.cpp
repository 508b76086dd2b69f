/*
 * Builds the editors of one source in a fixed order, each bound through DetailWindow's helpers or
 * the binder to a field of the sources dataset, with a few labels chosen by the Labels mode. The
 * type and media drop-downs draw on two fixed lists that are sorted once, at their first use, and
 * kept for the run. An event filter keeps Enter out of the title, and joinTitleLines flattens line
 * breaks that reached it another way, such as by pasting.
 */
#include "SourceWindow.h"

#include "store/Dataset.h"
#include "widgets/FieldBinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

// Takes its list by value so the static lists below can be sorted in their own initialisers; the
// sort is case-sensitive.
QStringList sorted(QStringList items) {
    items.sort();
    return items;
}

// Rows a drop-down list shows at once.
constexpr int typeRowsShown = 15;
// The media list has 12 entries, so showing 10 means a short scroll; the type list scrolls by 15.
constexpr int mediaRowsShown = 10;
constexpr int titleLines = 3;
constexpr int notesLines = 6;

// Fixes the height to whole text lines, so the layout neither grows nor shrinks the editor: with a
// line spacing of 16, a document margin of 4 and 3 lines, the height is 48 + 8 + 4 = 60 pixels.
void setLines(QPlainTextEdit* editor, int lines) {
    editor->setFixedHeight(editor->fontMetrics().lineSpacing() * lines +
                           2 * int(editor->document()->documentMargin()) + 4);
}

} // namespace

// Built on the first call and returned by reference, so every caller shares the same sorted list.
const QStringList& SourceWindow::sourceTypes() {
    // "Baptism " ends in a space, as it always has: stored values keep matching it.
    static const QStringList types = sorted({
        QStringLiteral("Baptism "),
        QStringLiteral("Bible Record"),
        QStringLiteral("Bibliography"),
        QStringLiteral("Biography"),
        QStringLiteral("Birth"),
        QStringLiteral("Business Record"),
        QStringLiteral("Cemetery"),
        QStringLiteral("Census"),
        QStringLiteral("Christening"),
        QStringLiteral("Church History"),
        QStringLiteral("Church Record"),
        QStringLiteral("Collected Works"),
        QStringLiteral("Convict"),
        QStringLiteral("Convict Indent"),
        QStringLiteral("Court Record, Civil"),
        QStringLiteral("Court Record, Criminal"),
        QStringLiteral("Death"),
        QStringLiteral("Directory"),
        QStringLiteral("Divorce"),
        QStringLiteral("Electoral Role"),
        QStringLiteral("Emigration & Immigration"),
        QStringLiteral("Emmigration"),
        QStringLiteral("Employment"),
        QStringLiteral("Encyclopedia"),
        QStringLiteral("Funeral Record"),
        QStringLiteral("Gazette"),
        QStringLiteral("Genealogy"),
        QStringLiteral("Government"),
        QStringLiteral("Guardian/Ward Record"),
        QStringLiteral("Histories"),
        QStringLiteral("Immigration"),
        QStringLiteral("Indexes"),
        QStringLiteral("Inventory"),
        QStringLiteral("Land & Property"),
        QStringLiteral("Map"),
        QStringLiteral("Marriage"),
        QStringLiteral("Medical Record"),
        QStringLiteral("Military Record"),
        QStringLiteral("Naturalization"),
        QStringLiteral("Newspaper"),
        QStringLiteral("Obituary"),
        QStringLiteral("Orphan"),
        QStringLiteral("Pension"),
        QStringLiteral("Periodical"),
        QStringLiteral("Postal Guide"),
        QStringLiteral("Prison Record"),
        QStringLiteral("Probate Record"),
        QStringLiteral("School Record"),
        QStringLiteral("Shipping"),
        QStringLiteral("Stillbirth"),
        QStringLiteral("Tax Record"),
        QStringLiteral("Town Record"),
        QStringLiteral("Voting Register"),
        QStringLiteral("Yearbook"),
    });
    return types;
}

const QStringList& SourceWindow::sourceMedia() {
    static const QStringList media = sorted({
        QStringLiteral("Book"),
        QStringLiteral("CD-ROM"),
        QStringLiteral("DVD"),
        QStringLiteral("Electronic File"),
        QStringLiteral("Journal"),
        QStringLiteral("Log"),
        QStringLiteral("Map/Chart"),
        QStringLiteral("Microfiche"),
        QStringLiteral("Microfilm"),
        QStringLiteral("Other"),
        QStringLiteral("Photograph"),
        QStringLiteral("Transcript"),
    });
    return media;
}

SourceWindow::SourceWindow(Dataset& sources, const QString& caption, Labels labels, QWidget* parent)
    : DetailWindow(sources, caption, parent) {
    const bool popup = labels == Labels::Popup;
    // Picks the detail or the popup wording: label("Type", "Source Type") gives "Type" in Source
    // Detail and "Source Type" in the popup.
    const auto label = [popup](const char* detail, const char* shown) {
        return QString::fromLatin1(popup ? shown : detail);
    };
    dbeTitle = addMemo("dbeTitle", QStringLiteral("Title"), QStringLiteral("title_full"));
    setLines(dbeTitle, titleLines);
    // The filter lets eventFilter below see the title's key presses before the editor does.
    dbeTitle->installEventFilter(this);
    dbePeriod = addText("dbePeriod", QStringLiteral("Period"), QStringLiteral("period"));
    dbeType =
        addCombo("dbeType", label("Type", "Source Type"), QStringLiteral("type"), sourceTypes());
    dbeType->setMaxVisibleItems(typeRowsShown);
    dbeMedia =
        addCombo("dbeMedia", QStringLiteral("Media"), QStringLiteral("media"), sourceMedia());
    dbeMedia->setMaxVisibleItems(mediaRowsShown);
    dbeAuthor = addText("dbeAuthor", QStringLiteral("Author"), QStringLiteral("author"));
    dbePublisher =
        addText("dbePublisher", QStringLiteral("Publisher"), QStringLiteral("publisher"));
    dbePublished =
        addText("dbePublished", label("Year Published", "Published"), QStringLiteral("published"));
    dbeLocation =
        addText("dbeLocation", label("Location", "File Location"), QStringLiteral("location"));
    dbeReference =
        addText("dbeReference", QStringLiteral("File Reference"), QStringLiteral("reference"));
    // The check box carries its own text, so it is bound directly and added under an empty label.
    dbeOnFile = new QCheckBox(QStringLiteral("Copy on File"), this);
    dbeOnFile->setObjectName(QStringLiteral("dbeOnFile"));
    binder()->bindCheck(dbeOnFile, QStringLiteral("onfile"));
    addRow(QString(), dbeOnFile);
    dbeNotes = addMemo("dbeNotes", QStringLiteral("Notes"), QStringLiteral("note"));
    setLines(dbeNotes, notesLines);
    // Each single-line editor is kept at least about 50 average characters wide, for example 350
    // pixels when a character averages 7.
    for (QLineEdit* editor : {dbePeriod, dbeAuthor, dbePublisher, dbeLocation, dbeReference})
        editor->setMinimumWidth(editor->fontMetrics().averageCharWidth() * 50);
    setFirstEditor(dbeTitle);
}

// Enter does not start a new line in the title.
bool SourceWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == dbeTitle && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Returning true drops the key, so no line break is typed; every other key, and every
        // other watched object, goes on to DetailWindow.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            return true;
    }
    return DetailWindow::eventFilter(watched, event);
}

void SourceWindow::joinTitleLines() {
    const QString field = QStringLiteral("title_full");
    const QString title = dataset().text(field);
    // simplified turns each run of whitespace, line breaks included, into one space and trims the
    // ends, so "Parish\r\nregister " becomes "Parish register"; a title without a line break is
    // left as it is, double spaces and all.
    if (title.contains(QLatin1Char('\n')) || title.contains(QLatin1Char('\r')))
        dataset().setValue(field, title.simplified());
}
