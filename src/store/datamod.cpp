/*
 * Builds the application's data module. It makes one Dataset per entry of a static spec table,
 * either a table view or a free query, all parented to Tdm and sharing the connection dBase.
 * createDatasets makes every dataset and stores it in its member, then links details to masters,
 * then sets fixed SQL. attachRules then attaches post, new-record and error rules to those members
 * and keeps AppState's current Note and contact in step with the cursor. The runners reopen
 * queries with new SQL, and the group helpers open or close related tables together.
 */
#include "datamod.h"

#include "AppState.h"
#include "StoreDatabase.h"

namespace {

using Lookup = Field::Lookup;

// How one dataset of the module is defined.
struct DatasetSpec {
    // A pointer to the Tdm member that receives the dataset, so one loop can fill every named
    // member.
    Dataset* Tdm::*member;
    const char* name;
    const char* table;                 // empty for a query
    std::vector<const char*> order;    // order columns; empty: row order
    std::vector<FieldDef> fields = {}; // empty: every column
    // Names passed as they stand to setHiddenFields and setRequiredFields.
    std::vector<const char*> hidden = {};
    std::vector<const char*> required = {};
    const char* master = nullptr; // master dataset, its field and this dataset's field
    const char* masterField = nullptr;
    const char* detailField = nullptr;
};

// The label defaults to empty, and both strings are Latin-1 literals.
FieldDef f(const char* name, const char* label = "") {
    return {QString::fromLatin1(name), QString::fromLatin1(label)};
}

// Builds an unlabelled field whose Lookup holds the four strings in the order given, as in
// lookup("Notebook", "pelcfg", "NBID", "NAME", "NBID").
FieldDef lookup(const char* name, const char* table, const char* key, const char* result,
                const char* source) {
    return {QString::fromLatin1(name), QString(),
            Lookup{QString::fromLatin1(table), QString::fromLatin1(key),
                   QString::fromLatin1(result), QString::fromLatin1(source)}};
}

std::vector<FieldDef> plain(std::initializer_list<const char*> names) {
    std::vector<FieldDef> result;
    for (const char* name : names)
        result.push_back(f(name));
    return result;
}

// Shared by tbPer and dqViewPer, which hide different columns: dqViewPer leaves item visible.
const std::vector<FieldDef> personFields = {f("NBID"),
                                            f("key"),
                                            f("item", "Item"),
                                            f("rin", "IID"),
                                            f("sname", "Surname"),
                                            f("gname", "Given Names"),
                                            f("age", "Age"),
                                            f("event", "Event"),
                                            f("date", "Date"),
                                            f("date_type", "Date Type"),
                                            f("location", "Location"),
                                            f("role", "Role"),
                                            f("user1"),
                                            f("marriage_id"),
                                            f("source_id")};

// The table is built on the first call and kept for the life of the program, and C++ runs that
// initialization once even across threads. createDatasets walks it twice, and both passes see the
// same order.
const std::vector<DatasetSpec>& specs() {
    // Entries are positional. After member, name, table and order come fields, hidden, required,
    // then master, masterField and detailField. A shorter entry keeps the defaults: tbSys, for
    // example, shows every column and has no master. tbCor links its item to tbNote's Item.
    static const std::vector<DatasetSpec> all = {
        // The Notebook
        {&Tdm::tbConfig,
         "tbConfig",
         "pelcfg",
         {"NBID"},
         {f("NBID"),
          f("Name", "Available Notebooks"),
          f("Default", "Default"),
          f("Prefix"),
          f("Suffix"),
          f("StartNo"),
          f("Delimiter"),
          f("snFileno"),
          f("snSubject"),
          f("snTitle"),
          f("snSource"),
          f("snRepository"),
          f("AutoAssign"),
          f("Counter"),
          f("FamilyFile", "Family File"),
          f("FamilyPath"),
          f("Tag"),
          f("User1"),
          f("User2"),
          f("User3"),
          f("User4")},
         {},
         {"Name"}},
        {&Tdm::tbNote,
         "tbNote",
         "pelmar",
         {"NBID", "ITEM"},
         {f("NBID", "Note #"), f("Item"), f("Category"), f("Subject"), f("Title"), f("RIN"),
          f("Details"), f("Date"), f("Source"), f("FileNo"), f("Repository"), f("FID"), f("User1"),
          f("User2"), f("Tag"), f("Tag2")},
         {"NBID", "Item"},
         {"NBID", "Category", "Subject"}},
        {&Tdm::tbCor,
         "tbCor",
         "pelcor",
         {"ITEM", "TODATE"},
         {f("NBID"), f("item", "Item"), f("type", "Type"), f("name", "Correspondent"),
          f("method", "Method"), f("todate", "Recieved"), f("reply", "Replied"),
          f("reference", "Correspondence"), f("user1", "User Defined")},
         {"NBID", "item"},
         {"NBID", "item"},
         "tbNote",
         "Item",
         "item"},
        {&Tdm::tbRes,
         "tbRes",
         "pelres",
         {"ITEM", "REPOSITORY", "CALLNO"},
         plain({"NBID", "item", "repository", "document", "callno", "Info_Required", "checked",
                "datechk", "results", "user1", "rid", "sid", "ResID"}),
         {"NBID", "item", "rid", "sid", "ResID"},
         {"NBID", "item", "checked"},
         "tbNote",
         "Item",
         "item"},
        {&Tdm::tbDoc,
         "tbDoc",
         "peldoc",
         {"ITEM"},
         plain({"NBID", "item", "document", "pathname", "fileno", "format", "comments", "user1"}),
         {"NBID", "item"},
         {"NBID", "item"},
         "tbNote",
         "Item",
         "item"},
        {&Tdm::tbPer,
         "tbPer",
         "pelper",
         {"ITEM"},
         personFields,
         {"NBID", "key", "item", "user1", "marriage_id", "source_id"},
         {"NBID", "item"},
         "tbNote",
         "Item",
         "item"},
        {&Tdm::tbCgy,
         "tbCgy",
         "pelcgy",
         {"CATEGORY"},
         plain({"Category", "Description", "Definition"}),
         {},
         {"Category"}},
        {&Tdm::tbCtgySearch,
         "tbCtgySearch",
         "pelcgy",
         {"CATEGORY"},
         plain({"Category", "Description"})},
        {&Tdm::tbSys, "tbSys", "pelsys", {}},
        {&Tdm::tbNBSearch,
         "tbNBSearch",
         "pelsnb",
         {},
         {f("Item"), f("NBID"), lookup("Notebook", "pelcfg", "NBID", "NAME", "NBID"), f("Category"),
          f("Subject"), f("Source"), f("Tag")},
         {"Item", "NBID"}},
        {&Tdm::tbNoteLU,
         "tbNoteLU",
         "pelmar",
         {"NBID", "ITEM"},
         plain({"Item", "Category", "Subject"})},
        // Reference data
        {&Tdm::tbAddrM,
         "tbAddrM",
         "peladm",
         {"SHORTNAME"},
         {f("cid", "CID"), f("sname", "Organisation/Surname"), f("gname", "Other Names"),
          f("address1", "Address 1"), f("address2", "Address 2"), f("city", "City"),
          f("pcode", "Postal Code"), f("state", "State"), f("country", "Country"),
          f("shortname", "Report Name"), f("type", "Type"), f("comment", "Notes"), f("Parish"),
          f("LID")},
         {"cid"},
         {"sname"}},
        {&Tdm::tbAddrD,
         "tbAddrD",
         "peladd",
         {"CID"},
         plain({"cid", "name", "method", "Address", "notes", "user1"}),
         {"cid"},
         {"cid"},
         "tbAddrM",
         "cid",
         "cid"},
        {&Tdm::tbAddrR,
         "tbAddrR",
         "pelads",
         {"CID"},
         plain({"cid", "sid", "title", "period", "location", "callno", "note", "rid"}),
         {"cid", "sid", "rid"},
         {},
         "tbAddrM",
         "cid",
         "cid"},
        {&Tdm::tbAdn,
         "tbAdn",
         "peladn",
         {"CID"},
         plain({"cid", "note"}),
         {"cid"},
         {},
         "tbAddrM",
         "cid",
         "cid"},
        {&Tdm::tbABSearch,
         "tbABSearch",
         "pelsab",
         {},
         {f("cid", "CID"), f("SName", "Organisation/SurnameName"), f("GName", "Other Names"),
          f("City"), f("ContactPoint", "Contact Point")},
         {"cid"}},
        {&Tdm::tbResView,
         "tbResView",
         "pelads",
         {},
         plain({"cid", "sid", "title", "period", "callno", "location", "note"}),
         {"cid", "sid"}},
        {&Tdm::tbConView,
         "tbConView",
         "peladd",
         {},
         {f("cid"), f("name"), f("method"), f("Address"), f("notes"),
          lookup("Repository", "peladm", "CID", "SHORTNAME", "CID")},
         {"cid"}},
        {&Tdm::tbRepositryName,
         "tbRepositryName",
         "peladm",
         {"CID"},
         {f("cid"), f("shortname"), lookup("callno", "pelads", "CID", "CALLNO", "CID")},
         {"cid"}},
        {&Tdm::tbSource,
         "tbSource",
         "pelsrc",
         {"TITLE_FULL"},
         plain({"sid", "title_full", "period", "type", "media", "author", "publisher", "published",
                "location", "note", "onfile", "reference"}),
         {"sid"},
         {"title_full"}},
        {&Tdm::tbSrcRepository,
         "tbSrcRepository",
         "pelads",
         {"SID"},
         {f("cid"), f("sid"), lookup("repository", "peladm", "CID", "SHORTNAME", "CID"), f("title"),
          f("callno"), f("location"), f("note"), f("period")},
         {"cid", "sid"},
         {},
         "tbSource",
         "sid",
         "sid"},
        {&Tdm::tbSrcSearch,
         "tbSrcSearch",
         "pelsrc",
         {"SID"},
         plain({"sid", "title_full", "period", "type", "author"}),
         {"sid"}},
        // Kept for the record: no window opens it, and its short title column is gone.
        {&Tdm::tbAddr_Src,
         "tbAddr_Src",
         "pelsrc",
         {"SID"},
         plain({"sid", "title_full", "period", "type", "media", "author", "publisher", "published",
                "location", "note", "onfile", "reference"})},
        {&Tdm::tbLocations,
         "tbLocations",
         "pelloc",
         {"LID"},
         plain({"LID", "Location", "City", "Parish", "State", "Country", "Latitude", "LatDirection",
                "Longitude", "LngDirection", "LatitudeDec", "LongitudeDec", "Notes", "PostalCode"}),
         {"LID"},
         {"Location"}},
        {&Tdm::tbEvents,
         "tbEvents",
         "pelevt",
         {"NAME"},
         {f("key"), f("EID", "Event#"), f("Type"), f("Name"), f("EventDate", "Date"), f("SortDate"),
          f("LID"), lookup("Location", "pelloc", "LID", "LOCATION", "LID"), f("Notes"),
          f("SID", "Source ID"), f("SourceRef", "Source Reference")},
         {"key", "EID", "SortDate", "LID", "SID"}},
        {&Tdm::tbEventLU, "tbEventLU", "pelevt", {"EID"}},
        {&Tdm::tbNoteEvent,
         "tbNoteEvent",
         "pelevn",
         {"NID"},
         {f("NID"), f("EID"), f("Notes"), lookup("Event", "pelevt", "EID", "NAME", "EID")},
         {},
         {"NID", "EID"},
         "tbNote",
         "Item",
         "NID"},
        {&Tdm::tbEventNote,
         "tbEventNote",
         "pelevn",
         {"EID"},
         {f("EID"), f("NID"), f("Notes"), lookup("Subject", "pelmar", "ITEM", "SUBJECT", "NID")},
         {},
         {"EID", "NID"},
         "tbEvents",
         "EID",
         "EID"},
        {&Tdm::tbIndividuals,
         "tbIndividuals",
         "pelidv",
         {"SURNAME", "GIVENNAME"},
         {f("key"),
          f("IID"),
          f("RIN"),
          f("Surname"),
          f("GivenName", "Given Names"),
          f("BirthDate", "Born"),
          f("BirthSDate"),
          f("BirthLoc", "Birth Location"),
          f("BapDate", "Baptised/Chr"),
          f("BapSDate"),
          f("BapLoc", "Bap/Chr Location"),
          f("DeathDate", "Died"),
          f("DeathSDate"),
          f("DeathLoc", "Death Location"),
          f("BurialDate", "Buried"),
          f("BurialSDate"),
          f("BurialLoc", "Burial Location"),
          f("Gender"),
          f("MID", "Family ID"),
          f("Notes")},
         {"key", "IID", "RIN"}},
        {&Tdm::tbIndividualsLU,
         "tbIndividualsLU",
         "pelidv",
         {"KEY"},
         plain({"IID", "Surname", "GivenName", "BirthDate", "DeathDate", "Gender", "RIN"})},
        {&Tdm::tbIndSearch,
         "tbIndSearch",
         "pelidv",
         {"SURNAME", "GIVENNAME"},
         {f("key"), f("IID"), f("RIN"), f("Surname"), f("GivenName", "Other Names"),
          f("BirthDate", "Born"), f("BirthLoc", "Birthplace"), f("DeathDate", "Died"),
          f("DeathLoc", "Died At")},
         {"key", "IID", "RIN"}},
        {&Tdm::tbIndivNote_Fix,
         "tbIndivNote_Fix",
         "pelinn",
         {"NID", "IID"},
         plain({"NID", "IID", "Notes"})},
        {&Tdm::tbIndivEvent_fix,
         "tbIndivEvent_fix",
         "pelevi",
         {"IID"},
         plain({"EID", "IID", "Role", "Age", "Notes"}),
         {},
         {},
         "tbIndividuals",
         "IID",
         "IID"},
        {&Tdm::tbEventIndiv, "tbEventIndiv", "pelevi", {}},
        {&Tdm::tbNoteIndiv, "tbNoteIndiv", "pelinn", {}},
        {&Tdm::tbRrp,
         "tbRrp",
         "peldet",
         {"RID", "DOCUMENT", "ITEM"},
         {f("document"), f("rid", "RID"), f("item"), f("period"), f("callno", "Call #"),
          f("media", "Media"), f("location"), f("repository")}},
        {&Tdm::tbRrd,
         "tbRrd",
         "pelrrd",
         {"RID"},
         plain({"rid", "item", "subject", "fileref", "info_reqd", "checked", "user_1", "user_2"}),
         {},
         {},
         "tbRrp",
         "rid",
         "rid"},
        {&Tdm::tbXfer,
         "tbXfer",
         "pelxfr",
         {},
         {},
         {"Key", "RecordType", "NBID", "ITEMID", "RESID", "RID", "CID", "SID"}},
        {&Tdm::tbCorRpt,
         "tbCorRpt",
         "pelcor",
         {"ITEM", "TODATE"},
         {},
         {},
         {},
         "dqRpt",
         "Item",
         "item"},
        {&Tdm::tbResRpt,
         "tbResRpt",
         "pelres",
         {"ITEM", "REPOSITORY", "CALLNO"},
         {},
         {},
         {},
         "dqRpt",
         "Item",
         "item"},
        {&Tdm::tbDocRpt, "tbDocRpt", "peldoc", {"ITEM"}, {}, {}, {}, "dqRpt", "Item", "item"},
        {&Tdm::tbRPeople, "tbRPeople", "pelper", {"ITEM"}, {}, {}, {}, "dqRpt", "Item", "item"},
        // Queries
        {&Tdm::dqMisc, "dqMisc", "", {}},
        {&Tdm::dqRpt, "dqRpt", "", {}},
        {&Tdm::dqViewCor, "dqViewCor", "", {}},
        {&Tdm::dqViewRes, "dqViewRes", "", {}},
        {&Tdm::dqViewDoc, "dqViewDoc", "", {}},
        {&Tdm::dqViewPer,
         "dqViewPer",
         "",
         {},
         personFields,
         {"NBID", "key", "user1", "marriage_id", "source_id"}},
        {&Tdm::dqResearchLogSelect,
         "dqResearchLogSelect",
         "",
         {},
         {f("shortname", "Repository"), f("title", "Source Title"), f("period", "Period"),
          f("location", "Location"), f("callno", "Call #")},
         {"rid", "sid"}},
        {&Tdm::dqRRSelect, "dqRRSelect", "", {}},
    };
    return all;
}

// An empty vector gives an empty list.
QStringList strings(const std::vector<const char*>& names) {
    QStringList result;
    for (const char* name : names)
        result << QString::fromLatin1(name);
    return result;
}

} // namespace

