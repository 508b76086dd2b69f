/*
 * Shows one Legacy person in a read-only tabbed dialog whose widgets are each bound to a dataset
 * of the TdmLegacy module. Its pages hold a details grid, partner, child and parent grids, an
 * events grid with a description preview, a to-do grid with a navigator, and three note memos. The
 * constructor builds the pages, opens the module's datasets and reads the grids and memos once;
 * the destructor closes the datasets again. The memos are refilled whenever ado_ir reports a data
 * change, and the event Details button is visible only on the Events page.
 */
#include "fLegacyDetail.h"

#include "DisplayRules.h"
#include "FamilyDetailPages.h"
#include "dmLegacy.h"
#include "store/Dataset.h"
#include "widgets/DataGrid.h"
#include "widgets/ErrorReport.h"
#include "widgets/ListPage.h"
#include "widgets/PropertyGrid.h"
#include "widgets/RecordNavigator.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr const char* detailWindow = "Legacy person detail";
// Index of the Events tab, the third one added in the constructor after Details and Family.
// pageChanged compares against it, so reordering the tabs means changing this value.
constexpr int eventsPage = 2;
// Number of lines given to the Desc preview of the events grid.
constexpr int eventPreviewLines = 15;

// "12 Mar 1900    Location: London": a date and the place that goes with it on one row.
PropertyEditor dateAndPlace(const char* dateField, const char* placeField) {
    // The field names are captured as raw pointers, so they must outlive the editor; every caller
    // passes string literals. An empty place drops the Location part and leaves only the formatted
    // date.
    return PropertyEditor::shown([dateField, placeField](const Dataset& person) {
        const QString date = FormatLegacyDate(person.text(QString::fromLatin1(dateField)));
        const QString place = person.text(QString::fromLatin1(placeField));
        return place.isEmpty() ? date : date + QStringLiteral("    Location: ") + place;
    });
}

} // namespace

TfmLegacyDetail::TfmLegacyDetail(TdmLegacy& dm, QWidget* parent)
    : QDialog(parent)
    , dm_(dm) {
    setObjectName(QStringLiteral("fmLegacyDetail"));
    setWindowTitle(QStringLiteral("Person Details"));
    pcLegacy = new QTabWidget;
    pcLegacy->setObjectName(QStringLiteral("pcLegacy"));
    pcLegacy->addTab(buildDetailsPage(), QStringLiteral("Details"));
    pcLegacy->addTab(buildFamilyPage(), QStringLiteral("Family"));
    pcLegacy->addTab(buildEventsPage(), QStringLiteral("Events"));
    pcLegacy->addTab(buildToDoPage(), QStringLiteral("To Do Items"));
    // The memo pages add their own tabs, so they land at indices 4 to 6, after the four pages
    // built above.
    edResearchNotes =
        addNotesPage("edResearchNotes", QStringLiteral("Research Notes"), QStringLiteral("Notes"));
    edReference = addNotesPage("edReference", QStringLiteral("Reference Notes"),
                               QStringLiteral("References"));
    edMedical =
        addNotesPage("edMedical", QStringLiteral("Medical Notes"), QStringLiteral("Medical"));

    btnEventDetails = new QPushButton(QStringLiteral("Details"));
    btnEventDetails->setObjectName(QStringLiteral("btnEventDetails"));
    btnEventDetails->setAutoDefault(false);
    // gvIndivEvents is only set by buildEventsPage, so this connection has to come after the tabs
    // are built.
    connect(btnEventDetails, &QPushButton::clicked, gvIndivEvents, &DataGrid::togglePreview);
    btnClose = new QPushButton(QStringLiteral("Cancel"));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnEventDetails);
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcLegacy);
    layout->addLayout(buttons);

    connect(pcLegacy, &QTabWidget::currentChanged, this, &TfmLegacyDetail::pageChanged);
    // The memos follow ado_ir: any data change there refills all three of them.
    connect(dm_.ado_ir, &Dataset::dataChanged, this, &TfmLegacyDetail::readNotes);
    // The datasets are opened before the grids and memos read their values, so those first reads
    // see the person's rows.
    runReportingErrors([this] { dm_.OpenLegacyDatasets(); });
    for (PropertyGrid* grid : {vgPersonDetails, vgParents, vgToDo})
        grid->readValues();
    readNotes();
    // The first addTab already made index 0 current, so setCurrentIndex(0) emits no currentChanged
    // signal. pageChanged(0) is therefore called directly to hide the Details button.
    pcLegacy->setCurrentIndex(0);
    pageChanged(0);
    resize(820, 600);
}

