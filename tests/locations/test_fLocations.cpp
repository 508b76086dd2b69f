/*
 * Exercises the Locations window in Manage and Pick modes over three locations, two Address Book
 * entries and one Event. manage and pick open the window modally and run a callback in it, and
 * focus moves to a row by its composed name. Results are read back through locationNames, entry
 * and scalar. A composed name is the city, parish, state and country joined by commas, without the
 * postal code.
 */
#include "LocationsFixture.h"

#include <QLabel>
#include <QTableView>

namespace {

// The Locations list in its two modes, and what its commands do to the locations and to the
// Address Book entries and Events that point to them.
class LocationsWindowTest : public LocationsFixture {
protected:
    void SetUp() override {
        // The fields are city, parish, state, country and postal code. Bath is used by one entry
        // and the Event, Cork by one entry, and the quoted location by nothing, which the delete
        // tests rely on.
        bath = addLocation({"Bath", "", "Somerset", "England", "BA1"});
        cork = addLocation({"Cork", "", "Munster", "Ireland"});
        quoted = addLocation({"O'Brien's 100% Łódź", "", "", "Polska"});
        archive = addEntry(QStringLiteral("Bath Record Office"), bath,
                           {"Bath", "", "Somerset", "England", "BA1"});
        library = addEntry(QStringLiteral("Cork Library"), cork, {"Cork", "", "Munster", "Ireland"});
        wedding = addEvent(QStringLiteral("Wedding"), bath);
    }

    // Captions come out in this fixed order, not in the window's layout order, and only for
    // visible actions, so a comparison checks which commands a mode shows.
    static QStringList visibleCommands(TfmLocations& window) {
        QStringList captions;
        for (QAction* action : {window.aLocationNew, window.aLocationDelete, window.aLocationDetails,
                                window.aLocationMap, window.aLocationMerge, window.aLocationSelect}) {
            if (action->isVisible())
                captions << action->text();
        }
        return captions;
    }

