/*
 * Builds TfmAbout from an AppState, InternetAddresses and a blank 64x64 pixmap. It then checks the
 * three tabs, the version, contact and legal texts, and that the licence is read-only. Finally it
 * checks that both Escape and the Close button hide the dialog.
 */
#include "help/InternetAddresses.h"
#include "help/fAbout.h"
#include "store/AppState.h"

#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(AboutBox, ShowsVersionContactsAndLicence) {
    AppState state;
    state.ProductName = "Pelmar";
    state.FileVersion = "4.0.0";
    state.CompanyName = "The Pelmar developers";
    state.LegalNotice = "Copyright 2026";
    InternetAddresses addresses;
    addresses.supportMail = "help@example.org";
    TfmAbout about(state, addresses, QPixmap(64, 64));
    about.show();

    EXPECT_EQ(about.windowTitle(), "About . . .");
    ASSERT_EQ(about.PageControl->count(), 3);
    EXPECT_EQ(about.PageControl->tabText(0), "Product Version");
    EXPECT_EQ(about.PageControl->tabText(1), "Contact Information");
    EXPECT_EQ(about.PageControl->tabText(2), "License Agreement");
    EXPECT_EQ(about.PageControl->currentIndex(), 0);
    EXPECT_EQ(about.lblVersion->text(), "Version 4.0.0");
    // The contact text is HTML, and its mailto link is built from supportMail.
    EXPECT_TRUE(about.lblContact->text().contains("<h3>Pelmar specific</h3>"));
    EXPECT_TRUE(about.lblContact->text().contains("mailto:help@example.org"));
    EXPECT_TRUE(about.memLicense->isReadOnly());
    EXPECT_TRUE(about.memLicense->toPlainText().contains("GNU General Public License"));
    EXPECT_EQ(about.lblLegalNotice->text(), "Copyright 2026");

    // Escape hides the dialog. It is then shown again so that the Close button is tried on a
    // visible window.
    QTest::keyClick(&about, Qt::Key_Escape);
    EXPECT_FALSE(about.isVisible());
    about.show();
    about.btnClose->click();
    EXPECT_FALSE(about.isVisible());
}

} // namespace
