/*
 * Tests the Events window and the Event Detail dialog over the pelevt table and the tables it
 * reads or links to: pelloc for locations, pelsrc for sources, and pelevi and pelevn for links.
 * Tests seed rows with insertRow-based helpers, open the detail through inDetail, and answer
 * pickers and confirmations by queuing callbacks or buttons on ui before the command asks. The
 * results are checked both in the widgets and in the stored rows.
 */
#include "events/fEventDetail.h"
#include "events/fEvents.h"
#include "locations/fLocations.h"
#include "sources/fSourcesAvailable.h"
#include "store/datamod.h"
#include "support/DataDirectoryFixture.h"
#include "support/FileContents.h"
#include "support/ModalSteps.h"
#include "support/Typing.h"
#include "widgets/ListPage.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>
#include <QToolButton>

#include <memory>

namespace {

using State = Dataset::State;

// Mixes quotes, an en dash and Greek letters to show that a title is stored and copied unchanged.
const QString awkwardTitle = QString::fromUtf8("O'Brien \"Jr\" – Ελληνικά");

class EventsTest : public DataDirectoryFixture {
protected:
    // An English default locale makes the composed dates read "Mar" whatever the machine's locale
    // is.
    void SetUp() override { QLocale::setDefault(QLocale(QLocale::English)); }
    void TearDown() override { QLocale::setDefault(QLocale::system()); }

    TfmEvents& show() {
        window = std::make_unique<TfmEvents>(state, dm);
        window->resize(1280, 800);
        window->FormShow();
        return *window;
    }

    // EID and NAME come first, and any extra columns are added after them. The result is whatever
    // insertRow returns.
    qint64 addEvent(qint64 eid, const QString& name, const ColumnValues& values = {}) {
        ColumnValues row{{QStringLiteral("EID"), eid}, {QStringLiteral("NAME"), name}};
        row.insert(row.end(), values.begin(), values.end());
        return insertRow(QStringLiteral("pelevt"), row);
    }
    // The name is stored as both LOCATION and COUNTRY.
    qint64 addLocation(const QString& location) {
        return insertRow(QStringLiteral("pelloc"), {{QStringLiteral("LOCATION"), location},
                                                    {QStringLiteral("COUNTRY"), location}});
    }

    // Event Detail shown by `command`, with `steps` run in it while it is shown.
    void inDetail(QAction* command, const std::function<void(TfmEventDetail&)>& steps) {
        inWindowOf<TfmEventDetail>(ui, command, steps);
    }

    QString lastMessage() const {
        // The check avoids calling back() on an empty message list when no notice has been raised
        // yet.
        return ui.messages().empty() ? QString() : ui.messages().back().text;
    }

