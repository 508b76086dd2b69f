/*
 * Tests moving tagged Notes from the All Notes list into a Notebook chosen in the Notebook list
 * window. The fixture sets up two Notebooks with one tagged and one untagged Note, and opens the
 * All Notes list. moveWith queues a handler that shows the list dialog and runs a test's steps on
 * it, then triggers the move action. After each move the tests read pelmar and pelcfg to check
 * where the Notes ended up, the TargetNotebookId that was chosen, and whether TAG2 was cleared.
 */
#include "NotebookWindowFixture.h"

#include "notebook/fNotebookList.h"
#include "store/DatasetModel.h"
#include "widgets/DataGrid.h"

#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace {

// The All Notes list with tagged Notes, and the Notebook list window the move shows.
class NotebookListTest : public NotebookWindowTest {
protected:
    void SetUp() override {
        NotebookWindowTest::SetUp();
        parish = addNotebook(QStringLiteral("Parish"));
        army = addNotebook(QStringLiteral("Army"));
        // Only Baptisms is tagged, so it is the Note that each move should carry. Burials stays in
        // Parish as the control.
        baptisms = addNote(parish, {.subject = QStringLiteral("Baptisms"), .tag2 = true});
        addNote(parish, {QStringLiteral("Burials")});
        show(parish);
        // The move action works from the All Notes list, so the list is opened before any test
        // triggers the move.
        window->NoteAllNotesListExecute();
    }

    // Moves with the Notebook list window driven by `steps` while it is shown.
    void moveWith(const std::function<void(TfmNotebookList&)>& steps) {
        // The handler is queued before the trigger so that it receives the dialog the move opens.
        // The dynamic_cast throws std::bad_cast if some other dialog appears. The dialog's result
        // becomes the answer.
        ui.answer([steps](QDialog& shown) {
            auto& list = dynamic_cast<TfmNotebookList&>(shown);
            shown.show();
            steps(list);
            return shown.result();
        });
        window->NotesAllMove->trigger();
    }

    // Reads the Name column of each model row, in model order, to show what the window lists.
    static QStringList listedNames(TfmNotebookList& list) {
        const DatasetModel& model = *list.gNotebookListDBTV->model();
        QStringList names;
        for (int row = 0; row < model.rowCount(); ++row)
            names << model.index(row, model.columnOf(QStringLiteral("Name"))).data().toString();
        return names;
    }

    // Makes the Notebook named `name` current in the list and presses Enter.
    void chooseWithEnter(TfmNotebookList& list, const QString& name) {
        // The ASSERT stops the steps if no Notebook has this name. Return is sent to the grid's
        // view while that record is current.
        ASSERT_TRUE(dm.tbConfig->locate(QStringLiteral("Name"), name));
        QTest::keyClick(list.gNotebookListDBTV->view(), Qt::Key_Return);
    }

    // Subjects come back in ITEM order, so the expected lists follow the order in which the Notes
    // were added.
    QStringList subjectsOf(qint64 notebookId) {
        QStringList subjects;
        Statement rows = dm.dBase.prepare(
            QStringLiteral("SELECT SUBJECT FROM pelmar WHERE NBID = ? ORDER BY ITEM"),
            {notebookId});
        while (rows.next())
            subjects << rows.value(0).toString();
        return subjects;
    }

    qint64 parish = 0, army = 0, baptisms = 0;
};

TEST_F(NotebookListTest, TheMoveSitsInTheListMenuBetweenSeparators) {
    QStringList entries;
    // Separators are written as "-" so the menu layout can be compared as plain strings. mid(3)
    // skips the first three entries.
    for (QAction* action : window->notesMenu()->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(entries.mid(3), (QStringList{"-", "Move Tagged Notes to another Notebook", "-",
                                           "Display Note        "}));
}

TEST_F(NotebookListTest, ChoosingANotebookMovesTheTaggedNotesAndEmptiesTheList) {
    QStringList shownNames;
    QString caption;
    moveWith([&](TfmNotebookList& list) {
        caption = list.windowTitle();
        shownNames = listedNames(list);
        EXPECT_FALSE(list.gNotebookListDBTV->isColumnVisible(QStringLiteral("NBID")));
        ASSERT_TRUE(dm.tbConfig->locate(QStringLiteral("Name"), QStringLiteral("Army")));
        // Army was located first, and double-clicking then chooses it, as TargetNotebookId
        // confirms below.
        Q_EMIT list.gNotebookListDBTV->rowDoubleClicked(0);
    });
    EXPECT_EQ(caption, QStringLiteral("Select Notebook to Move Notes to . . ."));
    EXPECT_EQ(shownNames, (QStringList{"Army", "Parish"})); // the open Notebook is listed too
    EXPECT_EQ(state.TargetNotebookId, army);
    EXPECT_EQ(subjectsOf(army), QStringList{"Baptisms"});
    EXPECT_EQ(subjectsOf(parish), QStringList{"Burials"});
    // The All Notes list now holds only the untagged Burials.
    EXPECT_EQ(window->notesGrid()->model()->rowCount(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM pelmar WHERE TAG2")), 0);
    EXPECT_FALSE(dm.tbConfig->active()) << "the window closes the Notebooks it opened";
}

TEST_F(NotebookListTest, CancelMovesNothingButClearsTheTags) {
    moveWith([](TfmNotebookList& list) { list.btnCancel->click(); });
    // Cancel leaves TargetNotebookId at 0 but still clears TAG2 on Baptisms.
    EXPECT_EQ(state.TargetNotebookId, 0);
    EXPECT_EQ(subjectsOf(parish), (QStringList{"Baptisms", "Burials"}));
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM pelmar WHERE TAG2")), 0);
}

TEST_F(NotebookListTest, ANotebookCreatedInTheWindowIsListedAndReceivesTheNotes) {
    moveWith([&](TfmNotebookList& list) {
        // The name is queued before Create is clicked so that the name prompt receives "Census".
        ui.answer(QStringLiteral("Census"));
        list.btnCreate->click();
        EXPECT_TRUE(list.isVisible()) << "the window stays open after Create";
        // The new Notebook is listed straight away, sorted between Army and Parish.
        EXPECT_EQ(listedNames(list), (QStringList{"Army", "Census", "Parish"}));
        chooseWithEnter(list, QStringLiteral("Census"));
    });
    // The test never learns the new Notebook's id, so it reads that id back from pelcfg by name.
    const qint64 census =
        scalar(QStringLiteral("SELECT NBID FROM pelcfg WHERE NAME = 'Census'")).toLongLong();
    EXPECT_EQ(subjectsOf(census), QStringList{"Baptisms"});
}

TEST_F(NotebookListTest, CreateWithoutANameSaysOneIsNeededAndCreatesNothing) {
    moveWith([&](TfmNotebookList& list) {
        // Answers are used in order: an empty name for the prompt, then Retry for the message that
        // follows.
        ui.answer(QString());
        ui.answer(MessageButton::Retry);
        list.btnCreate->click();
        // reject closes the window so that moveWith can return.
        list.reject();
    });
    const auto asked = ui.messages();
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back().text,
              QStringLiteral("A Name must be entered before a Notebook\r\ncan be Created"));
    // Only Parish and Army still exist.
    EXPECT_EQ(scalar(QStringLiteral("SELECT COUNT(*) FROM pelcfg")), 2);
}

} // namespace
