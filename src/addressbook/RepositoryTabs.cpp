/*
 * Builds the three tabs under an Address Book entry: contact points and resources as SubRecordPage
 * lists, each described by a ListTab record, and the entry's note as a plain-text editor bound to
 * the "note" field of tbAdn. The constructor records tbAdn's auto-edit setting and turns it off,
 * and the destructor puts the recorded value back; the note becomes editable only after its Edit
 * command sets noteEditing_ and turns auto-edit on. Commands first check that some entry exists in
 * peladm, or that the current contact or resource dataset has a row, and refuse() shows the reason
 * in an "Action Cancelled" notice. The two Internet commands are hidden when no openLink callback
 * is given. Whenever tbAdn's rows are reset, offerNoteRow inserts an empty note row for an entry
 * that has none, as long as note editing is on.
 */
#include "RepositoryTabs.h"

#include "fAddressContacts.h"
#include "fAddressResources.h"
#include "sources/fSourcePopup.h"
#include "store/datamod.h"
#include "ui/MessageBoxes.h"
#include "widgets/ErrorReport.h"
#include "widgets/FieldBinder.h"
#include "widgets/Icons.h"
#include "widgets/Links.h"
#include "widgets/SubRecordPage.h"

#include <QAction>
#include <QLabel>
#include <QPlainTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

// Title of every notice shown through refuse().
const QString cancelled = QStringLiteral("Action Cancelled");
// How many lines of a contact point's or resource's notes each list page previews, passed to
// setPreview.
constexpr int notesPreviewLines = 3;

// The notice that a command needs something first; true after showing it.
bool refuse(bool missing, const char* text) {
    if (missing)
        ShowNotice(NoticeKind::Information, cancelled, QString::fromLatin1(text));
    // Returning the flag lets a caller write `if (refuse(cond, text)) return;`, so the notice and
    // the early exit rest on one test.
    return missing;
}

} // namespace

RepositoryTabs::RepositoryTabs(AppState& state, Tdm& dm,
                               std::function<void(const QString&)> openLink, QWidget* parent)
    : QTabWidget(parent)
    , state_(state)
    , dm_(dm)
    , openLink_(std::move(openLink))
    , notesAutoEdit_(dm.tbAdn->autoEdit()) {
    setObjectName(QStringLiteral("pcRepository"));
    setTabPosition(QTabWidget::South);
    // Auto-edit stays off until aReposNotesEditExecute turns it on.
    dm_.tbAdn->setAutoEdit(false);
    // Contact points come first at index 0, which is the tab that
    // TfmAddressBook::ShowAddressPage(PageRepository) selects.
    addTab(tsContacts = buildContactsPage(), QStringLiteral("Contact &Points"));
    addTab(tsResources = buildResourcesPage(), QStringLiteral("&Resources"));
    addTab(tsContactNotes = buildNotesPage(), QStringLiteral("&Notes"));
    // Both Internet commands are hidden without an openLink callback; their handlers also return
    // at once when openLink_ is empty.
    for (QAction* internet : {aContactIntenet, aResourcesInternet})
        internet->setVisible(bool(openLink_));
}

RepositoryTabs::~RepositoryTabs() {
    // Puts back the auto-edit value that the constructor recorded.
    dm_.tbAdn->setAutoEdit(notesAutoEdit_);
}

bool RepositoryTabs::hasEntries() const {
    // True when peladm holds at least one row, whichever entry is current; the EXISTS query yields
    // 1 or 0.
    return dm_.dBase.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM peladm)")).toInt() != 0;
}

// Building ------------------------------------------------------------------------------------

// A tab of the entry's sub-records, described as data.
struct RepositoryTabs::ListTab {
    // The dataset the page lists, and that its windows add to and edit.
    Dataset* records;
    const char* name;
    const char* title;
    SubRecordPage::WindowFactory window;
    const char* deletion;
    const char* grid;
    std::vector<ListColumn> columns;
    const char* sortField;
    SubRecordPage::Command add, edit, remove, notes;
    const char* notesField;
    // The notice text used when the page's open check fails.
    const char* missingEntry; // New and Edit need an entry
    // The notice text the page shows through its empty notice.
    const char* nothingToDelete;
};

