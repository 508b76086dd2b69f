/*
 * Lists a detail dataset's records on a lazily built page. The constructor only stores the
 * dataset, the window factory and the dataset's current order. buildContents, called from
 * showEvent or grid(), builds the toolbar from commands_ and the grid once. New, Edit and Delete
 * act on the dataset through modal windows or deleteRecord. All commands follow the page's enabled
 * state, and the destructor gives the dataset back the order it had when the page was made.
 */
#include "SubRecordPage.h"

#include "store/AppState.h"
#include "store/Dataset.h"
#include "store/DatasetModel.h"
#include "ui/MessageBoxes.h"
#include "widgets/Actions.h"
#include "widgets/DataGrid.h"
#include "widgets/ErrorReport.h"
#include "widgets/Icons.h"
#include "widgets/ModalWindow.h"

#include <QAction>
#include <QDialog>
#include <QEvent>
#include <QLabel>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace {

const QString editHint = QStringLiteral("Double click on row to edit.");

} // namespace

SubRecordPage::SubRecordPage(Dataset& records, const QString& title, WindowFactory window,
                             const QString& deletion, QWidget* parent)
    : QWidget(parent)
    , records_(records)
    , window_(std::move(window))
    , deletion_(deletion)
    , title_(title)
    , initialOrder_(records.order())
    , initialDescending_(records.orderDescending()) {
    // Left empty until buildContents adds the toolbar and the grid.
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

// The detail dataset is shared: it goes back to its own order when the page goes.
SubRecordPage::~SubRecordPage() {
    runReportingErrors([this] { records_.setOrder(initialOrder_, initialDescending_); });
}

void SubRecordPage::setColumns(const char* gridName, const std::vector<ListColumn>& columns,
                               const QString& sortField) {
    gridName_ = QString::fromLatin1(gridName);
    columns_ = columns;
    sortField_ = sortField;
    // A pending edit is posted before the order changes; the dataset is then ordered by sortField_
    // alone.
    runReportingErrors([this] {
        if (records_.editing())
            records_.post();
        records_.setOrder({sortField_});
    });
}

void SubRecordPage::setGridSettings(const SystemSettingsValues& settings) {
    gridSettings_ = std::make_unique<SystemSettingsValues>(settings);
}

DataGrid* SubRecordPage::grid() {
    // Lets callers reach the grid before the page has ever been shown.
    buildContents();
    return grid_;
}

void SubRecordPage::showEvent(QShowEvent* event) {
    // Built before the base handler runs, so the contents exist as the page appears.
    buildContents();
    QWidget::showEvent(event);
}

// The title and the commands over the grid, which lists the records in the order the dataset
// was given.
void SubRecordPage::buildContents() {
    // The grid_ guard makes the build run at most once.
    if (grid_)
        return;
    auto* tools = new QToolBar;
    tools->setMovable(false);
    tools->setIconSize(QSize(16, 16));
    tools->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    auto* title = new QLabel(title_);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    // The width is the title's text advance plus 24 pixels, so the actions cannot squeeze the
    // title.
    title->setMinimumWidth(title->fontMetrics().horizontalAdvance(title_) + 24);
    tools->addWidget(title);
    // Takes the actions that commands_ holds at this moment, in their order.
    tools->addActions(commands_);

    grid_ = new DataGrid;
    grid_->setHint(editHint);
    connect(grid_, &DataGrid::rowDoubleClicked, this, &SubRecordPage::editExecute);
    grid_->setObjectName(gridName_);
    grid_->view()->setObjectName(gridName_);
    showListColumns(*grid_, &records_, columns_);
    grid_->setSearchColumn(sortField_);
    grid_->updateSortIndicator();
    // Only a preview set by setPreview before the build is applied here.
    if (!previewField_.isEmpty())
        grid_->setPreviewField(previewField_, previewLines_);
    // The set-up hook runs after the columns exist, and the stored settings are applied after it.
    if (gridSetUp_)
        gridSetUp_(*grid_);
    if (gridSettings_)
        grid_->applySettings(*gridSettings_);
    // The grid may have no columns until the dataset opens, so each reset tries again; the direct
    // call covers a dataset that is already open.
    connect(&records_, &Dataset::rowsReset, this, &SubRecordPage::narrowColumnsOnce);
    narrowColumnsOnce();

    layout()->addWidget(tools);
    layout()->addWidget(grid_);
    static_cast<QVBoxLayout*>(layout())->setStretchFactor(grid_, 1);
    // Built while the page is being shown: its parts are shown with it, not after the paint.
    if (isVisible()) {
        tools->show();
        grid_->show();
        layout()->activate();
    }
}

// The columns of long texts start narrower than the grid would make them, so that a Note's
// whole row fits beside the navigation bar; the user may widen them. The grid knows its columns
// once the dataset has opened.
void SubRecordPage::narrowColumnsOnce() {
    const DatasetModel& model = *grid_->model();
    // With zero columns the flag stays unset, so a later rowsReset retries. Once it has narrowed
    // the columns, it never narrows them again.
    if (columnsNarrowed_ || model.columnCount() == 0)
        return;
    columnsNarrowed_ = true;
    // Example: with an average character width of 7 pixels the limit is 126; a 200-pixel column
    // drops to 126 and an 80-pixel one keeps 80.
    const int widest = 18 * grid_->view()->fontMetrics().averageCharWidth();
    for (int column = 0; column < model.columnCount(); ++column)
        grid_->view()->setColumnWidth(column, std::min(grid_->view()->columnWidth(column), widest));
}

QAction* SubRecordPage::makeCommand(const Command& command) {
    QAction* action = ::makeAction(this, command.name, command.caption, command.hint);
    commands_ << action;
    return action;
}

QAction* SubRecordPage::addCommand(const Command& command) {
    QAction* action = makeCommand(command);
    // makeCommand sets no enabled state, so a command added later is brought in line with the page
    // here.
    updateCommands();
    return action;
}

void SubRecordPage::setCommands(const Command& add, const Command& edit, const Command& remove) {
    add_ = makeCommand(add);
    add_->setIcon(themeIcon("list-add"));
    edit_ = makeCommand(edit);
    edit_->setIcon(themeIcon("document-edit"));
    delete_ = makeCommand(remove);
    delete_->setIcon(themeIcon("edit-delete"));
    connect(add_, &QAction::triggered, this, &SubRecordPage::addExecute);
    connect(edit_, &QAction::triggered, this, &SubRecordPage::editExecute);
    connect(delete_, &QAction::triggered, this, &SubRecordPage::deleteExecute);
    updateCommands();
}

// The preview toggle shows or hides the grid's preview; its caption and image say which way it
// goes.
void SubRecordPage::setPreview(const Command& toggle, const QString& field,
                               const QString& shownCaption, int lines) {
    previewField_ = field;
    previewLines_ = lines;
    previewHiddenCaption_ = toggle.caption;
    previewShownCaption_ = shownCaption;
    preview_ = makeCommand(toggle);
    // grid() builds the grid if needed, so the toggle works even before the page is shown.
    connect(preview_, &QAction::triggered, this, [this] {
        grid()->togglePreview();
        showPreviewState();
    });
    showPreviewState();
    updateCommands();
}

void SubRecordPage::showPreviewState() {
    // A grid not yet built counts as a hidden preview, giving the hidden caption and the "go-down"
    // icon.
    const bool shown = grid_ && grid_->previewVisible();
    preview_->setText(shown ? previewShownCaption_ : previewHiddenCaption_);
    preview_->setIcon(themeIcon(shown ? "go-up" : "go-down"));
}

// Commands ---------------------------------------------------------------------------------

void SubRecordPage::addExecute() {
    openWindow(0);
}

void SubRecordPage::editExecute() {
    openWindow(1);
}

void SubRecordPage::openWindow(int mode) {
    // Mode 0 is New and mode 1 is Edit. A disabled page or a failing openCheck_ opens nothing.
    if (!isEnabled() || (openCheck_ && !openCheck_()))
        return;
    // The window is owned here and destroyed when openWindow returns.
    const std::unique_ptr<QDialog> window = window_(this);
    showModalWindow(*window, mode);
}

void SubRecordPage::deleteExecute() {
    if (!isEnabled())
        return;
    // An inactive or empty dataset gets the page's own notice if set, or else the shared one; no
    // question is asked.
    if (!records_.active() || records_.isEmpty()) {
        if (emptyNotice_)
            emptyNotice_();
        else
            ShowNoRecordsFound();
        return;
    }
    // If the user declines, nothing is deleted.
    if (ConfirmDeletion(deletion_))
        runReportingErrors([this] { records_.deleteRecord(); });
}

// Enabling ---------------------------------------------------------------------------------

void SubRecordPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    // Qt sends EnabledChange also when an ancestor's enabled state changes, so the commands follow
    // a disabled window too.
    if (event->type() == QEvent::EnabledChange)
        updateCommands();
}

void SubRecordPage::updateCommands() {
    // Every command follows the page, including the preview toggle and the page's own commands.
    for (QAction* action : std::as_const(commands_))
        action->setEnabled(isEnabled());
}
