// The Report Selector, the preview, the Forms module and the Reports command of each module
// window of the main window.
#include "ReportsFixture.h"

#include "reports/ReportPreview.h"
#include "reports/fForms.h"
#include "reports/fRptSelector.h"
#include "support/MainWindowFixture.h"
#include "support/ModalSteps.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QToolBar>

namespace {

// Runs the Report Selector on a group number. Any report it produces is recorded by the fixture's
// RecordingOutputs, and onlyReport reads it back.
class SelectorTest : public ReportsFixture {
protected:
    // Shows the selector for `group` and runs `steps` in it.
    void inSelector(int group, const std::function<void(TfmRptSelector&)>& steps) {
        // The selector is shown modally for group through runModal, and steps run while it is
        // open.
        TfmRptSelector selector(rm, state);
        runModal(ui, selector, group, [&] { steps(selector); });
    }

    // The texts of rptList, in row order.
    static QStringList listed(const TfmRptSelector& selector) {
        QStringList items;
        for (int i = 0; i < selector.rptList->count(); ++i)
            items << selector.rptList->item(i)->text();
        return items;
    }
};

TEST_F(SelectorTest, TheCategorySelectorPreviewsAtOnce) {
    insertRow("pelcgy", {{"CATEGORY", "WILLS"}, {"DESCRIPTION", "Wills and probate"}});
    // In group 4, Preview produces categories_01.fr3 without further choices.
    inSelector(4, [](TfmRptSelector& selector) { click(selector.btnPreview); });
    const ProducedReport& report = onlyReport();
    EXPECT_EQ(report.file, "categories_01.fr3");
    EXPECT_EQ(report.output, ReportOutput::Preview);
    EXPECT_TRUE(report.text.contains("Wills and probate"));
}

TEST_F(SelectorTest, TheAddressBookPreviewsItsFirstReportByDefault) {
    // Only the contact set as CurrentContactId appears, because the report selected first is
    // "Current Repository".
    state.CurrentContactId = addAddressEntry("County Archive");
    addAddressEntry("Record Office");
    inSelector(5, [](TfmRptSelector& selector) {
        EXPECT_EQ(listed(selector),
                  (QStringList{"Current Repository", "All Repositories", "Selected Repositories",
                               "Contact List", "Resource List"}));
        click(selector.btnPreview);
    });
    const ProducedReport& report = onlyReport();
    EXPECT_EQ(report.file, "abook_01.fr3");
    EXPECT_TRUE(report.text.contains("County Archive"));
    EXPECT_FALSE(report.text.contains("Record Office"));
}

TEST_F(SelectorTest, EachButtonRunsTheSelectedReportWithItsOutputAndTheWindowStaysOpen) {
    addNote(notebook, {"Baptism"});
    // Group 1 lists nine reports and row 1 is selected. Before each button a Yes reply is set for
    // any question that button asks.
    inSelector(1, [this](TfmRptSelector& selector) {
        EXPECT_EQ(selector.windowTitle(), "Report Selector");
        EXPECT_EQ(listed(selector).size(), 9);
        selector.rptList->setCurrentRow(1); // All Notes
        for (QPushButton* button : {selector.btnPrint, selector.btnPreview, selector.btnPDF}) {
            ui.answer(MessageButton::Yes);
            click(button);
        }
        // The selector stays open after each output, so three reports are produced in button
        // order: Print, Preview, PDF.
        EXPECT_TRUE(selector.isVisible());
        click(selector.btnCancel);
    });
    ASSERT_EQ(outputs.produced.size(), 3u);
    EXPECT_EQ(outputs.produced[0].output, ReportOutput::Print);
    EXPECT_EQ(outputs.produced[1].output, ReportOutput::Preview);
    EXPECT_EQ(outputs.produced[2].output, ReportOutput::Pdf);
}

TEST_F(SelectorTest, EventsAndPeopleHaveNoReports) {
    // Groups 8 and 9 list no reports. Pressing a button there raises messages but produces no
    // report.
    inSelector(8, [](TfmRptSelector& selector) {
        EXPECT_EQ(selector.rptList->count(), 0);
        click(selector.btnPreview);
    });
    inSelector(9, [](TfmRptSelector& selector) { click(selector.btnPrint); });
    const auto messages = ui.messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].text, "Event Reports");
    EXPECT_EQ(messages[1].text, "");
    EXPECT_EQ(messages[2].text, "People Reports");
    EXPECT_TRUE(outputs.produced.empty());
}

TEST_F(SelectorTest, AMissingTemplateIsReportedNamingTheFile) {
    // A ReportsDir without templates makes Preview name the full path of the absent file and
    // produce nothing.
    state.ReportsDir = dir.filePath("nowhere/");
    inSelector(4, [](TfmRptSelector& selector) { click(selector.btnPreview); });
    ASSERT_FALSE(ui.messages().empty());
    EXPECT_TRUE(ui.messages().back().text.contains(dir.filePath("nowhere/categories_01.fr3")))
        << ui.messages().back().text.toStdString();
    EXPECT_TRUE(outputs.produced.empty());
}