    qint64 bath = 0, cork = 0, quoted = 0, archive = 0, library = 0, wedding = 0;
};

TEST_F(LocationsWindowTest, ManageModeListsByNameWithItsCommandsAndLeavesTheDatasetAsFound) {
    QStringList listed;
    manage([&](TfmLocations& window) {
        EXPECT_EQ(window.windowTitle(), QStringLiteral("Locations"));
        EXPECT_EQ(visibleCommands(window),
                  (QStringList{"New", "Delete", "Details", "View Map", "Merge"}));
        EXPECT_EQ(window.lblSelect->text(), QStringLiteral("Double click on row to EDIT "));
        // The id column is hidden; column 1 of the model holds the composed name read below.
        EXPECT_FALSE(window.gLocations->isColumnVisible(QStringLiteral("LID")));
        const auto& model = *window.gLocations->view()->model();
        for (int row = 0; row < model.rowCount(); ++row)
            listed << model.index(row, 1).data().toString();
        window.btnCancel->click();
    });
    // Rows come back sorted by name, and the postal code is not part of any name.
    EXPECT_EQ(listed, (QStringList{"Bath,,Somerset,England", "Cork,,Munster,Ireland",
                                   "O'Brien's 100% Łódź,,,Polska"}));
    // Closing the window leaves the dataset closed and ordered by LID, as it was before Manage
    // opened it.
    EXPECT_FALSE(dm.tbLocations->active());
    EXPECT_EQ(dm.tbLocations->order(), QStringList{"LID"});
}

TEST_F(LocationsWindowTest, PickModeHandsBackTheChosenLocationOrNothing) {
    // Select, Enter and a double-click choose the focused row; Cancel and the close box nothing.
    const std::vector<std::pair<const char*, std::function<void(TfmLocations&)>>> ways = {
        {"Select", [](TfmLocations& w) { w.aLocationSelect->trigger(); }},
        {"Enter", [](TfmLocations& w) { QTest::keyClick(w.gLocations->view(), Qt::Key_Return); }},
        {"double-click", [](TfmLocations& w) { Q_EMIT w.gLocations->rowDoubleClicked(1); }},
    };
    for (const auto& [how, choose] : ways) {
        QStringList commands;
        QString instruction;
        // A starting id of 0 means no location is current when the window opens.
        const auto chosen = pick(0, [&](TfmLocations& window) {
            commands = visibleCommands(window);
            instruction = window.lblSelect->text();
            focus(QStringLiteral("Cork,,Munster,Ireland"));
            choose(window);
        });
        EXPECT_EQ(chosen, std::optional<qint64>(cork)) << how;
        EXPECT_EQ(commands, QStringList{"Select"});
        EXPECT_EQ(instruction, QStringLiteral("Highlight the location required then click on the "
                                              "SELECT button to choose."));
    }
    // Cancel and the close box both end the pick with no location, even when one was current.
    EXPECT_EQ(pick(cork, [](TfmLocations& w) { w.btnCancel->click(); }), std::nullopt);
    EXPECT_EQ(pick(cork, [](TfmLocations& w) { w.reject(); }), std::nullopt);
    // No way of choosing or cancelling shows any message.
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(LocationsWindowTest, PickModeStartsOnTheCurrentLocationAndKeepsAnOpenDatasetOpen) {
    // Opened beforehand so the test can show that a dataset already open stays open after Pick,
    // unlike the closed dataset Manage leaves behind.
    dm.tbLocations->open();
    QString startedOn;
    const auto chosen = pick(quoted, [&](TfmLocations& window) {
        startedOn = dm.tbLocations->text(QStringLiteral("Location"));
        window.aLocationSelect->trigger();
    });
    EXPECT_EQ(startedOn, QStringLiteral("O'Brien's 100% Łódź,,,Polska"));
    EXPECT_EQ(chosen, std::optional<qint64>(quoted));
    EXPECT_TRUE(dm.tbLocations->active());
}

TEST_F(LocationsWindowTest, EnterAndDoubleClickShowTheFocusedLocationsDetails) {
    QStringList shown;
    manage([&](TfmLocations& window) {
        for (int i = 0; i < 2; ++i) {
            // Both handlers are queued before anything opens, one for each opening of the details
            // below, taken in order.
            whenShown<TfmLocationsDetail>([&](TfmLocationsDetail& details) {
                shown << details.dbeCity->text();
                // Details opened from the list start in browse mode: the fields are read-only,
                // View Map is usable and Save is not.
                EXPECT_TRUE(details.dbeCity->isReadOnly());
                EXPECT_TRUE(details.btnMap->isEnabled());
                EXPECT_FALSE(details.btnSave->isEnabled());
                details.reject();
            });
        }
        focus(QStringLiteral("Cork,,Munster,Ireland"));
        QTest::keyClick(window.gLocations->view(), Qt::Key_Return);
        focus(QStringLiteral("Bath,,Somerset,England"));
        Q_EMIT window.gLocations->rowDoubleClicked(0);
        window.reject();
    });
    EXPECT_EQ(shown, (QStringList{"Cork", "Bath"}));
}

TEST_F(LocationsWindowTest, ViewMapShowsTheFocusedLocation) {
    manage([&](TfmLocations& window) {
        focus(QStringLiteral("O'Brien's 100% Łódź,,,Polska"));
        window.aLocationMap->trigger();
        window.reject();
    });
    EXPECT_EQ(mapped, QStringList{"O'Brien's 100% Łódź,,,Polska"});
}

TEST_F(LocationsWindowTest, DeletingALocationInUseSaysSoAndUnlinksItsEntriesAndEvents) {
    manage([&](TfmLocations& window) {
        // The Yes answer must be queued before Delete, because the question is asked inside the
        // trigger call.
        ui.answer(MessageButton::Yes);
        focus(QStringLiteral("Bath,,Somerset,England"));
        window.aLocationDelete->trigger();
        window.reject();
    });
    ASSERT_EQ(ui.messages().size(), 1u);
    // The counts come from what points at Bath: one entry and one Event, each worded in the
    // singular.
    EXPECT_TRUE(ui.messages()[0].text.startsWith(
        QStringLiteral("You are about to delete the Location Bath,,Somerset,England, which is "
                       "used by 1 Address Book entry and 1 Event.")));
    EXPECT_EQ(locationNames(), (QStringList{"Cork,,Munster,Ireland", "O'Brien's 100% Łódź,,,Polska"}));
    // The entry keeps its address text, but its location id becomes 0. Cork's entry is untouched.
    EXPECT_EQ(entry(archive), (QStringList{"Bath", "", "Somerset", "England", "BA1", "0"}));
    EXPECT_EQ(entry(library).last(), QString::number(cork));
    EXPECT_EQ(scalar(QStringLiteral("SELECT LID FROM pelevt WHERE KEY = ?"), {wedding}), 0);
}

TEST_F(LocationsWindowTest, DeletingAsksInThePlainWordsForAnUnusedLocationAndNoKeepsIt) {
    manage([&](TfmLocations& window) {
        ui.answer(MessageButton::No);
        focus(QStringLiteral("O'Brien's 100% Łódź,,,Polska"));
        window.aLocationDelete->trigger();
        window.reject();
    });
    ASSERT_EQ(ui.messages().size(), 1u);
    // With nothing pointing at the location, the question uses the shorter wording, and No leaves
    // all three locations.
    EXPECT_TRUE(ui.messages()[0].text.startsWith(QStringLiteral("You are about to delete a Location.")));
    EXPECT_EQ(locationNames().size(), 3);
}

} // namespace
