/*
 * Drives the People window TfmPeople and its detail dialog on a fixture data directory. It covers
 * how list dates read, the import and export hooks the host passes in, search over several
 * columns, checks made on save, and deleting people together with their rows in pelevi and pelinn.
 * The window is built only by show(), so each test inserts its rows first. Every message the
 * window raises is recorded in ui and read back through lastMessage. ui.answer is called before an
 * action that asks a question.
 */
#include "people/fPeople.h"
#include "people/fPeopleDetail.h"
#include "store/DatasetModel.h"
#include "store/datamod.h"
#include "support/DataDirectoryFixture.h"
#include "support/ModalSteps.h"
#include "support/Typing.h"
#include "ui/MessageBoxes.h"
#include "widgets/ListPage.h"

#include <QAbstractItemDelegate>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QStyledItemDelegate>
#include <QTableView>

#include <memory>

namespace {

using State = Dataset::State;

class PeopleTest : public DataDirectoryFixture {
protected:
    // List dates are formatted with the default locale. Each test therefore sets English and
    // restores the system locale afterwards, so month names such as "Mar" stay fixed.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English)); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    // Builds the window with the given hooks and replaces any earlier one. A default PeopleHost
    // carries no wizards, which leaves the import and export actions hidden, as the first test
    // checks.
    TfmPeople& show(PeopleHost host = {}) {
        window = std::make_unique<TfmPeople>(state, dm, std::move(host));
        window->resize(1280, 800);
        window->FormShow();
        return *window;
    }

    // SURNAME and GIVENNAME come first and the extra columns are appended after them. The result
    // is whatever insertRow returns for the pelidv row.
    qint64 addPerson(const QString& surname, const QString& given,
                     const ColumnValues& values = {}) {
        ColumnValues row{{"SURNAME", surname}, {"GIVENNAME", given}};
        row.insert(row.end(), values.begin(), values.end());
        return insertRow("pelidv", row);
    }

    // Triggers command and runs steps inside the TfmPeopleDetail window it opens.
    void inDetail(QAction* command, const std::function<void(TfmPeopleDetail&)>& steps) {
        inWindowOf<TfmPeopleDetail>(ui, command, steps);
    }

    // What the list shows in a column of a row.
    static QString shown(ListPage* list, int row, const QString& field) {
        // Reads the delegate's displayText, not the raw value, so the test sees what the view
        // paints: "18400300" becomes "Mar 1840".
        const QModelIndex index = list->model()->index(row, list->model()->columnOf(field));
        auto* delegate =
            qobject_cast<QStyledItemDelegate*>(list->view()->itemDelegateForIndex(index));
        return delegate->displayText(index.data(), QLocale());
    }

    // Returns an empty string when no message was shown, so comparisons fail instead of indexing
    // an empty list.
    QString lastMessage() const {
        return ui.messages().empty() ? QString() : ui.messages().back().text;
    }

