/*
 * Tests the repository tabs of the Address Book window: the contact points, resources and note
 * that belong to an entry. Each test fills the data directory with rows, builds the window through
 * the fixture's `show` and selects an entry with `AddressSelect`. It then triggers the tabs'
 * actions, and steps through the windows those actions open with `inWindow`. It checks the
 * messages and modal requests that the scripted `ui` recorded, and reads the rows left in peladd,
 * pelads and peladn with SQL on the same store `dm`.
 */
#include "AddressBookFixture.h"

#include "addressbook/RepositoryTabs.h"
#include "addressbook/fAddressContacts.h"
#include "addressbook/fAddressResources.h"
#include "sources/fSourcePopup.h"
#include "sources/fSourcesAvailable.h"
#include "support/ModalSteps.h"
#include "ui/MessageBoxes.h"
#include "widgets/NavigationBar.h"
#include "widgets/SubRecordPage.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

using Page = TfmAddressBook::Page;
using State = Dataset::State;
using Request = ScriptedInteraction::Request;

// Adds the tab pages and a count of opened windows to the Address Book fixture.
class RepositoryTabsTest : public AddressBookTest {
protected:
    // These reach into `window`, so they are valid only after `show` has built it and until the
    // window is reset.
    RepositoryTabs& tabs() { return *window->repositoryTabs(); }
    SubRecordPage& contacts() { return *tabs().contactsPage(); }
    SubRecordPage& resources() { return *tabs().resourcesPage(); }

    // Runs `steps` in the window that `command` opens.
    template <typename Window>
    void inWindow(QAction* command, const std::function<void(Window&)>& steps) {
        inWindowOf<Window>(ui, command, steps);
    }

    // Each modal window an action opens leaves one request of type Modal with `ui`, so counting
    // those counts the windows opened so far in the test.
    std::size_t windowsOpened() const {
        return std::size_t(
            std::count_if(ui.requests().begin(), ui.requests().end(),
                          [](const Request& r) { return r.type == Request::Type::Modal; }));
    }
};

// With no entry on file, every command on the tabs refuses with its own notice under "Action
// Cancelled". None of them opens a window, and the note command writes no row.
TEST_F(RepositoryTabsTest, ContactPointsAndResourcesNeedAnEntryAndDeleteNeedsARow) {
    const QString cancelled = "Action Cancelled";
    show();
    // Edit shares the notice of New on both pages. The source command on resources refuses as
    // Delete does when no resource exists.
    const struct {
        QAction* command;
        const char* notice;
    } cases[] = {
        {contacts().newAction(), "An Address Card must exist before Contacts can be added."},
        {contacts().editAction(), "An Address Card must exist before Contacts can be added."},
        {contacts().deleteAction(), "No Contacts exist on file."},
        {resources().newAction(), "An Address Card must exist before a Resource can be added."},
        {resources().editAction(), "An Address Card must exist before a Resource can be added."},
        {resources().deleteAction(), "No Resources exist on file."},
        {tabs().aResourcesSource, "No Resources exist on file."},
        {tabs().aReposNotesEdit,
         "The action cannot be perfomed until a Notebook has been created."},
    };
    // Messages accumulate over the loop, so `back()` is the one that this trigger produced. The
    // ASSERT stops the test rather than reading an empty list.
    for (const auto& c : cases) {
        c.command->trigger();
        ASSERT_FALSE(ui.messages().empty()) << c.notice;
        EXPECT_EQ(ui.messages().back().caption, cancelled);
        EXPECT_EQ(lastMessage(), noticeText(QString::fromLatin1(c.notice)));
    }
    EXPECT_EQ(windowsOpened(), 0u);
    EXPECT_EQ(rowCount("peladn"), 0);
}

