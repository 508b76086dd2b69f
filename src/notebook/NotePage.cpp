/*
 * Shows one Note for editing: a header, a rich-text details sub-page, a General sub-page and the
 * caller's record sub-pages. The plain editors are bound to the notes dataset through a
 * FieldBinder. The details editor is kept in step with the Details field by this page. Dataset
 * changes reload the editor, typing into it starts an edit, and a requested record update writes
 * the text back as RTF. The Category drop-down is rebuilt from the categories dataset whenever
 * that dataset changes. Leaving Category or Subject, and the IID and Repository buttons, are only
 * passed on as signals. One shared right-click menu serves every editor, and the page remembers
 * which editor was clicked.
 */
#include "NotePage.h"

#include "NoteDetailsEditor.h"
#include "store/Dataset.h"
#include "widgets/ErrorReport.h"
#include "widgets/FieldBinder.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopedValueRollback>
#include <QStandardItemModel>
#include <QStyle>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>
#include <QValidator>

namespace {

// Category codes are upper case, whatever is typed.
class UpperCaseValidator : public QValidator {
public:
    using QValidator::QValidator;
    // Rewrites the text in place to upper case and accepts any input, so the validator never
    // blocks a keystroke; the length is limited separately by the line edit's maximum of 16.
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

// The Category drop-down: codes and their descriptions; a code not in the list may be typed.
// While the Note cannot be changed the list does not open.
class CategoryBox : public QComboBox {
public:
    using QComboBox::QComboBox;
    // The list opens only while the box's line edit accepts typing.
    void showPopup() override {
        if (!lineEdit()->isReadOnly())
            QComboBox::showPopup();
    }
};

// A line edit with a button inside at its right end.
QAction* addButton(QLineEdit* editor, const QString& hint) {
    // The icon sits inside the line edit at its trailing end; the caller connects the returned
    // action's triggered signal.
    QAction* button =
        editor->addAction(QApplication::style()->standardIcon(QStyle::SP_FileDialogContentsView),
                          QLineEdit::TrailingPosition);
    button->setToolTip(hint);
    return button;
}

QLabel* captionFor(const QString& text, QWidget* buddy) {
    auto* label = new QLabel(text);
    label->setBuddy(buddy);
    return label;
}

// Only focus moves the user makes count as leaving a field; focus lost to a popup, a window switch
// or a programmatic change emits no exit signal.
bool isUserFocusMove(Qt::FocusReason reason) {
    return reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
           reason == Qt::MouseFocusReason || reason == Qt::ShortcutFocusReason;
}

const QString fieldDetails = QStringLiteral("Details");

} // namespace

NotePage::NotePage(Dataset& notes, Dataset& categories, const QList<QWidget*>& recordPages,
                   QWidget* parent)
    : QWidget(parent)
    , notes_(notes)
    , categories_(categories)
    , binder_(new FieldBinder(&notes, this)) {
    setObjectName(QStringLiteral("tsNoteBook"));
    pcNotePages = new QTabWidget(this);
    pcNotePages->setObjectName(QStringLiteral("pcNotePages"));
    pcNotePages->setTabPosition(QTabWidget::South);
    pcNotePages->setDocumentMode(true);
    // Tabs must be added in the order of the SubPage enum, because showSubPage and
    // setSubPagesLocked use the enum values as tab indexes: Note is 0 and General is 1.
    pcNotePages->addTab(buildDetailsPage(), QStringLiteral("Note"));
    pcNotePages->addTab(buildGeneralPage(), QStringLiteral("General"));
    const QStringList recordCaptions{QStringLiteral("Persons"), QStringLiteral("Correspondence"),
                                     QStringLiteral("Research"),
                                     QStringLiteral("Assoc. Documents")};
    // The record pages take indexes 2 onward. A page past the fourth gets an empty caption,
    // because QStringList::value returns an empty string when the index is out of range.
    for (qsizetype page = 0; page < recordPages.size(); ++page)
        pcNotePages->addTab(recordPages[page], recordCaptions.value(page));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(buildHeader());
    layout->addWidget(pcNotePages, 1);

    // The binder moves these editors' values to and from the current row. The details editor is
    // not bound here; this page handles it itself.
    binder_->bindComboText(dbeCategory, QStringLiteral("Category"));
    binder_->bindText(dbeSubject, QStringLiteral("Subject"));
    binder_->bindCheck(dbeTag, QStringLiteral("Tag"));
    binder_->bindDate(dbeDate, QStringLiteral("Date"));
    binder_->bindInteger(dbeRin, QStringLiteral("RIN"));
    binder_->bindText(dbeSource, QStringLiteral("Source"));
    binder_->bindText(dbeRepository, QStringLiteral("Repository"));
    binder_->bindText(dbeFileNo, QStringLiteral("FileNo"));

    // The Item number is refreshed on every data change. The details are reloaded only while
    // browsing, and only when the stored Details differ from the text the editor was loaded from.
    // A value the page has just written therefore leaves the editor and its cursor where they are.
    connect(&notes_, &Dataset::dataChanged, this, [this] {
        showItemNumber();
        if (!notes_.editing() && notes_.active() && notes_.text(fieldDetails) != loadedDetails_)
            loadDetails();
    });
    // Any state change reloads the details unconditionally, replacing text typed into the editor
    // that has not been committed.
    connect(&notes_, &Dataset::stateChanged, this, [this] { loadDetails(); });
    connect(rve, &QTextEdit::textChanged, this, &NotePage::detailsEdited);
    // Any insert, removal, change or reset in the categories dataset rebuilds the whole drop-down
    // list.
    connect(&categories_, &Dataset::rowsReset, this, &NotePage::reloadCategories);
    connect(&categories_, &Dataset::rowsInserted, this, &NotePage::reloadCategories);
    connect(&categories_, &Dataset::rowRemoved, this, &NotePage::reloadCategories);
    connect(&categories_, &Dataset::rowChanged, this, &NotePage::reloadCategories);

    // The body reaches the row however it is posted or left: Save, leaving the window, a move
    // to another Note or a tick in the list. The field editors see to their own values.
    connect(&notes_, &Dataset::recordUpdateRequested, this, &NotePage::commitDetails);

    // Brings the editors to the current state, because the signals above only react to later
    // changes.
    reloadCategories();
    loadDetails();
    showItemNumber();
}

QWidget* NotePage::buildHeader() {
    auto* panel = new QWidget;
    panel->setObjectName(QStringLiteral("pnlNoteHeader"));
    lblItemNo = new QLabel;
    lblItemNo->setObjectName(QStringLiteral("lblItemNo"));
    // The label is at least seven digits wide, so its width does not shift as Item numbers grow.
    lblItemNo->setMinimumWidth(
        lblItemNo->fontMetrics().horizontalAdvance(QStringLiteral("0000000")));
    QFont bold = lblItemNo->font();
    bold.setBold(true);
    lblItemNo->setFont(bold);

    dbeCategory = new CategoryBox;
    dbeCategory->setObjectName(QStringLiteral("dbeCategory"));
    dbeCategory->setEditable(true);
    // NoInsert keeps a typed code that is not in the list out of the list, while still showing it
    // in the box.
    dbeCategory->setInsertPolicy(QComboBox::NoInsert);
    dbeCategory->lineEdit()->setValidator(new UpperCaseValidator(dbeCategory));
    dbeCategory->lineEdit()->setMaxLength(16);
    dbeCategory->setMinimumContentsLength(16);
    // Column 0 holds the code, which is what the box shows by default; column 1 holds the
    // description, which only the tree-view popup shows.
    auto* categoryModel = new QStandardItemModel(0, 2, dbeCategory);
    categoryModel->setHorizontalHeaderLabels(
        {QStringLiteral("Category"), QStringLiteral("Description")});
    dbeCategory->setModel(categoryModel);
    // A tree view without root decoration gives the popup two columns under a header; its minimum
    // width leaves room for the descriptions.
    auto* list = new QTreeView;
    list->setRootIsDecorated(false);
    list->setAllColumnsShowFocus(true);
    list->header()->setStretchLastSection(true);
    list->setMinimumWidth(360);
    dbeCategory->setView(list);

    dbeSubject = new QLineEdit;
    dbeSubject->setObjectName(QStringLiteral("dbeSubject"));
    dbeSubject->setMaxLength(250);
    lblSubject = captionFor(QString(), dbeSubject);
    lblSubject->setObjectName(QStringLiteral("lblSubject"));

    dbeTag = new QCheckBox(QStringLiteral("Active"));
    dbeTag->setObjectName(QStringLiteral("dbeTag"));
    dbeDate = new QLineEdit;
    dbeDate->setObjectName(QStringLiteral("dbeDate"));
    dbeDate->setMaximumWidth(
        dbeDate->fontMetrics().horizontalAdvance(QStringLiteral("0000-00-00")) + 24);
    dbeRin = new QLineEdit;
    dbeRin->setObjectName(QStringLiteral("dbeRin"));
    dbeRin->setMaximumWidth(dbeRin->fontMetrics().horizontalAdvance(QStringLiteral("00000000")) +
                            40);
    // The IID button starts hidden; this page never shows it itself.
    dbeRinButton = addButton(dbeRin, QStringLiteral("Show the person"));
    dbeRinButton->setObjectName(QStringLiteral("dbeRinButton"));
    dbeRinButton->setVisible(false);
    connect(dbeRinButton, &QAction::triggered, this, &NotePage::rinButtonClicked);
    connect(dbeRin, &QLineEdit::textChanged, this, &NotePage::rinChanged);

    auto* grid = new QGridLayout(panel);
    grid->setContentsMargins(10, 8, 10, 8);
    grid->setHorizontalSpacing(8);
    grid->addWidget(new QLabel(QStringLiteral("Note :")), 0, 0);
    grid->addWidget(lblItemNo, 0, 1);
    grid->addWidget(captionFor(QStringLiteral("Category"), dbeCategory), 0, 2);
    grid->addWidget(dbeCategory, 0, 3);
    grid->addWidget(captionFor(QStringLiteral("Date"), dbeDate), 0, 5);
    grid->addWidget(dbeDate, 0, 6);
    grid->addWidget(captionFor(QStringLiteral("IID"), dbeRin), 0, 7);
    grid->addWidget(dbeRin, 0, 8);
    grid->addWidget(dbeTag, 0, 9);
    grid->addWidget(lblSubject, 1, 0);
    grid->addWidget(dbeSubject, 1, 1, 1, 9);
    grid->setColumnStretch(4, 1);

    // The page watches these two editors for focus-out; see eventFilter.
    dbeCategory->installEventFilter(this);
    dbeSubject->installEventFilter(this);
    attachMenu(panel);
    // The combo box's inner line edit gets the menu, because that is the widget a right-click on
    // the text reaches.
    for (QWidget* editor : {dbeCategory->lineEdit(), dbeSubject, dbeDate, dbeRin})
        attachMenu(editor);
    return panel;
}

QWidget* NotePage::buildGeneralPage() {
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("tsGeneral"));
    auto* box = new QGroupBox(QStringLiteral(" General Information"));
    dbeSource = new QLineEdit;
    dbeSource->setObjectName(QStringLiteral("dbeSource"));
    dbeSource->setMaxLength(250);
    dbeRepository = new QLineEdit;
    dbeRepository->setObjectName(QStringLiteral("dbeRepository"));
    dbeRepository->setMaxLength(250);
    dbeRepositoryButton = addButton(dbeRepository, QStringLiteral("Choose the repository"));
    dbeRepositoryButton->setObjectName(QStringLiteral("dbeRepositoryButton"));
    connect(dbeRepositoryButton, &QAction::triggered, this, &NotePage::repositoryButtonClicked);
    dbeFileNo = new QLineEdit;
    dbeFileNo->setObjectName(QStringLiteral("dbeFileNo"));
    dbeFileNo->setMaxLength(250);
    lblSource = captionFor(QString(), dbeSource);
    lblSource->setObjectName(QStringLiteral("lblSource"));
    lblRepository = captionFor(QString(), dbeRepository);
    lblRepository->setObjectName(QStringLiteral("lblRepository"));
    lblFileRef = captionFor(QString(), dbeFileNo);
    lblFileRef->setObjectName(QStringLiteral("lblFileRef"));

