// The tables of the research Notebooks: configuration, Notes, their detail logs, Categories
// and the search results.

#include "LayoutBuilder.h"

namespace layoutbuilder {
namespace {

// Keyed by NBID, which is auto-incremented. The Name index is compressed and not unique, so two
// Notebooks may share a name. AUTOASSIGN holds only 0 or 1 and starts at 0. Its one step: a stored
// major version below 4 writes major 3, minor 4.
TableLayout pelcfg() {
    return Table("pelcfg", "Notebook Configuration",
                 {
                     autoInc("NBID").notNull(),
                     varChar("NAME", 32).notNull(),
                     varChar("PREFIX", 4),
                     varChar("SUFFIX", 4),
                     largeInt("STARTNO"),
                     varChar("DELIMITER", 1),
                     varChar("SNFILENO", 12),
                     varChar("SNSUBJECT", 12),
                     varChar("SNTITLE", 12),
                     varChar("SNSOURCE", 12),
                     varChar("SNREPOSITORY", 12),
                     varChar("FAMILYPATH", 250),
                     fixedChar("FAMILYFILE", 32),
                     integer("AUTOASSIGN").byDefault(0).minimum(0).maximum(1),
                     largeInt("COUNTER"),
                     boolean("DEFAULT"),
                     fixedChar("TAG", 1),
                     varChar("USER1", 255),
                     varChar("USER2", 255),
                     integer("USER3"),
                     integer("USER4"),
                 })
        .primaryKey({"NBID"})
        .indexes({index("Name", {"NAME"}, Compressed)})
        .versionSteps({majorBelow(4, {3, 4})});
}

// No primary key is named, so the hidden row id is the key, and singleRow() limits the table to
// one row. DEFAULTFONTSIZE starts at 8 and may not go below it, and every Boolean option starts
// false. Its step writes 3.5 for a major below 5, where the other Notebook tables write 3.4 for a
// version below 4.
TableLayout pelsys() {
    return Table("pelsys", "System Configuration",
                 {
                     varChar("USERNAME", 40),
                     varChar("ADDRESS1", 40),
                     varChar("ADDRESS2", 40),
                     varChar("CITY", 40),
                     varChar("STATE", 24),
                     varChar("POSTCODE", 16),
                     varChar("COUNTRY", 32),
                     varChar("ABN", 16),
                     varChar("TELEPHONE", 16),
                     varChar("FAX", 16),
                     varChar("EMAIL", 40),
                     varChar("URL", 40),
                     graphic("LOGO"),
                     varChar("DEFAULTFONT", 40, "Default Font").byDefault("Arial"),
                     integer("DEFAULTFONTSIZE").byDefault(8).minimum(8),
                     boolean("EXTERNALBROWSER", "Use External Browser").byDefault(false),
                     boolean("INCLUDEUSER").byDefault(false),
                     boolean("INCLUDELOGO").byDefault(false),
                     boolean("LARGEFONTS", "Use Large Fonts").byDefault(false),
                     integer("DEFAULTNBID", "NBID"),
                     boolean("MAXSTARTWINDOW", "Maximise at StartUp").byDefault(false),
                     varChar("USER1", 255),
                     varChar("USER2", 255),
                     integer("USER3"),
                     integer("USER4"),
                     boolean("USER5"),
                     boolean("USER6"),
                     integer("GRIDSTYLE"),
                     integer("GRIDLINE"),
                     integer("CLOSEBOX"),
                     integer("SHOWHINT"),
                     integer("GROUPLISTS"),
                 })
        .versionSteps({majorBelow(5, {3, 5})})
        .singleRow();
}

// Notes are keyed by NBID and ITEM together, with ITEM auto-incremented, and the Item index finds
// a Note by ITEM alone. CATEGORY starts as UNASSIGNED and carries the upper-case flag; SUBJECT is
// required and starts as NEW SUBJECT. Seven columns, DETAILS among them, feed the full-text
// search.
TableLayout pelmar() {
    // Two steps: a stored minor version below 4 writes 3.4, and a minor below 5 writes minor 5
    // with no major to write.
    return Table("pelmar", "Notebook",
                 {
                     largeInt("NBID").notNull().byDefault(0),
                     autoInc("ITEM", "Note Ref"),
                     varChar("CATEGORY", 16, "Category").notNull().byDefault("UNASSIGNED").upper(),
                     fixedChar("SUBJECT", 250, "Subject").notNull().byDefault("NEW SUBJECT"),
                     varChar("TITLE", 250, "Title"),
                     largeInt("RIN").upper(),
                     memo("DETAILS", "Note Detail"),
                     date("DATE", "Date Added"),
                     varChar("SOURCE", 250, "Source"),
                     varChar("FILENO", 250, "File Ref"),
                     varChar("REPOSITORY", 250, "Repository"),
                     largeInt("FID"),
                     varChar("USER1", 8),
                     integer("USER2"),
                     boolean("TAG"),
                     boolean("TAG2"),
                 })
        .primaryKey({"NBID", "ITEM"}, Compressed)
        .indexes({
            index("Topic", {"NBID", "CATEGORY", "SUBJECT", "TITLE"}),
            index("Fileno", {"FILENO"}, Compressed),
            index("Item", {"ITEM"}),
            // The All Notes list grouped by Category, in the order of the index (the row id
            // ends every index), so that its first page is read without sorting the Notebook.
            index("Category", {"NBID", "CATEGORY"}),
            // Typing in a list of Notes finds the first Subject that begins with the letters
            // typed, whatever their case, through a range of this index.
            index("SubjectFolded", {"NBID", "casefold(SUBJECT)"}),
            // Opening a Notebook names its Notes without a subject: only they are indexed, so
            // the statement reads nothing when there are none.
            partialIndex("BlankSubject", {"NBID", "SUBJECT"},
                         "SUBJECT IS NULL OR trim(SUBJECT) = ''"),
            // What a search copies of each found Note, by its number, so that the copy reads
            // this index and never the Note's row with its body.
            index("SearchResult",
                  {"ITEM", "NBID", "CATEGORY", "FILENO", "SUBJECT", "SOURCE", "TAG"}),
        })
        .fullText({"CATEGORY", "SUBJECT", "TITLE", "DETAILS", "SOURCE", "FILENO", "REPOSITORY"})
        .createdWith(2)
        .versionSteps({minorBelow(4, {3, 4}), minorOnly(VersionStep::Minor, 5, 5)});
}

// No primary key is named, so the hidden row id is the key. Both indexes end with TODATE, so
// within one NBID or one ITEM the rows sit in date order in the index. Its one step tests the
// minor version: below 4 writes 3.4.
TableLayout pelcor() {
    return Table("pelcor", "Correspondence Log",
                 {
                     largeInt("NBID").notNull().byDefault(0),
                     integer("ITEM", "Note").notNull(),
                     varChar("TYPE", 4, "Correspondence Type"),
                     varChar("NAME", 40, "Contact Name"),
                     varChar("METHOD", 16, "Correspondence Method"),
                     date("TODATE", "Intial Date"),
                     date("REPLY", "Reply Data"),
                     memo("REFERENCE", "Notebook Detail Ref"),
                     varChar("USER1", 8),
                 })
        .indexes({
            index("NBID", {"NBID", "TODATE"}),
            index("ITEM", {"ITEM", "TODATE"}),
        })
        .versionSteps({minorBelow(4, {3, 4})});
}

// RESID is auto-incremented but not declared the key, so the hidden row id stays the key. CHECKED
// is required and starts false, while RID and SID start at 0. Three of the four indexes are
// compressed; Item orders the rows of one ITEM by REPOSITORY and then CALLNO.
TableLayout pelres() {
    return Table("pelres", "Reseach Log",
                 {
                     largeInt("NBID").notNull().byDefault(0),
                     integer("ITEM", "Note").notNull(),
                     integer("RID", "RID").byDefault(0),
                     integer("SID", "SID").byDefault(0),
                     fixedChar("REPOSITORY", 250, "Repository"),
                     fixedChar("DOCUMENT", 250, "Title"),
                     boolean("CHECKED", "Researched").notNull().byDefault(false),
                     date("DATECHK", "Date Researched"),
                     memo("RESULTS", "Results"),
                     fixedChar("CALLNO", 250, "Call No"),
                     varChar("USER1", 8),
                     fixedChar("INFO_REQUIRED", 250),
                     autoInc("RESID"),
                 })
        .indexes({
            index("NBID", {"NBID", "REPOSITORY"}, Compressed),
            index("address", {"REPOSITORY"}, Compressed),
            index("document", {"DOCUMENT"}, Compressed),
            index("Item", {"ITEM", "REPOSITORY", "CALLNO"}),
        })
        .versionSteps({majorBelow(4, {3, 4})});
}

// Keyed by KEY, auto-incremented, and no name index is unique, so the same name may appear more
// than once for one ITEM. RIN starts at 0. The name index sorts by SNAME, GNAME and then DATE, and
// SNAME, GNAME and LOCATION feed the full-text search.
TableLayout pelper() {
    return Table("pelper", "Included Persons",
                 {
                     autoInc("KEY"),
                     largeInt("NBID").notNull().byDefault(0),
                     integer("ITEM", "Note Id").notNull().upper(),
                     largeInt("RIN").byDefault(0),
                     varChar("SNAME", 40, "Surname"),
                     varChar("GNAME", 40, "Given Names"),
                     varChar("AGE", 16, "Age"),
                     varChar("EVENT", 40, "Event"),
                     date("DATE", "Event Date"),
                     varChar("DATE_TYPE", 6, "Date Type"),
                     varChar("LOCATION", 40, "Location"),
                     varChar("ROLE", 24, "Role at event"),
                     varChar("USER1", 8),
                     largeInt("MARRIAGE_ID"),
                     largeInt("SOURCE_ID"),
                 })
        .primaryKey({"KEY"})
        .indexes({
            index("NBID", {"NBID", "SNAME", "GNAME"}, Compressed),
            index("item", {"ITEM"}, Compressed),
            index("name", {"SNAME", "GNAME", "DATE"}, Compressed),
        })
        .fullText({"SNAME", "GNAME", "LOCATION"})
        .versionSteps({majorBelow(4, {3, 4})});
}

// No primary key is named and neither index is unique, so one ITEM may list the same DOCUMENT
// twice. PATHNAME carries the upper-case flag.
TableLayout peldoc() {
    return Table("peldoc", "Associated Documents",
                 {
                     largeInt("NBID").notNull().byDefault(0),
                     integer("ITEM", "Note").notNull(),
                     fixedChar("DOCUMENT", 250, "Document Title"),
                     varChar("PATHNAME", 250, "Document File Path").upper(),
                     fixedChar("FILENO", 250, "External File Reference"),
                     varChar("FORMAT", 24, "Document Format"),
                     memo("COMMENTS", "Comments"),
                     varChar("USER1", 8),
                 })
        .indexes({
            index("NBID", {"NBID", "DOCUMENT"}, Compressed),
            index("ITEM", {"ITEM"}, Compressed),
        })
        .versionSteps({majorBelow(4, {3, 4})});
}

// CATEGORY is the key and, like the Note's CATEGORY, is 16 characters wide with the upper-case
// flag, so any Note's category fits a row here.
TableLayout pelcgy() {
    return Table("pelcgy", "Categories",
                 {
                     varChar("CATEGORY", 16, "Category").notNull().upper(),
                     varChar("DESCRIPTION", 60, "Title"),
                     memo("DEFINITION", "Definition"),
                 })
        .primaryKey({"CATEGORY"})
        .versionSteps({majorBelow(4, {3, 4})});
}

// Its columns are those of the Note index SearchResult plus NOTEBOOK. CATEGORY, FILENO, SUBJECT
// and SOURCE keep the Note's widths of 16 and 250, and NOTEBOOK is 40 where a Notebook's NAME is
// 32. No key is named and the SEARCH index is not unique.
TableLayout pelsnb() {
    return Table("pelsnb", "Notebook Search",
                 {
                     largeInt("NBID", "NBID"),
                     integer("ITEM", "Key"),
                     varChar("CATEGORY", 16, "Category"),
                     varChar("FILENO", 250, "File No"),
                     varChar("SUBJECT", 250, "Subject"),
                     varChar("SOURCE", 250, "Source"),
                     varChar("NOTEBOOK", 40, "Notebook Title"),
                     boolean("TAG", "Tag"),
                 })
        .indexes({index("SEARCH", {"CATEGORY", "SUBJECT"}, Compressed)})
        // The search copies found Notes with their Notebook's name, all fitted to these widths.
        .insertsFittedCopies()
        .versionSteps({majorBelow(4, {3, 4})});
}

} // namespace

// Builds fresh layouts of the nine Notebook tables on each call, in the order listed.
std::vector<TableLayout> notebookTables() {
    return {pelcfg(), pelsys(), pelmar(), pelcor(), pelres(),
            pelper(), peldoc(), pelcgy(), pelsnb()};
}

} // namespace layoutbuilder
