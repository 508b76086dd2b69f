// The report data module: which rows each report takes, its questions and messages, the
// Research List's work tables and the Report Filter Setup.
#include "ReportsFixture.h"

#include "reports/ReportFilter.h"
#include "support/ModalSteps.h"

#include <QRadioButton>

namespace {

// Adds two helpers to the reports fixture: one builds a Note whose every row names its subject,
// and one reads the last message shown. The tests below use them to tell which rows and messages a
// report produced.
class TrmTest : public ReportsFixture {
protected:
    // A Note with one row of each sub-record, each naming what it is.
    qint64 noteWithSubRecords(const QString& subject, qint64 inNotebook = 0) {
        // A zero notebook means the fixture's own notebook. The file reference takes the subject's
        // first three letters, so "Baptism" gives "F-Bap", as the Research List test expects in
        // pelrrd.
        const qint64 item = addNote(inNotebook ? inNotebook : notebook,
                                    {subject, "WILLS", rtf("Body of " + subject),
                                     "Title " + subject, "F-" + subject.left(3)});
        // Each sub-record's text embeds the subject, so a report that shows the wrong Note's rows
        // fails the contains checks.
        addSubRecord(SubRecord::Document, item, {{"DOCUMENT", "Scan of " + subject}});
        addSubRecord(SubRecord::Correspondence, item, {{"NAME", "Letter about " + subject}});
        // This research row has no CHECKED value, so it counts as an open item. The Research List
        // test picks it by its "County Archive" repository.
        addSubRecord(SubRecord::Research, item,
                     {{"REPOSITORY", "County Archive"}, {"DOCUMENT", "Register for " + subject}});
        addSubRecord(SubRecord::Person, item,
                     {{"SNAME", "Smith"}, {"GNAME", "Person of " + subject}, {"EVENT", "Birth"}});
        return item;
    }