    auto* form = new QFormLayout(box);
    form->setFieldGrowthPolicy(QFormLayout::ExpandingFieldsGrow);
    form->addRow(lblSource, dbeSource);
    form->addRow(lblRepository, dbeRepository);
    form->addRow(lblFileRef, dbeFileNo);
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->addWidget(box);
    layout->addStretch(1);
    attachMenu(page);
    attachMenu(box);
    for (QWidget* editor : {dbeSource, dbeRepository, dbeFileNo})
        attachMenu(editor);
    return page;
}

QWidget* NotePage::buildDetailsPage() {
    detailsEditor = new NoteDetailsEditor;
    rve = detailsEditor->rve;
    attachMenu(rve);
    return detailsEditor;
}

// CustomContextMenu replaces the widget's built-in menu. While no Note menu is set, a right-click
// therefore shows nothing at all.
void NotePage::attachMenu(QWidget* widget) {
    widget->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(widget, &QWidget::customContextMenuRequested, this, [this, widget](const QPoint& at) {
        if (!noteMenu_)
            return;
        // The clicked widget is recorded before the menu opens, so the menu's edit actions can act
        // on the editor that was right-clicked.
        menuTarget_ = widget;
        // Scroll areas report the position in their viewport.
        const auto* area = qobject_cast<QAbstractScrollArea*>(widget);
        // Without mapping through the viewport, the menu of a scroll area such as the details
        // editor would open offset by the viewport's position inside it.
        noteMenu_->popup((area ? area->viewport() : widget)->mapToGlobal(at));
    });
}

