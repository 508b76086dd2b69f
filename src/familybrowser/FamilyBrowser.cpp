/*
 * Builds a browser over a family file's people list: a ListPage on the given dataset, laid out
 * from a FamilyBrowserSpec, above a panel with a filter editor, Filter and Details buttons and
 * command links. The four person commands go through transfer, which does nothing on a closed or
 * empty list and otherwise turns the focused row into a FamilyPerson with spec_.person before
 * handing it on. The Filter command switches between the editor's condition and the full list and
 * changes its own caption to match. Details passes spec_.detailId of the row to the showPerson
 * callback.
 */
#include "FamilyBrowser.h"

#include "FamilyDetailPages.h"
#include "store/AppState.h"
#include "widgets/Actions.h"
#include "widgets/ErrorReport.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

const QString filterOnCaption = QStringLiteral("Apply &Filter");
const QString filterOffCaption = QStringLiteral("&Clear");

} // namespace

FamilyBrowser::FamilyBrowser(FamilyBrowserSpec spec, Dataset* list, Tdm& dm, AppState& state,
                             std::function<void(qint64 id)> showPerson, QWidget* parent)
    : QWidget(parent)
    , spec_(std::move(spec))
    , dataset_(list)
    , dm_(dm)
    , state_(state)
    , showPerson_(std::move(showPerson)) {
    setObjectName(QString::fromLatin1(spec_.name));
    // The actions must exist first, because the list page spec copies their pointers for its menu
    // and view action.
    buildActions();
    list_ = new ListPage({.name = spec_.grid,
                          .viewName = spec_.view,
                          .dataset = dataset_,
                          .columns = spec_.columns,
                          .hidden = spec_.hidden,
                          .hint = QString::fromUtf8(spec_.hint),
                          .menu = spec_.menu,
                          .actions = {CreateNoteAction, AddtoNoteAction, nullptr,
                                      CreatePersonAction, AddtoPersonAction, nullptr},
                          .viewAction = ViewPerson});
    list_->setHeaderOrders(spec_.headerOrders);
    // The columns share the width of the page between them.
    list_->view()->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    list_->setGroupBoxVisible(false);
    showByRules(*list_, spec_.ruleWindow);
    list_->applySettings(state_.SystemSettings);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(list_, 1);
    layout->addWidget(buildBottomPanel());
}

void FamilyBrowser::buildActions() {
    using W = FamilyBrowser;
    // spec_.actionNames is read at indices 0 to 5, so it must hold at least six names.
    const char* const* names = spec_.actionNames;
    const ActionSpec specs[] = {
        {&FilterPersons,
         names[0],
         "Apply &Filter",
         "",
         {},
         nullptr,
         command(this, &W::FilterPersonsExecute),
         spec_.category},
        {&AddtoNoteAction,
         names[1],
         "Link the selected person to the current Note",
         "",
         {},
         nullptr,
         command(this, &W::AddtoNoteExecute),
         spec_.category},
        {&AddtoPersonAction,
         names[2],
         "Link the selected to Included Persons",
         "",
         {},
         nullptr,
         command(this, &W::AddtoPersonExecute),
         spec_.category},
        {&CreatePersonAction,
         names[3],
         "Create an Included Persons record for the selected person",
         "",
         {},
         nullptr,
         command(this, &W::CreatePersonExecute),
         spec_.category},
        {&CreateNoteAction,
         names[4],
         "Create a Note for the selected person",
         "",
         {},
         nullptr,
         command(this, &W::CreateNoteExecute),
         spec_.category},
        {&ViewPerson,
         names[5],
         "&Details",
         "",
         {},
         nullptr,
         command(this, &W::ViewPersonExecute),
         spec_.category},
    };
    makeActions(this, specs);
    // Linking an included person is there for its command, not offered in the menu.
    AddtoPersonAction->setVisible(false);
}

