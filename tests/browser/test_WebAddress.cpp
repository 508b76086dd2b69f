/*
 * Tests typedAddress, which turns the text typed into the address box either into a URL to open or
 * into a problem message, and also tests the researchSites table. In these cases only http and
 * https addresses and files inside the given HTML folder are opened. Text with no scheme is read
 * as http, and each refusal quotes the trimmed text.
 */
#include "browser/WebAddress.h"
#include "support/FileContents.h"
#include "support/TempDir.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

TEST(WebAddress, WebAddressesAndTheProgramsOwnPagesOpenAndNothingElse) {
    TempDir dir;
    // Only files inside this folder may be opened; secret.txt lies beside the folder, outside it.
    const QString html = dir.mkdir("HTML");
    writeFile(html + "/index.html", "<p>start</p>");
    writeFile(dir.path() + "/secret.txt", "private");
    // Local files are compared as file URLs built by Qt, which is also the form startPageAddress
    // must return.
    const QString index = QUrl::fromLocalFile(html + "/index.html").toString();
    // Refused cases include a path that climbs out of the HTML folder with '..', file URLs and
    // plain paths outside the folder, any letter case of a script scheme, and other schemes.
    const struct {
        QString typed;
        QString opened; // empty: refused
    } cases[] = {
        {"https://www.nla.gov.au/", "https://www.nla.gov.au/"},
        {"  www.nla.gov.au  ", "http://www.nla.gov.au"},
        {"http://127.0.0.1:8080/a?q=smith&x=1", "http://127.0.0.1:8080/a?q=smith&x=1"},
        {index, index},
        {"javascript:alert(document.cookie)", ""},
        {"JavaScript:alert(1)", ""},
        {"data:text/html,<script>alert(1)</script>", ""},
        {"file://" + dir.path() + "/secret.txt", ""},
        {dir.path() + "/secret.txt", ""},
        {QUrl::fromLocalFile(html + "/../secret.txt").toString(), ""},
        {"ftp://ftp.example.org/", ""},
        {"smith family bible", ""},
        {"chrome://settings", ""},
    };
    // Each refusal must quote the typed text without its surrounding spaces, so the message shows
    // what was refused.
    for (const auto& c : cases) {
        const WebAddress address = typedAddress(c.typed, html);
        if (c.opened.isEmpty()) {
            EXPECT_FALSE(address.problem.isEmpty()) << c.typed.toStdString();
            EXPECT_TRUE(address.problem.contains(c.typed.trimmed())) << c.typed.toStdString();
        } else {
            EXPECT_EQ(address.problem, "") << c.typed.toStdString();
            EXPECT_EQ(address.url.toString(), c.opened) << c.typed.toStdString();
        }
    }
    EXPECT_EQ(startPageAddress(html), index);
}

TEST(WebAddress, TheResearchSitesAreSecureAddressesBetweenSeparators) {
    int separators = 0;
    // Entries without a caption are separators. A captioned entry may have no address, but any
    // address it does have must use https.
    for (const ResearchSite& site : researchSites()) {
        if (!site.caption) {
            ++separators;
            continue;
        }
        if (site.address) {
            EXPECT_TRUE(QString::fromLatin1(site.address).startsWith("https://")) << site.caption;
        }
    }
    // Six separators divide the list into its groups.
    EXPECT_EQ(separators, 6);
    EXPECT_EQ(QString::fromUtf8(researchSites().front().caption), "Pelmar Home");
    EXPECT_EQ(QString::fromUtf8(researchSites().back().caption), "Convicts Australia");
}

} // namespace