void NotePage::setNoteMenu(QMenu* menu) {
    noteMenu_ = menu;
}

void NotePage::setLabels(const QString& subject, const QString& source, const QString& repository,
                         const QString& fileNo) {
    lblSubject->setText(subject);
    lblSource->setText(source);
    lblRepository->setText(repository);
    lblFileRef->setText(fileNo);
}

void NotePage::setHintsShown(bool shown) {
    // The hint texts are plain Latin-1 literals, converted when they are set. When hints are
    // hidden, every tooltip is cleared to an empty string.
    const std::pair<QWidget*, const char*> hints[] = {
        {dbeCategory, "The category to which the Note is to be assigned. A default value of "
                      "'Unassigned' will be applied if a Category is not entered."},
        {dbeSubject, "The Subject or Title applicable to the Note. This is a manadatory field."},
        {dbeRin, "An identifier for a person to which the Note relates. This may be the ID from "
                 "a family file. Click select the button to display details for the person "
                 "where a Family File is linked."},
        {dbeSource, "The source or origin or the Note."},
        {dbeRepository, "The name of the repository or person holding the original detail "
                        "extracted into this Note"},
        {dbeFileNo, "An external file reference or location for the note. This may represent "
                    "an index to a stored document"},
    };
    for (const auto& [widget, hint] : hints)
        widget->setToolTip(shown ? QString::fromLatin1(hint) : QString());
    detailsEditor->setHintsShown(shown);
}