Tdm::Tdm(AppState& state, QObject* parent)
    : QObject(parent)
    , state_(state) {
    // createDatasets must run first, because the rules read the member pointers it fills.
    createDatasets();
    attachRules();
}

Tdm::~Tdm() {
    // Closing every dataset before the connection leaves no dataset open on a closed database.
    disconnectDatabase();
}

void Tdm::createDatasets() {
    for (const DatasetSpec& spec : specs()) {
        // Each dataset has this object as its Qt parent, so it is deleted along with the module.
        auto* ds = new Dataset(dBase, QString::fromLatin1(spec.name), this);
        // An empty table name marks a query. A query gets no table, goes into queries_, and
        // receives its SQL later through setSql or runQuery.
        if (*spec.table) {
            ds->setTable(QString::fromLatin1(spec.table), strings(spec.order));
            tables_.push_back(ds);
        } else {
            queries_.push_back(ds);
        }
        ds->setFields(spec.fields);
        ds->setHiddenFields(strings(spec.hidden));
        ds->setRequiredFields(strings(spec.required));
        // Writes through the member pointer: &Tdm::tbNote makes this->tbNote point at the new
        // dataset.
        this->*spec.member = ds;
    }
    // Masters are linked in a second pass because a detail may name a master that comes later in
    // the table. tbCorRpt, tbResRpt, tbDocRpt and tbRPeople name dqRpt, which is created near the
    // end. A master name that matches no dataset makes dataset() throw, and the constructor fails.
    for (const DatasetSpec& spec : specs()) {
        if (spec.master) {
            (this->*spec.member)
                ->setMaster(&dataset(QString::fromLatin1(spec.master)),
                            QString::fromLatin1(spec.masterField),
                            QString::fromLatin1(spec.detailField));
        }
    }
    tbAddrM->setFilterCaseSensitivity(Qt::CaseInsensitive);
    dqRpt->setFilterCaseSensitivity(Qt::CaseInsensitive);
    // dqMisc, dqViewCor and dqViewRes get no SQL here; they have none until a runner supplies it.
    dqRpt->setSql(QStringLiteral("select * from pelmar"));
    dqViewDoc->setSql(QStringLiteral("Select * from Peldoc"));
    dqViewPer->setSql(QStringLiteral("select * from pelper"));
    dqRRSelect->setSql(QStringLiteral("select distinct repository from pelres"));
    dqResearchLogSelect->setSql(
        QStringLiteral("select m.shortname, r.title,  r.period, r.location, r.callno, r.rid, "
                       "r.sid\nfrom peladm m inner join pelads r on r.cid = m.cid order by "
                       "r.location, m.shortname"));
}

