/*
 * Tests the Sources window, the Source Detail dialog, search and the Select Source picker against
 * a data directory. Each test adds source and holding rows, shows the window and runs its
 * commands. Dialog steps run while the dialog is shown, and questions are answered by values
 * queued in advance. Checks read the pelsrc and pelads rows, the window's lists and the recorded
 * messages. HeldSourcesTest gives a shared set of holdings across two repositories, including a
 * resource that belongs to no source.
 */
#include "SourcesFixture.h"

#include "sources/fSourcePopup.h"
#include "sources/fSourcesAvailable.h"
#include "sources/fSrcDetail.h"
#include "store/AppState.h"
#include "support/Typing.h"
#include "ui/MessageBoxes.h"
#include "widgets/FieldBinder.h"
#include "widgets/ListPage.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

namespace {

using Page = TfmSource::Page;
using State = Dataset::State;

// Bad input in every field: quotes, percent signs and letters outside Latin-1.
const QString awkwardTitle = QString::fromUtf8("St Mary's \"Parish\" 100% – Ελληνικά Ünterwald");

// Source Detail shown by `command`, with `steps` run in it while it is shown.
void inDetail(ScriptedInteraction& ui, QAction* command,
              const std::function<void(TfmSrcDetail&)>& steps) {
    // The steps run while the Source Detail window opened by the command is shown.
    inWindowOf<TfmSrcDetail>(ui, command, steps);
}

TEST_F(SourcesTest, SourceDetailsOnAnEmptyListStartsANewSourceThatNeedsATitle) {
    TfmSource& w = show();
    EXPECT_EQ(w.header()->text(), "Sources");
    inDetail(ui, w.SourceShowDetails, [&](TfmSrcDetail& d) {
        // With no rows, Details starts a new source at once. New and Assign Repository stay off
        // until it is saved.
        EXPECT_EQ(dm.tbSource->state(), State::Insert);
        EXPECT_FALSE(d.srcNew->isEnabled());
        EXPECT_FALSE(d.aSourceAssignRepository->isEnabled());
        d.dbeTitle->setFocus();
        // A title of blanks only is refused with a message, and the source stays in Insert.
        QTest::keyClicks(d.dbeTitle, "   ");
        click(d.aSourceSave);
        EXPECT_EQ(lastMessage(),
                  "No title has been assigned to this source\r\nSelect OK to continue . . .");
        EXPECT_EQ(dm.tbSource->state(), State::Insert);

        d.dbeTitle->clear();
        // The first 20 characters are typed and Return is pressed. The rest is inserted after
        // that, so the saved title equals the full text only if Return added nothing.
        QTest::keyClicks(d.dbeTitle, awkwardTitle.left(20));
        // Enter starts no new line in a title.
        QTest::keyClick(d.dbeTitle, Qt::Key_Return);
        d.dbeTitle->insertPlainText(awkwardTitle.mid(20));
        type(d.dbeType->lineEdit(), "Census");
        type(d.dbeAuthor, "O'Brien & 50%");
        click(d.aSourceSave);
        // After saving, the dialog is back in Browse and New and Assign Repository turn on.
        EXPECT_EQ(dm.tbSource->state(), State::Browse);
        EXPECT_TRUE(d.srcNew->isEnabled());
        EXPECT_TRUE(d.aSourceAssignRepository->isEnabled());
        click(d.btnCancel);
    });
    // The stored row keeps the quotes, '%' and non-Latin letters, and ONFILE defaults to 0.
    EXPECT_EQ(column("SELECT TITLE_FULL || '|' || TYPE || '|' || AUTHOR || '|' || ONFILE FROM "
                     "pelsrc"),
              QStringList{awkwardTitle + "|Census|O'Brien & 50%|0"});
    EXPECT_EQ(w.sourceList()->dataset()->recordCount(), 1);
}

TEST_F(SourcesTest, CopyStartsWithEveryFieldButHasNoRepositories) {
    const qint64 archive = addAddressEntry("Archive", {{"SHORTNAME", "ARC"}});
    // Every field of the original is filled, so the copy shows whether each one is carried over.
    // The original has one holding.
    const qint64 sid = addSource("Census 1851", {{"PERIOD", "1851"},
                                                 {"TYPE", "Census"},
                                                 {"MEDIA", "Microfilm"},
                                                 {"AUTHOR", "HMSO"},
                                                 {"ONFILE", 1},
                                                 {"NOTE", "Piece 2345"}});
    addHolding(archive, sid, "Census 1851");
    TfmSource& w = show();
    inDetail(ui, w.SourceShowDetails, [&](TfmSrcDetail& d) {
        EXPECT_EQ(dm.tbSrcRepository->recordCount(), 1);
        EXPECT_TRUE(d.binder()->dataset()->state() == State::Browse);
        // An existing source opens read-only.
        EXPECT_TRUE(d.dbePeriod->isReadOnly());
        click(d.srcCopy);
        // The copy starts with every field, the on-file box included.
        EXPECT_TRUE(d.dbeOnFile->isChecked());
        click(d.aSourceSave);
        // Once the copy is saved, its repository list is empty.
        EXPECT_EQ(dm.tbSrcRepository->recordCount(), 0);
    });
    EXPECT_EQ(column("SELECT SID || '|' || PERIOD || '|' || TYPE || '|' || MEDIA || '|' || AUTHOR "
                     "|| '|' || ONFILE || '|' || NOTE || '|' || (SELECT count(*) FROM pelads a "
                     "WHERE a.SID = s.SID) FROM pelsrc s ORDER BY SID"),
              QStringList({QString("%1|1851|Census|Microfilm|HMSO|1|Piece 2345|1").arg(sid),
                           QString("%1|1851|Census|Microfilm|HMSO|1|Piece 2345|0").arg(sid + 1)}));
}

// A source held by two repositories, another held by one, and a resource of a repository only.
class HeldSourcesTest : public SourcesTest {
protected:
    // The Archive holds the census, and the Library holds both sources plus a resource with SID 0,
    // which belongs to no source.
    void SetUp() override {
        archive = addAddressEntry("Archive", {{"SHORTNAME", "ARC"}});
        library = addAddressEntry("Library", {{"SHORTNAME", "LIB"}});
        census = addSource("Census 1851");
        registers = addSource("Parish registers");
        addHolding(archive, census, "Census 1851");
        addHolding(library, census, "Census 1851");
        addHolding(library, registers, "Parish registers");
        addHolding(library, 0, "Library catalogue");
    }

