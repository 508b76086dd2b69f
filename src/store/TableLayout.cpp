/*
 * Implements the helpers of the table descriptions and the lookups of the program's layouts. On
 * its first call, allLayouts takes the notebook and reference tables from the layout builder and
 * reorders them by a fixed list of names. transferLayout builds the transfer table separately, and
 * findLayout searches the ordered tables first and the transfer table last. Both collections are
 * function-local statics, so the pointers and references they hand out stay valid for the rest of
 * the program.
 */
#include "TableLayout.h"

#include "layouts/LayoutBuilder.h"

#include <algorithm>

QString UserVersion::toString() const {
    return QStringLiteral("%1.%2").arg(major).arg(minor);
}

qsizetype characterCount(const QString& text) {
    // Surrogate pairs become one code point each, so an emoji stored as two UTF-16 units counts as
    // 1.
    return text.toUcs4().size();
}

bool ColumnLayout::isText() const {
    return type == ColumnType::VarChar || type == ColumnType::Char || type == ColumnType::Memo;
}

const ColumnLayout* TableLayout::findColumn(QStringView column) const {
    const auto found = std::find_if(columns.begin(), columns.end(), [&](const ColumnLayout& c) {
        // The first column in table order whose name matches, ignoring case, is returned.
        return column.compare(c.name, Qt::CaseInsensitive) == 0;
    });
    return found == columns.end() ? nullptr : &*found;
}

const ColumnLayout* TableLayout::autoIncColumn() const {
    const auto found = std::find_if(columns.begin(), columns.end(), [](const ColumnLayout& c) {
        return c.type == ColumnType::AutoInc;
    });
    return found == columns.end() ? nullptr : &*found;
}

// Steps run in order and each sees what the earlier ones wrote. For example, with the steps "minor
// below 1 writes 1" and "major below 2 writes 2.0", a table at 1.0 becomes 1.1 and then 2.0, while
// a table already at 2.0 skips both.
UserVersion TableLayout::upgradedVersion(UserVersion from) const {
    UserVersion version = from;
    for (const VersionStep& step : versionSteps) {
        const int tested = step.tested == VersionStep::Major ? version.major : version.minor;
        if (tested >= step.below)
            continue;
        if (step.writesMajor)
            version.major = *step.writesMajor;
        // A step that runs always sets the minor part, even when it leaves the major part alone.
        version.minor = step.writesMinor;
    }
    return version;
}

namespace {

// The order in which the schema check creates and upgrades the tables.
std::vector<TableLayout> layoutsInCheckOrder() {
    static const char* const order[] = {
        "pelmar", "pelcor", "peldoc", "pelper", "pelres", "peladm", "peladd", "pelads",
        "peladn", "pelcgy", "pelsrc", "pelloc", "pelevt", "pelevi", "pelevn", "pelidv",
        "pelinn", "peldet", "pelrrd", "pelsab", "pelsnb", "pelcfg", "pelsys",
    };
    // Each described table must appear in the order list exactly once; the asserts check this only
    // in debug builds.
    std::vector<TableLayout> described = layoutbuilder::notebookTables();
    for (TableLayout& table : layoutbuilder::referenceTables())
        described.push_back(std::move(table));

    std::vector<TableLayout> ordered;
    for (const char* name : order) {
        auto found = std::find_if(described.begin(), described.end(), [&](const TableLayout& t) {
            return t.name == QLatin1StringView(name);
        });
        Q_ASSERT(found != described.end());
        ordered.push_back(std::move(*found));
    }
    Q_ASSERT(ordered.size() == described.size());
    return ordered;
}

} // namespace

const std::vector<TableLayout>& allLayouts() {
    // The static is built once, on first use, and C++ makes that initialization thread-safe.
    static const std::vector<TableLayout> layouts = layoutsInCheckOrder();
    return layouts;
}

const TableLayout& transferLayout() {
    static const TableLayout layout = layoutbuilder::transferTable();
    return layout;
}

const TableLayout* findLayout(QStringView table) {
    for (const TableLayout& layout : allLayouts()) {
        if (table.compare(layout.name, Qt::CaseInsensitive) == 0)
            return &layout;
    }
    const TableLayout& transfer = transferLayout();
    // The transfer table is matched only when no table of the schema check has the name.
    return table.compare(transfer.name, Qt::CaseInsensitive) == 0 ? &transfer : nullptr;
}
