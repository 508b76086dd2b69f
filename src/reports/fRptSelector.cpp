/*
 * Runs the Report Selector: each time it is shown it fills the list with the report names of the
 * group read from the window's "tag" property, and each Print, Preview or Create PDF click passes
 * the selected row and that output to the matching Trm entry point. None of the buttons closes the
 * dialog; only Cancel rejects it, so several reports can be run in turn. Events and People have no
 * list and only show a message when shown.
 */
#include "fRptSelector.h"

#include "store/AppState.h"
#include "ui/MessageBoxes.h"
#include "widgets/ErrorReport.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The row of each name is the position that NotebookReport, AddressBookReport and SourceReport
// switch on, so inserting or reordering names here changes which report each row runs.
QStringList reportsOf(ReportGroup group) {
    switch (group) {
    case ReportGroup::Notebook:
        return {QStringLiteral("Current Note"),
                QStringLiteral("All Notes"),
                QStringLiteral("Selected Notes"),
                QStringLiteral("Research List"),
                QStringLiteral("Person Analysis by Name"),
                QStringLiteral("Person Analysis by Date"),
                QStringLiteral("Associated Documents"),
                QStringLiteral("Notebook Index by File Reference"),
                QStringLiteral("Notebook Index by Subject")};
    case ReportGroup::Categories:
        return {QStringLiteral("Category List")};
    case ReportGroup::AddressBook:
        return {QStringLiteral("Current Repository"), QStringLiteral("All Repositories"),
                QStringLiteral("Selected Repositories"), QStringLiteral("Contact List"),
                QStringLiteral("Resource List")};
    case ReportGroup::Sources:
        return {QStringLiteral("Current Source"), QStringLiteral("All Sources"),
                QStringLiteral("Source Index")};
    // Events and People fall through to the empty list.
    case ReportGroup::Events:
    case ReportGroup::People:
        break;
    }
    return {};
}

} // namespace

// Preview is the default button, and a double-click on a row also previews it, so Enter and a
// double-click both give a preview.
TfmRptSelector::TfmRptSelector(Trm& rm, const AppState& state, QWidget* parent)
    : QDialog(parent)
    , rptList(new QListWidget(this))
    , btnPrint(new QPushButton(QStringLiteral("&Print"), this))
    , btnPreview(new QPushButton(QStringLiteral("Pre&view"), this))
    , btnPDF(new QPushButton(QStringLiteral("Create PDF"), this))
    , btnCancel(new QPushButton(QStringLiteral("Cancel"), this))
    , rm_(rm)
    , state_(state) {
    setObjectName(QStringLiteral("TfmRptSelector"));
    setWindowTitle(QStringLiteral("Report Selector"));
    rptList->setObjectName(QStringLiteral("rptList"));
    rptList->setSelectionMode(QAbstractItemView::SingleSelection);
    auto* buttons = new QVBoxLayout;
    for (QPushButton* button : {btnPrint, btnPreview, btnPDF})
        buttons->addWidget(button);
    buttons->addStretch();
    buttons->addWidget(btnCancel);
    auto* row = new QHBoxLayout;
    row->addWidget(rptList, 1);
    row->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        new QLabel(QStringLiteral("Select a Report to Print or Preview . . ."), this));
    layout->addLayout(row);
    connect(btnPrint, &QPushButton::clicked, this, &TfmRptSelector::btnPrintClick);
    connect(btnPreview, &QPushButton::clicked, this, &TfmRptSelector::btnPreviewClick);
    connect(btnPDF, &QPushButton::clicked, this, &TfmRptSelector::btnPDFClick);
    connect(btnCancel, &QPushButton::clicked, this, &TfmRptSelector::reject);
    connect(rptList, &QListWidget::itemDoubleClicked, this, &TfmRptSelector::btnPreviewClick);
    btnPreview->setDefault(true);
    resize(420, 300);
}

ReportGroup TfmRptSelector::group() const {
    // The group is the integer in the dynamic "tag" property; an unset property reads as 0, which
    // matches no ReportGroup, so the list stays empty and a click runs nothing.
    return ReportGroup(property("tag").toInt());
}

void TfmRptSelector::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // The list is rebuilt on every show, so one dialog can be shown again for another group;
    // updates are off while refilling so the list repaints once, not once per item.
    rptList->setUpdatesEnabled(false);
    rptList->clear();
    rptList->addItems(reportsOf(group()));
    rptList->setUpdatesEnabled(true);
    // Row 0 is selected so a click works at once; with an empty list the current row stays -1.
    if (rptList->count() > 0)
        rptList->setCurrentRow(0);
    if (group() == ReportGroup::Events)
        ShowMessage(QStringLiteral("Event Reports"));
    else if (group() == ReportGroup::People)
        ShowMessage(QStringLiteral("People Reports"));
}

void TfmRptSelector::runSelected(ReportOutput output) {
    // With nothing selected the row is -1, which lies outside every report list, so the entry
    // points do nothing with it.
    const int position = rptList->currentRow();
    // The whole dispatch is handed to runReportingErrors as a lambda that captures the row and
    // output by reference.
    runReportingErrors([&] {
        switch (group()) {
        case ReportGroup::Notebook:
            rm_.NotebookReport(position, output);
            break;
        case ReportGroup::Categories:
            // The category group has a single report, so no position is passed.
            rm_.CategoryReport(output);
            break;
        case ReportGroup::AddressBook:
            // The current contact is read from the application state at the moment of the click,
            // not when the dialog was shown.
            rm_.AddressBookReport(position, state_.CurrentContactId, output);
            break;
        case ReportGroup::Sources:
            rm_.SourceReport(position, output);
            break;
        case ReportGroup::Events:
            ShowMessage(QString());
            break;
        case ReportGroup::People:
            break;
        }
    });
}