Dataset& Tdm::dataset(const QString& name) const {
    // Searches tables_ first, then queries_, comparing names case-insensitively, so "TBNOTE" finds
    // tbNote.
    for (const auto* list : {&tables_, &queries_}) {
        for (Dataset* ds : *list) {
            if (ds->name().compare(name, Qt::CaseInsensitive) == 0)
                return *ds;
        }
    }
    throw DatasetError(QStringLiteral("The data module has no dataset %1.").arg(name));
}

void Tdm::ConnectDatabase() {
    // Opens the store in AppState's data directory. No dataset is opened here.
    openStoreDatabase(dBase, state_.DataDir);
}

void Tdm::disconnectDatabase() {
    CloseAllDatasets();
    dBase.close();
}

// Rules --------------------------------------------------------------------------------------

namespace {

// Post-error rule of the datasets whose unique key the user types: a duplicate key is refused
// with the dataset's own notice; any other error is the engine's own.
std::function<void(Dataset&, const SqlError&)> duplicateKeyNotice(QString caption, QString text) {
    // The caption and text are captured by value, so the rule keeps its own copies. Only a
    // duplicate key turns into PostRefused.
    return [caption, text](Dataset&, const SqlError& error) {
        if (error.isDuplicateKey())
            throw PostRefused(caption, text);
    };
}

// A Notebook row gets a default screen label while no Notebook has been opened in this run,
// but never over a label the user typed.
void setDefaultLabel(Dataset& ds, const QString& stateLabel, const char* column,
                     const char* label) {
    // The label is trimmed, so a label of spaces counts as empty. Example: with no Notebook opened
    // in this run and snSubject blank, the row is posted with "Subject". Once the state holds a
    // label, the row is posted as typed.
    if (stateLabel.isEmpty() && ds.text(QString::fromLatin1(column)).trimmed().isEmpty())
        ds.setValue(QString::fromLatin1(column), QString::fromLatin1(label));
}

} // namespace

