#include "SubRecordPage.h"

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
    , initialOrder_(records.order())
    , initialDescending_(records.orderDescending())
    , tools_(new QToolBar)
    , title_(new QLabel(title))
    , grid_(new DataGrid) {
    QFont bold = title_->font();
    bold.setBold(true);
    title_->setFont(bold);
    title_->setMinimumWidth(title_->fontMetrics().horizontalAdvance(title) + 24);
    tools_->setMovable(false);
    tools_->setIconSize(QSize(16, 16));
    tools_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    tools_->addWidget(title_);
    grid_->setHint(editHint);
    connect(grid_, &DataGrid::rowDoubleClicked, this, &SubRecordPage::editExecute);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tools_);
    layout->addWidget(grid_, 1);
}

// The detail dataset is shared: it goes back to its own order when the page goes.
SubRecordPage::~SubRecordPage() {
    runReportingErrors([this] { records_.setOrder(initialOrder_, initialDescending_); });
}

void SubRecordPage::setColumns(const char* gridName, const std::vector<ListColumn>& columns,
                               const QString& sortField) {
    grid_->setObjectName(QString::fromLatin1(gridName));
    grid_->view()->setObjectName(QString::fromLatin1(gridName));
    showListColumns(*grid_, &records_, columns);
    grid_->setSearchColumn(sortField);
    grid_->sortByColumn(sortField, Qt::AscendingOrder);
    connect(&records_, &Dataset::rowsReset, this, &SubRecordPage::narrowColumnsOnce);
    narrowColumnsOnce();
}

// The columns of long texts start narrower than the grid would make them, so that a Note's
// whole row fits beside the navigation bar; the user may widen them. The grid knows its columns
// once the dataset has opened.
void SubRecordPage::narrowColumnsOnce() {
    const DatasetModel& model = *grid_->model();
    if (columnsNarrowed_ || model.columnCount() == 0)
        return;
    columnsNarrowed_ = true;
    const int widest = 18 * grid_->view()->fontMetrics().averageCharWidth();
    for (int column = 0; column < model.columnCount(); ++column)
        grid_->view()->setColumnWidth(column, std::min(grid_->view()->columnWidth(column), widest));
}

QAction* SubRecordPage::makeCommand(const Command& command) {
    return ::makeAction(this, command.name, command.caption, command.hint);
}

QAction* SubRecordPage::addCommand(const Command& command) {
    QAction* action = makeCommand(command);
    tools_->addAction(action);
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
    tools_->addActions({add_, edit_, delete_});
    updateCommands();
}

// The grid's own preview toggle, named as the page names it; its image shows which way it goes.
void SubRecordPage::setPreview(const Command& toggle, const QString& field,
                               const QString& shownCaption, int lines) {
    grid_->setPreviewField(field, lines);
    grid_->setPreviewCaptions(toggle.caption, shownCaption);
    preview_ = grid_->previewAction();
    preview_->setObjectName(QString::fromLatin1(toggle.name));
    preview_->setToolTip(toggle.hint);
    preview_->setStatusTip(toggle.hint);
    const auto showImage = [this] {
        preview_->setIcon(themeIcon(grid_->previewVisible() ? "go-up" : "go-down"));
    };
    showImage();
    connect(preview_, &QAction::triggered, this, showImage);
    tools_->addAction(preview_);
    updateCommands();
}

// Commands ---------------------------------------------------------------------------------

void SubRecordPage::addExecute() {
    openWindow(0);
}

void SubRecordPage::editExecute() {
    openWindow(1);
}

void SubRecordPage::openWindow(int mode) {
    if (!isEnabled() || (openCheck_ && !openCheck_()))
        return;
    const std::unique_ptr<QDialog> window = window_(this);
    showModalWindow(*window, mode);
}

void SubRecordPage::deleteExecute() {
    if (!isEnabled())
        return;
    if (!records_.active() || records_.isEmpty()) {
        if (emptyNotice_)
            emptyNotice_();
        else
            ShowNoRecordsFound();
        return;
    }
    if (ConfirmDeletion(deletion_))
        runReportingErrors([this] { records_.deleteRecord(); });
}

// Enabling ---------------------------------------------------------------------------------

void SubRecordPage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        updateCommands();
}

void SubRecordPage::updateCommands() {
    for (QAction* action : tools_->actions())
        action->setEnabled(isEnabled());
}
