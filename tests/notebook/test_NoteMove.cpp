/*
 * Tests NotesAllMove, which moves every Note tagged by TAG2 into a Notebook chosen through a
 * callback, and createNotebookFromList, which asks for a name before making a Notebook. The
 * fixture makes two Notebooks, sets the first as the active one and filters the note dataset to
 * it. Each test can then check both the raw pelmar rows and what the open Notebook's list still
 * shows. The callback plays the Notebook list window: NotesAllMove runs it and then acts on
 * whatever it left in state.TargetNotebookId.
 */
#include "support/DataDirectoryFixture.h"

#include "notebook/NoteMove.h"

namespace {

class NoteMoveTest : public DataDirectoryFixture {
protected:
    // Parish is made active and the note list is filtered to it, so listedSubjects reports what
    // the open Notebook shows after a move.
    void SetUp() override {
        parish = addNotebook(QStringLiteral("Parish"));
        army = addNotebook(QStringLiteral("Army"));
        state.ActiveNotebookId = parish;
        dm.TablesNB(Tdm::Tables::Open);
        dm.tbNote->setFilter(Filter::equals(QStringLiteral("NBID"), parish));
        dm.tbNote->setFiltered(true);
    }

    // Notebook list windows that choose a Notebook, or none.
    std::function<void()> choose(qint64 notebookId) {
        // The callback only records an id. Passing the active Notebook or 0 is how tests model
        // choosing the same Notebook or none.
        return [this, notebookId] { state.TargetNotebookId = notebookId; };
    }

    QStringList subjectsOf(qint64 notebookId) {
        // Ordered by ITEM so the result does not depend on the order rows come back from the
        // table.
        return column("SELECT SUBJECT FROM pelmar WHERE NBID = ? ORDER BY ITEM", {notebookId});
    }
    QStringList listedSubjects() {
        // Walks the filtered dataset by moving its current record, so it leaves the dataset on its
        // last row.
        QStringList subjects;
        for (int row = 0; row < dm.tbNote->recordCount(); ++row) {
            dm.tbNote->setRecNo(row);
            subjects << dm.tbNote->text("Subject");
        }
        return subjects;
    }
    // Counts TAG2 over every Notebook, so a tag left in a Notebook that was not the source still
    // shows up.
    int taggedCount() { return column("SELECT count(*) FROM pelmar WHERE TAG2").at(0).toInt(); }

