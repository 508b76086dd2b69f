/*
 * Drives Location Details from the Locations list to add, copy, edit and merge locations, and
 * checks what reaches pelloc, pelevt and the Address Book entries. withDetails and merge open the
 * list, queue the steps for the details window and trigger the command that opens it. The steps
 * run while the details window is shown modally, and the list is rejected afterwards. Refusals are
 * counted through the messages the scripted interaction recorded, and coordinates reads back the
 * six stored coordinate columns.
 */
#include "LocationsFixture.h"

#include <QGroupBox>
#include <QPlainTextEdit>

namespace {

// Location Details opened from the Locations list: a location added, copied, edited with its
// coordinates, and two locations merged, with the Address Book entries and Events kept in step.
class LocationDetailTest : public LocationsFixture {
protected:
    void SetUp() override {
        // Bath is used by two entries and an Event, so edits and merges have more than one row to
        // move. Cork has one entry and the postal code T12.
        bath = addLocation({"Bath", "", "Somerset", "England", "BA1"});
        cork = addLocation({"Cork", "", "Munster", "Ireland", "T12"});
        archive = addEntry(QStringLiteral("Bath Record Office"), bath,
                           {"Bath", "", "Somerset", "England", "BA1"});
        abbey = addEntry(QStringLiteral("Bath Abbey"), bath,
                         {"Bath", "", "Somerset", "England", "BA1"});
        library = addEntry(QStringLiteral("Cork Library"), cork,
                           {"Cork", "", "Munster", "Ireland", "T12"});
        wedding = addEvent(QStringLiteral("Wedding"), bath);
    }

    // Opens the details of the location named `name` (none: a new one, through New) and runs
    // `steps` in them.
    void withDetails(const QString& name, std::function<void(TfmLocationsDetail&)> steps) {
        manage([&](TfmLocations& window) {
            // The steps are queued before the command, because the details window opens modally
            // inside the trigger call.
            whenShown<TfmLocationsDetail>(steps);
            if (name.isEmpty()) {
                window.aLocationNew->trigger();
            } else {
                focus(name);
                window.aLocationDetails->trigger();
            }
            window.reject();
        });
    }

    void merge(std::function<void(TfmLocationsDetail&)> steps) {
        manage([&](TfmLocations& window) {
            whenShown<TfmLocationsDetail>(steps);
            window.aLocationMerge->trigger();
            window.reject();
        });
    }

    static void choose(QComboBox* list, const QString& text) {
        // findText returns -1 for a missing item, and setCurrentIndex(-1) then clears the
        // selection instead of failing.
        list->setCurrentIndex(list->findText(text));
    }

    QStringList messageTexts() {
        QStringList texts;
        for (const MessageRequest& message : ui.messages())
            texts << message.text;
        return texts;
    }

    // The columns are latitude, its direction, latitude in decimal, longitude, its direction and
    // longitude in decimal. An empty list means no location has that name.
    QVariantList coordinates(const QString& location) {
        Statement row = dm.dBase.prepare(
            QStringLiteral("SELECT LATITUDE, LATDIRECTION, LATITUDEDEC, LONGITUDE, LNGDIRECTION, "
                           "LONGITUDEDEC FROM pelloc WHERE LOCATION = ?"),
            {location});
        if (!row.next())
            return {};
        QVariantList values;
        for (int c = 0; c < 6; ++c)
            values << row.value(c);
        return values;
    }