// The title, deletion text and sort field arrive as Latin-1 C strings and are converted here; the
// pointers refer to the string literals of the build functions, so the lambdas below can keep
// them.
SubRecordPage* RepositoryTabs::buildListTab(const ListTab& tab) {
    auto* page = new SubRecordPage(*tab.records, QString::fromLatin1(tab.title), tab.window,
                                   QString::fromLatin1(tab.deletion));
    page->setObjectName(QString::fromLatin1(tab.name));
    page->setColumns(tab.grid, tab.columns, QString::fromLatin1(tab.sortField));
    page->setCommands(tab.add, tab.edit, tab.remove);
    page->setPreview(tab.notes, QString::fromLatin1(tab.notesField), QStringLiteral("Hide Notes "),
                     notesPreviewLines);
    // The page opens its window only when some entry exists; otherwise refuse() shows missingEntry
    // and the check returns false.
    page->setOpenCheck(
        [this, missing = tab.missingEntry] { return !refuse(!hasEntries(), missing); });
    // refuse(true, …) always shows the notice, so the page only has to call this lambda.
    page->setEmptyNotice([empty = tab.nothingToDelete] { refuse(true, empty); });
    return page;
}

// The action's trigger is connected with this object as the context, so the connection goes away
// together with the tabs.
QAction* RepositoryTabs::addTool(SubRecordPage* page, const char* name, const char* caption,
                                 const char* icon, void (RepositoryTabs::*execute)()) {
    QAction* action = page->addCommand({name, QString::fromLatin1(caption)});
    action->setIcon(themeIcon(icon));
    connect(action, &QAction::triggered, this, execute);
    return action;
}

SubRecordPage* RepositoryTabs::buildContactsPage() {
    SubRecordPage* page = buildListTab(
        {dm_.tbAddrD,
         "tsContacts",
         " Contact Points",
         [this](QWidget* parent) { return std::make_unique<TfmAddressContacts>(dm_, parent); },
         "delete a Contact Point",
         "gvContactPoints",
         {{"name", "Contact Point"}, {"method", "Method"}, {"Address", "Address"}},
         "Address",
         {"aContactAdd", QStringLiteral("New")},
         {"aContactEdit", QStringLiteral("Edit")},
         {"aContactDelete", QStringLiteral("Delete")},
         {"aContactNotes", QStringLiteral("Show Notes")},
         "notes",
         "An Address Card must exist before Contacts can be added.",
         "No Contacts exist on file."});
    // Internet for contact points goes after the page's own commands.
    aContactIntenet = addTool(page, "aContactIntenet", "Internet", "globe",
                              &RepositoryTabs::aContactIntenetExecute);
    return page;
}

SubRecordPage* RepositoryTabs::buildResourcesPage() {
    SubRecordPage* page = buildListTab(
        {dm_.tbAddrR,
         "tsResources",
         " Resources",
         [this](QWidget* parent) {
             return std::make_unique<TfmAddressResources>(state_, dm_, parent);
         },
         "delete a Resource",
         "gtvResources",
         {{"title", "Title"}, {"period", "Period"}, {"callno", "Call #"}, {"location", "Location"}},
         "title",
         {"aResourceNew", QStringLiteral("New")},
         {"aResourcesEdit", QStringLiteral("Edit")},
         {"aResourcesDelete", QStringLiteral("Delete")},
         {"aResourcesNotes", QStringLiteral("Show Notes")},
         "note",
         "An Address Card must exist before a Resource can be added.",
         "No Resources exist on file."});
    // The resources page gets two commands of its own, Internet and then View Source.
    aResourcesInternet = addTool(page, "aResourcesInternet", "Internet", "globe",
                                 &RepositoryTabs::aResourcesInternetExecute);
    aResourcesSource = addTool(page, "aResourcesSource", "View Source", "bookmarks",
                               &RepositoryTabs::aResourcesSourceExecute);
    return page;
}