void NotePage::setDetailsFont(const QString& family, int pointSize) {
    detailsEditor->setDefaultFont(family, pointSize);
}

void NotePage::setDetailsTakeTabs(bool takeTabs) {
    // The setting is inverted: when the details take tabs, Tab no longer moves the focus.
    rve->setTabChangesFocus(!takeTabs);
}

void NotePage::showSubPage(SubPage page) {
    pcNotePages->setCurrentIndex(page);
}

NotePage::SubPage NotePage::currentSubPage() const {
    return SubPage(pcNotePages->currentIndex());
}

void NotePage::setSubPagesLocked(bool locked) {
    // When locking, the page first switches to the Note tab, so that the current tab is never one
    // about to be disabled.
    if (locked)
        pcNotePages->setCurrentIndex(Note);
    // Every tab from General to the last is switched, covering the record pages as well.
    for (int page = General; page < pcNotePages->count(); ++page)
        pcNotePages->setTabEnabled(page, !locked);
}

bool NotePage::subPagesLocked() const {
    // The General tab's state stands for the whole lock, because setSubPagesLocked switches all
    // the later tabs together.
    return !pcNotePages->isTabEnabled(General);
}

bool NotePage::eventFilter(QObject* watched, QEvent* event) {
    // The cast is valid because every FocusOut event is a QFocusEvent.
    if (event->type() == QEvent::FocusOut &&
        isUserFocusMove(static_cast<QFocusEvent*>(event)->reason())) {
        if (watched == dbeCategory)
            Q_EMIT categoryExited();
        else if (watched == dbeSubject)
            Q_EMIT subjectExited();
    }
    // The event is never consumed; the editors still handle their own focus-out.
    return QWidget::eventFilter(watched, event);
}

