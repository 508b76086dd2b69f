/*
 * Builds one tool button for each entry of buttonInfo and keeps it at the same index in buttons_.
 * A click goes through click, which checks canRun again, runs the dataset operation inside
 * runReportingErrors and then re-enables the buttons. The dataset's dataChanged, stateChanged and
 * rowsReset signals also re-enable them. setGrid makes the navigator follow each dataset its grid
 * is given.
 */
#include "RecordNavigator.h"

#include "DataGrid.h"
#include "ErrorReport.h"
#include "Icons.h"
#include "store/Dataset.h"
#include "ui/MessageBoxes.h"

#include <QHBoxLayout>
#include <QToolButton>

// The table's order is the order of the buttons from left to right and the index shared with
// buttons_; button() and setVisibleButtons find a button's index through it.
const std::array<RecordNavigator::ButtonInfo, 10> RecordNavigator::buttonInfo = {{
    {First, "go-first", "First record"},
    {Prior, "go-previous", "Prior record"},
    {Next, "go-next", "Next record"},
    {Last, "go-last", "Last record"},
    {Insert, "list-add", "Insert record"},
    {Delete, "list-remove", "Delete record"},
    {Edit, "document-edit", "Edit record"},
    {Post, "dialog-ok-apply", "Post edit"},
    {Cancel, "dialog-cancel", "Cancel edit"},
    {Refresh, "view-refresh", "Refresh data"},
}};

RecordNavigator::RecordNavigator(QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(1);
    for (std::size_t i = 0; i < buttonInfo.size(); ++i) {
        const ButtonInfo& info = buttonInfo[i];
        auto* button = new QToolButton;
        button->setIcon(themeIcon(info.icon));
        button->setIconSize(QSize(16, 16));
        button->setToolTip(QString::fromLatin1(info.hint));
        button->setAccessibleName(QString::fromLatin1(info.hint));
        button->setAutoRaise(true);
        // The id is captured by value, so each button's lambda runs its own operation.
        connect(button, &QToolButton::clicked, this, [this, id = info.id] { click(id); });
        layout->addWidget(button);
        buttons_[i] = button;
    }
    // The stretch after the last button keeps the buttons packed at the left end.
    layout->addStretch(1);
    // With no dataset yet, canRun is false for every button, so all start disabled.
    updateButtons();
}

void RecordNavigator::setDataset(Dataset* dataset) {
    // Cuts every connection from the old dataset to this navigator, so its signals stop refreshing
    // the buttons.
    if (dataset_)
        disconnect(dataset_, nullptr, this, nullptr);
    dataset_ = dataset;
    if (dataset_) {
        connect(dataset_, &Dataset::dataChanged, this, &RecordNavigator::updateButtons);
        connect(dataset_, &Dataset::stateChanged, this, &RecordNavigator::updateButtons);
        connect(dataset_, &Dataset::rowsReset, this, &RecordNavigator::updateButtons);
    }
    // Refreshes at once; a null dataset disables every button.
    updateButtons();
}

void RecordNavigator::setGrid(DataGrid* grid) {
    if (grid_)
        disconnect(grid_, nullptr, this, nullptr);
    grid_ = grid;
    // When the grid is given another dataset, the signal calls setDataset so the navigator drives
    // the new one.
    if (grid_)
        connect(grid_, &DataGrid::datasetChanged, this, &RecordNavigator::setDataset);
    setDataset(grid_ ? grid_->dataset() : nullptr);
}

void RecordNavigator::setVisibleButtons(Buttons buttons) {
    visible_ = buttons;
    // Only shows or hides buttons; updateButtons still enables and disables hidden buttons.
    for (std::size_t i = 0; i < buttonInfo.size(); ++i)
        buttons_[i]->setVisible(visible_.testFlag(buttonInfo[i].id));
}

QToolButton* RecordNavigator::button(Button which) const {
    // Returns nullptr for any value that is not one of the ten single ids, such as a combination
    // of flags.
    for (std::size_t i = 0; i < buttonInfo.size(); ++i) {
        if (buttonInfo[i].id == which)
            return buttons_[i];
    }
    return nullptr;
}

bool RecordNavigator::canRun(Button which) const {
    const Dataset* ds = dataset_;
    // No dataset, or an inactive one, disables every button, Refresh included.
    if (!ds || !ds->active())
        return false;
    // A query dataset keeps movement and Refresh but loses Insert, Delete, Edit, Post and Cancel.
    const bool canModify = !ds->isQuery();
    switch (which) {
    case First:
    case Prior:
        return !ds->bof();
    case Next:
    case Last:
        return !ds->eof();
    case Insert:
        return canModify;
    case Delete:
        return canModify && !ds->isEmpty();
    case Edit:
        return canModify && !ds->editing();
    case Post:
    case Cancel:
        return canModify && ds->editing();
    case Refresh:
        return true;
    }
    return false;
}

void RecordNavigator::updateButtons() {
    for (std::size_t i = 0; i < buttonInfo.size(); ++i)
        buttons_[i]->setEnabled(canRun(buttonInfo[i].id));
}

void RecordNavigator::click(Button which) {
    // Checked again because the public slot can be called directly, not only by an enabled button.
    if (!canRun(which))
        return;
    runReportingErrors([&] { run(which); });
    // Refreshes after the operation, so the buttons match the dataset even when the operation
    // emitted none of the connected signals.
    updateButtons();
}

void RecordNavigator::run(Button which) {
    // run is reached only from click after canRun passed, so dataset_ is non-null and active here.
    Dataset& ds = *dataset_;
    switch (which) {
    case First:
        ds.first();
        break;
    case Prior:
        ds.prior();
        break;
    case Next:
        ds.next();
        break;
    case Last:
        ds.last();
        break;
    case Insert:
        ds.insert();
        break;
    case Delete:
        // With confirmDelete_ off the question is skipped; a declined question leaves the record
        // in place.
        if (!confirmDelete_ || ConfirmDeletion(QStringLiteral("delete this record")))
            ds.deleteRecord();
        break;
    case Edit:
        ds.edit();
        break;
    case Post:
        ds.post();
        break;
    case Cancel:
        ds.cancel();
        break;
    case Refresh:
        // Reading the rows again would drop a pending edit: it is saved first.
        ds.post();
        ds.refresh();
        break;
    }
}