QWidget* FamilyBrowser::buildBottomPanel() {
    // These widgets are created without a parent; adding them to the layouts of panel makes panel
    // their parent.
    auto* filterButton = new QToolButton;
    filterButton->setObjectName(QStringLiteral("btnLFilter"));
    filterButton->setDefaultAction(FilterPersons);
    auto* viewButton = new QToolButton;
    viewButton->setObjectName(QStringLiteral("btnLView"));
    viewButton->setDefaultAction(ViewPerson);
    // filterEditor_ is set only here, and FilterPersonsExecute reads its condition, so the panel
    // must be built before the filter is used.
    filterEditor_ = new FilterConditionEditor(spec_.filterColumns);
    filterEditor_->setObjectName(QString::fromLatin1(spec_.filterEditor));

    auto* commands = new QHBoxLayout;
    commands->addWidget(filterButton);
    commands->addWidget(viewButton);
    commands->addSpacing(12);
    commands->addWidget(commandLink(
        "lblCreatePerson", QStringLiteral("Create as an Included Person"), CreatePersonAction));
    commands->addWidget(commandLink("lblCreateNote", QStringLiteral("Create a Note for the person"),
                                    CreateNoteAction));
    commands->addWidget(commandLink(
        "lblAddtoNote", QStringLiteral("Link person to the current Note"), AddtoNoteAction));
    commands->addStretch();
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("pnlBottom"));
    auto* layout = new QVBoxLayout(panel);
    layout->addWidget(filterEditor_);
    layout->addLayout(commands);
    return panel;
}

QLabel* FamilyBrowser::commandLink(const char* name, const QString& caption, QAction* action) {
    // The href is only a target for the click, since linkActivated triggers the action whatever
    // the link holds, so the link does the same as the action in the menu. The caption is escaped
    // so it shows as plain text.
    auto* label = new QLabel(QStringLiteral("<a href=\"#\">%1</a>").arg(caption.toHtmlEscaped()));
    label->setObjectName(QString::fromLatin1(name));
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
    connect(label, &QLabel::linkActivated, action, &QAction::trigger);
    return label;
}

// A user condition replaces the base condition while it is applied; clearing lists every row.
void FamilyBrowser::FilterPersonsExecute() {
    runReportingErrors([this] {
        // The dataset's own filtered state decides the direction, and the caption follows it:
        // while filtered, the button reads "&Clear". Clearing keeps the condition set but turns
        // filtering off.
        if (dataset_->filtered()) {
            dataset_->setFiltered(false);
            FilterPersons->setText(filterOnCaption);
            return;
        }
        // The condition is set before filtering is switched on, so the rows shown already follow
        // it.
        dataset_->setFilter(filterEditor_->filter());
        dataset_->setFiltered(true);
        FilterPersons->setText(filterOffCaption);
    });
}

void FamilyBrowser::transfer(const std::function<void(const FamilyPerson&)>& run) {
    // With the dataset closed or without rows there is no person to hand on, and the command does
    // nothing, with no message.
    if (!dataset_->active() || dataset_->isEmpty())
        return;
    // The person is read from the focused row before the command runs, so run works on its own
    // copy of that row's values.
    const FamilyPerson person = spec_.person(*dataset_);
    runReportingErrors([&] { run(person); });
}

void FamilyBrowser::AddtoNoteExecute() {
    transfer([this](const FamilyPerson& person) { AddtoNote(dm_, person); });
}

void FamilyBrowser::AddtoPersonExecute() {
    transfer([this](const FamilyPerson& person) {
        AddtoPerson(dm_, state_, person, spec_.addToPersonRefreshes);
    });
}

void FamilyBrowser::CreatePersonExecute() {
    transfer([this](const FamilyPerson& person) {
        CreatePerson(dm_, state_, person, spec_.createPersonRefresh);
    });
}

void FamilyBrowser::CreateNoteExecute() {
    transfer([this](const FamilyPerson& person) { CreateNote(dm_, state_, person); });
}

void FamilyBrowser::ViewPersonExecute() {
    // The same guard as in transfer: with no row there is no id to show.
    if (!dataset_->active() || dataset_->isEmpty())
        return;
    // The id is read from the row outside the error report; only showPerson_ runs inside it.
    const qint64 id = spec_.detailId(*dataset_);
    runReportingErrors([&] { showPerson_(id); });
}