    qint64 bath = 0, cork = 0, archive = 0, abbey = 0, library = 0, wedding = 0;
};

TEST_F(LocationDetailTest, EditingALocationRewritesTheAddressOfEveryEntryLinkedToIt) {
    withDetails(QStringLiteral("Bath,,Somerset,England"), [&](TfmLocationsDetail& details) {
        EXPECT_EQ(details.windowTitle(), QStringLiteral("Location Details"));
        EXPECT_FALSE(details.pnlMerge->isVisible());
        // While editing, New, Copy and View Map are off and Save is on.
        details.btnEdit->click();
        EXPECT_FALSE(details.btnNew->isEnabled());
        EXPECT_FALSE(details.btnCopy->isEnabled());
        EXPECT_FALSE(details.btnMap->isEnabled());
        EXPECT_TRUE(details.btnSave->isEnabled());
        type(details.dbeCity, QStringLiteral("O'Brien's 100% Łódź"));
        type(details.dbeParish, QStringLiteral("St \"Mary\""));
        type(details.dbePostalCode, QStringLiteral("BA2"));
        details.btnSave->click();
        EXPECT_TRUE(details.dbeCity->isReadOnly()) << "a saved location is browsed";
        EXPECT_TRUE(details.btnNew->isEnabled());
        details.btnCancel->click();
    });
    // Both Bath entries take every field typed and keep Bath's id, since the location is changed
    // in place. The Cork entry keeps its own address.
    const QStringList moved{"O'Brien's 100% Łódź", "St \"Mary\"", "Somerset", "England", "BA2",
                            QString::number(bath)};
    EXPECT_EQ(entry(archive), moved);
    EXPECT_EQ(entry(abbey), moved);
    EXPECT_EQ(entry(library), (QStringList{"Cork", "", "Munster", "Ireland", "T12",
                                           QString::number(cork)}));
    // The composed name follows the new city and parish, quotes included.
    EXPECT_EQ(locationNames(), (QStringList{"Cork,,Munster,Ireland",
                                            "O'Brien's 100% Łódź,St \"Mary\",Somerset,England"}));
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(LocationDetailTest, ANewLocationIsStoredUnderItsComposedNameAndTouchesNoEntry) {
    withDetails({}, [&](TfmLocationsDetail& details) {
        type(details.dbeCity, QStringLiteral("Bath"));
        type(details.dbeState, QStringLiteral("Avon"));
        type(details.dbeCountry, QStringLiteral("England"));
        details.btnSave->click();
        details.btnCancel->click();
    });
    // Sorting puts Avon before Somerset. No entry points at the new location, so the Bath entry
    // still says Somerset.
    EXPECT_EQ(locationNames(), (QStringList{"Bath,,Avon,England", "Bath,,Somerset,England",
                                            "Cork,,Munster,Ireland"}));
    EXPECT_EQ(entry(archive).at(2), QStringLiteral("Somerset"));
}

TEST_F(LocationDetailTest, ALocationWithoutCountryOrAlreadyOnFileIsRefusedAndKeptForCorrection) {
    withDetails(QStringLiteral("Bath,,Somerset,England"), [&](TfmLocationsDetail& details) {
        // Copy fills a new record from the focused row, so saving it straight away meets the
        // duplicate-name check.
        details.btnCopy->click();
        EXPECT_EQ(details.dbeCity->text(), QStringLiteral("Bath")) << "Copy starts as the row";
        details.btnSave->click(); // the same name as the row it copies
        type(details.dbeCountry, QString());
        details.btnSave->click();
        // A refused save keeps the record in edit mode with what was typed, so the country can be
        // corrected and saved again.
        EXPECT_TRUE(details.dataset().editing()) << "nothing typed is lost";
        type(details.dbeCountry, QStringLiteral("Scotland"));
        details.btnSave->click();
        EXPECT_FALSE(details.dataset().editing());
        details.btnCancel->click();
    });
    const QStringList texts = messageTexts();
    ASSERT_EQ(texts.size(), 2);
    // There are exactly two refusals: the duplicate name first, then the missing country. The save
    // with Scotland passes both checks.
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("The Location Bath,,Somerset,England is already "
                                                   "on file.")));
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("A Country must be entered")));
    EXPECT_EQ(locationNames(), (QStringList{"Bath,,Somerset,England", "Bath,,Somerset,Scotland",
                                            "Cork,,Munster,Ireland"}));
}