TfmLegacyDetail::~TfmLegacyDetail() {
    // Closes what the constructor opened with OpenLegacyDatasets.
    runReportingErrors([this] { dm_.CloseLegacyDatasets(); });
}

QWidget* TfmLegacyDetail::buildDetailsPage() {
    vgPersonDetails = makePropertyGrid("vgPersonDetails", dm_.ado_ir);
    // ruled binds this window's name and the grid name, so each row asks the display rules about
    // one field of vgPersonDetails.
    const auto ruled = [](const char* field) {
        return shownByRule(detailWindow, "vgPersonDetails", field);
    };
    PropertyCategory* general = vgPersonDetails->addCategory(QStringLiteral("General"));
    general->addRow(QStringLiteral("Surname"), QStringLiteral("Surname"), ruled("Surname"));
    general->addRow(QStringLiteral("GivenName"), QStringLiteral("Given Name"), ruled("GivenName"));
    general->addRow(QStringLiteral("Gender"), QStringLiteral("Gender"), ruled("Gender"));
    general->addRow(QStringLiteral("Living"), QStringLiteral("Living"), ruled("Living"));
    // Each event gets one category. Its date row is built with dateAndPlace instead of the rules,
    // and it is followed by one ruled row per note field. Death is the only event with two note
    // fields, the cause and the notes.
    const struct {
        const char* category;
        const char* dateCaption;
        const char* date;
        const char* place;
        std::vector<std::pair<const char*, const char*>> notes;
    } events[] = {
        {"Birth Details", "Born", "BirthD", "BirthLoc", {{"BirthNote", "Birth Notes"}}},
        {"Christening Details",
         "Christened",
         "ChrisD",
         "ChrisLoc",
         {{"ChrisNote", "Christening Notes"}}},
        {"Death Details",
         "Died",
         "DeathD",
         "DeathLoc",
         {{"DeathCause", "Cause of Death"}, {"DeathNote", "Death Notes"}}},
        {"Burial Details", "Buried", "BuriedD", "BuriedLoc", {{"BuriedNote", "Burial Notes"}}},
    };
    for (const auto& event : events) {
        PropertyCategory* category =
            vgPersonDetails->addCategory(QString::fromLatin1(event.category));
        category->addRow(QString::fromLatin1(event.date), QString::fromLatin1(event.dateCaption),
                         dateAndPlace(event.date, event.place));
        for (const auto& [field, caption] : event.notes)
            category->addRow(QString::fromLatin1(field), QString::fromLatin1(caption),
                             ruled(field));
    }
    return vgPersonDetails;
}

QWidget* TfmLegacyDetail::buildFamilyPage() {
    gvFamily = makeDetailGrid("gvFamily", "gvFamily");
    // Partners come from ado_mw and children from ado_cr, while the parents grid reads
    // ado_parents.
    showListColumns(*gvFamily, dm_.ado_mw,
                    {{"IDIR"},
                     {"IDMR"},
                     {"Surname"},
                     {"GivenName", "Given Names"},
                     {"MDate", "Date"},
                     {"Location"}});
    tvChildren = makeDetailGrid("tvChildren", "tvChildren");
    showListColumns(*tvChildren, dm_.ado_cr,
                    {{"IDMR"},
                     {"IDIR"},
                     {"Surname"},
                     {"GivenName", "Given Names"},
                     {"Gender"},
                     {"Living"},
                     {"BirthD", "Born"},
                     {"DeathD", "Died"}});
    vgParents = makePropertyGrid("vgParents", dm_.ado_parents);
    PropertyCategory* parents = vgParents->addCategory(QStringLiteral("Parents"));
    parents->addRow(QStringLiteral("IDMR"), QStringLiteral("IDMR"),
                    shownByRule(detailWindow, "vgParents", "IDMR"));
    // The Father and Mother rows are keyed by the surname fields but built by partnerName from
    // both the surname and the given-name fields.
    parents->addRow(QStringLiteral("HusbSurname"), QStringLiteral("Father"),
                    partnerName("HusbSurname", "HusbGivenName"));
    parents->addRow(QStringLiteral("WifeSurname"), QStringLiteral("Mother"),
                    partnerName("WifeSurname", "WifeGivenName"));
    // The rules are applied only after both grids have their columns.
    for (DataGrid* grid : {gvFamily, tvChildren})
        showByRules(*grid, detailWindow);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsFFamily"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(sectionLabel(QStringLiteral("    Partners/Spouses")));
    // Stretch factors 2, 3 and 1 split the page's height between the partners, children and
    // parents.
    layout->addWidget(gvFamily, 2);
    layout->addWidget(sectionLabel(QStringLiteral("    Children")));
    layout->addWidget(tvChildren, 3);
    layout->addWidget(vgParents, 1);
    return page;
}

