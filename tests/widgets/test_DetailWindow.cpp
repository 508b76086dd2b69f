/*
 * Tests the detail window base through a one-field source window whose title editor is bound to
 * the TITLE column of a seeded table. The fixture builds a fresh database with one row and makes
 * TITLE required, so posting an empty title is refused. Each test opens the window in a mode
 * passed through the "tag" property, then types and clicks as a user would. It then checks the
 * dataset state, the row count, what the database holds and which buttons are enabled. Messages
 * the window shows are read back from the ScriptedInteraction member.
 */
#include "store/Dataset.h"
#include "support/ScriptedInteraction.h"
#include "support/TempDir.h"
#include "widgets/DetailWindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A source window described as the detail windows are: its buttons and bound editors.
class SourceWindow : public DetailWindow {
public:
    // The third argument of addText names the dataset field the editor shows, as the ShowRow test
    // reads "Parish registers" from TITLE into it.
    explicit SourceWindow(Dataset& sources)
        : DetailWindow(sources, QStringLiteral("Source"), nullptr) {
        save = addSaveButton("btnSave", QStringLiteral("&Save"));
        add = addNewButton("btnAdd", QStringLiteral("&Add"));
        edit = addEditButton("btnEdit", QStringLiteral("&Edit"));
        title = addText("dbeTitle", QStringLiteral("Title"), QStringLiteral("TITLE"));
        cancel = addCancelButton("btnCancel", QStringLiteral("Cancel"));
        setFirstEditor(title);
    }

    // The pointers returned by the add calls are kept so the tests can click the controls and
    // inspect their state.
    QPushButton *save, *add, *edit, *cancel;
    QLineEdit* title;
};

class DetailWindowTest : public ::testing::Test {
protected:
    // Each test gets its own database file with exactly one row, so count() starts at 1. The table
    // and required field are set before open(), and the required TITLE is what makes an empty post
    // fail.
    void SetUp() override {
        db.open(dir.filePath(QStringLiteral("t.db")));
        db.exec(QStringLiteral(
            "CREATE TABLE src (SID INTEGER PRIMARY KEY AUTOINCREMENT, TITLE VARCHAR(80))"));
        db.run(QStringLiteral("INSERT INTO src (TITLE) VALUES ('Parish registers')"));
        sources.setTable(QStringLiteral("src"));
        sources.setRequiredFields({QStringLiteral("TITLE")});
        sources.open();
    }

    // The mode is set before show(), and the tests find the dataset in Insert for NewRow and still
    // in Browse for ShowRow right after showing, so the mode takes effect when the window is
    // shown.
    void showIn(SourceWindow& window, DetailWindow::Mode mode) {
        window.setProperty("tag", mode);
        window.show();
    }

    // Selecting all first makes the keys replace the editor's text: "Parish registers" becomes
    // "Census 1851" rather than having it appended.
    static void type(QLineEdit* editor, const QString& text) {
        editor->setFocus();
        editor->selectAll();
        QTest::keyClicks(editor, text);
    }

    QVariant count() { return db.scalar(QStringLiteral("SELECT COUNT(*) FROM src")); }

    TempDir dir;
    Database db;
    // Members are built in declaration order, so dir and db exist before the dataset that takes db
    // by reference, and outlive it on destruction.
    Dataset sources{db, QStringLiteral("tbSources")};
    ScriptedInteraction ui;
};

// The seeded row plus the posted one gives a count of 2. Add stays disabled while a row is being
// inserted and comes back after the post, while Save goes off once nothing is pending.
TEST_F(DetailWindowTest, SaveStoresTheRowAndKeepsTheWindowOpenForTheNext) {
    SourceWindow window(sources);
    showIn(window, DetailWindow::NewRow);
    ASSERT_EQ(sources.state(), Dataset::State::Insert);
    EXPECT_FALSE(window.add->isEnabled());
    type(window.title, QStringLiteral("Census 1851"));
    window.save->click();
    EXPECT_EQ(sources.state(), Dataset::State::Browse);
    EXPECT_EQ(count(), 2);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.add->isEnabled());
    EXPECT_FALSE(window.save->isEnabled());
}

// The dataset's own rules hold in the window: a refused post is told and the row stays, to be
// corrected.
TEST_F(DetailWindowTest, ARowTheDatasetRefusesStaysPendingAfterSave) {
    SourceWindow window(sources);
    showIn(window, DetailWindow::NewRow);
    // The title is still empty, so the required-field rule refuses this post: one message is
    // shown, the row stays in Insert and Save stays enabled for a second try.
    window.save->click();
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(sources.state(), Dataset::State::Insert);
    EXPECT_TRUE(window.save->isEnabled());
    type(window.title, QStringLiteral("Wills"));
    window.save->click();
    EXPECT_EQ(count(), 2);
}

// Cancel drops the pending row; Escape only closes, leaving it to the caller.
TEST_F(DetailWindowTest, CancelDropsThePendingRowAndEscapeLeavesIt) {
    // After Cancel the dataset is back in Browse; after Escape it is still in Edit with the typed
    // title pending.
    const struct {
        const char* how;
        Dataset::State after;
    } cases[] = {{"Cancel", Dataset::State::Browse}, {"Escape", Dataset::State::Edit}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        SourceWindow window(sources);
        showIn(window, DetailWindow::EditRow);
        type(window.title, QStringLiteral("Bishop's transcripts"));
        if (QLatin1String(c.how) == QLatin1String("Cancel"))
            window.cancel->click();
        else
            QTest::keyClick(&window, Qt::Key_Escape);
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(sources.state(), c.after);
        // Dropping whatever Escape left pending lets the next case start its own window on a
        // dataset that is not mid-edit.
        sources.cancel();
        // Neither path posts, so the stored title is the seeded one in both cases.
        EXPECT_EQ(db.scalar(QStringLiteral("SELECT TITLE FROM src")),
                  QStringLiteral("Parish registers"));
    }
}

// In ShowRow mode typing "x" changes nothing and leaves the dataset in Browse; only the Edit
// button makes the editor writable, and the save after it reaches the database.
TEST_F(DetailWindowTest, ShowingOnlyKeepsTheEditorsReadOnlyUntilEdit) {
    SourceWindow window(sources);
    showIn(window, DetailWindow::ShowRow);
    EXPECT_EQ(window.title->text(), QStringLiteral("Parish registers"));
    EXPECT_TRUE(window.title->isReadOnly());
    QTest::keyClicks(window.title, QStringLiteral("x"));
    EXPECT_EQ(sources.state(), Dataset::State::Browse);

    window.edit->click();
    EXPECT_FALSE(window.title->isReadOnly());
    type(window.title, QStringLiteral("Parish chest"));
    window.save->click();
    EXPECT_EQ(db.scalar(QStringLiteral("SELECT TITLE FROM src")), QStringLiteral("Parish chest"));
}

} // namespace