    std::unique_ptr<TfmEvents> window;
};

TEST_F(EventsTest, NewEventsTakeTheNextNumberAndKeepTheWholeBetweenDate) {
    TfmEvents& w = show();
    EXPECT_EQ(w.header()->text(), "Events");
    inDetail(w.eEventNew, [&](TfmEventDetail& d) {
        EXPECT_EQ(dm.tbEvents->state(), State::Insert);
        EXPECT_FALSE(d.btnAdd->isEnabled());
        EXPECT_FALSE(d.btnEdit->isEnabled());
        // A second row and "and" appear only when the date type is Between.
        type(d.edEventType->lineEdit(), "Census");
        d.edEventTitle->insert(awkwardTitle);
        d.btnDate->click();
        d.edDateType->setCurrentText("Between");
        EXPECT_TRUE(d.edidy2->isVisibleTo(d.pnlDate));
        EXPECT_TRUE(d.lblAnd->isVisibleTo(d.pnlDate));
        d.edidy1->setValue(12);
        d.edimt1->setValue(3);
        d.ediyr1->setValue(1900);
        d.edidy2->setValue(9); // a day without its month
        d.ediyr2->setValue(1910);
        d.btnShut->click();
        // Closing the panel composes the text from the parts, with an empty month on the second
        // row. The stored sort date, 19000312, comes from the first row.
        EXPECT_EQ(d.edpuDate->text(), "Between 12 Mar 1900 and   1910");
        EXPECT_EQ(d.edidy2->value(), 0);
        // 20000 characters of notes are stored whole, as the final length check shows.
        d.edNotes->setPlainText(QString(20000, QLatin1Char('n')));
        click(d.btnSave);
        EXPECT_EQ(dm.tbEvents->state(), State::Browse);
        EXPECT_TRUE(d.btnEdit->isEnabled());

        // Copy takes every field into a new event, and saving it gives the next number, 2.
        click(d.btnCopy);
        d.edEventTitle->selectAll();
        d.edEventTitle->insert(awkwardTitle + " copy");
        click(d.btnSave);
        click(d.btnCancel);
    });
    EXPECT_EQ(column("SELECT EID || '|' || TYPE || '|' || NAME || '|' || EVENTDATE || '|' || "
                     "SORTDATE || '|' || length(NOTES) FROM pelevt ORDER BY EID"),
              QStringList({"1|Census|" + awkwardTitle +
                               "|Between 12 Mar 1900 and   1910|"
                               "19000312|20000",
                           "2|Census|" + awkwardTitle +
                               " copy|Between 12 Mar 1900 and   1910|"
                               "19000312|20000"}));
    EXPECT_EQ(w.eventList()->dataset()->recordCount(), 2);
}

TEST_F(EventsTest, ThePanelChangesTheDateOnlyWhenItsPartsChanged) {
    addEvent(7, "Baptism", {{"EVENTDATE", "c. Easter 1820"}, {"SORTDATE", "18200000"}});
    TfmEvents& w = show();
    inDetail(w.aEVentEdit, [&](TfmEventDetail& d) {
        d.btnDate->click();
        // Closing the panel without changing anything keeps free text it could not have composed.
        d.btnShut->click();
        EXPECT_EQ(d.edpuDate->text(), "c. Easter 1820");
        d.btnDate->click();
        d.edDateType->setCurrentText("");
        d.edidy1->setValue(3);
        d.ediyr1->setValue(1820);
        // With an empty type and a day of 3 but no month, the day is dropped, giving three spaces
        // and "1820". The sort date becomes 18200000.
        d.btnShut->click();
        EXPECT_EQ(d.edpuDate->text(), "   1820");
        click(d.btnSave);
        click(d.btnCancel);
    });
    EXPECT_EQ(column("SELECT EVENTDATE || '|' || SORTDATE FROM pelevt"),
              QStringList{"   1820|18200000"});
}

TEST_F(EventsTest, EventTypesComeSortedFromTheListBesideTheProgram) {
    // Both CRLF and LF line endings split the list. Blank lines are dropped, spaces are trimmed,
    // and the result is sorted, with É after Census and before Marriage. A missing directory gives
    // an empty list.
    writeFile(state.ProgramDir + "events.lst", "Marriage\r\nBirth\n\n  Census \nÉmigration\n");
    EXPECT_EQ(TfmEventDetail::eventTypes(state.ProgramDir),
              QStringList({"Birth", "Census", QString::fromUtf8("Émigration"), "Marriage"}));
    EXPECT_EQ(TfmEventDetail::eventTypes(state.ProgramDir + "nowhere"), QStringList());
}

TEST_F(EventsTest, LocationComesFromTheLocationMasterAndCancelLeavesNone) {
    const qint64 cork = addLocation("Cork");
    const qint64 kerry = addLocation(QString::fromUtf8("Ciarraí"));
    addEvent(1, "Birth", {{"LID", cork}});
    TfmEvents& w = show();
    EXPECT_EQ(w.eventList()->dataset()->text("Location"), "Cork");
    inDetail(w.aEVentEdit, [&](TfmEventDetail& d) {
        EXPECT_EQ(d.edEventLocation->text(), "Cork");
        // The callback shows the Locations dialog, moves its dataset to Ciarraí and runs Select.
        // The event then takes that location's name and LID.
        ui.answer([&](QDialog& shown) {
            shown.show();
            EXPECT_TRUE(dm.tbLocations->locate("LID", kerry));
            dynamic_cast<TfmLocations&>(shown).aLocationSelect->trigger();
            return shown.result();
        });
        d.btnLocation->click();
        EXPECT_EQ(d.edEventLocation->text(), QString::fromUtf8("Ciarraí"));
        EXPECT_EQ(dm.tbEvents->integer("LID"), kerry);
        click(d.btnSave);

        click(d.btnEdit);
        ui.answer([](QDialog& shown) {
            shown.show();
            // Cancelling the Locations picker clears the location rather than keeping the old one.
            dynamic_cast<TfmLocations&>(shown).btnCancel->click();
            return shown.result();
        });
        d.btnLocation->click();
        EXPECT_EQ(d.edEventLocation->text(), "");
        click(d.btnSave);
        click(d.btnCancel);
    });
    // The cleared location reads back as 0, which toLongLong also gives for NULL.
    EXPECT_EQ(scalar("SELECT LID FROM pelevt").toLongLong(), 0);
}

TEST_F(EventsTest, AnEventWhoseLocationWasDeletedShowsNone) {
    const qint64 gone = addLocation("Atlantis");
    addEvent(1, "Birth", {{"LID", gone}});
    dm.dBase.run("DELETE FROM pelloc");
    TfmEvents& w = show();
    // aEventDetail opens the event read-only: the title cannot be typed into and the location
    // picker is disabled.
    inDetail(w.aEventDetail, [&](TfmEventDetail& d) {
        EXPECT_EQ(d.edEventLocation->text(), "");
        EXPECT_FALSE(d.btnLocation->isEnabled());
        EXPECT_TRUE(d.edEventTitle->isReadOnly());
        click(d.btnCancel);
    });
}

TEST_F(EventsTest, SourceIsTheFullTitleFollowedByItsPeriod) {
    const qint64 census = insertRow("pelsrc", {{"TITLE_FULL", "Census "}, {"PERIOD", "1851"}});
    const qint64 will = insertRow("pelsrc", {{"TITLE_FULL", "Will of O'Hara"}});
    addEvent(1, "Birth");
    TfmEvents& w = show();
    inDetail(w.aEVentEdit, [&](TfmEventDetail& d) {
        // The source shows TITLE_FULL followed by PERIOD, so "Census " with 1851 shows "Census
        // 1851". A source without a period shows its title alone.
        for (const auto& [sid, shown] : {std::pair{census, QString("Census 1851")},
                                         std::pair{will, QString("Will of O'Hara")}}) {
            // pick answers the picker by choosing the pelsrc row with this sid.
            ui.answer(pick(*dm.tbSource, "sid", sid));
            d.btnSource->click();
            EXPECT_EQ(d.edEventSource->text(), shown);
            EXPECT_EQ(dm.tbEvents->integer("SID"), sid);
        }
        // A picker closed without a choice leaves the source as it was.
        ui.answer([](QDialog& shown) {
            shown.show();
            shown.reject();
            return shown.result();
        });
        d.btnSource->click();
        EXPECT_EQ(d.edEventSource->text(), "Will of O'Hara");
        click(d.btnSave);
        click(d.btnCancel);
    });
    // SOURCEREF stores the shown text alongside the SID.
    EXPECT_EQ(column("SELECT SID || '|' || SOURCEREF FROM pelevt"),
              QStringList{QString("%1|Will of O'Hara").arg(will)});
}

TEST_F(EventsTest, SearchFindsTitleTypeDateNotesAndLocation) {
    const qint64 cork = addLocation("Cork City");
    addEvent(1, "Wedding of Mary", {{"TYPE", "Marriage"}});
    addEvent(2, "Census night", {{"LID", cork}});
    addEvent(3, "Baptism", {{"NOTES", "Godparents: O'Neill"}, {"EVENTDATE", "On 3 Mar 1851"}});
    TfmEvents& w = show();
    // After Go, the names are read with the same filter that eventSearchFilter builds, applied
    // straight to pelevt. The result therefore lists what the filter matches, and it is empty when
    // the window did not switch to search results.
    const auto found = [&](const QString& text) {
        w.searchBox()->setEditText(text);
        w.aEventGo->trigger();
        return w.showsSearchResults() ? column("SELECT NAME FROM pelevt WHERE " +
                                                   eventSearchFilter(text.trimmed()).condition,
                                               eventSearchFilter(text.trimmed()).values)
                                      : QStringList();
    };
    EXPECT_EQ(found("marriage"), QStringList{"Wedding of Mary"});
    EXPECT_EQ(w.eventList()->dataset()->recordCount(), 1);
    EXPECT_EQ(w.header()->text(), "Events : Search Results");
    // The spaces around "cork" are trimmed, and the event is found through its location's name.
    EXPECT_EQ(found(" cork "), QStringList{"Census night"});
    EXPECT_EQ(found("o'neill"), QStringList{"Baptism"});
    EXPECT_EQ(found("1851"), QStringList{"Baptism"});
    EXPECT_TRUE(ui.messages().empty());

    w.searchBox()->setEditText("   ");
    w.aEventGo->trigger();
    EXPECT_EQ(ui.messages().back().caption, "Search Result");
    w.searchBox()->setEditText("zanzibar");
    w.aEventGo->trigger();
    // A blank search and an unmatched one each raise one notice.
    EXPECT_EQ(ui.messages().size(), 2u);
    // A search that finds nothing keeps the last results.
    EXPECT_EQ(w.eventList()->dataset()->recordCount(), 1);

    // The full list shows all three events, and switching back to search results brings back the
    // one "1851" found.
    w.aEventList->trigger();
    EXPECT_EQ(w.header()->text(), "Events");
    EXPECT_EQ(w.eventList()->dataset()->recordCount(), 3);
    w.aEventSearchResults->trigger();
    EXPECT_EQ(w.eventList()->dataset()->recordCount(), 1);
}

class LinkedEventsTest : public EventsTest {
protected:
    // Events 10 and 20 share IID 1 in pelevi, and 20 also has IID 2. NID 5 links to both in
    // pelevn, so deleting either event leaves some links to check.
    void SetUp() override {
        EventsTest::SetUp();
        addEvent(10, "Birth");
        addEvent(20, "Death");
        for (const auto& [eid, iid] : {std::pair{10, 1}, std::pair{20, 1}, std::pair{20, 2}})
            insertRow("pelevi", {{"EID", eid}, {"IID", iid}});
        for (const auto& [nid, eid] : {std::pair{5, 10}, std::pair{5, 20}})
            insertRow("pelevn", {{"NID", nid}, {"EID", eid}});
    }
};

TEST_F(LinkedEventsTest, DeleteTakesTheFocusedEventsLinksWithIt) {
    TfmEvents& w = show();
    // Focuses event 20, which has two pelevi links and one pelevn link.
    ASSERT_TRUE(dm.tbEvents->locate("EID", 20));
    ui.answer(MessageButton::No);
    w.aEventDelete->trigger();
    EXPECT_EQ(rowCount("pelevt"), 2);

    ui.answer(MessageButton::Yes);
    w.aEventDelete->trigger();
    // Deleting event 20 also removes its pelevi and pelevn rows, while the links of event 10
    // remain.
    EXPECT_TRUE(lastMessage().contains("delete an Event")) << lastMessage().toStdString();
    EXPECT_EQ(column("SELECT NAME FROM pelevt"), QStringList{"Birth"});
    EXPECT_EQ(column("SELECT EID || '/' || IID FROM pelevi"), QStringList{"10/1"});
    EXPECT_EQ(column("SELECT NID || '/' || EID FROM pelevn"), QStringList{"5/10"});
    EXPECT_EQ(w.eventList()->dataset()->recordCount(), 1);
}

TEST_F(LinkedEventsTest, RemoveAllEmptiesEventsAndTheirLinksAllOrNothing) {
    TfmEvents& w = show();
    // The temporary trigger makes every delete from pelevt fail with "disk full".
    dm.dBase.run("CREATE TEMP TRIGGER refuse BEFORE DELETE ON pelevt BEGIN SELECT RAISE(ABORT, "
                 "'disk full'); END");
    ui.answer(MessageButton::Yes);
    w.aEventPurgeAll->trigger();
    EXPECT_TRUE(lastMessage().contains("disk full")) << lastMessage().toStdString();
    // The link tables keep all their rows after the failure, so their deletes are undone together
    // with the failed one.
    EXPECT_EQ(rowCount("pelevi"), 3);
    EXPECT_EQ(rowCount("pelevn"), 2);

    dm.dBase.run("DROP TRIGGER refuse");
    ui.answer(MessageButton::Yes);
    w.aEventPurgeAll->trigger();
    // With the trigger dropped, one Remove All empties the events and both link tables.
    for (const char* table : {"pelevt", "pelevi", "pelevn"})
        EXPECT_EQ(rowCount(table), 0) << table;
    EXPECT_EQ(w.eventList()->dataset()->recordCount(), 0);
}

} // namespace
