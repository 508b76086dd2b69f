#pragma once

#include "shell/fMain.h"
#include "support/DataDirectoryFixture.h"

#include <QCoreApplication>
#include <QTest>
#include <QUrl>

#include <memory>

// The main window on a data directory, as the command line's --data-dir gives it. Web
// addresses, mail and documents that it hands to the system are recorded in `opened` instead.
class MainWindowFixture : public DataDirectoryFixture {
protected:
    // The window on the fixture's data directory, with the rows added so far, or on another
    // folder.
    TfmMain& start(const QString& dataDir = {}) {
        if (!dataDir.isEmpty())
            state.DataDir = dataDir;
        state.DataDirFixed = true;
        window = std::make_unique<TfmMain>(state, dm);
        window->openUrl = [this](const QUrl& url) {
            opened << url.toString();
            return true;
        };
        return *window;
    }

    // Shows the window as the program does at start, and lets its first module open after the
    // first paint.
    void showStarted(TfmMain& main) {
        main.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&main));
        QCoreApplication::processEvents();
    }

    // The system settings row the window reads at start: the font size the program writes,
    // and these values.
    void writeSystemSettings(ColumnValues values) {
        values.emplace(values.begin(), QStringLiteral("DEFAULTFONTSIZE"), 8);
        insertRow(QStringLiteral("pelsys"), values);
    }

    std::unique_ptr<TfmMain> window;
    QStringList opened;
};