TEST_F(LocationDetailTest, BadCoordinatesAreRefusedWithTheirReasonAndNothingIsStored) {
    struct Case {
        // A pointer to the editor member lets one loop type into each coordinate field in turn.
        QLineEdit* TfmLocationsDetail::*editor;
        const char* text;
    };
    // 916000 is 91°60', past both the pole and the minute limit, and 1806000 is 180°60'.
    // "51.30.45" has two points, -91 is past the pole in decimal, and "east" is not a number.
    const Case cases[] = {{&TfmLocationsDetail::dbeLatitude, "916000"},
                          {&TfmLocationsDetail::dbeLatitude, "51.30.45"},
                          {&TfmLocationsDetail::dbeLongitude, "1806000"},
                          {&TfmLocationsDetail::dbeLatitudeDec, "-91"},
                          {&TfmLocationsDetail::dbeLongitudeDec, "east"}};
    for (const Case& c : cases) {
        // Clears any answers left queued, so each case starts with none.
        ui.dropAnswers();
        const auto before = ui.messages().size();
        withDetails(QStringLiteral("Cork,,Munster,Ireland"), [&](TfmLocationsDetail& details) {
            details.btnEdit->click();
            type(details.*c.editor, QString::fromLatin1(c.text));
            details.btnSave->click();
            EXPECT_TRUE(details.dataset().editing()) << c.text;
            details.btnCancel->click();
        });
        // Each bad value costs exactly one message, and that message quotes the typed value.
        ASSERT_EQ(ui.messages().size(), before + 1) << c.text;
        EXPECT_TRUE(ui.messages().back().text.contains(QString::fromLatin1(c.text)));
        // The stored coordinates are still zeros with null directions, so nothing from the refused
        // save reached pelloc.
        EXPECT_EQ(coordinates(QStringLiteral("Cork,,Munster,Ireland")),
                  (QVariantList{0.0, QVariant(), 0.0, 0.0, QVariant(), 0.0}));
    }
}

TEST_F(LocationDetailTest, TheFormTypedLastIsConvertedIntoTheOther) {
    withDetails(QStringLiteral("Cork,,Munster,Ireland"), [&](TfmLocationsDetail& details) {
        EXPECT_TRUE(details.grpCoordinates->isVisible());
        // Qt shows "&&" in a group box title as a single ampersand.
        EXPECT_EQ(details.grpCoordinates->title(), QStringLiteral(" Latitude && Longitude "));
        details.btnEdit->click();
        type(details.dbeLatitude, QStringLiteral("515352"));
        // The direction is typed in lower case and is stored as N.
        QTest::keyClicks(details.cbLatDirection->lineEdit(), QStringLiteral("n"));
        type(details.dbeLongitudeDec, QStringLiteral("-8.4756"));
        details.btnConvert->click();
        // -8.4756 becomes 8 degrees, 0.4756 × 60 = 28.536 minutes and 0.536 × 60 = 32.16 seconds,
        // giving 82832.16, with W taking the sign.
        EXPECT_EQ(details.dbeLongitude->text(), QStringLiteral("82832.16"));
        EXPECT_EQ(details.cbLngDirection->currentText(), QStringLiteral("W"));
        // 51.8985 gives 53.91 minutes, that is 53 minutes and 54.6 seconds, so the stored 515354.6
        // replaces the 515352 typed earlier.
        type(details.dbeLatitudeDec, QStringLiteral("51.8985")); // typed last: it wins
        details.btnSave->click();
        details.btnCancel->click();
    });
    EXPECT_EQ(coordinates(QStringLiteral("Cork,,Munster,Ireland")),
              (QVariantList{515354.6, "N", 51.8985, 82832.16, "W", -8.4756}));
}

