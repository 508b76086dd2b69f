/*
 * Checks issueFileNumber against a table of Notebook numbering settings and expected results. The
 * counter is the last number issued, so counter 5 issues 6. With auto-assign on, start is added
 * and the parts are joined by the delimiter: 1000 + 6 = 1006 gives "AB-1006-X". Without
 * auto-assign the bare number is the reference. An empty prefix or suffix drops that side's
 * delimiter. A Note that already has a reference still advances the number but gets an empty
 * reference. The last row checks that a count past 32 bits does not overflow.
 */
#include "notebook/FileNumbering.h"

#include <gtest/gtest.h>

namespace {

TEST(FileNumbering, IssuesTheNextNumberAndFillsOnlyAnEmptyReference) {
    const struct {
        const char *prefix, *suffix, *delimiter;
        qint64 start, counter;
        bool autoAssign;
        const char* current;
        qint64 number;
        const char* reference;
    } cases[] = {
        {"AB", "X", "-", 1000, 5, true, "", 6, "AB-1006-X"},
        {"AB", "X", "-", 1000, 5, false, "", 6, "6"},
        {"", "", "", 500, 9, false, "", 10, "10"},
        {"", "Z", "/", 0, 6, true, "", 7, "7/Z"},
        {"P", "", "/", 0, 6, true, "", 7, "P/7"},
        {"AB", "X", "-", 1000, 5, true, "KEEP-1", 6, ""}, // a copy keeps its reference
        {"", "", "", 0, 999999999999, true, "", 1000000000000, "1000000000000"},
    };
    for (const auto& c : cases) {
        const auto numbering = FileNumbering::fromNotebook(
            QString::fromLatin1(c.prefix), QString::fromLatin1(c.suffix),
            QString::fromLatin1(c.delimiter), c.start, c.counter, c.autoAssign);
        const IssuedFileNumber issued = issueFileNumber(numbering, QString::fromLatin1(c.current));
        // The expected reference is streamed after each check so a failure names the row; for the
        // "KEEP-1" row it is empty.
        EXPECT_EQ(issued.number, c.number) << c.reference;
        EXPECT_EQ(issued.fileReference, QString::fromLatin1(c.reference)) << c.reference;
    }
}

} // namespace
