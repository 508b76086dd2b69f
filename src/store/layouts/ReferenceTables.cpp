// The tables shared by all Notebooks: the Address Book, Sources, Locations, the People and
// Events masters, the report and search work tables, and the transfer table.

#include "LayoutBuilder.h"

namespace layoutbuilder {
namespace {

// Keyed by CID, auto-incremented. SNAME, 60 characters, is the only required text. The shortname
// index is unique, so two entries cannot share a SHORTNAME. CITY, PARISH, STATE and COUNTRY are
// each 40 characters, the widths of the same four parts in the Location Master.
TableLayout peladm() {
    return Table("peladm", "Repository",
                 {
                     autoInc("CID", "CID").notNull(),
                     varChar("SNAME", 60, "Repository/Surname").notNull(),
                     varChar("GNAME", 40, "Given Name"),
                     varChar("ADDRESS1", 40, "Address 1"),
                     varChar("ADDRESS2", 40, "Address 2"),
                     varChar("CITY", 40, "City/Town"),
                     varChar("PCODE", 20, "Postal Code"),
                     varChar("STATE", 40, "State/County"),
                     varChar("COUNTRY", 40, "Country"),
                     varChar("SHORTNAME", 40, "Report Name"),
                     varChar("TYPE", 30, "RepositoryType"),
                     memo("COMMENT", "Notes"),
                     varChar("PARISH", 40),
                     largeInt("LID"),
                 })
        .primaryKey({"CID"})
        .indexes({
            index("name", {"SNAME", "GNAME"}, Compressed),
            uniqueIndex("shortname", {"SHORTNAME"}, Compressed),
        })
        .versionSteps({majorBelow(4, {3, 4})});
}

// No key is named and CID is not unique, so several contact rows may share one CID; the cid index
// finds all of them for one entry.
TableLayout peladd() {
    return Table("peladd", "Contacts",
                 {
                     integer("CID", "CID").notNull(),
                     varChar("NAME", 40, "Contact Point"),
                     varChar("METHOD", 10, "Method"),
                     varChar("ADDRESS", 250, "Address"),
                     varChar("NOTES", 250, "Notes"),
                     varChar("USER1", 16),
                 })
        .indexes({
            index("cid", {"CID"}),
            index("name", {"NAME"}, Compressed),
        })
        .versionSteps({majorBelow(4, {3, 4})});
}

// RID is auto-incremented and indexed, yet no key is named, so the hidden row id stays the key.
// SID starts at 0. Its one step tests the minor version: below 4 writes 3.4.
TableLayout pelads() {
    return Table("pelads", "Address Book Resources",
                 {
                     autoInc("RID", "ResourceID").notNull(),
                     integer("CID", "CID"),
                     integer("SID", "SID").byDefault(0),
                     varChar("TITLE", 80, "Title"),
                     varChar("LOCATION", 250, "Location"),
                     varChar("PERIOD", 20, "Period"),
                     varChar("CALLNO", 40, "Call #"),
                     memo("NOTE", "Notes"),
                 })
        .indexes({
            index("rid", {"RID"}),
            index("cid", {"CID"}),
            index("sid", {"SID"}),
        })
        .versionSteps({minorBelow(4, {3, 4})});
}

// Only two columns; CID is neither required nor unique, so one CID may have several note rows.
TableLayout peladn() {
    return Table("peladn", "Address Book Notes",
                 {
                     integer("CID", "CID"),
                     memo("NOTE", "Notes"),
                 })
        .indexes({index("CID", {"CID"})})
        .versionSteps({minorBelow(4, {3, 4})});
}

// Keyed by SID, auto-incremented; TITLE_FULL is required and indexed but not unique. The first
// step writes 3.4 when the major version is below 4; the second tests the major against 5 and
// writes minor 5 only.
TableLayout pelsrc() {
    return Table("pelsrc", "Sources",
                 {
                     autoInc("SID", "SourceID"),
                     varChar("TITLE_FULL", 250, "Title").notNull(),
                     varChar("PERIOD", 20, "Period"),
                     varChar("TYPE", 30, "Type"),
                     varChar("MEDIA", 20, "Media"),
                     varChar("AUTHOR", 80, "Author"),
                     varChar("PUBLISHER", 80, "Publisher"),
                     varChar("PUBLISHED", 4, "Year Published"),
                     varChar("LOCATION", 40, "Location"),
                     memo("NOTE", "Notes"),
                     boolean("ONFILE"),
                     varChar("REFERENCE", 60, "File Reference"),
                     varChar("USER_1", 250, "User1"),
                 })
        .primaryKey({"SID"})
        .indexes({index("TITLE", {"TITLE_FULL"})})
        .versionSteps({majorBelow(4, {3, 4}), minorOnly(VersionStep::Major, 5, 5)})
        .obsolete({"TITLE_SHORT"});
}

// Keyed by LID. LOCATION is required and unique, so a place is found by that text alone;
// Tdm::composedLocation builds names of the form ",,,England" from the same four parts that CITY,
// PARISH, STATE and COUNTRY hold. COUNTRY is required, and the four coordinate columns start at 0.
// Its single step writes 4.4.
TableLayout pelloc() {
    return Table("pelloc", "Location Master",
                 {
                     autoInc("LID"),
                     varChar("LOCATION", 106, "Location").notNull(),
                     varChar("CITY", 40, "Town/City"),
                     varChar("PARISH", 40, "Parish/County"),
                     varChar("STATE", 40, "State/Province"),
                     varChar("COUNTRY", 40, "Country").notNull(),
                     floating("LATITUDE", "Latitude").byDefault(0),
                     varChar("LATDIRECTION", 1, "N/S"),
                     floating("LONGITUDE", "Longitude").byDefault(0),
                     varChar("LNGDIRECTION", 1, "E/W"),
                     floating("LATITUDEDEC", "Latitude [Decimal]").byDefault(0),
                     floating("LONGITUDEDEC", "Longitude [Decimal]").byDefault(0),
                     memo("NOTES", "Notes"),
                     varChar("POSTALCODE", 20),
                 })
        .primaryKey({"LID"})
        .indexes({uniqueIndex("Location", {"LOCATION"})})
        .versionSteps({majorBelow(34, {4, 4})});
}

// Keyed by KEY. EID is a separate number with a unique index and starts at 0, so only one row can
// keep that starting value. LID and SID also start at 0. EVENTDATE is free text of 40 characters,
// while SORTDATE is 16 characters and has its own index.
TableLayout pelevt() {
    return Table("pelevt", "Events",
                 {
                     autoInc("KEY"),
                     largeInt("EID", "Event#").byDefault(0),
                     varChar("TYPE", 16, "Type"),
                     varChar("NAME", 40, "Name"),
                     varChar("EVENTDATE", 40, "Date"),
                     varChar("SORTDATE", 16),
                     largeInt("LID", "Location ID").byDefault(0),
                     memo("NOTES", "Notes"),
                     largeInt("SID", "Source ID").byDefault(0),
                     varChar("SOURCEREF", 60, "Source Reference"),
                 })
        .primaryKey({"KEY"})
        .indexes({
            uniqueIndex("EID", {"EID"}, Compressed),
            index("Type", {"TYPE"}, Compressed),
            index("Name", {"NAME"}, Compressed),
            index("LID", {"LID"}, Compressed),
            index("SortDate", {"SORTDATE"}, Compressed),
            index("SID", {"SID"}, Compressed),
        })
        .versionSteps({majorBelow(4, {4, 4})});
}

// Keyed by EID and IID together, so each pair appears at most once; the EID and IID indexes each
// find the links from one side. AGE starts at 0 and ROLE holds 4 characters.
TableLayout pelevi() {
    return Table("pelevi", "Event-Individual Link",
                 {
                     largeInt("EID", "EID").notNull().byDefault(0),
                     integer("IID", "IID").notNull().byDefault(0),
                     varChar("ROLE", 4, "Role"),
                     integer("AGE", "Age").byDefault(0),
                     memo("NOTES", "Notes"),
                 })
        .primaryKey({"EID", "IID"})
        .indexes({index("EID", {"EID"}), index("IID", {"IID"})})
        .createdWith(2)
        .versionSteps({majorBelow(4, {4, 4})});
}

// Keyed by NID and EID together, so each pair appears at most once, with an index for each side
// alone.
TableLayout pelevn() {
    return Table("pelevn", "Event-Note Link",
                 {
                     largeInt("NID", "NID").notNull().byDefault(0),
                     integer("EID", "IID").notNull().byDefault(0),
                     memo("NOTES", "Notes"),
                 })
        .primaryKey({"NID", "EID"})
        .indexes({index("NID", {"NID"}), index("EID", {"EID"})})
        .createdWith(2)
        .versionSteps({majorBelow(4, {4, 4})});
}

// Keyed by KEY; IID and RIN are separate numbers starting at 0, with indexes that are not unique.
// Each date has a 16-character display column and a second column with an S before DATE, and the
// birth, death and burial indexes use the second. Names are indexed both surname first and given
// name first, and five columns, NOTES among them, feed the full-text search.
TableLayout pelidv() {
    return Table("pelidv", "Individual Master",
                 {
                     autoInc("KEY"),
                     largeInt("IID").byDefault(0),
                     largeInt("RIN").byDefault(0),
                     varChar("SURNAME", 40, "Surname"),
                     varChar("GIVENNAME", 40, "Given Names"),
                     varChar("BIRTHDATE", 16, "Born"),
                     varChar("BIRTHSDATE", 16),
                     varChar("BIRTHLOC", 40, "Birth Location"),
                     varChar("BAPDATE", 16, "Baptised/Chr"),
                     varChar("BAPSDATE", 16),
                     varChar("BAPLOC", 40, "Bap/Chr Location"),
                     varChar("DEATHDATE", 16, "Died"),
                     varChar("DEATHSDATE", 16),
                     varChar("DEATHLOC", 40, "Death Location"),
                     varChar("BURIALDATE", 16, "Buried"),
                     varChar("BURIALSDATE", 16),
                     varChar("BURIALLOC", 40, "Burial Location"),
                     varChar("GENDER", 6, "Gender"),
                     largeInt("MID", "Family ID").byDefault(0),
                     memo("NOTES", "Notes"),
                 })
        .primaryKey({"KEY"})
        .indexes({
            index("IID", {"IID"}, Compressed),
            index("RIN", {"RIN"}, Compressed),
            index("SName", {"SURNAME", "GIVENNAME"}, Compressed),
            index("GName", {"GIVENNAME", "SURNAME"}, Compressed),
            index("BirthSDate", {"BIRTHSDATE"}, Compressed),
            index("BapDate", {"BAPDATE"}, Compressed),
            index("DeathSDate", {"DEATHSDATE"}, Compressed),
            index("BurialSDate", {"BURIALSDATE"}, Compressed),
        })
        .fullText({"SURNAME", "GIVENNAME", "BIRTHLOC", "DEATHLOC", "NOTES"})
        .versionSteps({majorBelow(4, {4, 4})});
}

// Keyed by NID and IID together, so each pair appears at most once, with an index for each side
// alone.
TableLayout pelinn() {
    return Table("pelinn", "Note-Indiv Link",
                 {
                     largeInt("NID", "NID").notNull().byDefault(0),
                     integer("IID", "IID").notNull().byDefault(0),
                     memo("NOTES", "Notes"),
                 })
        .primaryKey({"NID", "IID"})
        .indexes({index("NID", {"NID"}), index("IID", {"IID"})})
        .createdWith(2)
        .versionSteps({majorBelow(4, {4, 4})});
}

// No key and no unique index; the first index sorts by RID, DOCUMENT and ITEM. DOCUMENT, CALLNO,
// LOCATION and REPOSITORY are each 250 characters.
TableLayout peldet() {
    return Table("peldet", "Pelmar ReportDetail",
                 {
                     varChar("DOCUMENT", 250, "Title"),
                     integer("RID"),
                     integer("SID"),
                     integer("ITEM"),
                     varChar("PERIOD", 20),
                     varChar("CALLNO", 250),
                     varChar("MEDIA", 20),
                     varChar("LOCATION", 250),
                     varChar("REPOSITORY", 250),
                 })
        .indexes({
            index("RID", {"RID", "DOCUMENT", "ITEM"}, Compressed),
            index("ITEM", {"ITEM"}, Compressed),
            index("REPOSITORY", {"REPOSITORY"}, Compressed),
        })
        .versionSteps({majorBelow(4, {3, 4})});
}

// No key is named; the one index sorts rows by RID and then ITEM.
TableLayout pelrrd() {
    return Table("pelrrd", "Research Report Detail",
                 {
                     integer("RID"),
                     integer("ITEM"),
                     varChar("SUBJECT", 250),
                     varChar("FILEREF", 250),
                     varChar("INFO_REQD", 250),
                     boolean("CHECKED"),
                     varChar("USER_1", 250),
                     integer("USER_2"),
                 })
        .indexes({index("RID", {"RID", "ITEM"})})
        .versionSteps({majorBelow(4, {3, 4})});
}

// No key and no index. SNAME, GNAME and CITY keep the Address Book's widths of 60, 40 and 40, and
// CONTACTPOINT the 40 of a contact's NAME.
TableLayout pelsab() {
    return Table("pelsab", "Address Book Search",
                 {
                     largeInt("CID"),
                     varChar("SNAME", 60),
                     varChar("GNAME", 40),
                     varChar("CITY", 40),
                     varChar("CONTACTPOINT", 40),
                 })
        .versionSteps({majorBelow(4, {3, 4})});
}

} // namespace

// Builds fresh layouts of the fourteen shared tables on each call; the transfer table is not among
// them and comes from transferTable().
std::vector<TableLayout> referenceTables() {
    return {peladm(), peladd(), pelads(), peladn(), pelsrc(), pelloc(), pelevt(),
            pelevi(), pelevn(), pelidv(), pelinn(), peldet(), pelrrd(), pelsab()};
}

// The flat record through which Notebooks and the Address Book are imported and exported.
// Created when first needed; it has no version steps of its own.
TableLayout transferTable() {
    // One row carries the fields of every kind of record, each group under its own prefix, and
    // each field's width matches the column it corresponds to: Note_ fields the Notes (Category
    // 16, the others 250), Person_ the Included Persons, Docs_ the Associated Documents, Source_
    // the Sources, Corres_ the Correspondence Log, Repository_ the Address Book and Contacts_ its
    // Contacts. CID is 10 characters of text here, though it is an integer in the Address Book.
    // Key is the only key and no index is named.
    return Table("pelxfr", "Transfer",
                 {
                     autoInc("Key").label("Note Ref"),
                     varChar("RecordType", 2),
                     largeInt("NBID").label("Notebook ID"),
                     largeInt("ITEMID").label("Notebook Item No"),
                     largeInt("RESID").label("Research ID"),
                     integer("RID").label("Repository ID"),
                     varChar("CID", 10).label("Contact ID"),
                     integer("SID").label("Source ID"),
                     varChar("Note_Category", 16).label("Category"),
                     varChar("Note_Subject", 250).label("Subject"),
                     varChar("Note_Title", 250).label("Title"),
                     memo("Note_Details").label("Note Detail"),
                     date("Note_Date").label("Date Added"),
                     varChar("Note_Source", 250).label("Source"),
                     varChar("Note_Reference", 250).label("File Ref"),
                     varChar("Note_Repository", 250).label("Repository"),
                     largeInt("Person_IID"),
                     varChar("Person_Surname", 40),
                     varChar("Person_GivenName", 40),
                     varChar("Person_Event", 40),
                     varChar("Person_Age", 16),
                     date("Person_EventDate"),
                     varChar("Person_Location", 40),
                     varChar("Person_Role", 24),
                     largeInt("Person_MID"),
                     varChar("Docs_Title", 250),
                     varChar("Docs_FilePath", 250),
                     varChar("Docs_ExtReference", 250),
                     varChar("Docs_Format", 24),
                     memo("Docs_Notes"),
                     varChar("Research_CallNo", 250),
                     varChar("Research_Page", 10),
                     boolean("Research_Checked"),
                     date("Research_CheckDate"),
                     varChar("Research_Info_Reqd", 250),
                     memo("Research_Results"),
                     varChar("Source_Name_Full", 250),
                     varChar("Source_Name_Abbrev", 40),
                     varChar("Source_Period", 20),
                     varChar("Source_Type", 30),
                     varChar("Source_Media", 20),
                     varChar("Source_Author", 80),
                     varChar("Source_Publisher", 80),
                     varChar("Source_PublishedYr", 4),
                     varChar("Source_Location", 40),
                     memo("Source_Note"),
                     boolean("Source_OnFile"),
                     varChar("Source_FileReference", 60),
                     varChar("Corres_Type", 4),
                     varChar("Corres_Contact", 40),
                     varChar("Corres_Method", 16),
                     date("Corres_DateTo"),
                     date("Corres_DateReply"),
                     memo("Corres_Details"),
                     varChar("Repository_Name1", 60),
                     varChar("Repository_Name2", 40),
                     varChar("Repository_NameShort", 40),
                     varChar("Repository_Address1", 40),
                     varChar("Repository_Address2", 40),
                     varChar("Repository_City", 40),
                     varChar("Repository_PostalCode", 20),
                     varChar("Repository_State", 40),
                     varChar("Repository_Country", 40),
                     varChar("Repository_Type", 30),
                     memo("Repository_Notes"),
                     varChar("Contacts_ContactPoint", 40),
                     varChar("Contacts_Method", 10),
                     varChar("Contacts_Address", 250),
                     varChar("Contacts_Notes", 250),
                 })
        .primaryKey({"Key"});
}

} // namespace layoutbuilder
