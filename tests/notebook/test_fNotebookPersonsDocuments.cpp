/*
 * Drives the persons and documents notebook windows inside runModal by typing into fields and
 * clicking buttons. Afterwards it reads the rows stored in pelper and peldoc through stored(), and
 * the messages recorded by ui. Each window is built on the fixture's dm, so its datasets (tbPer,
 * tbDoc) can still be inspected after the modal run ends. ui.answer is set before any click that
 * opens a dialog and supplies what that dialog returns.
 */
#include "SubRecordFixture.h"
#include "notebook/fNotebookDocuments.h"
#include "notebook/fNotebookPersons.h"

namespace {

using PersonsTest = SubRecordTest;

// Three cases: with both names empty the save is refused, and either name alone is enough. Every
// case types the same RIN, so the final query can tell the saved rows apart only by their names.
TEST_F(PersonsTest, ASurnameOrAGivenNameIsEnoughToSave) {
    const struct {
        const char* surname;
        const char* givenName;
        bool saved;
    } cases[] = {{"", "", false}, {"", "Mary", true}, {"Hawkins", "", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.surname) + "/" + c.givenName);
        // Counting the messages before each case lets the later check expect exactly one new
        // message, and only for the refused case.
        const std::size_t messagesBefore = ui.messages().size();
        TfmNotebookPersons window(dm);
        runModal(window, 0, [&] {
            type(window.dbeEventSName, QString::fromLatin1(c.surname));
            type(window.dbeEventGName, QString::fromLatin1(c.givenName));
            type(window.dbeEventRin, QStringLiteral("42"));
            click(window.btnSave);
            // A successful save disables Save and enables Add. A refused save leaves the buttons
            // as they were while editing.
            EXPECT_EQ(window.btnSave->isEnabled(), !c.saved);
            EXPECT_EQ(window.btnAdd->isEnabled(), c.saved);
        });
        // A refused save leaves tbPer editing. cancel() discards that pending row, so the next
        // case starts clean and the row with no name never reaches the table.
        EXPECT_EQ(dm.tbPer->editing(), !c.saved);
        dm.tbPer->cancel();
        ASSERT_EQ(ui.messages().size(), messagesBefore + (c.saved ? 0 : 1));
        if (!c.saved) {
            EXPECT_EQ(ui.messages().back().text,
                      QStringLiteral(
                          "A Surname or Given Name must be entered\r\n\r\nSelect OK to continue"));
        }
    }
    // Only the two saved cases are stored, in key order. coalesce turns the missing surname or
    // given name into an empty string, which shows up as two adjacent slashes or a leading slash.
    EXPECT_EQ(stored(QStringLiteral("SELECT coalesce(sname, '') || '/' || coalesce(gname, '') || "
                                    "'/' || rin FROM pelper WHERE item = ? ORDER BY key")),
              QStringList({QStringLiteral("/Mary/42"), QStringLiteral("Hawkins//42")}));
}

// Copy after a save starts a new row that carries the saved surname and date. Changing the given
// name and saving must add a second row under a new key, leaving the first one intact.
TEST_F(PersonsTest, CopyStartsFromTheCurrentPersonWithANumberOfItsOwn) {
    TfmNotebookPersons window(dm);
    runModal(window, 0, [&] {
        type(window.dbeEventSName, QStringLiteral("Hawkins"));
        type(window.dbeEventDate, QStringLiteral("1851-03-30"));
        click(window.btnSave);
        click(window.btnCopy);
        type(window.dbeEventGName, QStringLiteral("Ann"));
        click(window.btnSave);
    });
    // count(DISTINCT key) shows there are two keys. group_concat lists both rows: the first with
    // an empty given name, the copy with the added given name and the copied date.
    EXPECT_EQ(stored(QStringLiteral("SELECT count(DISTINCT key) || ' ' || group_concat(sname || "
                                    "'/' || coalesce(gname, '') || '/' || date, ' ') FROM pelper "
                                    "WHERE item = ?")),
              QStringList({QStringLiteral("2 Hawkins//1851-03-30 Hawkins/Ann/1851-03-30")}));
}

