/*
 * Tests the correspondence log dialog by driving its buttons and fields inside runModal, then
 * checking the pelcor rows that were saved, the state of dm.tbCor and the messages the fixture's
 * ui recorded. The cases cover saving one entry after another, Copy and New, Escape compared with
 * Cancel, and a reply date that cannot be parsed.
 */
#include "SubRecordFixture.h"
#include "notebook/fNotebookCorrespondence.h"

#include <QComboBox>
#include <QPlainTextEdit>

namespace {

using CorrespondenceTest = SubRecordTest;

TEST_F(CorrespondenceTest, TwoSavesLeaveTwoEntriesAndTheWindowOpen) {
    TfmNotebookCorrespondence window(dm);
    runModal(window, 0, [&] {
        // Copy and New start disabled. The first save enables New and disables Save until the next
        // entry is started.
        EXPECT_FALSE(window.sbtnCorCopy->isEnabled());
        EXPECT_FALSE(window.sbtnCorNew->isEnabled());
        type(window.dbeCorPersonName, QStringLiteral("Smith"));
        click(window.sbtnCorSave);
        EXPECT_TRUE(window.sbtnCorNew->isEnabled());
        EXPECT_FALSE(window.sbtnCorSave->isEnabled());
        click(window.sbtnCorNew);
        type(window.dbeCorPersonName, QStringLiteral("Jones"));
        // Details is set directly instead of typed. The query below shows that its text is stored
        // in the reference column.
        window.dbeCorDetails->setPlainText(QStringLiteral("Asked for the baptism"));
        click(window.sbtnCorSave);
        EXPECT_TRUE(window.isVisible());
    });
    // Ordering by name puts Jones first. coalesce turns Smith's empty reference into '', so that
    // row reads "Smith/".
    EXPECT_EQ(
        stored(QStringLiteral("SELECT name || '/' || coalesce(reference, '') FROM pelcor "
                              "WHERE item = ? ORDER BY name")),
        QStringList({QStringLiteral("Jones/Asked for the baptism"), QStringLiteral("Smith/")}));
}

TEST_F(CorrespondenceTest, CopyStartsFromTheCurrentEntryOnceAndFromNothingOnAnEmptyLog) {
    TfmNotebookCorrespondence window(dm);
    runModal(window, 2, [&] {
        // With no entries yet, Copy starts from nothing. Saving and then editing that entry gives
        // the first row its name and method.
        click(window.sbtnCorCopy);
        click(window.sbtnCorSave);
        click(window.sbtnCorEdit);
        window.dbeCorMethod->setCurrentIndex(2);
        // setCurrentIndex alone does not emit textActivated, so the signal is raised by hand to
        // run the window's reaction to a user's choice.
        Q_EMIT window.dbeCorMethod->textActivated(window.dbeCorMethod->currentText());
        type(window.dbeCorPersonName, QStringLiteral("Smith"));
        click(window.sbtnCorSave);
        // This Copy repeats the current Smith/Letter entry, and New then saves a blank row. In
        // rowid order the rows read Smith/Letter, Smith/Letter, "/".
        click(window.sbtnCorCopy);
        click(window.sbtnCorSave);
        click(window.sbtnCorNew);
        click(window.sbtnCorSave);
    });
    EXPECT_EQ(stored(QStringLiteral("SELECT coalesce(name, '') || '/' || coalesce(method, '') "
                                    "FROM pelcor WHERE item = ? ORDER BY rowid")),
              QStringList({QStringLiteral("Smith/Letter"), QStringLiteral("Smith/Letter"),
                           QStringLiteral("/")}));
}

TEST_F(CorrespondenceTest, EscapeClosesWithoutCancellingAndCancelDropsTheEntry) {
    TfmNotebookCorrespondence escaped(dm);
    runModal(escaped, 0, [&] {
        type(escaped.dbeCorPersonName, QStringLiteral("Smith"));
        QTest::keyClick(&escaped, Qt::Key_Escape);
        EXPECT_FALSE(escaped.isVisible());
    });
    // Escape hid the window but left Smith being inserted, so the test posts that row itself
    // before opening the second window.
    EXPECT_EQ(dm.tbCor->state(), Dataset::State::Insert);
    EXPECT_EQ(dm.tbCor->text(QStringLiteral("name")), QStringLiteral("Smith"));

    dm.tbCor->post();
    TfmNotebookCorrespondence cancelled(dm);
    const int result = runModal(cancelled, 1, [&] {
        type(cancelled.dbeCorPersonName, QStringLiteral("Jones"));
        click(cancelled.sbtnCorCancel);
    });
    // Cancel ends the dialog as Rejected and drops Jones, which leaves Smith as the only stored
    // name.
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_FALSE(dm.tbCor->editing());
    EXPECT_EQ(stored(QStringLiteral("SELECT name FROM pelcor WHERE item = ?")),
              QStringList({QStringLiteral("Smith")}));
}

TEST_F(CorrespondenceTest, InvalidDateIsReportedAndEmptied) {
    TfmNotebookCorrespondence window(dm);
    runModal(window, 0, [&] {
        type(window.dbeToDate, QStringLiteral("2021-03-04"));
        type(window.dbeReplyDate, QStringLiteral("31 Febtober"));
        // The reply field is emptied as soon as the bad text is typed, before Save is pressed.
        EXPECT_EQ(window.dbeReplyDate->text(), QString());
        click(window.sbtnCorSave);
    });
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].icon, MessageIcon::Warning);
    EXPECT_EQ(ui.messages()[0].text,
              QStringLiteral("'31 Febtober' is not a valid date - Please re-enter\r\n\r\nSelect OK "
                             "to continue"));
    // The invalid reply is stored as NULL, which coalesce shows as "none", while the valid todate
    // is kept.
    EXPECT_EQ(stored(QStringLiteral("SELECT todate || '/' || coalesce(reply, 'none') FROM pelcor "
                                    "WHERE item = ?")),
              QStringList({QStringLiteral("2021-03-04/none")}));
}

} // namespace
