/*
 * Tests the research notebook window together with the resource picker, the repository picker and
 * the research repository chooser. The fixture seeds peladm with two address-book entries and adds
 * one pelads resource tied to the first entry with a null sid, keeping both row ids for building
 * expected values. Picker replies are made with pick() on the dataset the picker shows, so each
 * reply selects the row whose shortname matches. The tests then check the rows written to pelres,
 * pelads or tbNote, and which datasets are left closed.
 */
#include "SubRecordFixture.h"
#include "notebook/fNotebookResearch.h"
#include "notebook/fRepositoryAvailable.h"
#include "notebook/fResearchRepositories.h"
#include "notebook/fResourcesAvailable.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QToolButton>

namespace {

// An Address Book with two repositories; the record office holds a resource without master
// Source.
class ResearchTest : public SubRecordTest {
protected:
    void SetUp() override {
        SubRecordTest::SetUp();
        officeId = addEntry(QStringLiteral("Record Office"), QStringLiteral("PRO"));
        addEntry(QStringLiteral("State Library"), QStringLiteral("SLV"));
        dm.dBase.run(QStringLiteral("INSERT INTO pelads (cid, sid, title, period, callno) "
                                    "VALUES (?, NULL, 'Parish registers', '1800-1850', 'PR/7')"),
                     {officeId});
        // Read immediately after the insert, so that lastInsertRowId still refers to the pelads
        // row and not to another one.
        resourceId = dm.dBase.lastInsertRowId();
    }

    // Returns the new peladm row id. A caller must take it before running any other insert.
    qint64 addEntry(const QString& name, const QString& shortName) {
        dm.dBase.run(QStringLiteral("INSERT INTO peladm (sname, shortname) VALUES (?, ?)"),
                     {name, shortName});
        return dm.dBase.lastInsertRowId();
    }

