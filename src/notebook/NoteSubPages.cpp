/*
 * Builds the four sub-record pages of a Note, each a SubRecordPage bound to one detail dataset of
 * the data module (persons, correspondence, research, documents). Each page gets its grid columns,
 * its New, Edit and Delete commands, and a factory for its modal edit window. Each builder only
 * configures and returns the page. The window factories and the documents page's Open command keep
 * references to the data module and the host, so both must outlive the pages. The correspondence,
 * research and documents pages also get a preview command for one text column, and the documents
 * page alone gets an extra command that hands the current row's path to the host.
 */
#include "NoteSubPages.h"

#include "NotebookHost.h"
#include "fNotebookCorrespondence.h"
#include "fNotebookDocuments.h"
#include "fNotebookPersons.h"
#include "fNotebookResearch.h"
#include "store/datamod.h"
#include "widgets/DataGrid.h"
#include "widgets/SubRecordPage.h"

#include <QAction>
#include <QKeySequence>

namespace {

// The factory of a page's modal window.
template <typename Window>
SubRecordPage::WindowFactory windowOf(Tdm& dm) {
    // The lambda captures the data module by reference, so it must outlive every page holding the
    // factory; each call builds a fresh window of the given type, passing the widget it receives
    // as the parent argument, and hands it back as a unique_ptr.
    return [&dm](QWidget* parent) { return std::make_unique<Window>(dm, parent); };
}

// One line count shared by the three pages that have a preview, passed as the last argument of
// each setPreview call.
constexpr int previewLines = 10;

} // namespace

SubRecordPage* buildPersonsPage(Tdm& dm) {
    auto* page = new SubRecordPage(*dm.tbPer, QStringLiteral(" Included Persons"),
                                   windowOf<TfmNotebookPersons>(dm),
                                   QStringLiteral("delete an Included Person."));
    page->setObjectName(QStringLiteral("tsPersons"));
    // Each pair gives a field of the page's dataset and the heading the grid shows for it.
    page->setColumns("gvPersons",
                     {{"key", "ID"},
                      {"item", "Item"},
                      {"sname", "Surname"},
                      {"gname", "Given Name/s"},
                      {"age", "Age"},
                      {"event", "Event"},
                      {"role", "Role"},
                      {"date_type", "Date Type"},
                      {"date", "Date"},
                      {"location", "Location"},
                      {"rin", "RIN"}},
                     QStringLiteral("gname"));
    page->setCommands({"PersonAdd", QStringLiteral("New     ")},
                      {"PersonEdit", QStringLiteral("Edit    ")},
                      {"PersonDelete", QStringLiteral("Delete  ")});
    // Ctrl+N is its second shortcut, for the page only: the Note's New keeps its own.
    page->newAction()->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    // With the context limited to the page and its children, Ctrl+N fires only while focus is
    // inside this page, so the same keys pressed elsewhere in the Note window still reach the
    // Note's own New.
    page->newAction()->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // Qt triggers an action's shortcut only when the action belongs to a shown widget, so the page
    // must hold its own New action for Ctrl+N to work.
    page->addAction(page->newAction());
    return page;
}

SubRecordPage* buildCorrespondencePage(Tdm& dm) {
    auto* page = new SubRecordPage(*dm.tbCor, QStringLiteral(" Correspondence"),
                                   windowOf<TfmNotebookCorrespondence>(dm),
                                   QStringLiteral("delete a Correspondence Item"));
    page->setObjectName(QStringLiteral("tsCorrespondence"));
    page->setColumns("gvCorrespondence",
                     {{"item", "Item"},
                      {"type", "Direction"},
                      {"name", "Contact"},
                      {"method", "Method"},
                      {"todate", "Date Rec/Sent"},
                      {"reply", "Reply Date"},
                      {"reference", "Details"}},
                     QStringLiteral("name"));
    // Unlike the persons page, these commands carry a third text as well, a hint for each command.
    page->setCommands({"CorrespondenceAdd", QStringLiteral("New    "),
                       QStringLiteral("Add a new correspondence log entry")},
                      {"CorrespondenceEdit", QStringLiteral("Edit    "),
                       QStringLiteral("Edit the selected correspondence log entr")},
                      {"CorrespondenceDelete", QStringLiteral("Delete  "),
                       QStringLiteral("Delete the selected correspondence log entr")});
    // The preview shows the reference column, which the grid heads Details, with Hide Details as
    // the command's other label.
    page->setPreview({"CorrespondenceShow", QStringLiteral("Show Details"),
                      QStringLiteral("Display/hide the detail of the correspondence")},
                     QStringLiteral("reference"), QStringLiteral("Hide Details"), previewLines);
    return page;
}