    // With no message shown, this returns an empty request, so the field checks fail instead of
    // calling back() on an empty list.
    MessageRequest lastMessage() const {
        const auto messages = ui.messages();
        return messages.empty() ? MessageRequest{} : messages.back();
    }
};

// Position 0 of NotebookReport is the current Note. Here the tables are opened but no Note row is
// located, so the report must stop before opening its query.
TEST_F(TrmTest, CurrentNoteWithoutANoteSaysSoAndRunsNoQuery) {
    dm.TablesNB(Tdm::Tables::Open);
    rm.NotebookReport(0, ReportOutput::Preview);
    EXPECT_TRUE(outputs.produced.empty());
    EXPECT_FALSE(dm.dqRpt->active());
    EXPECT_EQ(lastMessage().icon, MessageIcon::Error);
    EXPECT_EQ(lastMessage().text, "No current Notebook entry available. \r\nReturn to the Notebook "
                                  "and select an entry to print\r\n\r\nSelect OK to continue");
}

// Two Notes are added so that the report can be seen to take only the located one.
TEST_F(TrmTest, CurrentNoteShowsTheNoteWithItsSubRecordsAndNotebook) {
    noteWithSubRecords("Baptism");
    const qint64 item = noteWithSubRecords("Burial");
    dm.TablesNB(Tdm::Tables::Open);
    // Locating the row makes "Burial" the current Note, and the report records its item in
    // state.CurrentNoteItem.
    ASSERT_TRUE(dm.tbNote->locate("Item", item));
    rm.NotebookReport(0, ReportOutput::Print);
    const ProducedReport& report = onlyReport();
    EXPECT_EQ(report.file, "nbook_01.fr3");
    EXPECT_EQ(report.output, ReportOutput::Print);
    EXPECT_EQ(state.CurrentNoteItem, item);
    for (const char* expected : {"Smith Family", "Burial", "Body of Burial", "Scan of Burial",
                                 "Letter about Burial", "Register for Burial", "Page 1 of 1"})
        EXPECT_TRUE(report.text.contains(expected))
            << expected << " in " << report.text.toStdString();
    EXPECT_FALSE(report.text.contains("Baptism"));
}

// Queued answers are used in order: Yes limits the first report to the current notebook, and All
// widens the second. So only the second report holds the Census Note from the other notebook.
TEST_F(TrmTest, AllNotesAskWhetherTheCurrentNotebookOrAll) {
    noteWithSubRecords("Baptism");
    noteWithSubRecords("Census", addNotebook("Jones Family"));
    ui.answer(MessageButton::Yes);
    rm.NotebookReport(1, ReportOutput::Pdf);
    ui.answer(MessageButton::All);
    rm.NotebookReport(1, ReportOutput::Preview);
    ASSERT_EQ(outputs.produced.size(), 2u);
    // Only the first question's buttons and text are checked.
    EXPECT_EQ(ui.messages().front().buttons, MessageButton::Yes | MessageButton::All);
    EXPECT_EQ(ui.messages().front().text, "Create Index Report for the\r\n\r\n -  Current Notebook "
                                          "only\r\n -  All Notebooks");
    EXPECT_FALSE(outputs.produced[0].text.contains("Census"));
    EXPECT_TRUE(outputs.produced[1].text.contains("Census"));
    EXPECT_TRUE(outputs.produced[1].text.contains("Jones Family"));
}

// Positions 4 and 5 are the person reports. A Note with no Person sub-record gives "Action
// Cancelled" after the Yes answer to the notebook question.
TEST_F(TrmTest, PersonAnalysisWithoutPersonsIsCancelled) {
    addNote(notebook, {"No one in it"});
    for (int position : {4, 5}) {
        ui.answer(MessageButton::Yes);
        rm.NotebookReport(position, ReportOutput::Preview);
        EXPECT_EQ(lastMessage().caption, "Action Cancelled");
    }
    EXPECT_TRUE(outputs.produced.empty());
}

// Position 3 is the Research List. The only research row is checked, and the stale peldet row
// shows that the work tables are emptied even when the report is cancelled.
TEST_F(TrmTest, ResearchListWithEveryItemCheckedLeavesTheWorkTablesEmpty) {
    const qint64 item = addNote(notebook, {"Done"});
    addSubRecord(SubRecord::Research, item, {{"REPOSITORY", "County Archive"}, {"CHECKED", 1}});
    dm.dBase.run("insert into peldet (document, rid) values ('old', 1)");
    rm.NotebookReport(3, ReportOutput::Preview);
    EXPECT_EQ(lastMessage().caption, "Action Cancelled");
    EXPECT_EQ(rowCount("peldet"), 0);
    EXPECT_EQ(rowCount("pelrrd"), 0);
    EXPECT_TRUE(outputs.produced.empty());
}

// The repository chosen in dqRRSelect limits the work tables. peldet rows pair each document with
// the address entry's id, and pelrrd holds the Note's subject and file reference. The "Record
// Office" row stays out.
TEST_F(TrmTest, ResearchListTakesTheChosenRepositorysOpenItems) {
    const qint64 archive = addAddressEntry("County Archive", {{"SHORTNAME", "County Archive"}});
    noteWithSubRecords("Baptism");
    const qint64 other = addNote(notebook, {"Land tax"});
    addSubRecord(SubRecord::Research, other,
                 {{"REPOSITORY", "Record Office"}, {"DOCUMENT", "Tax roll"}});
    ui.answer(pick(*dm.dqRRSelect, "repository", "County Archive"));
    rm.NotebookReport(3, ReportOutput::Preview);
    EXPECT_EQ(rm.researchRepository(), "County Archive");
    EXPECT_EQ(column("select document || '/' || rid from peldet"),
              QStringList{QStringLiteral("Register for Baptism/%1").arg(archive)});
    EXPECT_EQ(column("select subject || '/' || fileref from pelrrd"), QStringList{"Baptism/F-Bap"});
    const ProducedReport& report = onlyReport();
    EXPECT_EQ(report.file, "nbook_04.fr3");
    EXPECT_TRUE(report.text.contains("Register for Baptism")) << report.text.toStdString();
    EXPECT_FALSE(report.text.contains("Tax roll"));
}

TEST_F(TrmTest, ResearchListWithoutAChoiceIsCancelled) {
    noteWithSubRecords("Baptism");
    // The dialog is neither accepted nor given a choice, so its result counts as no repository
    // chosen.
    ui.answer([](QDialog& window) { return window.result(); }); // closed without a choice
    rm.NotebookReport(3, ReportOutput::Preview);
    EXPECT_EQ(lastMessage().caption, "Action Cancelled");
    EXPECT_EQ(rowCount("peldet"), 0);
}

// Position 2 of AddressBookReport opens the Report Filter Setup. Accepting it with no condition
// gives no report and no message, and it leaves no filter on tbAddrM.
TEST_F(TrmTest, SelectedRepositoriesClosedWithoutAConditionMakeNoReportAndNoMessage) {
    addAddressEntry("County Archive");
    ui.answer([](QDialog& window) {
        window.show();
        static_cast<ReportFilterDialog&>(window).accept(); // OK with no condition
        return window.result();
    });
    rm.AddressBookReport(2, 0, ReportOutput::Preview);
    EXPECT_TRUE(outputs.produced.empty());
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_FALSE(dm.tbAddrM->filtered());
}

// "tru*" matches "Truro" because the value is casefolded and * becomes a LIKE wildcard (see
// ReportFilterTest). "Exeter" fails the condition. The table's filter is gone after the report.
TEST_F(TrmTest, SelectedRepositoriesTakeTheRowsOfTheCondition) {
    addAddressEntry("County Archive", {{"CITY", "Truro"}});
    addAddressEntry("Record Office", {{"CITY", "Exeter"}});
    ui.answer([](QDialog& window) {
        auto& filter = static_cast<ReportFilterDialog&>(window);
        filter.setCondition(0, {"city", ReportCondition::Test::Equals, "tru*"});
        filter.accept();
        return filter.result();
    });
    rm.AddressBookReport(2, 0, ReportOutput::Preview);
    const ProducedReport& report = onlyReport();
    EXPECT_TRUE(report.text.contains("County Archive"));
    EXPECT_FALSE(report.text.contains("Record Office"));
    EXPECT_FALSE(dm.tbAddrM->filtered());
}

TEST_F(TrmTest, SelectedNotesThatMeetNoConditionAreReported) {
    noteWithSubRecords("Baptism");
    // Yes answers the notebook question, which comes before the filter dialog.
    ui.answer(MessageButton::Yes);
    ui.answer([](QDialog& window) {
        auto& filter = static_cast<ReportFilterDialog&>(window);
        filter.setCondition(0, {"Subject", ReportCondition::Test::Equals, "Wedding"});
        filter.accept();
        return filter.result();
    });
    rm.NotebookReport(2, ReportOutput::Preview);
    EXPECT_TRUE(outputs.produced.empty());
    EXPECT_EQ(lastMessage().text,
              "No items found matching the selection criteria.\r\n\r\nSelect OK to contine.");
    // When nothing matches, the report query's filter is still removed.
    EXPECT_FALSE(dm.dqRpt->filtered());
}

// Position 0 with id 0 and an empty address book gives only the message. Given an entry's id, the
// report shows that entry alone.
TEST_F(TrmTest, CurrentRepositoryNeedsAnEntry) {
    rm.AddressBookReport(0, 0, ReportOutput::Preview);
    EXPECT_EQ(lastMessage().text,
              "An Address Book is not available. \r\n\r\nSelect OK to continue");
    const qint64 cid = addAddressEntry("County Archive");
    addAddressEntry("Record Office");
    rm.AddressBookReport(0, cid, ReportOutput::Preview);
    EXPECT_TRUE(onlyReport().text.contains("County Archive"));
    EXPECT_FALSE(onlyReport().text.contains("Record Office"));
    EXPECT_FALSE(dm.tbAddrM->filtered());
}

// Positions outside each list produce no report, and ui.requests() shows that no question or
// dialog was raised either.
TEST_F(TrmTest, PositionsOutsideTheListsDoNothing) {
    noteWithSubRecords("Baptism");
    rm.NotebookReport(9, ReportOutput::Preview);
    rm.NotebookReport(-1, ReportOutput::Preview);
    rm.AddressBookReport(5, 1, ReportOutput::Preview);
    rm.SourceReport(3, ReportOutput::Preview);
    EXPECT_TRUE(outputs.produced.empty());
    EXPECT_TRUE(ui.requests().empty());
}

// Every template of the program, on rows of every kind, shows the row it is about.
struct EveryReport {
    // Becomes the instantiated test's name suffix.
    const char* name;
    // Drives the report, queuing any answer it will ask for first.
    std::function<void(Trm&, ScriptedInteraction&)> run;
    // The template file the report must load.
    const char* file;
    // Text that proves the template was filled from the seeded rows.
    const char* shows;
};

// Gives each parameter the TrmTest helpers.
class EveryReportTest : public TrmTest, public ::testing::WithParamInterface<EveryReport> {};

TEST_P(EveryReportTest, LoadsItsTemplateAndShowsItsRows) {
    noteWithSubRecords("Baptism");
    const qint64 cid = addAddressEntry("County Archive", {{"SHORTNAME", "County Archive"}});
    // Seeds a row in each table the address book, source and category templates read: a contact, a
    // rich-text note, a source, a resource that links the entry to the source, and a category.
    insertRow("peladd", {{"CID", cid}, {"NAME", "Front desk"}});
    insertRow("peladn", {{"CID", cid}, {"NOTE", rtf("Open on Tuesdays")}});
    const qint64 sid = insertRow("pelsrc", {{"TITLE_FULL", "Parish registers of Truro"}});
    insertRow("pelads", {{"CID", cid}, {"SID", sid}, {"TITLE", "Registers"}, {"CALLNO", "PR/7"}});
    insertRow("pelcgy", {{"CATEGORY", "WILLS"}, {"DESCRIPTION", "Wills and probate"}});
    // The source and category tables are opened only after their rows are inserted.
    dm.tbSource->open();
    dm.tbCgy->open();
    // Some lambdas queue Yes and others All, so both answers to the notebook question are
    // exercised.
    GetParam().run(rm, ui);
    const ProducedReport& report = onlyReport();
    EXPECT_EQ(report.file, GetParam().file);
    EXPECT_TRUE(report.text.contains(GetParam().shows)) << report.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Reports, EveryReportTest,
    ::testing::Values(
        EveryReport{"CategoryList", [](Trm& rm, auto&) { rm.CategoryReport(ReportOutput::Pdf); },
                    "categories_01.fr3", "Wills and probate"},
        EveryReport{"AllRepositories",
                    [](Trm& rm, auto&) { rm.AddressBookReport(1, 0, ReportOutput::Pdf); },
                    "abook_01.fr3", "Open on Tuesdays"},
        EveryReport{"ContactList",
                    [](Trm& rm, auto&) { rm.AddressBookReport(3, 0, ReportOutput::Pdf); },
                    "abook_02.fr3", "Front desk"},
        EveryReport{"ResourceList",
                    [](Trm& rm, auto&) { rm.AddressBookReport(4, 0, ReportOutput::Pdf); },
                    "abook_03.fr3", "PR/7"},
        EveryReport{"CurrentSource", [](Trm& rm, auto&) { rm.SourceReport(0, ReportOutput::Pdf); },
                    "source_02.fr3", "County Archive"},
        EveryReport{"SourceIndex", [](Trm& rm, auto&) { rm.SourceReport(2, ReportOutput::Pdf); },
                    "source_03.fr3", "Parish registers of Truro"},
        EveryReport{"PersonsByName",
                    [](Trm& rm, ScriptedInteraction& ui) {
                        ui.answer(MessageButton::Yes);
                        rm.NotebookReport(4, ReportOutput::Pdf);
                    },
                    "person_01.fr3", "Person of Baptism"},
        EveryReport{"PersonsByDate",
                    [](Trm& rm, ScriptedInteraction& ui) {
                        ui.answer(MessageButton::All);
                        rm.NotebookReport(5, ReportOutput::Pdf);
                    },
                    "person_02.fr3", "Person of Baptism"},
        EveryReport{"Documents",
                    [](Trm& rm, ScriptedInteraction& ui) {
                        ui.answer(MessageButton::Yes);
                        rm.NotebookReport(6, ReportOutput::Pdf);
                    },
                    "doc_01.fr3", "Scan of Baptism"},
        EveryReport{"IndexByFileReference",
                    [](Trm& rm, ScriptedInteraction& ui) {
                        ui.answer(MessageButton::Yes);
                        // The expected text is the notebook heading, then the column titles, then
                        // the Note's file reference, subject and category, in that order.
                        rm.NotebookReport(7, ReportOutput::Pdf);
                    },
                    "noteidx_01.fr3",
                    "Smith Family File Reference Subject Category F-Bap Baptism WILLS"},
        EveryReport{"IndexBySubject",
                    [](Trm& rm, ScriptedInteraction& ui) {
                        // Shares its template with the index by file reference.
                        ui.answer(MessageButton::All);
                        rm.NotebookReport(8, ReportOutput::Pdf);
                    },
                    "noteidx_01.fr3", "Baptism"}),
    [](const auto& info) { return std::string(info.param.name); });

// A false second argument joins the conditions with OR. A field outside the allowed list, or a
// Less test with an empty value, yields no filter.
TEST(ReportFilterTest, ConditionsBecomeBoundFiltersOnTheAllowedFields) {
    const QStringList allowed{"city", "sname"};
    using Test = ReportCondition::Test;
    // Values are bound, not written into the SQL. "Tru*o_" is casefolded to "tru*o_"; * becomes %
    // and _ is escaped to \_, giving "tru%o\_" with ESCAPE '\'. An Equals value with no * uses =
    // with the casefolded value, as "truro" shows.
    EXPECT_EQ(reportFilter({{"city", Test::Equals, "Tru*o_"}}, true, allowed),
              (Filter{"(casefold(\"city\") LIKE ? ESCAPE '\\')", {"tru%o\\_"}}));
    EXPECT_EQ(
        reportFilter({{"city", Test::Equals, "Truro"}, {"sname", Test::IsEmpty, ""}}, false,
                     allowed),
        (Filter{"(casefold(\"city\") = ?) OR ((\"sname\" IS NULL OR \"sname\" = ''))", {"truro"}}));
    EXPECT_FALSE(reportFilter({{"comment", Test::Equals, "x"}}, true, allowed));
    EXPECT_FALSE(reportFilter({{"city", Test::Less, ""}}, true, allowed));
}

} // namespace