void NotePage::commitDetails() {
    // Writes only while the row is being edited and the document has changed since it was loaded
    // or last committed.
    if (notes_.editing() && rve->document()->isModified()) {
        const QString rtf = detailsEditor->rtf();
        // With the modified flag cleared, a second commit without further typing writes nothing.
        rve->document()->setModified(false);
        // Updated before setValue, so that once the row is posted the dataChanged handler finds
        // the stored Details equal to this text and does not reload the editor.
        loadedDetails_ = rtf;
        notes_.setValue(fieldDetails, rtf);
    }
}

void NotePage::refresh() {
    binder_->refresh();
    // The binder's refreshed editors and the details editor share one read-only rule, taken from
    // canChange.
    detailsEditor->setReadOnly(!binder_->canChange());
}

void NotePage::showItemNumber() {
    // Editing counts as having a row, whatever isEmpty reports; an inactive dataset, or a browsed
    // empty one, shows no number.
    const bool hasRow = notes_.active() && (notes_.editing() || !notes_.isEmpty());
    lblItemNo->setText(hasRow ? notes_.text(QStringLiteral("Item")) : QString());
}

// The details follow the row; a change typed into them stays in the editor until the row is
// posted.
void NotePage::loadDetails() {
    // The flag stays true only within this scope. The textChanged that loadRtf causes is therefore
    // ignored by detailsEdited and cannot start an edit.
    const QScopedValueRollback guard(loadingDetails_, true);
    const bool hasRow = notes_.active() && (notes_.editing() || !notes_.isEmpty());
    const QString details = hasRow ? notes_.text(fieldDetails) : QString();
    detailsEditor->loadRtf(details);
    loadedDetails_ = details;
    detailsEditor->setReadOnly(!binder_->canChange());
}

// Typing into the details of a browsed Note starts an edit when the dataset edits
// automatically, as the other editors do.
void NotePage::detailsEdited() {
    // Nothing happens while the editor is being loaded, when an edit is already in progress, or
    // when the document does not count as modified.
    if (loadingDetails_ || notes_.editing() || !rve->document()->isModified())
        return;
    // If the Note cannot be changed, or starting the edit does not succeed, the editor is reloaded
    // from the row, discarding what was typed.
    if (!binder_->canChange() || !runReportingErrors([this] { notes_.edit(); }))
        loadDetails();
}

void NotePage::reloadCategories() {
    // The cast holds because buildHeader installs a QStandardItemModel as the box's model.
    auto* model = static_cast<QStandardItemModel*>(dbeCategory->model());
    const QString shown = dbeCategory->lineEdit()->text();
    // The text shown is saved first, and the box's signals are blocked, so clearing and refilling
    // the list emits nothing to the box's listeners.
    const QSignalBlocker block(dbeCategory);
    model->setRowCount(0);
    // An inactive categories dataset leaves the list empty; the typed code is still restored
    // below.
    if (categories_.active()) {
        const int code = categories_.fieldIndex(QStringLiteral("Category"));
        const int description = categories_.fieldIndex(QStringLiteral("Description"));
        for (int row = 0; row < categories_.recordCount(); ++row) {
            model->appendRow({new QStandardItem(categories_.valueAt(row, code).toString()),
                              new QStandardItem(categories_.valueAt(row, description).toString())});
        }
    }
    // No list entry is selected and the saved text is put back. A Note whose code is not in the
    // list, for example MISC, still shows MISC after the list is rebuilt.
    dbeCategory->setCurrentIndex(-1);
    dbeCategory->lineEdit()->setText(shown);
}