QWidget* TfmLegacyDetail::buildEventsPage() {
    gvIndivEvents = makeDetailGrid("gvIndivEvents", "gvIndivEvents");
    showListColumns(*gvIndivEvents, dm_.ado_ev,
                    {{"IDIR"}, {"EventD", "Date"}, {"EventType", "Event"}, {"Location"}});
    // The Desc field becomes a preview of eventPreviewLines lines, which btnEventDetails toggles.
    gvIndivEvents->setPreviewField(QStringLiteral("Desc"), eventPreviewLines);
    showByRules(*gvIndivEvents, detailWindow);
    return titledPage("tsEvents", QStringLiteral("    Events"), gvIndivEvents);
}

QWidget* TfmLegacyDetail::buildToDoPage() {
    vgToDo = makePropertyGrid("vgToDo", dm_.ado_todo);
    PropertyCategory* items = vgToDo->addCategory(QStringLiteral("To Do Items"));
    const std::pair<const char*, const char*> rows[] = {
        {"ToDoName", "Name"},    {"Status", "Status"},   {"ToDoType", "Type"},
        {"OpenedD", "Opened"},   {"ClosedD", "Closed"},  {"Priority", "Priority"},
        {"Desc", "Description"}, {"Results", "Results"}, {"FilingRef", "FilingRef"}};
    // Every to-do row goes through this window's rules for the vgToDo grid.
    for (const auto& [field, caption] : rows)
        items->addRow(QString::fromLatin1(field), QString::fromLatin1(caption),
                      shownByRule(detailWindow, "vgToDo", field));
    auto* navigator = new RecordNavigator;
    navigator->setObjectName(QStringLiteral("navToDo"));
    // Only the movement buttons are shown. The navigator works on ado_todo, the same dataset the
    // grid above is bound to.
    navigator->setVisibleButtons(RecordNavigator::movementButtons());
    navigator->setDataset(dm_.ado_todo);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsToDo"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(vgToDo);
    layout->addWidget(navigator);
    return page;
}

QPlainTextEdit* TfmLegacyDetail::addNotesPage(const char* name, const QString& title,
                                              const QString& field) {
    auto* notes = new QPlainTextEdit;
    notes->setObjectName(QString::fromLatin1(name));
    notes->setReadOnly(true);
    // The field property holds the column name that readNotes reads back, which ties each memo to
    // its column.
    notes->setProperty("field", field);
    // The tab is added here, so the caller only keeps the returned editor.
    pcLegacy->addTab(titledPage(nullptr, QStringLiteral("    ") + title, notes), title);
    return notes;
}

void TfmLegacyDetail::pageChanged(int page) {
    // The button toggles the events preview, so it is shown only while that page is current.
    btnEventDetails->setVisible(page == eventsPage);
}

// The three memos show the person's notes as they stand; nothing here writes to the file.
void TfmLegacyDetail::readNotes() {
    // onRow blanks all three memos when ado_ir is closed or empty. A field the dataset lacks
    // (fieldIndex below zero) blanks only its own memo, so a dataset without a Medical column
    // leaves the Medical page empty instead of failing.
    const Dataset& person = *dm_.ado_ir;
    const bool onRow = person.active() && !person.isEmpty();
    for (QPlainTextEdit* notes : {edResearchNotes, edReference, edMedical}) {
        const QString field = notes->property("field").toString();
        notes->setPlainText(onRow && person.fieldIndex(field) >= 0 ? person.text(field)
                                                                   : QString());
    }
}
