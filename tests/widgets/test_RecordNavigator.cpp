/*
 * Tests a record navigator whose buttons are enabled according to the bound Dataset's position,
 * its state and whether it can be changed. The fixture creates a three-row cgy table in a
 * temporary database, opens a table dataset keyed on ID and binds the navigator to it. The tests
 * drive the buttons through clicks or navigator.click(). They check moving, editing, refreshing,
 * inserting, cancelling, posting and deleting after a Yes/No answer scripted through ui. They also
 * check a query dataset, no dataset, the set of visible buttons, and a navigator that takes its
 * dataset from a grid.
 */
#include "store/Dataset.h"
#include "support/ScriptedInteraction.h"
#include "support/TempDir.h"
#include "widgets/DataGrid.h"
#include "widgets/RecordNavigator.h"

#include <QTableView>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

using Button = RecordNavigator::Button;

class RecordNavigatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The database file lives in a fresh temporary directory, so each test starts with the
        // same three rows.
        db.open(dir.filePath(QStringLiteral("t.db")));
        db.exec(
            QStringLiteral("CREATE TABLE cgy (ID INTEGER PRIMARY KEY AUTOINCREMENT, "
                           "CATEGORY VARCHAR(16));"
                           "INSERT INTO cgy (CATEGORY) VALUES ('CENSUS'), ('LAND'), ('WILLS')"));
        categories.setTable(QStringLiteral("cgy"), {QStringLiteral("ID")});
        categories.open();
        navigator.setDataset(&categories);
    }

    // The buttons that are enabled, in their order.
    QList<Button> enabled() const {
        QList<Button> result;
        for (Button b :
             {Button::First, Button::Prior, Button::Next, Button::Last, Button::Insert,
              Button::Delete, Button::Edit, Button::Post, Button::Cancel, Button::Refresh}) {
            if (navigator.button(b)->isEnabled())
                result << b;
        }
        return result;
    }

    qint64 rows() { return db.scalar(QStringLiteral("SELECT count(*) FROM cgy")).toLongLong(); }

    TempDir dir;
    // Members are constructed in declaration order, so db exists before categories takes a
    // reference to it.
    Database db;
    Dataset categories{db, QStringLiteral("tbCgy")};
    RecordNavigator navigator;
    ScriptedInteraction ui;
};

TEST_F(RecordNavigatorTest, ButtonsFollowTheDatasetsPositionAndState) {
    // On the first row in Browse, First and Prior are off, and so are Post and Cancel.
    EXPECT_EQ(enabled(), (QList<Button>{Button::Next, Button::Last, Button::Insert, Button::Delete,
                                        Button::Edit, Button::Refresh}));
    // Last lands on record number 2 of three, so record numbers count from 0.
    QTest::mouseClick(navigator.button(Button::Last), Qt::LeftButton);
    EXPECT_EQ(categories.recNo(), 2);
    EXPECT_EQ(enabled(), (QList<Button>{Button::First, Button::Prior, Button::Insert,
                                        Button::Delete, Button::Edit, Button::Refresh}));
    navigator.click(Button::Prior);
    EXPECT_EQ(categories.text(QStringLiteral("CATEGORY")), QStringLiteral("LAND"));

    navigator.click(Button::Edit);
    EXPECT_EQ(categories.state(), Dataset::State::Edit);
    EXPECT_FALSE(navigator.button(Button::Edit)->isEnabled());
    EXPECT_TRUE(navigator.button(Button::Post)->isEnabled());
    EXPECT_TRUE(navigator.button(Button::Cancel)->isEnabled());
    // Refresh posts the pending PROBATE edit first; LAND had ID 2 as the second inserted row.
    categories.setValue(QStringLiteral("CATEGORY"), QStringLiteral("PROBATE"));
    // Refresh saves the pending edit before reading the rows again.
    navigator.click(Button::Refresh);
    EXPECT_EQ(categories.state(), Dataset::State::Browse);
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT CATEGORY FROM cgy WHERE ID = 2")).toString(),
              QStringLiteral("PROBATE"));

    navigator.click(Button::Insert);
    categories.setValue(QStringLiteral("CATEGORY"), QStringLiteral("MAPS"));
    // Cancel drops the inserted MAPS row, so the count stays 3; the same insert followed by Post
    // makes 4.
    navigator.click(Button::Cancel);
    EXPECT_EQ(rows(), 3);
    navigator.click(Button::Insert);
    categories.setValue(QStringLiteral("CATEGORY"), QStringLiteral("MAPS"));
    navigator.click(Button::Post);
    EXPECT_EQ(rows(), 4);
}

TEST_F(RecordNavigatorTest, DeleteAsksFirstAndAQueryCannotBeChanged) {
    // The first Delete gets No and deletes nothing; the second gets Yes and removes one row. Both
    // deletes asked, so two messages are recorded.
    ui.answer(MessageButton::No);
    navigator.click(Button::Delete);
    EXPECT_EQ(rows(), 3);
    ui.answer(MessageButton::Yes);
    navigator.click(Button::Delete);
    EXPECT_EQ(rows(), 2);
    ASSERT_EQ(ui.messages().size(), 2u);
    EXPECT_EQ(ui.messages()[0].caption, QStringLiteral("Confirm Deletion"));

    Dataset query(db, QStringLiteral("dqMisc"));
    query.setSql(QStringLiteral("SELECT CATEGORY FROM cgy"));
    query.open();
    navigator.setDataset(&query);
    // A query dataset cannot be changed, so only movement and Refresh stay on, and First and Prior
    // are off on its first row.
    EXPECT_EQ(enabled(), (QList<Button>{Button::Next, Button::Last, Button::Refresh}));
    // With no dataset, every button is disabled.
    navigator.setDataset(nullptr);
    EXPECT_TRUE(enabled().isEmpty());
}

TEST_F(RecordNavigatorTest, ShowsTheChosenButtonsAndFollowsItsGridsDataset) {
    // Only the movement set is visible. show() is needed so isVisible() reflects that choice.
    navigator.setVisibleButtons(RecordNavigator::movementButtons());
    navigator.show();
    EXPECT_TRUE(navigator.button(Button::Next)->isVisible());
    EXPECT_FALSE(navigator.button(Button::Insert)->isVisible());
    EXPECT_FALSE(navigator.button(Button::Refresh)->isVisible());

    DataGrid grid;
    // Attached to a grid without a dataset, the navigator has none; it takes the grid's dataset
    // when one is set, and Next moves the grid's current row to 1.
    navigator.setGrid(&grid);
    EXPECT_EQ(navigator.dataset(), nullptr);
    grid.setDataset(&categories);
    EXPECT_EQ(navigator.dataset(), &categories);
    navigator.click(Button::Next);
    EXPECT_EQ(grid.view()->currentIndex().row(), 1);
}

} // namespace
