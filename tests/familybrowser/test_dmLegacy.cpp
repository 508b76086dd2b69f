/*
 * Tests the Legacy family-file data module: listing persons, reporting unreadable or missing
 * files, reading the list before the details, showing a person's detail dialog and resolving RINs.
 * Each test links the state to an empty family.fdb so that the file exists, and hands the module a
 * reader built by LegacyFixture, which copies the described tables into the module's database. The
 * scripted interaction records messages and answers the modal detail dialog, whose grids and rows
 * are read as shown text.
 */
#include "FamilyWindowLook.h"
#include "LegacyFixture.h"
#include "familybrowser/LegacyFamilyFile.h"
#include "familybrowser/dmLegacy.h"
#include "familybrowser/fLegacyDetail.h"
#include "store/AppState.h"
#include "store/Dataset.h"
#include "store/DatasetModel.h"
#include "support/ScriptedInteraction.h"
#include "support/TempDir.h"
#include "widgets/DataGrid.h"
#include "widgets/PropertyGrid.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

#include <gtest/gtest.h>

namespace {

// The Smith family: John and Mary married at Leeds with two children, John's parents the
// marriage 1; a person without RIN; a person with no marriages and no parents.
LegacyFixture smithFamily() {
    // Marriage and child rows name persons by RIN, not by record id: John (id 10, RIN 1) has
    // parents in marriage 1, George and Ellen, whose RINs 7 and 8 belong to no person here, and
    // marriage 2 to Mary (RIN 2) with children RIN 3 and 4. Events also point at John by RIN 1,
    // one of them at place 42, which tblLR lacks.
    LegacyFixture file;
    file.add("tblLR", {{"IDLR", 1}, {"Location", "Leeds"}})
        .add("tblLR", {{"IDLR", 2}, {"Location", "York"}})
        .person(10, 1, "Smith", "John",
                {{"Gender", 0},
                 {"Living", 1},
                 {"BirthD", "0012031900000000"},
                 {"IDLRBirth", 2},
                 {"DeathD", "1000001960"},
                 {"IDMRParents", 1},
                 {"Notes", "Research on John"},
                 {"References", "Parish register"},
                 {"Medical", "Gout"}})
        .person(11, 2, "Smith", "Mary", {{"Gender", 1}, {"BirthD", "3000001902"}})
        .person(12, 3, "Smith", "Anne", {{"Gender", 1}, {"IDMRParents", 2}})
        .person(13, 4, "Smith", "Tom", {{"Gender", 0}, {"IDMRParents", 2}})
        .person(14, 0, "Hidden", "Nobody")
        .person(15, 5, "Brown", "Alice", {{"IDMRParents", 0}})
        .person(16, 6, QVariant(), QVariant())
        .add("tblMR", {{"IDMR", 1},
                       {"IDIRHusb", 7},
                       {"IDIRWife", 8},
                       {"HusbSurname", "Smith"},
                       {"HusbGivenName", "George"},
                       {"WifeSurname", "Jones"},
                       {"WifeGivenName", "Ellen"},
                       {"IDLRMar", 1}})
        .add("tblMR", {{"IDMR", 2},
                       {"IDIRHusb", 1},
                       {"IDIRWife", 2},
                       {"HusbSurname", "Smith"},
                       {"HusbGivenName", "John"},
                       {"WifeSurname", "Smith"},
                       {"WifeGivenName", "Mary"},
                       {"MarD", "0005061925"},
                       {"IDLRMar", 1}})
        // A second marriage of John whose place is not among the locations.
        .add("tblMR", {{"IDMR", 3},
                       {"IDIRHusb", 1},
                       {"IDIRWife", 9},
                       {"WifeSurname", "Lost"},
                       {"IDLRMar", 99}})
        .add("tblCR", {{"IDMR", 2}, {"IDIR", 4}})
        .add("tblCR", {{"IDMR", 2}, {"IDIR", 3}})
        .add("tblET", {{"IDET", 1}, {"EventType", "Census"}})
        .add("tblER", {{"IDIR", 1},
                       {"EventD", "0000001911"},
                       {"IDET", 1},
                       {"Desc", "Lodger"},
                       {"IDLREvent", 2}})
        .add("tblER", {{"IDIR", 1}, {"EventD", "0000001921"}, {"IDET", 1}, {"IDLREvent", 42}})
        .add("tblTD", {{"IDIR", 1},
                       {"ToDoName", "Find will"},
                       {"Status", 2},
                       {"ToDoType", 1},
                       {"OpenedD", "0001021990"},
                       {"Priority", 2}});
    return file;
}

class LegacyDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The file is made empty only so the module finds one at the path; its contents come from
        // the reader alone.
        ASSERT_TRUE(linkLegacyFile(state, dir.filePath(QStringLiteral("family.fdb"))));
    }

    // Builds a module over the reader and opens it at once, as each test needs a connected module
    // to begin with.
    std::unique_ptr<TdmLegacy> connect(const FamilyFileReader& reader) {
        auto dm = std::make_unique<TdmLegacy>(state, reader);
        dm->OpenLegacy();
        return dm;
    }

    static QStringList listed(Dataset& list, const char* field) {
        QStringList values;
        for (int row = 0; row < list.recordCount(); ++row)
            values << list.valueAt(row, list.fieldIndex(QString::fromLatin1(field))).toString();
        return values;
    }

    // Shows the person and hands the detail window to `look`.
    void showPerson(TdmLegacy& dm, qint64 id, const std::function<void(TfmLegacyDetail&)>& look) {
        // The modal detail dialog is handed to look and closed with 0; when ShowLegacyPerson shows
        // no dialog, look never runs, which is why tests set a flag inside it.
        ui.answer(ScriptedInteraction::ModalScript([&](QDialog& window) {
            look(dynamic_cast<TfmLegacyDetail&>(window));
            return 0;
        }));
        dm.ShowLegacyPerson(id);
    }

    static QString shown(PropertyGrid* grid, const char* field) { return shownRow(grid, field); }
    static QStringList column(DataGrid* grid, const char* field) {
        return shownColumn(grid, field);
    }

    TempDir dir;
    AppState state = initialAppState(dir.path());
    ScriptedInteraction ui;
};