void Tdm::attachRules() {
    // Each of the four labels is checked on its own against its own state value.
    tbConfig->beforePost = [this](Dataset& ds) {
        setDefaultLabel(ds, state_.NotebookLabelSubject, "snSubject", "Subject");
        setDefaultLabel(ds, state_.NotebookLabelSource, "snSource", "Source");
        setDefaultLabel(ds, state_.NotebookLabelFileNo, "snFileno", "File #");
        setDefaultLabel(ds, state_.NotebookLabelRepository, "snRepository", "Repository");
    };

    tbNote->beforePost = [this](Dataset& ds) {
        // For a new Note this stores 0, which makes afterPost skip the locate. An edited Note is
        // found again by its Item after the post has reordered the list.
        state_.CurrentNoteItem = ds.integer(QStringLiteral("Item"));
    };
    // A new Note has no Item before its first post; the dataset already stands on the posted
    // row then, wherever the list's order (a grid may group by Category) puts it.
    tbNote->afterPost = [this](Dataset& ds) {
        if (state_.CurrentNoteItem != 0)
            ds.locate(QStringLiteral("Item"), state_.CurrentNoteItem);
    };
    connect(tbNote, &Dataset::dataChanged, this, [this] {
        // Only a settled row counts. While the row is being edited its Item may not be posted yet,
        // and an inactive or empty dataset has no row to read.
        if (tbNote->active() && !tbNote->isEmpty() && !tbNote->editing())
            state_.CurrentNoteItem = tbNote->integer(QStringLiteral("Item"));
    });
    connect(tbAddrM, &Dataset::dataChanged, this, [this] {
        // The same rule for the current contact, keyed by cid.
        if (tbAddrM->active() && !tbAddrM->isEmpty() && !tbAddrM->editing())
            state_.CurrentContactId = tbAddrM->integer(QStringLiteral("cid"));
    });

    // An included person needs a name however the row is stored: Save in its window, or the
    // Note being left with the entry still open.
    tbPer->beforePost = [](Dataset& ds) {
        // Only a row with both names empty is refused, and the thrown error stops the post.
        if (ds.text(QStringLiteral("sname")).isEmpty() &&
            ds.text(QStringLiteral("gname")).isEmpty())
            throw DatasetError(Tdm::personNameRequired());
    };

    // A new source is not on file until the user says so; a copy keeps what its source says.
    tbSource->onNewRecord = [](Dataset& ds) {
        const QString onFile = QStringLiteral("onfile");
        // Only a null is replaced, so a true or false already present stays.
        if (ds.value(onFile).isNull())
            ds.setValue(onFile, false);
    };

    tbSys->onNewRecord = [](Dataset& ds) { ds.setValue(QStringLiteral("DefaultFontSize"), 8); };
    // A font size below the minimum is raised to it, and the window is told so.
    tbSys->beforePost = [this](Dataset& ds) {
        // Example: 6 is stored as 8, the notice is sent, and the post goes on without throwing. A
        // size of 8 or more passes unchanged.
        if (ds.integer(QStringLiteral("DefaultFontSize")) <= 7) {
            ds.setValue(QStringLiteral("DefaultFontSize"), 8);
            Q_EMIT ruleNotice(QStringLiteral("Input Error"),
                              QStringLiteral("The Font Size entered is below the allowed minimum. "
                                             "Please enter a value of 8 or greater.\r\n\r\nSelect "
                                             "OK to continue . . ."));
        }
    };

    tbLocations->beforePost = [](Dataset& ds) {
        // Location is rebuilt on every post, so a hand-typed Location is replaced by one made from
        // its parts.
        ds.setValue(
            QStringLiteral("Location"),
            composedLocation(ds.text(QStringLiteral("City")), ds.text(QStringLiteral("Parish")),
                             ds.text(QStringLiteral("State")), ds.text(QStringLiteral("Country"))));
    };
    tbLocations->onPostError = [](Dataset& ds, const SqlError&) {
        // Every post error, not only a duplicate, cancels the edit first, so the typed row is
        // discarded before the refusal reaches the user.
        ds.cancel();
        throw PostRefused(QStringLiteral("Record not saved"),
                          QStringLiteral("An error occurred when saving the Location.\r\n\r\n"
                                         "Select OK to continue . . ."));
    };

    // One rule, with its captured texts, serves both datasets over peladm.
    const auto abbreviatedName = duplicateKeyNotice(
        QStringLiteral("Input Error"),
        QStringLiteral("The Abbreviated Name entered already exists. \r\nPlease amend the "
                       "Abbreviated Name to make it unique."));
    tbAddrM->onPostError = abbreviatedName;
    tbRepositryName->onPostError = abbreviatedName;
    tbCgy->onPostError = duplicateKeyNotice(
        QStringLiteral("Duplicate Category"),
        QStringLiteral("The Category entered already exists.\r\nPlease amend the Category Name "
                       "to make it unique."));
}