TEST_F(LocationDetailTest, MergingMovesEntriesAndEventsToTheRemainingLocation) {
    QStringList choicesAfter;
    merge([&](TfmLocationsDetail& details) {
        // Two answers are queued in order: Yes for the confirmation, then Ok for the completion
        // notice.
        ui.answer(MessageButton::Yes);
        ui.answer(MessageButton::Ok);
        EXPECT_EQ(details.windowTitle(), QStringLiteral("Merge Locations"));
        EXPECT_TRUE(details.pnlMerge->isVisible());
        EXPECT_FALSE(details.btnSave->isVisible());
        // Merge mode hides Save and the location fields and shows only the merge panel.
        EXPECT_FALSE(details.grpLocation->isVisible());
        choose(details.edSouce, QStringLiteral("Bath,,Somerset,England"));
        choose(details.edDestination, QStringLiteral("Cork,,Munster,Ireland"));
        details.btnMerge->click();
        for (int i = 0; i < details.edSouce->count(); ++i)
            choicesAfter << details.edSouce->itemText(i);
        details.btnCancel->click();
    });
    const QStringList texts = messageTexts();
    ASSERT_EQ(texts.size(), 2);
    // Lines in the message are separated by CRLF pairs, and the whole text is compared exactly.
    EXPECT_EQ(texts[0], QStringLiteral("You are about to permanently replace all occurrences of: "
                                       "\r\n\r\nBath,,Somerset,England\r\n\r\nwith:\r\n\r\nCork,,"
                                       "Munster,Ireland.\r\n\r\nAre you sure that you want to "
                                       "proceed with this action?"));
    EXPECT_EQ(texts[1], QStringLiteral("Merge complete\r\n\r\nSelect OK to continue ..."));
    // Every Bath entry takes Cork's full address, postal code included, and Cork's id. The Event
    // moves too, and Bath itself is removed.
    const QStringList atCork{"Cork", "", "Munster", "Ireland", "T12", QString::number(cork)};
    EXPECT_EQ(entry(archive), atCork);
    EXPECT_EQ(entry(abbey), atCork);
    EXPECT_EQ(entry(library), atCork);
    EXPECT_EQ(scalar(QStringLiteral("SELECT LID FROM pelevt WHERE KEY = ?"), {wedding}), cork);
    EXPECT_EQ(locationNames(), QStringList{"Cork,,Munster,Ireland"});
    // The source list is refilled after the merge, so the removed location is no longer offered.
    EXPECT_EQ(choicesAfter, QStringList{"Cork,,Munster,Ireland"});
}

TEST_F(LocationDetailTest, AMergeOfALocationIntoItselfOrOfNothingIsRefusedBeforeAsking) {
    merge([&](TfmLocationsDetail& details) {
        // No answers are queued: both refusals are plain messages shown before any confirmation is
        // asked.
        details.btnMerge->click(); // nothing chosen
        choose(details.edSouce, QStringLiteral("Bath,,Somerset,England"));
        choose(details.edDestination, QStringLiteral("Bath,,Somerset,England"));
        details.btnMerge->click();
        details.btnCancel->click();
    });
    const QStringList texts = messageTexts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("Select the location to be removed")));
    EXPECT_TRUE(texts[1].startsWith(QStringLiteral("A location cannot be merged into itself.")));
    // Both refusals leave the two locations in place and the entry still linked to Bath.
    EXPECT_EQ(locationNames().size(), 2);
    EXPECT_EQ(entry(archive).last(), QString::number(bath));
}

TEST_F(LocationDetailTest, AnsweringNoToTheMergeChangesNothing) {
    merge([&](TfmLocationsDetail& details) {
        // Answering No to the confirmation leaves both locations and every link as they were.
        ui.answer(MessageButton::No);
        choose(details.edSouce, QStringLiteral("Bath,,Somerset,England"));
        choose(details.edDestination, QStringLiteral("Cork,,Munster,Ireland"));
        details.btnMerge->click();
        details.btnCancel->click();
    });
    EXPECT_EQ(locationNames().size(), 2);
    EXPECT_EQ(entry(archive).last(), QString::number(bath));
}

} // namespace
