/*
 * Tests how the notebook window links a note to a family-file record. The fixture opens one
 * notebook with one note, and tells the host that RIN 7 belongs to record 1007. The tests check
 * four things: the family-file page holds a single widget, a typed RIN fills FID, the RIN button
 * either shows the linked person or opens the family-file view, and person details show the record
 * linked to an included person.
 */
#include "NotebookWindowFixture.h"

#include "notebook/NotePage.h"

#include <QLayout>

namespace {

class NotebookFamilyFileTest : public NotebookWindowTest {
protected:
    void SetUp() override {
        notebook = addNotebook(QStringLiteral("Parish"));
        item = addNote(notebook, {.subject = QStringLiteral("Census")});
        // Only RIN 7 has a record, so any other typed RIN must leave FID at 0.
        host.familyRecords = {{7, 1007}};
    }

    qint64 notebook = 0;
    qint64 item = 0;
};

TEST_F(NotebookFamilyFileTest, TheFamilyFilePageHoldsTheBrowserTheMainWindowGives) {
    TfmNotebook& w = show(notebook);
    QWidget* page = w.findChild<QWidget*>(QStringLiteral("tsFamilyFile"));
    ASSERT_TRUE(page);
    // The page's layout holds exactly one item, the browser handed over by the host.
    EXPECT_EQ(page->layout()->count(), 1);
}

TEST_F(NotebookFamilyFileTest, ARinTypedLinksTheNoteToThatPersonsRecord) {
    TfmNotebook& w = show(notebook);
    // Typing reaches dbeRin only after Edit has put the note in an editable state.
    w.NoteEditExecute();
    const struct {
        const char* typed;
        qint64 recordId;
    } cases[] = {{"7", 1007}, {"8", 0}, {"0", 0}};
    for (const auto& c : cases) {
        type(w.notePage()->dbeRin, QString::fromLatin1(c.typed));
        EXPECT_EQ(notes().integer(QStringLiteral("FID")), c.recordId) << c.typed;
    }
}

TEST_F(NotebookFamilyFileTest, TheIidButtonShowsTheLinkedPersonOrLooksForOne) {
    dm.dBase.run(QStringLiteral("UPDATE pelmar SET RIN = 7, FID = 1007 WHERE Item = ?"), {item});
    TfmNotebook& w = show(notebook);
    w.dbeRinPropertiesButtonClick();
    EXPECT_EQ(host.familyPersonsShown, std::vector<qint64>({1007}));

    // With FID cleared and the dataset refreshed, the button finds no linked person. It switches
    // to the family-file view instead, and familyPersonsShown keeps only its earlier entry.
    dm.dBase.run(QStringLiteral("UPDATE pelmar SET FID = 0 WHERE Item = ?"), {item});
    notes().refresh();
    w.dbeRinPropertiesButtonClick();
    EXPECT_EQ(w.currentView(), TfmNotebook::ViewFamilyFile);
    EXPECT_EQ(host.familyPersonsShown.size(), 1u);
}

TEST_F(NotebookFamilyFileTest, PersonDetailsShowsALinkedIncludedPerson) {
    // The included person carries RIN 1007, and that value is what reaches familyPersonsShown.
    addSubRecord(SubRecord::Person, item, {{"SNAME", "Linked"}, {"RIN", 1007}});
    TfmNotebook& w = show(notebook);
    w.NotePersonListExecute();
    w.PersonsDisplayPersonDetails->trigger();
    EXPECT_EQ(host.familyPersonsShown, std::vector<qint64>({1007}));
}

} // namespace