    QStringList holdings() {
        // Holdings are listed as CID/SID/TITLE in RID order, so deletions are checked one by one.
        return column("SELECT CID || '/' || SID || '/' || TITLE FROM pelads ORDER BY RID");
    }

    qint64 archive = 0, library = 0, census = 0, registers = 0;
};

TEST_F(HeldSourcesTest, DeletingASourceDeletesItsResourcesInEveryRepositoryAllOrNothing) {
    TfmSource& w = show();
    ASSERT_TRUE(dm.tbSource->locate("sid", census));
    // A failure halfway leaves the source and its resources as they were.
    dm.dBase.run("CREATE TEMP TRIGGER refuse BEFORE DELETE ON pelsrc BEGIN SELECT RAISE(ABORT, "
                 "'disk full'); END");
    ui.answer(MessageButton::Yes);
    w.SourceDeleteExecute();
    EXPECT_TRUE(lastMessage().contains("disk full")) << lastMessage().toStdString();
    EXPECT_EQ(rowCount("pelsrc"), 2);
    EXPECT_EQ(holdings().size(), 4);

    dm.dBase.run("DROP TRIGGER refuse");
    ASSERT_TRUE(dm.tbSource->locate("sid", census));
    ui.answer(MessageButton::Yes);
    // With the trigger dropped, the deletion asks under Confirm Deletion and removes the census
    // with both of its holdings. The Library's other holdings stay.
    w.SourceDeleteExecute();
    EXPECT_EQ(ui.messages().back().caption, "Confirm Deletion");
    EXPECT_TRUE(lastMessage().contains("delete a Source")) << lastMessage().toStdString();
    EXPECT_EQ(column("SELECT TITLE_FULL FROM pelsrc"), QStringList{"Parish registers"});
    EXPECT_EQ(holdings(),
              QStringList({QString("%1/%2/Parish registers").arg(library).arg(registers),
                           QString("%1/0/Library catalogue").arg(library)}));
}

TEST_F(HeldSourcesTest, RemoveAllKeepsTheResourcesWhichThenShowNoSource) {
    TfmSource& w = show();
    ui.answer(MessageButton::Yes);
    // Remove All deletes every source but no holding.
    w.SourcesPurgeExecute();
    EXPECT_EQ(rowCount("pelsrc"), 0);
    EXPECT_TRUE(w.sourceList()->dataset()->isEmpty());
    EXPECT_EQ(holdings().size(), 4);
    // The window is destroyed before the popups run.
    window.reset();

    // View Source on a resource whose source is gone, and on one that never had one.
    for (const qint64 sid : {registers, qint64(0)}) {
        // View Source on the registers, which are now gone, and on SID 0 gives the same warning
        // each time.
        ShowSourcePopup(dm, sid, nullptr);
        EXPECT_EQ(ui.messages().back().icon, MessageIcon::Warning);
        EXPECT_EQ(lastMessage(), noticeText("The item does not exist on the Master Source "
                                            "file\r\nIt is Repository Specific Resource only"));
    }
    // The Sources table is not left open by the popups.
    EXPECT_FALSE(dm.tbSource->active());
}

TEST_F(HeldSourcesTest, SourceDetailLinksRemovesAndDeletes) {
    const QString longTitle = QString("Register of baptisms, marriages and burials of the parish "
                                      "church of St Mary the Virgin, 1790 to 1850");
    // The title is longer than 80 characters, so the copy made into the holding is cut to 80.
    ASSERT_GT(longTitle.size(), 80);
    const qint64 sid = addSource(longTitle, {{"PERIOD", "1790-1850"}});
    TfmSource& w = show();
    ASSERT_TRUE(dm.tbSource->locate("sid", sid));
    linkedRepository = archive;
    inDetail(ui, w.SourceEdit, [&](TfmSrcDetail& d) {
        // Assign Repository stays off while the source is in Edit, until Save puts it back in
        // Browse.
        EXPECT_FALSE(d.aSourceAssignRepository->isEnabled());
        click(d.aSourceSave);
        // Each Assign runs the Link hook with the Archive, and the same repository can be linked
        // twice.
        click(d.aSourceAssignRepository);
        click(d.aSourceAssignRepository);
        EXPECT_EQ(d.gSourceRepository->dataset()->recordCount(), 2);
        EXPECT_EQ(d.gSourceRepository->dataset()->text("repository"), "ARC");
        // Remove asks nothing.
        click(d.SrcDeleteRepository);
        EXPECT_EQ(d.gSourceRepository->dataset()->recordCount(), 1);
        EXPECT_TRUE(ui.messages().empty());
    });
    // Only one holding remains. Its title is the first 80 characters of the source title, and its
    // period is copied from the source.
    EXPECT_EQ(column("SELECT TITLE || '|' || PERIOD FROM pelads WHERE SID = ?", {sid}),
              QStringList{longTitle.left(80) + "|1790-1850"});

    ASSERT_TRUE(dm.tbSource->locate("sid", census));
    inDetail(ui, w.SourceShowDetails, [&](TfmSrcDetail& d) {
        // Yes answers the delete question from the Detail window. The census and its holdings go,
        // leaving two sources.
        ui.answer(MessageButton::Yes);
        click(d.srcDelete);
        EXPECT_TRUE(lastMessage().contains("Are you sure you want to delete this Source?"));
    });
    EXPECT_EQ(rowCount("pelsrc"), 2);
    EXPECT_EQ(scalar("SELECT count(*) FROM pelads WHERE SID = ?", {census}).toInt(), 0);
}

// Search -------------------------------------------------------------------------------------

TEST_F(SourcesTest, SearchFindsTitlePeriodAndAuthorWordsButNotNotes) {
    addSource("Census of Wales", {{"AUTHOR", "Record Office"}, {"NOTE", "microfilmed"}});
    addSource(awkwardTitle, {{"PERIOD", "1841-1851"}});
    TfmSource& w = show();
    // Before the first search of a run the results are empty.
    EXPECT_TRUE(w.searchList()->dataset()->isEmpty());
    const struct {
        const char* text;
        QStringList found;
    } cases[] = {
        {"office", {"Census of Wales"}}, {"census WALES", {"Census of Wales"}},
        {"1841-1851", {awkwardTitle}},   {"mary's", {awkwardTitle}},
        {"100%", {awkwardTitle}},        {"ελληνικά", {awkwardTitle}},
    };
    // Each search is matched without regard to case and finds whole words in the title, period or
    // author. The window moves to the results page.
    for (const auto& c : cases) {
        w.searchBox()->setEditText(QString::fromUtf8(c.text));
        w.SourceGoExecute();
        EXPECT_EQ(w.currentPage(), Page::PageSearch) << c.text;
        EXPECT_EQ(w.header()->text(), "Sources : Search Results");
        QStringList found;
        Dataset& results = *w.searchList()->dataset();
        for (int row = 0; row < results.recordCount(); ++row)
            found << results.valueAt(row, results.fieldIndex("title_full")).toString();
        EXPECT_EQ(found, c.found) << c.text;
    }
    EXPECT_TRUE(ui.messages().empty());

    w.ShowSourcePage(Page::PageList);
    // A word found only in the notes gives a Search Result message, and blanks give an Input
    // Error. In both cases the window stays on the list.
    for (const char* nothing : {"microfilmed", "   "}) {
        w.searchBox()->setEditText(QString::fromLatin1(nothing));
        w.SourceGoExecute();
        EXPECT_EQ(w.currentPage(), Page::PageList);
    }
    ASSERT_EQ(ui.messages().size(), 2u);
    EXPECT_EQ(ui.messages()[0].caption, "Search Result");
    EXPECT_EQ(ui.messages()[1].caption, "Input Error");
    EXPECT_EQ(ui.messages()[1].text, noticeText("Input required to enable search."));

    // The last results stay for the next time the window is shown in this run.
    window.reset();
    TfmSource& again = show();
    // One result remains: the result of the last search in the table above.
    EXPECT_EQ(again.searchList()->dataset()->recordCount(), 1);
}

TEST_F(SourcesTest, SourceDetailsOfASearchRowShowsThatSourceAsTheCurrentOne) {
    addSource("Apprentice indentures");
    const qint64 wills = addSource("Wills of the Prerogative Court");
    TfmSource& w = show();
    // The list starts on the first source added, whose id is one below that of the wills.
    ASSERT_EQ(dm.tbSource->integer("sid"), wills - 1);
    w.searchBox()->setEditText("wills");
    w.SourceGoExecute();
    // Details on the search row opens that source read-only and makes it the current source.
    inDetail(ui, w.SourceShowDetails, [&](TfmSrcDetail& d) {
        EXPECT_EQ(d.dbeTitle->toPlainText(), "Wills of the Prerogative Court");
        EXPECT_TRUE(d.dbeTitle->isReadOnly());
    });
    EXPECT_EQ(dm.tbSource->integer("sid"), wills);
}

// Select Source picker ------------------------------------------------------------------------

TEST_F(SourcesTest, PickerStartsAResourceOfTheCurrentEntryInResourceModeOnly) {
    const qint64 cid = addAddressEntry("Archive", {{"SHORTNAME", "ARC"}});
    const QString longTitle = QString(90, 'x');
    const qint64 sid = addSource(longTitle, {{"PERIOD", "1700-1800"}});
    // The Address Book tables are opened so that the Archive is the current entry when a resource
    // is started.
    dm.TablesAB(Tdm::Tables::Open);
    const auto choose = [&](TfmSourcesAvailable::Mode mode, bool select) {
        // The queued answer runs while the picker is shown. It moves to the source, then selects
        // it or cancels.
        ui.answer([&, select](QDialog& window) {
            window.show();
            EXPECT_TRUE(dm.tbSource->locate("sid", sid));
            auto& picker = static_cast<TfmSourcesAvailable&>(window);
            if (select)
                picker.SelectExecute();
            else
                picker.btnCancel->click();
            return window.result();
        });
        return chooseSource(state, dm, mode, nullptr);
    };
    // Cancel returns false, leaves SelectedSourceId at 0 and starts no resource.
    EXPECT_FALSE(choose(TfmSourcesAvailable::ResourceMode, false));
    EXPECT_EQ(state.SelectedSourceId, 0);
    EXPECT_EQ(dm.tbAddrR->state(), State::Browse);

    // In ReturnMode, Select only stores the id, and the resources table stays in Browse.
    EXPECT_TRUE(choose(TfmSourcesAvailable::ReturnMode, true));
    EXPECT_EQ(state.SelectedSourceId, sid);
    EXPECT_EQ(dm.tbAddrR->state(), State::Browse);

    // In ResourceMode, Select starts a resource of the current entry. It takes the source's id,
    // period and first 80 title characters, and the Sources table is closed afterwards.
    EXPECT_TRUE(choose(TfmSourcesAvailable::ResourceMode, true));
    EXPECT_EQ(dm.tbAddrR->state(), State::Insert);
    EXPECT_EQ(dm.tbAddrR->integer("cid"), cid);
    EXPECT_EQ(dm.tbAddrR->integer("sid"), sid);
    EXPECT_EQ(dm.tbAddrR->text("title"), longTitle.left(80));
    EXPECT_EQ(dm.tbAddrR->text("period"), "1700-1800");
    EXPECT_FALSE(dm.tbSource->active());
}

} // namespace
