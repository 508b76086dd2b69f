/*
 * Drives the main window's Tools menu into the Locations window. The Location Master entry opens
 * the window in Manage mode, and View Map inside it hands the location to the map service as a URL
 * whose query decodes back to the stored text.
 */
#include "locations/fLocations.h"
#include "store/datamod.h"
#include "support/MainWindowFixture.h"
#include "widgets/ListPage.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QUrlQuery>

namespace {

class MainWindowLocationsTest : public MainWindowFixture {};

TEST_F(MainWindowLocationsTest, LocationMasterSitsFirstInToolsAndShowsTheListToManage) {
    TfmMain& main = start();
    main.FormShow();
    QStringList tools;
    for (QAction* menu : main.menuBar()->actions()) {
        if (menu->text() == QStringLiteral("&Tools")) {
            for (QAction* entry : menu->menu()->actions())
                tools << entry->text();
        }
    }
    // Captions are compared in order, so Location Master must be the first entry under Tools.
    EXPECT_EQ(tools, (QStringList{"Location Master", "Convert from Pelmar 3", "Options . . ."}));

    int mode = -1;
    // The callback runs when the window is shown modally; it records the window's mode and returns
    // 0 as the dialog's result.
    ui.answer([&](QDialog& shown) {
        auto& window = dynamic_cast<TfmLocations&>(shown);
        shown.show();
        mode = int(window.mode());
        return 0;
    });
    main.aLocationsMaster->trigger();
    EXPECT_EQ(mode, int(LocationsMode::Manage));
}

// Every part of the location reaches the map service as it is, whatever characters it holds.
TEST_F(MainWindowLocationsTest, ViewMapOpensTheMapServiceWithTheLocationEncoded) {
    // Apostrophes, a percent sign, non-ASCII letters, commas, an ampersand, a hash, a plus and an
    // empty part all have to survive URL encoding.
    const QString location = QStringLiteral("O'Brien's 100% Łódź,St Mary & St John #2+,,Polska");
    insertRow(QStringLiteral("pelloc"), {{QStringLiteral("LOCATION"), location},
                                         {QStringLiteral("COUNTRY"), QStringLiteral("Polska")}});
    // Written before start() so the setting is in place when the main window is created.
    writeSystemSettings({{"EXTERNALBROWSER", 1}});
    TfmMain& main = start();
    main.FormShow();
    ui.answer([&](QDialog& shown) {
        shown.show();
        dynamic_cast<TfmLocations&>(shown).aLocationMap->trigger();
        return 0;
    });
    main.aLocationsMaster->trigger();
    ASSERT_EQ(opened.size(), 1);
    const QUrl url(opened.first());
    EXPECT_TRUE(opened.first().startsWith(state.MapSearchAddress));
    // FullyDecoded undoes every percent-encoding, so equality shows the query carried the text
    // unchanged.
    EXPECT_EQ(QUrlQuery(url).queryItemValue(QStringLiteral("query"), QUrl::FullyDecoded),
              location);
}

} // namespace