QWidget* RepositoryTabs::buildNotesPage() {
    // The page has no parent until addTab in the constructor takes it.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsContactNotes"));
    auto* tools = new QToolBar(page);
    tools->setMovable(false);
    tools->setIconSize(QSize(16, 16));
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto* title = new QLabel(QStringLiteral(" Notes   "), tools);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    tools->addWidget(title);
    aReposNotesEdit = tools->addAction(themeIcon("document-edit"), QStringLiteral("Edit"), this,
                                       &RepositoryTabs::aReposNotesEditExecute);
    aReposNotesEdit->setObjectName(QStringLiteral("aReposNotesEdit"));
    aReposNotesDelete = tools->addAction(themeIcon("edit-delete"), QStringLiteral("Delete"), this,
                                         &RepositoryTabs::aReposNotesDeleteExecute);
    aReposNotesDelete->setObjectName(QStringLiteral("aReposNotesDelete"));

    dbeABMemo = new QPlainTextEdit(page);
    dbeABMemo->setObjectName(QStringLiteral("dbeABMemo"));
    dbeABMemo->setToolTip(QStringLiteral("Click to edit"));
    dbeABMemo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    dbeABMemo->setTabChangesFocus(false);
    // The binder is owned by the page and ties the memo to the "note" field of tbAdn, whatever row
    // that dataset has at the moment.
    noteBinder_ = new FieldBinder(dm_.tbAdn, page);
    noteBinder_->bindMemo(dbeABMemo, QStringLiteral("note"));
    // A reset of tbAdn's rows, for example when another entry becomes current, offers that entry a
    // note row; errors are reported here instead of escaping the signal.
    connect(dm_.tbAdn, &Dataset::rowsReset, this,
            [this] { runReportingErrors([this] { offerNoteRow(); }); });

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    // Stretch factor 1 gives the memo all the height the toolbar leaves.
    layout->addWidget(dbeABMemo, 1);
    return page;
}

// Commands ------------------------------------------------------------------------------------

void RepositoryTabs::aContactIntenetExecute() {
    // Without openLink_ this returns with no notice; without a current contact it refuses with a
    // notice.
    const Dataset& contacts = *dm_.tbAddrD;
    if (!openLink_ ||
        refuse(!contacts.active() || contacts.isEmpty(), "No Contacts exist on file."))
        return;
    const QString address = contacts.text(QStringLiteral("Address"));
    // mailOrWebProblem yields a message when the address is not a usable e-mail or web address;
    // that message is shown as it is, and otherwise the trimmed address is opened.
    if (const std::optional<QString> problem = mailOrWebProblem(address))
        ShowNotice(NoticeKind::Information, QStringLiteral("Internet"), *problem);
    else
        openLink_(address.trimmed());
}

void RepositoryTabs::aResourcesInternetExecute() {
    const Dataset& resources = *dm_.tbAddrR;
    // Unlike the contacts command, this one returns with no notice when there is nothing to open,
    // and it passes the location on unchecked.
    if (!openLink_ || !resources.active() || resources.isEmpty())
        return;
    const QString location = resources.text(QStringLiteral("location"));
    if (!location.isEmpty())
        openLink_(location);
}

void RepositoryTabs::aResourcesSourceExecute() {
    const Dataset& resources = *dm_.tbAddrR;
    if (refuse(!resources.active() || resources.isEmpty(), "No Resources exist on file."))
        return;
    // The sid is read before the lambda runs, so the popup shows the source of the resource that
    // was current at the click.
    const qint64 sid = resources.integer(QStringLiteral("sid"));
    runReportingErrors([this, sid] { ShowSourcePopup(dm_, sid, this); });
}

void RepositoryTabs::aReposNotesEditExecute() {
    if (refuse(!hasEntries(), "The action cannot be perfomed until a Notebook has been created."))
        return;
    // No shown code sets noteEditing_ back to false, so from now on every entry shown after this
    // one is offered a note row.
    noteEditing_ = true;
    dm_.tbAdn->setAutoEdit(true);
    // Gives the current entry a note row if it has none, then refreshes the binder so the memo
    // shows that row.
    runReportingErrors([this] { offerNoteRow(); });
    noteBinder_->refresh();
    dbeABMemo->setFocus();
}

// The note's row stays, with no text.
void RepositoryTabs::aReposNotesDeleteExecute() {
    if (refuse(!hasEntries(), "The action cannot be perfomed until a Notebook has been created."))
        return;
    runReportingErrors([this] {
        Dataset& note = *dm_.tbAdn;
        // Clears the text and posts it, so the row itself stays; a failed post is reported by
        // runReportingErrors.
        note.edit();
        note.setValue(QStringLiteral("note"), QString());
        note.post();
    });
}

// A row nobody types into is dropped again when another entry is shown.
void RepositoryTabs::offerNoteRow() {
    const Dataset& entries = *dm_.tbAddrM;
    Dataset& note = *dm_.tbAdn;
    // A row is inserted only when note editing is on, the note dataset is open, has no row and is
    // not editing, and the entries have a current row that is not being edited; a new entry has no
    // number yet to attach a note to.
    if (noteEditing_ && note.active() && note.isEmpty() && !note.editing() && entries.active() &&
        !entries.isEmpty() && !entries.editing())
        note.insert();
}