// The research items can also be changed in the grid itself.
SubRecordPage* buildResearchPage(Tdm& dm) {
    auto* page = new SubRecordPage(*dm.tbRes, QStringLiteral(" Research Log"),
                                   windowOf<TfmNotebookResearch>(dm),
                                   QStringLiteral("delete a Research item."));
    page->setObjectName(QStringLiteral("tsResearch"));
    page->setColumns("gvResearch",
                     {{"item", "Item"},
                      {"repository", "Repository"},
                      {"document", "Item"},
                      {"callno", "Call #"},
                      {"Info_Required", "Info Required"},
                      {"checked", "Checked"},
                      {"datechk", "Date Checked"},
                      {"results", "Results"}},
                     QStringLiteral("document"));
    // The setup receives the page's DataGrid; turning read-only off is what lets research rows be
    // edited in place, with the item column passed as fixed.
    page->setGridSetUp([](DataGrid& grid) {
        grid.setFixedColumns({QStringLiteral("item")});
        grid.setReadOnly(false);
    });
    page->setCommands({"ResearchAdd", QStringLiteral("New     ")},
                      {"ResearchEdit", QStringLiteral("Edit    ")},
                      {"ResearchDelete", QStringLiteral("Delete  ")});
    page->setPreview({"ResearchShow", QStringLiteral("Preview Results")}, QStringLiteral("results"),
                     QStringLiteral("Hide Preview"), previewLines);
    return page;
}

SubRecordPage* buildDocumentsPage(Tdm& dm, NotebookHost& host) {
    auto* page = new SubRecordPage(*dm.tbDoc, QStringLiteral(" Assoc. Documents"),
                                   windowOf<TfmNotebookDocuments>(dm),
                                   QStringLiteral("delete an Associated Document"));
    page->setObjectName(QStringLiteral("tsAssocDocuments"));
    page->setColumns("gvAssocDocuments",
                     {{"item", "Item"},
                      {"document", "Document"},
                      {"format", "Format"},
                      {"fileno", "Call #"},
                      {"pathname", "Linked"},
                      {"comments", "Notes"}},
                     QStringLiteral("pathname"));
    page->setCommands({"DocumentsAdd", QStringLiteral("New")},
                      {"DocumentsEdit", QStringLiteral("Edit    ")},
                      {"DocumentsDelete", QStringLiteral("Delete")});
    page->setPreview({"DocumentsShow", QStringLiteral("Show Comments")}, QStringLiteral("comments"),
                     QStringLiteral("Hide Comments"), previewLines);
    // A row without a path opens nothing, which the host reports as a file not found.
    QAction* open = page->addCommand({"DocumentsOpen", QStringLiteral("&Open Document")});
    // The page is the connection's context, so the slot is dropped when the page is destroyed; dm
    // and host are captured by reference and must stay alive until then.
    QObject::connect(open, &QAction::triggered, page, [&dm, &host] {
        const Dataset& documents = *dm.tbDoc;
        // A closed dataset, or one without rows, has no current pathname to read. For example,
        // with tbDoc open but empty, openLink receives QString().
        const bool hasRow = documents.active() && !documents.isEmpty();
        host.openLink(hasRow ? documents.text(QStringLiteral("pathname")) : QString());
    });
    return page;
}