// One save writes the typed contact point. Copy then starts a second row with the same fields, and
// the next save writes it, so peladd ends with two identical rows.
TEST_F(RepositoryTabsTest, ContactPointWindowAddsAndCopiesKeepingWhatWasTyped) {
    const qint64 cid = addAddressEntry("Leeds Archive", {{"COUNTRY", "England"}});
    TfmAddressBook& w = show();
    w.AddressSelect(cid);
    EXPECT_EQ(tabs().currentIndex(), 0);
    inWindow<TfmAddressContacts>(contacts().newAction(), [&](TfmAddressContacts& c) {
        EXPECT_EQ(dm.tbAddrD->state(), State::Insert);
        // The type list holds a padded "Telex " at index 6, yet the stored METHOD below is the
        // typed "Telex".
        EXPECT_EQ(c.dbeContactType->findText("Telex "), 6);
        type(c.dbeContactName->lineEdit(), "Reading Room");
        type(c.dbeContactType->lineEdit(), "Telex");
        // Typed letters outside ASCII come in as input does, not as key presses.
        type(c.dbeContactAddress, "Stacks 100% O'Neil");
        c.dbeContactAddress->insert(QString::fromUtf8(" – Łódź"));
        c.dbeContactNotes->setPlainText("Closed\tMondays");
        click(c.sbtnContactSave);
        // Save turns itself off once the row is written, until Copy starts a new one.
        EXPECT_FALSE(c.sbtnContactSave->isEnabled());
        click(c.sbtnContactCopy);
        click(c.sbtnContactSave);
    });
    // Joining the five columns with '|' compares each row in one string. `QStringList(2, ...)`
    // expects exactly two equal rows, including the tab and the non-ASCII letters.
    EXPECT_EQ(column("SELECT CID || '|' || NAME || '|' || METHOD || '|' || ADDRESS || '|' || "
                     "NOTES FROM peladd"),
              QStringList(2, QString::fromUtf8("%1|Reading Room|Telex|Stacks 100% O'Neil – "
                                               "Łódź|Closed\tMondays")
                                 .arg(cid)));
}

// An address opens only as a whole mail or web address, trimmed of spaces. Any other address opens
// nothing and adds one message captioned "Internet".
TEST_F(RepositoryTabsTest, InternetOpensOnlyWholeMailAndWebAddresses) {
    const qint64 cid = addAddressEntry("Leeds Archive", {{"COUNTRY", "England"}});
    const struct {
        const char* address;
        bool opens;
    } cases[] = {
        {"archives@leeds.gov.uk", true},
        {" www.leeds.gov.uk/archives ", true},
        {"http://archive.example.org/search?q=100%25", true},
        {"0113 245 6789", false},
        {"archives@leeds", false},
        {"www.leeds archives", false},
        {"http://", false},
        {"", false},
    };
    TfmAddressBook& w = show();
    for (const auto& c : cases) {
        // Emptying peladd first leaves this case's address as the only contact point, so it is the
        // current row after the refresh.
        dm.dBase.run("DELETE FROM peladd");
        addContactPoint(cid, "Office", QString::fromLatin1(c.address));
        w.AddressSelect(cid);
        dm.tbAddrD->refresh();
        links.clear();
        const std::size_t before = ui.messages().size();
        tabs().aContactIntenet->trigger();
        EXPECT_EQ(links,
                  c.opens ? QStringList{QString::fromLatin1(c.address).trimmed()} : QStringList())
            << c.address;
        EXPECT_EQ(ui.messages().size(), before + (c.opens ? 0 : 1)) << c.address;
        if (!c.opens) {
            EXPECT_EQ(ui.messages().back().caption, "Internet") << c.address;
        }
    }
    // A resource opens its location as any link, and one without a location opens nothing.
    const qint64 film = addResource(cid, "Film");
    // `addResource` returns the new row's RID, which this update uses to give only the Film
    // resource a location.
    dm.dBase.run("UPDATE pelads SET LOCATION = 'Shelf 4/Box 2' WHERE RID = ?", {film});
    addResource(cid, "Box");
    links.clear();
    // Box comes first, with no location, then Film. So `links` ends with Film's location alone,
    // which shows that Box added nothing.
    for (const char* title : {"Box", "Film"}) {
        dm.tbAddrR->refresh();
        ASSERT_TRUE(dm.tbAddrR->locate("title", QString::fromLatin1(title)));
        tabs().aResourcesInternet->trigger();
    }
    EXPECT_EQ(links, QStringList{"Shelf 4/Box 2"});
}

// The note is read-only until Edit. Typed text is stored for the entry shown when another entry is
// selected or the window is destroyed.
TEST_F(RepositoryTabsTest, NoteIsEditedInPlaceAndStoredWhenAnotherEntryIsShownOrTheWindowCloses) {
    const qint64 first = addAddressEntry("Leeds Archive", {{"COUNTRY", "England"}});
    const qint64 second = addAddressEntry("York Library", {{"COUNTRY", "England"}});
    TfmAddressBook& w = show();
    w.AddressSelect(first);
    EXPECT_TRUE(tabs().dbeABMemo->isReadOnly());
    // Delete on an entry without a note leaves it an empty one.
    tabs().aReposNotesDeleteExecute();
    EXPECT_EQ(column("SELECT CID || '|' || coalesce(NOTE, '') FROM peladn"),
              QStringList{QString("%1|").arg(first)});

    // 5000 repeats of a line with curly quotes and a percent sign check that the stored note is
    // neither cut nor altered.
    const QString longNote =
        QString::fromUtf8("Ask for the “Hawkins” box, 50% off copies.\n").repeated(5000);
    w.AddressSelect(second);
    tabs().aReposNotesEditExecute();
    ASSERT_FALSE(tabs().dbeABMemo->isReadOnly());
    tabs().dbeABMemo->setPlainText(longNote);
    // Moving to the first entry is what writes the second entry's note.
    w.AddressSelect(first);
    EXPECT_EQ(scalar("SELECT NOTE FROM peladn WHERE CID = ?", {second}).toString(), longNote);

    // Editing stays on for the next entry shown; closing the window stores what was typed.
    ASSERT_FALSE(tabs().dbeABMemo->isReadOnly());
    tabs().dbeABMemo->setPlainText("Closed in August");
    // Destroying the window stores the typed text without a save command.
    window.reset();
    EXPECT_EQ(scalar("SELECT NOTE FROM peladn WHERE CID = ?", {first}).toString(),
              "Closed in August");
    // Two rows: the empty note that Delete made for the first entry, and the second entry's note.
    EXPECT_EQ(rowCount("peladn"), 2);
}