    qint64 parish = 0;
    qint64 army = 0;
};

TEST_F(NoteMoveTest, TaggedNotesMoveWithTheirSubRecordsAndEveryTagIsCleared) {
    const qint64 moved = addNote(parish, {.subject = QStringLiteral("Baptisms"),
                                          .category = QStringLiteral("CHURCH"),
                                          .fileNo = QStringLiteral("P-1001"),
                                          .tag2 = true});
    addNote(parish, {.subject = QStringLiteral("Burials")});
    const qint64 taggedElsewhere =
        addNote(army, {.subject = QStringLiteral("Muster"), .tag2 = true});
    addSubRecordOfEachKind(moved);
    // The target's COUNTER is set here and checked unchanged at the end. Together with the moved
    // Note keeping its ITEM, this shows a move renumbers nothing.
    const qint64 armyCounter = 7;
    dm.dBase.run("UPDATE pelcfg SET COUNTER = ? WHERE NBID = ?", {armyCounter, army});
    // The rows were written straight to the database, so the dataset is refreshed before the move
    // reads it.
    dm.tbNote->refresh();

    NotesAllMove(dm, state, choose(army));

    EXPECT_EQ(subjectsOf(parish), QStringList{"Burials"});
    EXPECT_EQ(subjectsOf(army), (QStringList{"Baptisms", "Muster"}));
    // ITEM, CATEGORY and FILENO are joined into one string, so a single check shows the moved row
    // kept its number and its other fields.
    EXPECT_EQ(column("SELECT ITEM || ' ' || CATEGORY || ' ' || FILENO FROM pelmar WHERE SUBJECT = "
                     "'Baptisms'"),
              QStringList{QString::number(moved) + " CHURCH P-1001"});
    // A Note that was already tagged in the target stays where it is and only loses its tag.
    EXPECT_EQ(column("SELECT NBID FROM pelmar WHERE ITEM = ?", {taggedElsewhere}),
              QStringList{QString::number(army)});
    EXPECT_EQ(taggedCount(), 0);
    // The sub-records keep their rows and stay with their Note through its Item.
    for (const char* table : {"pelcor", "pelres", "pelper", "peldoc"}) {
        EXPECT_EQ(column(QStringLiteral("SELECT ITEM FROM %1").arg(QLatin1StringView(table))),
                  QStringList{QString::number(moved)})
            << table;
    }
    EXPECT_EQ(column("SELECT COUNTER FROM pelcfg WHERE NBID = ?", {army}),
              QStringList{QString::number(armyCounter)});
    // The moved Note no longer appears in the Parish-filtered list, so the list reflects the move.
    EXPECT_EQ(listedSubjects(), QStringList{"Burials"});
}

TEST_F(NoteMoveTest, WithoutAnotherNotebookNothingMovesButEveryTagIsCleared) {
    // Two passes: the target is the source Notebook, then 0 for no choice. Notes pile up across
    // passes.
    for (const qint64 target : {parish, qint64(0)}) {
        addNote(parish, {.subject = QStringLiteral("Baptisms"), .tag2 = true});
        addNote(army, {.subject = QStringLiteral("Muster"), .tag2 = true});

        NotesAllMove(dm, state, choose(target));

        // DISTINCT because the second pass adds a second copy of each Note.
        const QString subjects = "SELECT DISTINCT SUBJECT FROM pelmar WHERE NBID = ?";
        EXPECT_EQ(column(subjects, {parish}), QStringList{"Baptisms"}) << target;
        EXPECT_EQ(column(subjects, {army}), QStringList{"Muster"}) << target;
        EXPECT_EQ(taggedCount(), 0) << target;
        // NotesAllMove leaves the chosen id in state as the callback set it.
        EXPECT_EQ(state.TargetNotebookId, target);
    }
}

TEST_F(NoteMoveTest, ANoteBeingEditedIsSavedBeforeTheMove) {
    addNote(parish, {.subject = QStringLiteral("Baptisms")});
    dm.tbNote->refresh();
    dm.tbNote->edit();
    // Tag2 is set only in the edit buffer. The Note can only be found tagged if the move posts the
    // edit first.
    dm.tbNote->setValue("Tag2", true);
    dm.tbNote->setValue("Subject", QStringLiteral("Baptisms 1850-1870"));

    NotesAllMove(dm, state, choose(army));

    EXPECT_EQ(subjectsOf(army), QStringList{"Baptisms 1850-1870"});
    EXPECT_FALSE(dm.tbNote->editing());
    // Parish's only Note has left, so its filtered list ends empty and no longer in edit.
    EXPECT_TRUE(dm.tbNote->isEmpty());
}

TEST_F(NoteMoveTest, NotesMoveIntoANotebookCreatedFromTheList) {
    addNote(parish, {.subject = QStringLiteral("Baptisms"), .tag2 = true});
    addNote(parish, {.subject = QStringLiteral("Burials")});
    QStringList created;
    const auto createNotebook = [&](const QString& name) {
        created << name;
        addNotebook(name);
    };
    // The queued answer is the text typed into the name prompt. The callback receives it trimmed
    // to "Trip".
    ui.answer(QStringLiteral("  Trip "));

    NotesAllMove(dm, state, [&] {
        createNotebookFromList(createNotebook);
        // The new id is looked up by its trimmed name, because the creation callback receives only
        // a name.
        state.TargetNotebookId =
            column("SELECT NBID FROM pelcfg WHERE NAME = 'Trip'").value(0).toLongLong();
    });

    ASSERT_EQ(ui.requests().size(), 1u);
    EXPECT_EQ(ui.requests()[0].caption, "Create New Notebook");
    EXPECT_EQ(ui.requests()[0].text, "Name");
    EXPECT_EQ(created, QStringList{"Trip"});
    EXPECT_EQ(subjectsOf(state.TargetNotebookId), QStringList{"Baptisms"});
    EXPECT_EQ(subjectsOf(parish), QStringList{"Burials"});
}

TEST_F(NoteMoveTest, CreatingWithoutANameSaysThatOneIsNeeded) {
    int creations = 0;
    const auto createNotebook = [&](const QString&) { ++creations; };
    ui.answer(QStringLiteral("   "));
    // A blank name and the following unanswered prompt both end in the same Retry notice, and
    // neither creates anything.
    createNotebookFromList(createNotebook);
    createNotebookFromList(createNotebook); // cancelled

    EXPECT_EQ(creations, 0);
    const auto messages = ui.messages();
    ASSERT_EQ(messages.size(), 2u);
    for (const MessageRequest& message : messages) {
        EXPECT_EQ(message.icon, MessageIcon::Information);
        EXPECT_EQ(message.text, "A Name must be entered before a Notebook\r\ncan be Created");
        EXPECT_EQ(message.buttons, MessageButtons(MessageButton::Retry));
    }
}

} // namespace
