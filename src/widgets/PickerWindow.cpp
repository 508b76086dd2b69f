/*
 * Builds a small dialog: a headerless DataGrid over Select and Cancel buttons. The Select button,
 * the context menu entry, a double-click and Enter on the grid all run the subclass's
 * SelectExecute, while Cancel rejects the dialog. mode() reads the tag property that
 * showModalWindow sets before running the dialog. Subclasses fill the grid through showDataset and
 * may put extra widgets between the list and the buttons.
 */
#include "PickerWindow.h"

#include "widgets/DataGrid.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

PickerWindow::PickerWindow(const QString& caption, const QString& menuCaption, QWidget* parent)
    : QDialog(parent)
    , grid_(new DataGrid(this))
    , menu_(new QMenu(this)) {
    setWindowTitle(caption);
    // A fixed-size dialog that stays above other windows.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowStaysOnTopHint);
    grid_->setObjectName(QStringLiteral("grid"));
    grid_->view()->horizontalHeader()->hide();
    grid_->setContextMenu(menu_);
    menu_->addAction(menuCaption, this, &PickerWindow::SelectExecute);
    connect(grid_, &DataGrid::rowDoubleClicked, this, &PickerWindow::SelectExecute);
    connect(grid_, &DataGrid::enterPressed, this, &PickerWindow::SelectExecute);

    btnSelect = new QPushButton(QStringLiteral("Select"), this);
    btnSelect->setObjectName(QStringLiteral("btnSelect"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // With autoDefault off, Enter pressed while Cancel has the focus is not taken by Cancel.
    btnCancel->setAutoDefault(false);
    connect(btnSelect, &QPushButton::clicked, this, &PickerWindow::SelectExecute);
    connect(btnCancel, &QPushButton::clicked, this, &PickerWindow::CancelExecute);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnSelect);
    buttons->addWidget(btnCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_);
    layout->addLayout(buttons);
}

int PickerWindow::mode() const {
    // 0 when no tag was set, as toInt gives on an invalid value.
    return property("tag").toInt();
}

void PickerWindow::CancelExecute() {
    reject();
}

void PickerWindow::showDataset(Dataset* dataset, const QStringList& columns,
                               const QStringList& visible) {
    grid_->setDataset(dataset, columns);
    for (const QString& column : columns)
        grid_->setColumnVisible(column, visible.contains(column));
    grid_->setFixedColumns(columns);
}

void PickerWindow::addBelowList(QWidget* widget) {
    auto* layout = static_cast<QVBoxLayout*>(this->layout());
    // Index 0 is the grid and the button row comes last, so index 1 puts the widget between them;
    // the layout is the QVBoxLayout made in the constructor.
    layout->insertWidget(1, widget);
}