    qint64 officeId = 0;
    qint64 resourceId = 0;
};

// An existing research row is edited, and then Insert with a resource picked from
// dqResearchLogSelect discards the unsaved name change. The new row is filled from the resource:
// the entry's shortname as repository, the resource's title as document, its call number, and its
// id as rid.
TEST_F(ResearchTest, InsertDropsPendingEditsAndFillsTheNewItemFromTheResource) {
    addSubRecord(SubRecord::Research, item, {{"REPOSITORY", "SLV"}, {"DOCUMENT", "Newspapers"}});
    dm.tbRes->refresh();
    TfmNotebookResearch window(dm);
    runModal(window, 1, [&] {
        type(window.dbeLogName, QStringLiteral("Changed"));
        ui.answer(
            pick(*dm.dqResearchLogSelect, QStringLiteral("shortname"), QStringLiteral("PRO")));
        click(window.sbtnLogInsert);
        EXPECT_EQ(dm.tbRes->state(), Dataset::State::Insert);
        EXPECT_EQ(window.dbeLogCall->text(), QStringLiteral("PR/7"));
        window.dbeInfoRequired->setPlainText(QStringLiteral("Baptism of Ann"));
        click(window.sbtnLogSave);
    });
    // The first row keeps what addSubRecord stored: empty callno, rid 0, sid 0 and none of the
    // typed change. The inserted row also stores sid 0, although its resource has a null sid.
    EXPECT_EQ(
        stored(QStringLiteral("SELECT repository || '/' || document || '/' || "
                              "coalesce(callno, '') || '/' || rid || '/' || "
                              "coalesce(sid, 'null') || '/' || coalesce(info_required, '') "
                              "FROM pelres WHERE item = ? ORDER BY resid")),
        QStringList(
            {QStringLiteral("SLV/Newspapers//0/0/"),
             QStringLiteral("PRO/Parish registers/PR/7/%1/0/Baptism of Ann").arg(resourceId)}));
}

// While browsing, the repository button only shows the edit-first message. After New, it opens the
// address-book picker and copies the chosen shortname into the repository field.
TEST_F(ResearchTest, RepositoryButtonNeedsAnItemBeingEdited) {
    TfmNotebookResearch window(dm);
    runModal(window, 2, [&] {
        window.dbeLogRepositoryButton->click();
        ASSERT_EQ(ui.messages().size(), 1u);
        EXPECT_EQ(
            ui.messages()[0].text,
            QStringLiteral(
                "Select Edit to enable changes to this item.\r\n\r\nSelect OK to continue . . ."));
        click(window.sbtnLogNew);
        ui.answer(pick(*dm.tbAddrM, QStringLiteral("shortname"), QStringLiteral("SLV")));
        window.dbeLogRepositoryButton->click();
        EXPECT_EQ(window.dbeLogRepository->text(), QStringLiteral("SLV"));
        click(window.sbtnLogSave);
    });
    // tbAddrM, opened to show the picker, must be closed again once the choice is made.
    EXPECT_FALSE(dm.tbAddrM->active());
    EXPECT_EQ(stored(QStringLiteral("SELECT repository FROM pelres WHERE item = ?")),
              QStringList({QStringLiteral("SLV")}));
}

// Escape must leave the resource picker open. The answer then presses Cancel, so showModalWindow
// returns Rejected, and the picker leaves dqResearchLogSelect closed.
TEST_F(ResearchTest, EscapeDoesNotCloseTheResourcePicker) {
    TfmResourcesAvailable picker(dm);
    ui.answer([](QDialog& window) {
        window.show();
        QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_TRUE(window.isVisible());
        static_cast<TfmResourcesAvailable&>(window).btnCancel->click();
        return window.result();
    });
    EXPECT_EQ(showModalWindow(picker, 0), QDialog::Rejected);
    EXPECT_FALSE(dm.dqResearchLogSelect->active());
}

// Each pass opens a fresh picker in SourceRepository mode and picks the same entry. The repeated
// choice still adds a row, so the source gets two pelads rows, each with the entry's id as cid and
// the source's full title and period.
TEST_F(ResearchTest, LinkingARepositoryToASourceAddsARowEachTime) {
    dm.dBase.run(QStringLiteral("INSERT INTO pelsrc (title_full, period) VALUES ('Parish "
                                "registers of St Mary', '1790-1850')"));
    const qint64 sourceId = dm.dBase.lastInsertRowId();
    // Both datasets are opened first, so that the picker has a current source to link to and
    // tbSrcRepository can count the added rows.
    dm.tbSource->open();
    dm.tbSrcRepository->open();
    for (int i = 0; i < 2; ++i) {
        TfmRepositoryAvailable picker(dm);
        ui.answer(pick(*dm.tbAddrM, QStringLiteral("shortname"), QStringLiteral("PRO")));
        EXPECT_EQ(showModalWindow(picker, TfmRepositoryAvailable::SourceRepository),
                  QDialog::Accepted);
    }
    EXPECT_EQ(dm.tbSrcRepository->recordCount(), 2);
    EXPECT_EQ(
        column(QStringLiteral("SELECT cid || '/' || title || '/' || period FROM pelads "
                              "WHERE sid = ?"),
               {sourceId}),
        QStringList(2, QStringLiteral("%1/Parish registers of St Mary/1790-1850").arg(officeId)));
}

// In NoteRepository mode the chosen shortname ends up in tbNote's Repository field.
TEST_F(ResearchTest, TheNoteRepositoryTakesTheChosenShortName) {
    TfmRepositoryAvailable picker(dm);
    ui.answer(pick(*dm.tbAddrM, QStringLiteral("shortname"), QStringLiteral("PRO")));
    showModalWindow(picker, TfmRepositoryAvailable::NoteRepository);
    EXPECT_EQ(dm.tbNote->text(QStringLiteral("Repository")), QStringLiteral("PRO"));
}

// The two research rows give the chooser two distinct repositories, one of them null. Select on
// the null row shows a message and keeps the chooser open. Select on the other row accepts it, and
// the chooser hands back that repository and the checked include-details box as 1.
TEST_F(ResearchTest, RepositoryChooserNeedsARepositoryAndHandsBackTheFlag) {
    addSubRecord(SubRecord::Research, item, {{"REPOSITORY", "PRO"}, {"CHECKED", 0}});
    addSubRecord(SubRecord::Research, item, {{"REPOSITORY", QVariant()}, {"CHECKED", 0}});
    // SQLite sorts a null before text in ORDER BY, so first() and last() below land on the null
    // and on the named repository.
    dm.dqRRSelect->setSql(QStringLiteral("select distinct repository from pelres order by 1"));
    dm.dqRRSelect->open();
    TfmResearchRepositories chooser(dm);
    ui.answer([&](QDialog&) {
        chooser.show();
        dm.dqRRSelect->first(); // the null repository sorts first
        chooser.btnSelect->click();
        EXPECT_TRUE(chooser.isVisible());
        chooser.cbIncludeDetails->setChecked(true);
        dm.dqRRSelect->last();
        chooser.btnSelect->click();
        return chooser.result();
    });
    EXPECT_EQ(showModalWindow(chooser, 0), QDialog::Accepted);
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].text, QStringLiteral("Please select Repository"));
    EXPECT_EQ(chooser.chosenRepository(), QStringLiteral("PRO"));
    EXPECT_EQ(chooser.includeNoteDetails(), 1);
}

} // namespace