class PreviewTest : public ReportsFixture {
protected:
    // All Notes of a Notebook whose many Notes fill many pages.
    std::unique_ptr<ReportDocument> manyNotes() {
        for (int i = 1; i <= 60; ++i)
            addNote(notebook, {QStringLiteral("Note number %1").arg(i), "X", rtf("Some text.")});
        dm.RptSQL("select p.*, 'Smith Family' as NotebookName from pelmar p order by item");
        for (Dataset* detail : {dm.tbDocRpt, dm.tbCorRpt, dm.tbResRpt})
            detail->open();
        return ReportDocument::load(state.ReportsDir + "nbook_01.fr3",
                                    {{"frxDBMaster", *dm.dqRpt},
                                     {"frxDBDetail_1", *dm.tbDocRpt},
                                     {"frxDBDetail_2", *dm.tbCorRpt},
                                     {"frxDBDetail_3", *dm.tbResRpt}});
    }
};

TEST_F(PreviewTest, ShowsTheFirstPageAtOnceAndFindsTheRestWhileItWaits) {
    auto report = manyNotes();
    // Building the preview renders the first page before pagination is complete.
    TfmPreview preview(*report);
    EXPECT_FALSE(report->paginated());
    EXPECT_EQ(preview.currentPage(), 0);
    EXPECT_FALSE(preview.lblPage->pixmap().isNull());
    // Pagination goes on inside the event loop, so events are processed until it reports done.
    while (!report->paginated())
        QCoreApplication::processEvents();
    EXPECT_TRUE(preview.aNext->isEnabled());
    EXPECT_GT(report->pageCount(), 5);
    EXPECT_EQ(preview.lvPages->count(), report->pageCount());
    // The page label reads " of M" once the total M is known.
    EXPECT_EQ(preview.lblPages->text(), QStringLiteral(" of %1").arg(report->pageCount()));
    preview.aLast->trigger();
    EXPECT_EQ(preview.currentPage(), report->pageCount() - 1);
    EXPECT_FALSE(preview.aNext->isEnabled());
    preview.aFirst->trigger();
    preview.aNext->trigger();
    EXPECT_EQ(preview.currentPage(), 1);
}

TEST_F(PreviewTest, FindMovesToThePageWithTheText) {
    auto report = manyNotes();
    TfmPreview preview(*report);
    // Lower-case text finds "Note number 60", which sits on the last page.
    preview.edFind->setText("note number 60");
    preview.findNext();
    EXPECT_EQ(preview.currentPage(), report->pageCount() - 1);
    EXPECT_TRUE(report->pageTexts(preview.currentPage()).contains("Note number 60"));
}

TEST_F(PreviewTest, ZoomFitsTheWindowOrTakesAPercentage) {
    auto report = manyNotes();
    TfmPreview preview(*report);
    preview.resize(900, 700);
    preview.show();
    // "200%" gives a zoom of 2.0. "Fit page" then shrinks the page label to fit inside the
    // 700-pixel-high window.
    preview.cbZoom->setCurrentText("200%");
    EXPECT_DOUBLE_EQ(preview.zoom(), 2.0);
    const int wide = preview.lblPage->width();
    preview.cbZoom->setCurrentText("Fit page");
    EXPECT_LT(preview.lblPage->height(), 700);
    EXPECT_LT(preview.lblPage->width(), wide);
}

// TfmForms is built with no arguments and shows only its header and an empty tool bar.
TEST(FormsTest, IsAHeaderWithAnEmptyToolBar) {
    TfmForms forms;
    EXPECT_EQ(forms.header()->text(), "Forms");
    EXPECT_TRUE(forms.tbForms->actions().isEmpty());
}

class MainWindowReportsTest : public MainWindowFixture {};

TEST_F(MainWindowReportsTest, EachModuleOpensTheSelectorOnItsGroupAndModuleTenIsForms) {
    TfmMain& main = start();
    showStarted(main);
    // For each module, the action found by object name in its window opens a selector whose "tag"
    // property equals the module number. Where the module has reports, its first report is
    // selected.
    const struct {
        int module;
        const char* action;
        const char* firstReport;
    } modules[] = {{TfmMain::Categories, "aReports", "Category List"},
                   {TfmMain::AddressBook, "AddressReports", "Current Repository"},
                   {TfmMain::Sources, "SourceReports", "Current Source"},
                   {TfmMain::Events, "aEventReports", nullptr},
                   {TfmMain::People, "aPeopleReports", nullptr}};
    for (const auto& module : modules) {
        // ShowModule must succeed before the module's window is searched for its Reports action.
        ASSERT_TRUE(main.ShowModule(module.module));
        auto* command = main.moduleWindow()->findChild<QAction*>(module.action);
        ASSERT_TRUE(command) << module.action;
        inWindowOf<TfmRptSelector>(ui, command, [&](TfmRptSelector& selector) {
            EXPECT_EQ(selector.property("tag").toInt(), module.module);
            if (module.firstReport) {
                EXPECT_EQ(selector.rptList->currentItem()->text(), module.firstReport);
            }
        });
    }
    // The Forms module shows a TfmForms window.
    ASSERT_TRUE(main.ShowModule(TfmMain::Forms));
    EXPECT_TRUE(qobject_cast<TfmForms*>(main.moduleWindow()));
}

} // namespace