    std::unique_ptr<TfmPeople> window;
};

TEST_F(PeopleTest, TheListShowsDatesAsTheyReadAndNoDateAsEmpty) {
    // "-99999999" is the stored form for no date and must show as an empty cell.
    addPerson("Byrne", "Ann",
              {{"BIRTHDATE", "-99999999"}, {"BAPDATE", "18400300"}, {"DEATHDATE", "19000312"}});
    TfmPeople& w = show();
    EXPECT_EQ(w.header()->text(), "People");
    ListPage* list = w.peopleList();
    EXPECT_EQ(shown(list, 0, "BirthDate"), "");
    EXPECT_EQ(shown(list, 0, "BapDate"), "Mar 1840");
    EXPECT_EQ(shown(list, 0, "DeathDate"), "12 Mar 1900");
    EXPECT_EQ(list->model()->headerData(list->model()->columnOf("BirthDate"), Qt::Horizontal),
              "Born");
    EXPECT_FALSE(list->isColumnVisible("IID"));
    // The wizards are not offered until the main window gives them.
    EXPECT_FALSE(w.aPeopleFileLoad->isVisible());
    EXPECT_FALSE(w.aPeopleExport->isVisible());
}

TEST_F(PeopleTest, ImportAndExportRunTheWizardsTheMainWindowGives) {
    QStringList ran;
    // Only the two hooks are set. Each lambda appends to ran, so both the calls and their order
    // are checked.
    TfmPeople& w = show({.importPeopleWizard = [&] { ran << "import"; },
                         .exportPeopleWizard = [&] { ran << "export"; }});
    EXPECT_TRUE(w.aPeopleFileLoad->isVisible());
    w.aPeopleFileLoad->trigger();
    w.aPeopleExport->trigger();
    EXPECT_EQ(ran, QStringList({"import", "export"}));
}

TEST_F(PeopleTest, SearchLooksInNamesPlacesAndNotes) {
    addPerson("Byrne", "Ann", {{"NOTES", "Emigrated to Québec on the Jeanie Johnston"}});
    addPerson("O'Hara", "Seán", {{"BURIALLOC", "Glasnevin"}});
    addPerson("Walsh", "", {{"BAPLOC", "Cork"}});
    TfmPeople& w = show();
    // Sets the text, runs Go, and collects the Surname of every row in the search list's dataset.
    const auto search = [&](const QString& text) {
        w.searchBox()->setEditText(text);
        w.aPeopleGo->trigger();
        QStringList found;
        Dataset& rows = *w.searchList()->dataset();
        for (int row = 0; row < rows.recordCount(); ++row)
            found << rows.valueAt(row, rows.fieldIndex("Surname")).toString();
        return found;
    };
    // The match ignores case, so "québec" finds "Québec" in NOTES. Later searches hit BURIALLOC,
    // the surname and BAPLOC.
    EXPECT_EQ(search("québec"), QStringList{"Byrne"});
    EXPECT_EQ(w.header()->text(), "People : Search Results");
    // Spaces around the text do not stop the match.
    EXPECT_EQ(search(" glasnevin "), QStringList{"O'Hara"});
    EXPECT_EQ(search("o'hara"), QStringList{"O'Hara"});
    EXPECT_EQ(search("cork"), QStringList{"Walsh"});
    EXPECT_TRUE(ui.messages().empty());

    // Blanks are no search: nothing joins the drop-down list.
    const int remembered = w.searchBox()->count();
    search("   ");
    EXPECT_EQ(ui.messages().back().caption, "Input Error");
    EXPECT_EQ(lastMessage(), noticeText("Input required to enable searching"));
    EXPECT_EQ(w.searchBox()->count(), remembered);
    // A search that matches nothing leaves the earlier result (Walsh) in the list and reports
    // through a "Search Result" message.
    EXPECT_EQ(search("zanzibar"), QStringList{"Walsh"});
    EXPECT_EQ(ui.messages().back().caption, "Search Result");

    // aPeopleList returns to the full list and the plain header.
    w.aPeopleList->trigger();
    EXPECT_EQ(w.header()->text(), "People");
}

TEST_F(PeopleTest, APersonNeedsAName) {
    TfmPeople& w = show();
    // Saving with both names empty is refused and the dataset stays in Insert. The same record can
    // then be completed and saved.
    inDetail(w.ePeopleNew, [&](TfmPeopleDetail& d) {
        EXPECT_FALSE(d.btnAdd->isEnabled());
        click(d.btnSave);
        EXPECT_EQ(lastMessage(),
                  "A Surname or Given Name must be entered\r\n\r\nSelect OK to continue");
        EXPECT_EQ(dm.tbIndividuals->state(), State::Insert);
        // Typed as the user does (keystrokes of the test tool are ASCII only).
        d.dbeGivenName->insert(QString::fromUtf8("Ædán"));
        type(d.dbeGender->lineEdit(), "Male");
        click(d.btnSave);
        EXPECT_EQ(dm.tbIndividuals->state(), State::Browse);
        click(d.btnCancel);
    });
    // A NULL GIVENNAME or GENDER would read as '-', so this checks that both were stored. The
    // surname reads as empty whether it is NULL or ''.
    EXPECT_EQ(column("SELECT coalesce(SURNAME, '') || '|' || coalesce(GIVENNAME, '-') || '|' || "
                     "coalesce(GENDER, '-') FROM "
                     "pelidv"),
              QStringList{QString::fromUtf8("|Ædán|Male")});
    EXPECT_EQ(w.peopleList()->dataset()->recordCount(), 1);
}

TEST_F(PeopleTest, ImpossibleDatesAndGendersAreRefusedAndNothingIsSaved) {
    addPerson("Byrne", "Ann", {{"BIRTHDATE", "18400312"}});
    TfmPeople& w = show();
    inDetail(w.aPeopleEdit, [&](TfmPeopleDetail& d) {
        EXPECT_EQ(d.dbeBirthDate->text(), "18400312");
        // Each refused save keeps the dataset in Edit. The final Cancel discards everything typed,
        // so the stored row is unchanged, as the query after the dialog shows.
        type(d.dbeBirthDate, "18400231");
        click(d.btnSave);
        EXPECT_EQ(ui.messages().back().caption, "Input Error");
        EXPECT_TRUE(lastMessage().contains("no day 31")) << lastMessage().toStdString();
        // 29 Feb 1840 is valid because 1840 is a leap year, so the next save reaches the
        // death-date check.
        type(d.dbeBirthDate, "18400229");
        type(d.dbeDeathDate, "19");
        click(d.btnSave);
        EXPECT_TRUE(lastMessage().contains("eight digits")) << lastMessage().toStdString();
        type(d.dbeDeathDate, "");
        // Gender must be typed in full: "M" is refused.
        type(d.dbeGender->lineEdit(), "M");
        click(d.btnSave);
        EXPECT_TRUE(lastMessage().contains("Male, Female or Unknown"));
        EXPECT_EQ(dm.tbIndividuals->state(), State::Edit);
        click(d.btnCancel);
    });
    EXPECT_EQ(column("SELECT BIRTHDATE || '|' || coalesce(DEATHDATE, '-') FROM pelidv"),
              QStringList{"18400312|-"});
}

// Two people, both linked to event 10 and note 5. This lets the deletes show that only the deleted
// person's link rows go.
class LinkedPeopleTest : public PeopleTest {
protected:
    void SetUp() override {
        PeopleTest::SetUp();
        addPerson("Byrne", "Ann", {{"IID", 1}});
        addPerson("Walsh", "Tom", {{"IID", 2}, {"NOTES", "cooper"}});
        for (const auto& [eid, iid] : {std::pair{10, 1}, std::pair{10, 2}})
            insertRow("pelevi", {{"EID", eid}, {"IID", iid}});
        for (const auto& [nid, iid] : {std::pair{5, 1}, std::pair{5, 2}})
            insertRow("pelinn", {{"NID", nid}, {"IID", iid}});
    }
};

TEST_F(LinkedPeopleTest, DeleteTakesTheFocusedSearchResultWithItsLinks) {
    TfmPeople& w = show();
    w.searchBox()->setEditText("cooper");
    w.aPeopleGo->trigger();
    // The Yes reply is set before Delete so that its question is accepted. Delete acts on the
    // focused row of the search result, which is Walsh, found through the note text "cooper".
    ui.answer(MessageButton::Yes);
    w.aPeopleDelete->trigger();
    EXPECT_TRUE(lastMessage().contains("delete a Person")) << lastMessage().toStdString();
    EXPECT_EQ(column("SELECT SURNAME FROM pelidv"), QStringList{"Byrne"});
    EXPECT_EQ(column("SELECT EID || '/' || IID FROM pelevi"), QStringList{"10/1"});
    EXPECT_EQ(column("SELECT NID || '/' || IID FROM pelinn"), QStringList{"5/1"});
    EXPECT_EQ(w.searchList()->dataset()->recordCount(), 0);
}

TEST_F(LinkedPeopleTest, RemoveAllEmptiesPeopleAndBothLinkTables) {
    TfmPeople& w = show();
    // Answering No to the first question removes nothing, so both people remain.
    ui.answer(MessageButton::No);
    w.aPeoplePurgeAll->trigger();
    EXPECT_EQ(rowCount("pelidv"), 2);

    ui.answer(MessageButton::Yes);
    w.aPeoplePurgeAll->trigger();
    // The test expects the refused run to have left exactly one message. Index 1 is therefore the
    // second run's question.
    EXPECT_TRUE(ui.messages()[1].text.startsWith("You are about to remove all Individals"));
    EXPECT_EQ(lastMessage(), "All People records removed from file");
    for (const char* table : {"pelidv", "pelevi", "pelinn"})
        EXPECT_EQ(rowCount(table), 0) << table;
    // The individuals table is open again after the purge, and the list shows no rows.
    EXPECT_TRUE(dm.tbIndividuals->active());
    EXPECT_EQ(w.peopleList()->dataset()->recordCount(), 0);
}

} // namespace
