/*
 * Shows one RY3 person in a read-only tabbed dialog whose pages are each bound to a dataset of the
 * TdmRy3 module. The pages are the details beside the parents, the spouses and children, and the
 * events, research log and notes grids. The constructor builds the pages in tab order, reads the
 * two property grids once and selects the first tab. It opens and closes no datasets itself; it
 * works with the module's datasets as they stand.
 */
#include "fRy3Detail.h"

#include "FamilyDetailPages.h"
#include "dmRy3.h"
#include "store/Dataset.h"
#include "widgets/DataGrid.h"
#include "widgets/PropertyGrid.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Window name under which the display rules are looked up for every ruled row and grid here.
constexpr const char* detailWindow = "RY3 person detail";

} // namespace

TfmRy3Detail::TfmRy3Detail(TdmRy3& dm, QWidget* parent)
    : QDialog(parent)
    , dm_(dm) {
    setObjectName(QStringLiteral("fmRy3Detail"));
    setWindowTitle(QStringLiteral("Person Details"));
    pcRY3 = new QTabWidget;
    pcRY3->setObjectName(QStringLiteral("pcRY3"));
    pcRY3->addTab(buildDetailsPage(), QStringLiteral("Details"));
    pcRY3->addTab(buildFamilyPage(), QStringLiteral("Family"));
    // listPage adds its tab itself, so these three calls fix the order Events, Research and Notes
    // after Details and Family. They also need pcRY3 to exist already.
    gEventsTv = listPage("gEventsTv", "Events", "Events", dm_.tbEventHdr,
                         {{"Event"}, {"Date"}, {"Address"}, {"Place"}, {"State"}, {"Country"}});
    // The research dates are date-times, shown as the file keeps them.
    gResearchTV = listPage("gResearchTV", "Research", "Research Log", dm_.tbResearch,
                           {{"TASK", "Task"},
                            {"REPOSREF", "Repository"},
                            {"SOURCEREF", "Source"},
                            {"STARTED", "Started"},
                            {"UPDATED", "Last Updated"},
                            {"COMPLETED", "Complete"},
                            {"NOTES", "Notes"}});
    gNotesTv = listPage("gNotesTv", "Notes", "Notes", dm_.tbText,
                        {{"SUBJECT", "Subject"}, {"AUTHOR", "Author"}, {"TEXT", "Text"}});

    btnClose = new QPushButton(QStringLiteral("Cancel"));
    btnClose->setObjectName(QStringLiteral("btnClose"));
    connect(btnClose, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnClose);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcRY3);
    layout->addLayout(buttons);
    // The property grids are read only here; no signal is connected to read them again.
    for (PropertyGrid* grid : {vgPersonDetails, vgParents})
        grid->readValues();
    pcRY3->setCurrentIndex(0);
    resize(820, 600);
}

QWidget* TfmRy3Detail::buildDetailsPage() {
    // The person fields come from tbName and the parents from tbParents, and the two grids share
    // this page with equal stretch.
    vgPersonDetails = makePropertyGrid("vgPersonDetails", dm_.tbName);
    const auto ruled = [](const char* field) {
        return shownByRule(detailWindow, "vgPersonDetails", field);
    };
    PropertyCategory* general = vgPersonDetails->addCategory(QStringLiteral("General"));
    general->addRow(QStringLiteral("SURNAME"), QStringLiteral("Surname"), ruled("SURNAME"));
    general->addRow(QStringLiteral("Given"), QStringLiteral("Given"), ruled("Given"));
    general->addRow(QStringLiteral("SEX"), QStringLiteral("Gender"), ruled("SEX"));
    general->addRow(QStringLiteral("DECEASED"), QStringLiteral("Living"), ruled("DECEASED"));
    vgPersonDetails->addCategory(QStringLiteral("Birth Details"))
        ->addRow(QStringLiteral("BORN_YMD"), QStringLiteral("Born"), ruled("BORN_YMD"));
    vgPersonDetails->addCategory(QStringLiteral("Death Details"))
        ->addRow(QStringLiteral("DIED_YMD"), QStringLiteral("Died"), ruled("DIED_YMD"));

    vgParents = makePropertyGrid("vgParents", dm_.tbParents);
    PropertyCategory* parents = vgParents->addCategory(QStringLiteral("Parents"));
    // The Father and Mother rows are keyed by the surname fields but built by partnerName from the
    // surname and given-name fields.
    parents->addRow(QStringLiteral("FSurname"), QStringLiteral("Father"),
                    partnerName("FSurname", "FGiven"));
    parents->addRow(QStringLiteral("MSurname"), QStringLiteral("Mother"),
                    partnerName("MSurname", "MGiven"));
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsDetails"));
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(vgPersonDetails, 1);
    layout->addWidget(vgParents, 1);
    return page;
}

QWidget* TfmRy3Detail::buildFamilyPage() {
    gvFamily = makeDetailGrid("gvFamily", "gvFamily");
    showListColumns(*gvFamily, dm_.qSpouse, {{"Surname"}, {"Given"}});
    gChildrenTv = makeDetailGrid("gChildren", "gChildrenTv");
    showListColumns(*gChildrenTv, dm_.qChild,
                    {{"Surname"}, {"Given"}, {"Gender"}, {"Born"}, {"Died"}});
    // Only the children grid goes through the rules; the spouse grid keeps the two columns set
    // above.
    showByRules(*gChildrenTv, detailWindow);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsFamily"));
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(sectionLabel(QStringLiteral("    Partners/Spouses")));
    layout->addWidget(gvFamily, 2);
    layout->addWidget(sectionLabel(QStringLiteral("    Children")));
    layout->addWidget(gChildrenTv, 3);
    return page;
}

// A page of one grid under its title, the grid's columns shown through the window's rules.
DataGrid* TfmRy3Detail::listPage(const char* name, const char* tab, const char* title,
                                 Dataset* dataset, const std::vector<ListColumn>& columns) {
    DataGrid* grid = makeDetailGrid(name, name);
    showListColumns(*grid, dataset, columns);
    showByRules(*grid, detailWindow);
    // The title is indented with four spaces, matching the section labels of the family page.
    pcRY3->addTab(titledPage(nullptr, QStringLiteral("    ") + QLatin1String(title), grid),
                  QLatin1String(tab));
    return grid;
}