// Inserting from a source copies its title and period into the resource and keeps its SID, and
// that source becomes the selected one. Once the source is gone, viewing it gives a notice instead
// of a window.
TEST_F(RepositoryTabsTest, ResourceInsertedFromASourcePointsToItAndViewSourceShowsIt) {
    const qint64 cid = addAddressEntry("Leeds Archive", {{"COUNTRY", "England"}});
    const qint64 sid = insertRow("pelsrc", {{"TITLE_FULL", "Census 1851"}, {"PERIOD", "1851"}});
    TfmAddressBook& w = show();
    w.AddressSelect(cid);
    inWindow<TfmAddressResources>(resources().newAction(), [&](TfmAddressResources& r) {
        // The picker drops the empty row the window started with.
        ui.answer(pick(*dm.tbSource, "sid", sid));
        click(r.sbtnSourceInsert);
        EXPECT_EQ(r.dbeResourceTitle->text(), "Census 1851");
        // Copy stays off while the new resource is unsaved.
        EXPECT_FALSE(r.sbtnRescCopy->isEnabled());
        type(r.dbeResourceCall, "HO 107/2319");
        click(r.sbtnRescSave);
    });
    EXPECT_EQ(column("SELECT CID || '|' || SID || '|' || TITLE || '|' || PERIOD || '|' || "
                     "CALLNO FROM pelads"),
              QStringList{QString("%1|%2|Census 1851|1851|HO 107/2319").arg(cid).arg(sid)});
    // Saving a resource taken from a source makes that source the selected one in the shared
    // state.
    EXPECT_EQ(state.SelectedSourceId, sid);

    inWindow<TfmSourcePopup>(tabs().aResourcesSource, [&](TfmSourcePopup& popup) {
        EXPECT_EQ(popup.dbeTitle->toPlainText(), "Census 1851");
        EXPECT_TRUE(popup.dbePeriod->isReadOnly());
    });
    // The source is deleted meanwhile.
    dm.dBase.run("DELETE FROM pelsrc");
    // With pelsrc emptied, the resource still holds its SID, and the command reports it as a
    // repository-only resource.
    tabs().aResourcesSource->trigger();
    EXPECT_TRUE(lastMessage().contains("It is Repository Specific Resource only"));
    // The Yes answer is queued before the delete asks for confirmation.
    ui.answer(MessageButton::Yes);
    resources().deleteAction()->trigger();
    EXPECT_EQ(rowCount("pelads"), 0);
}

// The Maintain links name the two tabs, and each opens its own window. A new entry has no CID
// until it is saved, so the tabs stay off while it is inserted, though they stay on while an entry
// is edited.
TEST_F(RepositoryTabsTest, MaintainLinksEditAndANewEntryWaitsForItsNumber) {
    const qint64 cid = addAddressEntry("Leeds Archive", {{"COUNTRY", "England"}});
    TfmAddressBook& w = show();
    w.AddressSelect(cid);
    QStringList captions;
    for (QAction* link : w.maintainGroup()->links())
        captions << link->text();
    EXPECT_EQ(captions, (QStringList{"Contact Points", "Resources"}));
    for (QAction* link : w.maintainGroup()->links())
        link->trigger();
    EXPECT_EQ(windowsOpened(), 2u);

    w.AddressBookAddExecute();
    EXPECT_FALSE(tabs().isEnabled());
    EXPECT_FALSE(contacts().newAction()->isEnabled());
    w.AddressBookCancelExecute();
    EXPECT_TRUE(tabs().isEnabled());
    w.AddressBookEditExecute();
    EXPECT_TRUE(tabs().isEnabled());
    w.AddressBookCancelExecute();
}

} // namespace