QString Tdm::composedLocation(const QString& city, const QString& parish, const QString& state,
                              const QString& country) {
    // Joins the four parts with bare commas and keeps the empty ones: "Leeds", "", "Yorkshire",
    // "England" give "Leeds,,Yorkshire,England".
    return QStringList{city, parish, state, country}.join(QLatin1Char(','));
}

QString Tdm::personNameRequired() {
    // The message the tbPer rule throws.
    return QStringLiteral("A Surname or Given Name must be entered\r\n\r\nSelect OK to continue");
}

// Runners ------------------------------------------------------------------------------------

void Tdm::runQuery(Dataset& query, const QString& sql, const QVariantList& values) {
    // Closing first makes the new SQL and values take effect on open, and drops the query's
    // previous rows.
    query.close();
    query.setSql(sql, values);
    query.open();
}

void Tdm::RunSQL(const QString& sql, const QVariantList& values) {
    // dqMisc is the one query every RunSQL call uses, so each call replaces the previous result.
    runQuery(*dqMisc, sql, values);
}

void Tdm::RunProg(const QString& sql, int position, const QVariantList& values) {
    RunSQL(sql, values);
    // Progress is reported only after the statement has run without throwing.
    reportProgress(position);
}

void Tdm::reportProgress(int position) {
    // The position is clamped to 0–100: 150 is sent as 100 and -5 as 0.
    Q_EMIT progressChanged(std::clamp(position, 0, 100));
}

