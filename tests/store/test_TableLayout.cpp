/*
 * Tests the static table layouts. allLayouts lists the tables in the order the schema check visits
 * them, and each TableLayout gives its columns, primary key, indexes and full-text columns.
 * version() is the version a table ends at, and upgradedVersion maps a stored version to the
 * version an upgrade gives it. findLayout looks a layout up by name, including the separate
 * transfer layout.
 */
#include "store/TableLayout.h"

#include <gtest/gtest.h>

namespace {

TEST(TableLayout, TablesInCheckOrderWithTheirFinalVersions) {
    // Most tables end at 3.4. pelmar, pelsrc and pelsys end at 3.5, and the six tables from pelloc
    // to pelinn end at 4.4.
    const std::pair<const char*, UserVersion> expected[] = {
        {"pelmar", {3, 5}}, {"pelcor", {3, 4}}, {"peldoc", {3, 4}}, {"pelper", {3, 4}},
        {"pelres", {3, 4}}, {"peladm", {3, 4}}, {"peladd", {3, 4}}, {"pelads", {3, 4}},
        {"peladn", {3, 4}}, {"pelcgy", {3, 4}}, {"pelsrc", {3, 5}}, {"pelloc", {4, 4}},
        {"pelevt", {4, 4}}, {"pelevi", {4, 4}}, {"pelevn", {4, 4}}, {"pelidv", {4, 4}},
        {"pelinn", {4, 4}}, {"peldet", {3, 4}}, {"pelrrd", {3, 4}}, {"pelsab", {3, 4}},
        {"pelsnb", {3, 4}}, {"pelcfg", {3, 4}}, {"pelsys", {3, 5}},
    };
    ASSERT_EQ(allLayouts().size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const TableLayout& table = allLayouts()[i];
        EXPECT_EQ(table.name, QLatin1StringView(expected[i].first));
        EXPECT_EQ(table.version(), expected[i].second) << expected[i].first;
    }
}

// Every name a layout refers to is one of its columns, and the columns a table is first
// created with hold its primary key.
TEST(TableLayout, KeysIndexesAndFullTextNameTheTablesColumns) {
    std::vector<const TableLayout*> tables;
    for (const TableLayout& table : allLayouts())
        tables.push_back(&table);
    tables.push_back(&transferLayout());
    for (const TableLayout* table : tables) {
        QStringList referenced = table->primaryKey + table->fullTextColumns;
        // An index term that is an expression names its column in parentheses.
        for (const IndexLayout& index : table->indexes) {
            for (const QString& term : index.columns)
                referenced +=
                    term.contains(QLatin1Char('('))
                        ? term.section(QLatin1Char('('), 1).section(QLatin1Char(')'), 0, 0)
                        : term;
        }
        for (const QString& name : referenced)
            EXPECT_TRUE(table->findColumn(name))
                << table->name.toStdString() << "." << name.toStdString();
        for (const QString& name : table->primaryKey) {
            // The pointer difference gives the column's position within the layout.
            const auto position = table->findColumn(name) - table->columns.data();
            // Every key column must be among the first initialColumnCount columns, because those
            // are the columns a table is first created with.
            EXPECT_LT(position, table->initialColumnCount) << table->name.toStdString();
        }
    }
}

TEST(TableLayout, VersionStepsKeepTheirOddThresholds) {
    struct Case {
        const char* table;
        UserVersion from;
        UserVersion to;
    };
    // Each case pairs a stored version with the version upgradedVersion returns. A version can be
    // raised (pelmar 1.0 to 3.5, pelloc 33.0 to 4.4), lowered (pelcor 4.2 to 3.4, pelsys 4.9 to
    // 3.5) or kept (pelmar 2.6, pelloc 34.0), by per-table thresholds.
    const Case cases[] = {
        {"pelmar", {1, 0}, {3, 5}},   {"pelmar", {3, 4}, {3, 5}}, {"pelmar", {2, 6}, {2, 6}},
        {"pelcor", {3, 4}, {3, 4}},   {"pelcor", {4, 2}, {3, 4}}, {"peldoc", {4, 0}, {4, 0}},
        {"pelsrc", {3, 4}, {3, 5}},   {"pelsrc", {4, 2}, {4, 5}}, {"pelloc", {33, 0}, {4, 4}},
        {"pelloc", {34, 0}, {34, 0}}, {"pelsys", {4, 9}, {3, 5}}, {"pelevi", {4, 4}, {4, 4}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(findLayout(QString::fromUtf8(c.table))->upgradedVersion(c.from), c.to)
            << c.table << " from " << c.from.toString().toStdString();
    }
}

TEST(TableLayout, LookupIsCaseInsensitiveAndKnowsTheTransferTable) {
    // Names are matched without regard to case.
    EXPECT_EQ(findLayout(u"PelMar"), &allLayouts().front());
    ASSERT_EQ(findLayout(u"pelxfr"), &transferLayout());
    // The transfer layout has 69 columns, the same count the schema test finds on the created
    // pelxfr table.
    EXPECT_EQ(transferLayout().columns.size(), 69u);
    EXPECT_EQ(transferLayout().findColumn(u"note_date")->label, QStringLiteral("Date Added"));
    EXPECT_EQ(findLayout(u"pelnone"), nullptr);
    const ColumnLayout* category = findLayout(u"pelmar")->findColumn(u"category");
    ASSERT_TRUE(category);
    // In the notes layout CATEGORY is upper-cased, NOT NULL, 16 wide and defaults to UNASSIGNED,
    // as the schema tests also see in the database.
    EXPECT_TRUE(category->upperCase && category->notNull);
    EXPECT_EQ(category->width, 16);
    EXPECT_EQ(category->defaultValue.toString(), QStringLiteral("UNASSIGNED"));
}

} // namespace
