#pragma once

#include "Trm.h"

#include <QDialog>

class QListWidget;
class QPushButton;
struct AppState;

// The report groups, by the number the opening window passes to the selector.
enum class ReportGroup {
    Notebook = 1,
    Categories = 4,
    AddressBook = 5,
    Sources = 7,
    Events = 8,
    People = 9
};

// "Report Selector": the reports of one group; Print, Preview and Create PDF run the one
// selected, and the window stays open for more until it is closed. The group is the window's
// mode, read as it is shown.
class TfmRptSelector : public QDialog {
    Q_OBJECT
public:
    TfmRptSelector(Trm& rm, const AppState& state, QWidget* parent = nullptr);

    QListWidget* rptList;
    QPushButton* btnPrint;
    QPushButton* btnPreview;
    QPushButton* btnPDF;
    QPushButton* btnCancel;

public Q_SLOTS:
    void btnPrintClick() { runSelected(ReportOutput::Print); }
    void btnPreviewClick() { runSelected(ReportOutput::Preview); }
    void btnPDFClick() { runSelected(ReportOutput::Pdf); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void runSelected(ReportOutput output);
    ReportGroup group() const;

    Trm& rm_;
    const AppState& state_;
};