void Tdm::RptSQL(const QString& sql, const QVariantList& values) {
    // The filter is switched off before reopening, so a filter from an earlier report cannot hide
    // rows of the new one. dqRpt is also the master of tbCorRpt, tbResRpt, tbDocRpt and tbRPeople.
    dqRpt->setFiltered(false);
    runQuery(*dqRpt, sql, values);
}

void Tdm::RunViewCor(const QString& sql, const QVariantList& values) {
    runQuery(*dqViewCor, sql, values);
}

void Tdm::RunViewDoc(const QString& sql, const QVariantList& values) {
    runQuery(*dqViewDoc, sql, values);
}

void Tdm::RunViewPEr(const QString& sql, const QVariantList& values) {
    // Each view has its own query dataset, so running one view leaves the others' rows in place.
    runQuery(*dqViewPer, sql, values);
}

namespace {

void openOrClose(const std::initializer_list<Dataset*>& group, Tdm::Tables mode) {
    // Acts in list order, so a master opens before its details. A mode other than Open or Close
    // does nothing.
    for (Dataset* ds : group) {
        switch (mode) {
        case Tdm::Tables::Open:
            ds->open();
            break;
        case Tdm::Tables::Close:
            ds->close();
            break;
        }
    }
}

} // namespace

void Tdm::TablesAB(Tables mode) {
    // The address-book master, tbAddrM, comes first, followed by its three details.
    openOrClose({tbAddrM, tbAddrD, tbAddrR, tbAdn}, mode);
}

void Tdm::TablesNB(Tables mode) {
    // tbNote comes first, then its four details, then the category table.
    openOrClose({tbNote, tbCor, tbRes, tbPer, tbDoc, tbCgy}, mode);
}

void Tdm::CloseAllDatasets() {
    // Every table is closed before any query.
    for (Dataset* ds : tables_)
        ds->close();
    for (Dataset* ds : queries_)
        ds->close();
}