// addDocument stores a document sub-record with the given path for the fixture's item, then
// refreshes tbDoc so that a window opened afterwards shows it.
class DocumentsTest : public SubRecordTest {
protected:
    void addDocument(const QString& path) {
        addSubRecord(SubRecord::Document, item, {{"DOCUMENT", "Census"}, {"PATHNAME", path}});
        dm.tbDoc->refresh();
    }
};

// The path chosen in the dialog appears unchanged in the edit box, but it is written upper-cased
// to peldoc's pathname on save.
TEST_F(DocumentsTest, ChosenPathIsStoredInCapitals) {
    TfmNotebookDocuments window(dm);
    runModal(window, 0, [&] {
        EXPECT_EQ(window.edDPath->text(), QString());
        type(window.dbeDTitle, QStringLiteral("Census 1851"));
        ui.answer(QStringLiteral("/home/ann/Scans/census.pdf"));
        click(window.btnDPath);
        EXPECT_EQ(window.edDPath->text(), QStringLiteral("/home/ann/Scans/census.pdf"));
        click(window.btnSave);
    });
    EXPECT_EQ(stored(QStringLiteral("SELECT pathname FROM peldoc WHERE item = ?")),
              QStringList({QStringLiteral("/HOME/ANN/SCANS/CENSUS.PDF")}));
}

// Only the empty answer raises the one "No file selected" message, and the box keeps its text. The
// second answer changes the box, but Cancel then clears it and ends editing, so the path written
// by addDocument stays stored.
TEST_F(DocumentsTest, CancelKeepsTheStoredPathWhateverWasChosen) {
    addDocument(QStringLiteral("/DOCS/CENSUS.PDF"));
    TfmNotebookDocuments window(dm);
    runModal(window, 1, [&] {
        EXPECT_EQ(window.edDPath->text(), QStringLiteral("/DOCS/CENSUS.PDF"));
        ui.answer(QString()); // the dialog cancelled: the box keeps its text
        click(window.btnDPath);
        EXPECT_EQ(window.edDPath->text(), QStringLiteral("/DOCS/CENSUS.PDF"));
        ui.answer(QStringLiteral("/docs/other.pdf"));
        click(window.btnDPath);
        click(window.btnCancel);
        EXPECT_EQ(window.edDPath->text(), QString());
    });
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].text, QStringLiteral("No file selected"));
    EXPECT_FALSE(dm.tbDoc->editing());
    EXPECT_EQ(stored(QStringLiteral("SELECT pathname FROM peldoc WHERE item = ?")),
              QStringList({QStringLiteral("/DOCS/CENSUS.PDF")}));
}

// Escape closes the window without saving or cancelling. tbDoc stays in Edit with the typed title,
// while the path set directly in edDPath never reaches the pathname field.
TEST_F(DocumentsTest, EscapeLeavesTheEditPendingAndThePathUnwritten) {
    addDocument(QStringLiteral("/DOCS/CENSUS.PDF"));
    TfmNotebookDocuments window(dm);
    runModal(window, 1, [&] {
        type(window.dbeDTitle, QStringLiteral("Census 1861"));
        window.edDPath->setText(QStringLiteral("/docs/1861.pdf"));
        QTest::keyClick(&window, Qt::Key_Escape);
    });
    ASSERT_EQ(dm.tbDoc->state(), Dataset::State::Edit);
    EXPECT_EQ(dm.tbDoc->text(QStringLiteral("document")), QStringLiteral("Census 1861"));
    EXPECT_EQ(dm.tbDoc->text(QStringLiteral("pathname")), QStringLiteral("/DOCS/CENSUS.PDF"));
}

} // namespace
