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

const QString cancelled = QStringLiteral("Action Cancelled");
constexpr int notesPreviewLines = 3;

// The notice that a command needs something first; true after showing it.
bool refuse(bool missing, const char* text) {
    if (missing)
        ShowNotice(NoticeKind::Information, cancelled, QString::fromLatin1(text));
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
    dm_.tbAdn->setAutoEdit(false);
    addTab(tsContacts = buildContactsPage(), QStringLiteral("Contact &Points"));
    addTab(tsResources = buildResourcesPage(), QStringLiteral("&Resources"));
    addTab(tsContactNotes = buildNotesPage(), QStringLiteral("&Notes"));
    for (QAction* internet : {aContactIntenet, aResourcesInternet})
        internet->setVisible(bool(openLink_));
}

RepositoryTabs::~RepositoryTabs() {
    dm_.tbAdn->setAutoEdit(notesAutoEdit_);
}

bool RepositoryTabs::hasEntries() const {
    return dm_.dBase.scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM peladm)")).toInt() != 0;
}

// Building ------------------------------------------------------------------------------------

SubRecordPage* RepositoryTabs::buildContactsPage() {
    auto* page = new SubRecordPage(
        *dm_.tbAddrD, QStringLiteral(" Contact Points"),
        [this](QWidget* parent) { return std::make_unique<TfmAddressContacts>(dm_, parent); },
        QStringLiteral("delete a Contact Point"));
    page->setObjectName(QStringLiteral("tsContacts"));
    page->setColumns("gvContactPoints",
                     {{"name", "Contact Point"}, {"method", "Method"}, {"Address", "Address"}},
                     QStringLiteral("Address"));
    page->setCommands({"aContactAdd", QStringLiteral("New")},
                      {"aContactEdit", QStringLiteral("Edit")},
                      {"aContactDelete", QStringLiteral("Delete")});
    page->setPreview({"aContactNotes", QStringLiteral("Show Notes")}, QStringLiteral("notes"),
                     QStringLiteral("Hide Notes "), notesPreviewLines);
    aContactIntenet = page->addCommand({"aContactIntenet", QStringLiteral("Internet")});
    aContactIntenet->setIcon(themeIcon("globe"));
    connect(aContactIntenet, &QAction::triggered, this, &RepositoryTabs::aContactIntenetExecute);
    page->setOpenCheck([this] {
        return !refuse(!hasEntries(), "An Address Card must exist before Contacts can be added.");
    });
    page->setEmptyNotice([] { refuse(true, "No Contacts exist on file."); });
    return page;
}

SubRecordPage* RepositoryTabs::buildResourcesPage() {
    auto* page = new SubRecordPage(
        *dm_.tbAddrR, QStringLiteral(" Resources"),
        [this](QWidget* parent) {
            return std::make_unique<TfmAddressResources>(state_, dm_, parent);
        },
        QStringLiteral("delete a Resource"));
    page->setObjectName(QStringLiteral("tsResources"));
    page->setColumns(
        "gtvResources",
        {{"title", "Title"}, {"period", "Period"}, {"callno", "Call #"}, {"location", "Location"}},
        QStringLiteral("title"));
    page->setCommands({"aResourceNew", QStringLiteral("New")},
                      {"aResourcesEdit", QStringLiteral("Edit")},
                      {"aResourcesDelete", QStringLiteral("Delete")});
    page->setPreview({"aResourcesNotes", QStringLiteral("Show Notes")}, QStringLiteral("note"),
                     QStringLiteral("Hide Notes "), notesPreviewLines);
    aResourcesInternet = page->addCommand({"aResourcesInternet", QStringLiteral("Internet")});
    aResourcesInternet->setIcon(themeIcon("globe"));
    connect(aResourcesInternet, &QAction::triggered, this,
            &RepositoryTabs::aResourcesInternetExecute);
    aResourcesSource = page->addCommand({"aResourcesSource", QStringLiteral("View Source")});
    aResourcesSource->setIcon(themeIcon("bookmarks"));
    connect(aResourcesSource, &QAction::triggered, this, &RepositoryTabs::aResourcesSourceExecute);
    page->setOpenCheck([this] {
        return !refuse(!hasEntries(), "An Address Card must exist before a Resource can be added.");
    });
    page->setEmptyNotice([] { refuse(true, "No Resources exist on file."); });
    return page;
}

QWidget* RepositoryTabs::buildNotesPage() {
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
    noteBinder_ = new FieldBinder(dm_.tbAdn, page);
    noteBinder_->bindMemo(dbeABMemo, QStringLiteral("note"));
    connect(dm_.tbAdn, &Dataset::rowsReset, this,
            [this] { runReportingErrors([this] { offerNoteRow(); }); });

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools);
    layout->addWidget(dbeABMemo, 1);
    return page;
}

// Commands ------------------------------------------------------------------------------------

void RepositoryTabs::aContactIntenetExecute() {
    const Dataset& contacts = *dm_.tbAddrD;
    if (!openLink_ ||
        refuse(!contacts.active() || contacts.isEmpty(), "No Contacts exist on file."))
        return;
    const QString address = contacts.text(QStringLiteral("Address"));
    if (const std::optional<QString> problem = mailOrWebProblem(address))
        ShowNotice(NoticeKind::Information, QStringLiteral("Internet"), *problem);
    else
        openLink_(address.trimmed());
}

void RepositoryTabs::aResourcesInternetExecute() {
    const Dataset& resources = *dm_.tbAddrR;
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
    const qint64 sid = resources.integer(QStringLiteral("sid"));
    runReportingErrors([this, sid] { ShowSourcePopup(dm_, sid, this); });
}

void RepositoryTabs::aReposNotesEditExecute() {
    if (refuse(!hasEntries(), "The action cannot be perfomed until a Notebook has been created."))
        return;
    noteEditing_ = true;
    dm_.tbAdn->setAutoEdit(true);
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
        note.edit();
        note.setValue(QStringLiteral("note"), QString());
        note.post();
    });
}

// A row nobody types into is dropped again when another entry is shown.
void RepositoryTabs::offerNoteRow() {
    const Dataset& entries = *dm_.tbAddrM;
    Dataset& note = *dm_.tbAdn;
    if (noteEditing_ && note.active() && note.isEmpty() && !note.editing() && entries.active() &&
        !entries.isEmpty() && !entries.editing())
        note.insert();
}
