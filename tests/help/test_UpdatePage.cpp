/*
 * Checks the update-page helpers. parseUpdatePage turns a page of Key: value lines into an
 * UpdateInfo, or into a QString naming the problem, and the tests check which one the variant
 * holds and what the text says. compareVersions orders dotted versions, and isSafeUpdateAddress
 * decides which URLs may be fetched. The page helper builds a valid page for any version,
 * optionally with extra lines appended.
 */
#include "help/UpdatePage.h"

#include <gtest/gtest.h>

namespace {

// Sixty-four hex digits, the length a SHA256 value needs to be accepted.
const QByteArray checksum(64, 'a');

// The page starts with a # line and uses a lower-case download key; both are accepted, since
// page("4.10") parses.
QByteArray page(const QByteArray& version, const QByteArray& extra = {}) {
    return "# Pelmar's update page\nProduct: Pelmar\nVersion: " + version +
           "\ndownload: https://example.org/files/pelmar-" + version +
           ".tar.gz\nSHA256: " + checksum + "\n" + extra;
}

TEST(UpdatePage, ReadsTheValuesAndTakesTheFileNameFromTheAddress) {
    const auto parsed = parseUpdatePage(page("4.10"));
    // On failure, prints the problem text the variant holds.
    ASSERT_TRUE(std::holds_alternative<UpdateInfo>(parsed))
        << std::get<QString>(parsed).toStdString();
    const auto& info = std::get<UpdateInfo>(parsed);
    EXPECT_EQ(info.product, "Pelmar");
    EXPECT_EQ(info.version, "4.10");
    EXPECT_EQ(info.download, QUrl("https://example.org/files/pelmar-4.10.tar.gz"));
    EXPECT_EQ(info.fileName, "pelmar-4.10.tar.gz");
    EXPECT_EQ(info.sha256, checksum);
    // A File: line overrides the name taken from the last part of the download address.
    EXPECT_EQ(std::get<UpdateInfo>(parseUpdatePage(page("4.10", "File: setup.tar.gz"))).fileName,
              "setup.tar.gz");
}

TEST(UpdatePage, RefusesWhatIsNotAnUpdatePage) {
    // Each bad page comes with a fragment its problem text must contain. The cases are a first
    // line that is not Key: value, an empty page, versions that are not plain numbers, File names
    // with path parts or a leading dot, a short checksum, a relative download address, and a page
    // maxUpdatePageSize bytes longer than a valid one.
    const struct {
        QByteArray page;
        const char* problem;
    } cases[] = {
        {"<!DOCTYPE html>\n<html><body>Version: 4.1</body></html>", "line 1 is not"},
        {"", "gives no Product"},
        {page("abc"), "version \"abc\""},
        {page("4.0.0-beta"), "version \"4.0.0-beta\""},
        {page("4.1", "File: ../../.bashrc"), "not a plain file name"},
        {page("4.1", "File: .hidden"), "not a plain file name"},
        {"Product: Pelmar\nVersion: 4.1\nDownload: https://example.org/x\nSHA256: 12ab",
         "64 hexadecimal digits"},
        {"Product: Pelmar\nVersion: 4.1\nDownload: x\nSHA256: " + checksum, "not a whole address"},
        {page("4.1") + QByteArray(maxUpdatePageSize, '#'), "larger than"},
    };
    for (const auto& c : cases) {
        const auto parsed = parseUpdatePage(c.page);
        // The ASSERT ends the test at the first page that parses without complaint.
        ASSERT_TRUE(std::holds_alternative<QString>(parsed)) << c.problem;
        EXPECT_TRUE(std::get<QString>(parsed).contains(QLatin1String(c.problem)))
            << std::get<QString>(parsed).toStdString();
    }
}

TEST(UpdatePage, ComparesVersionsAsNumbers) {
    // Missing parts count as zero and leading zeros are dropped: 4.9 equals 4.9.0 and 4.01 equals
    // 4.1. 4.10 comes after 4.9 because 10 > 9.
    const struct {
        const char *a, *b;
        int order;
    } cases[] = {{"4.10", "4.9", 1},   {"4.9", "4.10", -1}, {"4.9", "4.9.0", 0},
                 {"10", "9.99.99", 1}, {"4.0.1", "4.0", 1}, {"4.01", "4.1", 0}};
    for (const auto& c : cases)
        EXPECT_EQ(compareVersions(QLatin1String(c.a), QLatin1String(c.b)), c.order)
            << c.a << " " << c.b;
}

TEST(UpdatePage, FetchesOnlyOverHttpsOrThisMachine) {
    EXPECT_TRUE(isSafeUpdateAddress(QUrl("https://pelmar.org/update.txt")));
    EXPECT_TRUE(isSafeUpdateAddress(QUrl("http://127.0.0.1:8080/update.txt")));
    EXPECT_TRUE(isSafeUpdateAddress(QUrl("http://localhost/update.txt")));
    EXPECT_FALSE(isSafeUpdateAddress(QUrl("http://pelmar.org/update.txt")));
    // A host name that merely begins with 127 is not taken as this machine.
    EXPECT_FALSE(isSafeUpdateAddress(QUrl("http://127.example.org/update.txt")));
    EXPECT_FALSE(isSafeUpdateAddress(QUrl("ftp://pelmar.org/update.txt")));
    EXPECT_FALSE(isSafeUpdateAddress(QUrl("file:///tmp/update.txt")));
}

} // namespace