TEST_F(LegacyDataTest, ListsThePersonsWithARinBySurnameAndGivenName) {
    auto dm = connect(smithFamily().reader());
    EXPECT_TRUE(ui.messages().empty());
    // Persons are ordered by surname and given name, so the one with no names comes first, and
    // Hidden Nobody with RIN 0 is left out: six of the seven.
    EXPECT_EQ(listed(*dm->ado_control, "GivenName"),
              QStringList({"", "Alice", "Anne", "John", "Mary", "Tom"}));
    EXPECT_FALSE(listed(*dm->ado_control, "IDIR").contains("0"));
}

TEST_F(LegacyDataTest, AFileThatCannotBeReadIsAWarningAndAnEmptyList) {
    // Each case must give exactly one warning with the common heading and its reason: the reader's
    // own text, the missing table's name, or the column complaint when tblIR has no BirthD.
    const struct {
        const char* what;
        FamilyFileReader reader;
        const char* reason;
    } cases[] = {
        {"reader", failingReader("The family file is damaged."), "The family file is damaged."},
        {"no tblIR", smithFamily().withoutTable("tblIR").reader(), "tblIR"},
        {"no BirthD",
         LegacyFixture()
             .layout("tblIR", "ID INTEGER, IDIR INTEGER, Surname TEXT, GivenName TEXT")
             .person(1, 1, "Smith", "John")
             .reader(),
         "has no column"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Messages pile up across cases, so the count is taken before each connect.
        const std::size_t before = ui.messages().size();
        auto dm = connect(c.reader);
        ASSERT_EQ(ui.messages().size(), before + 1);
        const MessageRequest warning = ui.messages().back();
        EXPECT_EQ(warning.icon, MessageIcon::Warning);
        EXPECT_TRUE(warning.text.startsWith("This notebook is linked to an inaccessible family "
                                            "file\r\nPlease check the connection path and retry."));
        EXPECT_TRUE(warning.text.contains(c.reason)) << warning.text.toStdString();
        EXPECT_FALSE(dm->ado_control->active());
        EXPECT_FALSE(dm->connected());
    }
}

TEST_F(LegacyDataTest, AMissingFileIsLeftUnconnectedWithoutAMessage) {
    // The path names a file that was never made, so the module stops before calling the reader and
    // shows no message.
    state.FamilyFilePath = dir.filePath(QStringLiteral("gone.fdb"));
    bool read = false;
    auto dm = connect([&read](const QString&, const QStringList&, Database&) {
        read = true;
        return QString();
    });
    EXPECT_FALSE(read);
    EXPECT_TRUE(ui.messages().empty());
    EXPECT_FALSE(dm->ado_control->active());
}

// The list waits only for the individuals; the rest is read while the user looks at it, and a
// failure there spoils a person's details, not the list.
TEST_F(LegacyDataTest, TheListIsReadFirstAndADetailsFailureSparesIt) {
    // Runs once with a reader that serves every table and once with one that fails any request
    // without tblIR.
    for (const bool detailsFail : {false, true}) {
        // The log is held by a shared pointer so the lambda's copy and the test see the same
        // requests.
        auto asked = std::make_shared<std::vector<QStringList>>();
        const FamilyFileReader family = smithFamily().reader();
        auto dm = connect([=](const QString& path, const QStringList& tables, Database& into) {
            asked->push_back(tables);
            if (detailsFail && !tables.contains(QStringLiteral("tblIR")))
                return QStringLiteral("The family file is damaged.");
            return family(path, tables, into);
        });
        ASSERT_TRUE(dm->ado_control->active());
        EXPECT_FALSE(dm->ado_control->isEmpty());
        ASSERT_FALSE(asked->empty());
        // The first request asks for tblIR alone, and the list is already active after connect.
        EXPECT_EQ(asked->front(), QStringList{QStringLiteral("tblIR")});

        const std::size_t messagesBefore = ui.messages().size();
        bool shown = false;
        if (detailsFail)
            dm->ShowLegacyPerson(10);
        else
            showPerson(*dm, 10, [&](TfmLegacyDetail&) { shown = true; });
        // Showing a person makes the second request, for the detail tables; when it fails no
        // dialog opens and a Family Link Missing notice appears instead, while the list stays
        // active.
        EXPECT_EQ(asked->size(), 2u);
        EXPECT_EQ(shown, !detailsFail);
        ASSERT_EQ(ui.messages().size() - messagesBefore, detailsFail ? 1u : 0u);
        if (detailsFail) {
            EXPECT_EQ(ui.messages().back().caption, "Family Link Missing");
        }
        EXPECT_TRUE(dm->ado_control->active());
    }
}

TEST_F(LegacyDataTest, ShowingNoPersonOrAnUnknownOneFindsNoRecords) {
    auto dm = connect(smithFamily().reader());
    dm->ShowLegacyPerson(0);
    EXPECT_FALSE(dm->ado_ir->active()); // the copy is not even looked at
    // 999 is no record id, so it gives the second Search Result.
    dm->ShowLegacyPerson(999);
    ASSERT_EQ(ui.messages().size(), 2u);
    for (const MessageRequest& message : ui.messages())
        EXPECT_EQ(message.caption, "Search Result") << message.text.toStdString();
}

TEST_F(LegacyDataTest, ShowingAPersonWithoutAFileIsTheMissingLinkNotice) {
    // The reader fails at connect, so no file is linked and showing anyone gives the missing-link
    // notice rather than a search.
    auto dm = connect(failingReader("unreadable"));
    dm->ShowLegacyPerson(10);
    EXPECT_EQ(ui.messages().back().caption, "Family Link Missing");
}

TEST_F(LegacyDataTest, ThePersonsDetailsShowTheirValuesThroughTheDisplayRules) {
    auto dm = connect(smithFamily().reader());
    bool looked = false;
    showPerson(*dm, 10, [&](TfmLegacyDetail& detail) {
        looked = true;
        EXPECT_EQ(detail.windowTitle(), "Person Details");
        EXPECT_EQ(detail.pcLegacy->count(), 7);
        EXPECT_EQ(shown(detail.vgPersonDetails, "Gender"), "Male");
        EXPECT_EQ(shown(detail.vgPersonDetails, "Living"), "No");
        // The birth date goes through the Legacy date rule and is followed by four blanks and the
        // place from tblLR row 2.
        EXPECT_EQ(shown(detail.vgPersonDetails, "BirthD"), "12 Mar 1900    Location: York");
        // 1000001960 reads as qualifier 1, Abt, with day and month 00 left out.
        EXPECT_EQ(shown(detail.vgPersonDetails, "DeathD"), "Abt 1960");
        // One marriage of two: the other's place is not among the locations.
        EXPECT_EQ(column(detail.gvFamily, "GivenName"), QStringList({"Mary"}));
        // 0005061925 gives 05 Jun 1925; the day keeps its leading zero.
        EXPECT_EQ(column(detail.gvFamily, "MDate"), QStringList({"05 Jun 1925"}));
        // The order of the children is not fixed, so names and genders are sorted before they are
        // compared.
        QStringList children = column(detail.tvChildren, "GivenName");
        children.sort();
        EXPECT_EQ(children, QStringList({"Anne", "Tom"}));
        QStringList genders = column(detail.tvChildren, "Gender");
        genders.sort();
        EXPECT_EQ(genders, QStringList({"Female", "Male"}));
        EXPECT_EQ(shown(detail.vgParents, "HusbSurname"), "Smith George");
        EXPECT_EQ(shown(detail.vgParents, "WifeSurname"), "Jones Ellen");
        // An event at an unknown place drops out, as the file's own program shows it.
        EXPECT_EQ(column(detail.gvIndivEvents, "EventD"), QStringList({"1911"}));
        // The event's Desc is shown as the preview text of row 0, not in a column.
        EXPECT_EQ(detail.gvIndivEvents->previewText(0), "Lodger");
        // Status 2 has no name, so it shows as stored.
        EXPECT_EQ(shown(detail.vgToDo, "Status"), "2");
        EXPECT_EQ(shown(detail.vgToDo, "ToDoType"), "Correspondence");
        EXPECT_EQ(shown(detail.vgToDo, "Priority"), "High");
        EXPECT_EQ(shown(detail.vgToDo, "OpenedD"), "01 Feb 1990");
        EXPECT_EQ(detail.edResearchNotes->toPlainText(), "Research on John");
        EXPECT_EQ(detail.edReference->toPlainText(), "Parish register");
        EXPECT_EQ(detail.edMedical->toPlainText(), "Gout");
        EXPECT_TRUE(detail.edMedical->isReadOnly());
        // The event details button is hidden until the tab at index 2 is current.
        EXPECT_TRUE(detail.btnEventDetails->isHidden());
        detail.pcLegacy->setCurrentIndex(2);
        EXPECT_FALSE(detail.btnEventDetails->isHidden());
    });
    EXPECT_TRUE(looked);
    EXPECT_FALSE(dm->ado_mw->active()); // closed with the window
}

TEST_F(LegacyDataTest, APersonWithoutMarriagesOrParentsShowsEmptyFamilyBlocks) {
    auto dm = connect(smithFamily().reader());
    showPerson(*dm, 15, [&](TfmLegacyDetail& detail) {
        EXPECT_EQ(shown(detail.vgPersonDetails, "GivenName"), "Alice");
        // Alice's IDMRParents is 0, which names no marriage, and she has no marriage or To-Do
        // rows, so each family dataset is empty.
        EXPECT_TRUE(dm->ado_mw->isEmpty());
        EXPECT_TRUE(dm->ado_cr->isEmpty());
        EXPECT_TRUE(dm->ado_parents->isEmpty());
        EXPECT_TRUE(dm->ado_todo->isEmpty());
        EXPECT_EQ(shown(detail.vgParents, "HusbSurname"), "");
    });
}

TEST_F(LegacyDataTest, ResolvesARinToTheRecordId) {
    auto dm = connect(smithFamily().reader());
    // RIN 3 is Anne, record id 12; an unknown RIN gives 0, while 0 and a negative RIN give
    // nullopt.
    EXPECT_EQ(dm->ResolveFamilyRin(3), 12);
    EXPECT_EQ(dm->ResolveFamilyRin(77), 0);
    EXPECT_EQ(dm->ResolveFamilyRin(0), std::nullopt);
    EXPECT_EQ(dm->ResolveFamilyRin(-4), std::nullopt);
    // After ConnectLegacyFile(false), even RIN 3 resolves to 0.
    dm->ConnectLegacyFile(false);
    EXPECT_EQ(dm->ResolveFamilyRin(3), 0);
}

TEST_F(LegacyDataTest, ThePersonListOfAFileReadsAsTheListShowsIt) {
    const FamilyFilePersons persons =
        legacyFamilyFilePersons(smithFamily().reader(), state.FamilyFilePath);
    ASSERT_FALSE(persons.problem);
    ASSERT_EQ(persons.rows.size(), 6u);
    // Gender and Living that are not set show Male and Yes, the names of code 0.
    EXPECT_EQ(persons.rows[0], QStringList({"6", "", "", "Male", "", "", "", "Yes"}));
    EXPECT_EQ(persons.rows[3],
              QStringList({"1", "Smith", "John", "Male", "12 Mar 1900", "Abt 1960", "", "No"}));
    EXPECT_EQ(familyFilePersonHeadings().size(), persons.rows[0].size());
    const FamilyFilePersons unread =
        legacyFamilyFilePersons(failingReader("Not a Jet file."), state.FamilyFilePath);
    // A failing reader's text becomes the problem and no rows are given.
    EXPECT_EQ(unread.problem, "Not a Jet file.");
    EXPECT_TRUE(unread.rows.empty());
}

} // namespace
