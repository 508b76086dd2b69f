/*
 * Builds and drives the datasets of the TdmLegacy browser over a LegacyFamilyFile copy: one person
 * list, and master-detail datasets for a single person. All datasets are created once, in the
 * constructor, against the copy's database, and after that they are only closed and reopened.
 * Connecting closes every dataset, clears the copy, reads the file through the reader and opens
 * the list. It emits connectionChanged after the clearing and again after the list opens, and it
 * leaves further preparation to the event loop. Showing a person filters ado_ir to one record id,
 * opens the tables and then the queries, and shows a modal detail window.
 */
#include "dmLegacy.h"

#include "FamilyDatasets.h"
#include "fLegacyDetail.h"
#include "store/AppState.h"
#include "store/Dataset.h"
#include "ui/Interaction.h"
#include "ui/MessageBoxes.h"
#include "widgets/ModalWindow.h"

#include <QFileInfo>
#include <QTimer>

namespace {

using namespace familydata;

// Each marriage twice, once for each partner, naming the other; a marriage whose place is not
// among the locations is left out. Written as the distinct rows of UNION ALL rather than as
// UNION, so that the person's condition reaches both halves and their indexes.
const char* const spousesSql =
    "SELECT DISTINCT * FROM ("
    "SELECT tblMR.IDMR, tblMR.IDIRHusb AS IDIR, tblMR.WifeSurname AS Surname, "
    "tblMR.WifeGivenName AS GivenName, tblMR.MarD AS MDate, tblLR.Location AS Location "
    "FROM tblMR INNER JOIN tblLR ON tblMR.IDLRMar = tblLR.IDLR "
    "UNION ALL "
    "SELECT tblMR.IDMR, tblMR.IDIRWife AS IDIR, tblMR.HusbSurname AS Surname, "
    "tblMR.HusbGivenName AS GivenName, tblMR.MarD AS MDate, tblLR.Location AS Location "
    "FROM tblMR INNER JOIN tblLR ON tblMR.IDLRMar = tblLR.IDLR)";

// Children keyed by the marriage IDMR, so ado_cr can follow ado_mw. The inner join drops a tblCR
// row whose IDIR has no person in tblIR.
const char* const childrenSql =
    "SELECT tblCR.IDMR, tblCR.IDIR, tblIR.Surname, tblIR.GivenName, tblIR.Gender, tblIR.Living, "
    "tblIR.BirthD, tblIR.DeathD FROM tblCR INNER JOIN tblIR ON tblCR.IDIR = tblIR.IDIR";

// Keyed by IDIR for ado_ir's master link. Because every join is an inner join, an event whose type
// or location row is missing is left out.
const char* const eventsSql =
    "SELECT tblIR.IDIR, tblER.EventD, tblET.EventType, tblER.\"Desc\", tblLR.Location "
    "FROM ((tblIR INNER JOIN tblER ON tblIR.IDIR = tblER.IDIR) "
    "INNER JOIN tblET ON tblER.IDET = tblET.IDET) "
    "INNER JOIN tblLR ON tblER.IDLREvent = tblLR.IDLR";

// The record id used by locatePerson's filter, not the RIN.
const QString fieldId = QStringLiteral("ID");
// The RIN column that links ado_mw, ado_ev and ado_todo to ado_ir.
const QString fieldRin = QStringLiteral("IDIR");

// Builds a lookup field named name whose arguments give tblLR, its key IDLR, the Location column
// and the person's own locationId column; for example, BirthLoc is built from IDLRBirth.
FieldDef locationOf(const char* name, const char* locationId) {
    return {QString::fromLatin1(name),
            {},
            Field::Lookup{QStringLiteral("tblLR"), QStringLiteral("IDLR"),
                          QStringLiteral("Location"), QString::fromLatin1(locationId)}};
}

} // namespace

// The datasets are built here, before any file is read, and are reused for every copy that is read
// later.
TdmLegacy::TdmLegacy(AppState& state, FamilyFileReader reader, QObject* parent)
    : QObject(parent)
    , state_(state)
    , reader_(std::move(reader)) {
    buildDatasets();
}

// The datasets end after the copy they read: they are closed while it is there.
TdmLegacy::~TdmLegacy() {
    closeList();
    CloseLegacyDatasets();
}

// The list's field pairs give a column and its heading; IDIR, for example, is headed RIN. The list
// is ordered by name, and its filter ignores case.
void TdmLegacy::buildDatasets() {
    Database& db = file_.database();
    ado_control = table(db, "ado_control", "tblIR", this);
    ado_control->setFields({{QStringLiteral("ID")},
                            {QStringLiteral("IDIR"), QStringLiteral("RIN")},
                            {QStringLiteral("Surname")},
                            {QStringLiteral("GivenName")},
                            {QStringLiteral("Gender")},
                            {QStringLiteral("BirthD"), QStringLiteral("Born")},
                            {QStringLiteral("DeathD"), QStringLiteral("Died")},
                            {QStringLiteral("BuriedD"), QStringLiteral("Buried")},
                            {QStringLiteral("Living")}});
    ado_control->setOrder({QStringLiteral("Surname"), QStringLiteral("GivenName")});
    ado_control->setFilterCaseSensitivity(Qt::CaseInsensitive);

    // The person's columns, plus four location lookups added after them.
    ado_ir = table(db, "ado_ir", "tblIR", this);
    std::vector<FieldDef> person = columns(
        {"ID",           "IDIR",      "Surname",    "GivenName",  "SoundsLike",  "Prefix",
         "Title",        "Gender",    "Living",     "BirthD",     "IDLRBirth",   "BirthNote",
         "ChrisD",       "IDLRChris", "ChrisNote",  "DeathD",     "IDLRDeath",   "DeathNote",
         "DeathCause",   "BuriedD",   "IDLRBuried", "BuriedNote", "IDMRParents", "UserRef",
         "NeverMarried", "Notes",     "References", "Medical"});
    for (const FieldDef& location :
         {locationOf("BirthLoc", "IDLRBirth"), locationOf("ChrisLoc", "IDLRChris"),
          locationOf("DeathLoc", "IDLRDeath"), locationOf("BuriedLoc", "IDLRBuried")})
        person.push_back(location);
    ado_ir->setFields(person);

    ado_lr = table(db, "ado_lr", "tblLR", this);
    ado_lr->setFields(columns({"IDLR", "Location"}));

    // ado_mw follows the current person by IDIR, ado_cr follows the current marriage by IDMR, and
    // ado_ev follows the person by IDIR, so the chain is person, then marriage, then children.
    ado_mw = query(db, "ado_mw", spousesSql, this);
    ado_mw->setMaster(ado_ir, fieldRin, fieldRin);
    ado_mw->setOrder({QStringLiteral("Surname")});
    ado_cr = query(db, "ado_cr", childrenSql, this);
    ado_cr->setMaster(ado_mw, QStringLiteral("IDMR"), QStringLiteral("IDMR"));
    ado_cr->setOrder({QStringLiteral("Surname")});
    ado_ev = query(db, "ado_ev", eventsSql, this);
    ado_ev->setMaster(ado_ir, fieldRin, fieldRin);

    // The parents' marriage is the tblMR row whose IDMR equals the person's IDMRParents.
    ado_parents = table(db, "ado_parents", "tblMR", this);
    ado_parents->setFields(columns({"IDMR", "HusbSurname", "HusbGivenName", "WifeSurname",
                                    "WifeGivenName", "MarD", "IDLRMar"}));
    ado_parents->setMaster(ado_ir, QStringLiteral("IDMRParents"), QStringLiteral("IDMR"));

    ado_todo = table(db, "ado_todo", "tblTD", this);
    ado_todo->setFields(columns({"IDIR", "ToDoName", "Status", "ToDoType", "OpenedD", "ClosedD",
                                 "Priority", "Desc", "Results", "FilingRef"}));
    ado_todo->setMaster(ado_ir, fieldRin, fieldRin);

    // Every dataset is opened read-only in effect, with auto-edit turned off for the details and
    // for the list.
    for (Dataset* dataset : detailTables() + detailQueries())
        dataset->setAutoEdit(false);
    ado_control->setAutoEdit(false);
}

// Kept separate from detailQueries because OpenLegacyDatasets opens all the tables before any
// query.
QList<Dataset*> TdmLegacy::detailTables() const {
    return {ado_ir, ado_lr, ado_parents, ado_todo};
}

QList<Dataset*> TdmLegacy::detailQueries() const {
    return {ado_mw, ado_cr, ado_ev};
}

// A path that does not exist disconnects without any notice. Any std::exception thrown while
// connecting becomes an information notice instead of reaching the caller.
void TdmLegacy::OpenLegacy() {
    if (!QFileInfo::exists(state_.FamilyFilePath)) {
        ConnectLegacyFile(false);
        return;
    }
    try {
        ConnectLegacyFile(true);
    } catch (const std::exception&) {
        ShowNotice(NoticeKind::Information, QStringLiteral("Connection Unsuccessful"),
                   QStringLiteral("Unable to connect to Legacy Family Tree Files"));
    }
}

// The datasets are closed before the copy is cleared, so none of them is left open on the old
// data. The first connectionChanged reports the cleared state even when connect is false or the
// read fails; readFamilyFile has already warned in the failing case.
void TdmLegacy::ConnectLegacyFile(bool connect) {
    closeList();
    CloseLegacyDatasets();
    file_.clear();
    Q_EMIT connectionChanged();
    if (!connect || !readFamilyFile())
        return;
    try {
        openList();
    } catch (const SqlError& error) {
        listRefused(error.message());
        return;
    } catch (const DatasetError& error) {
        listRefused(error.message());
        return;
    }
    Q_EMIT connectionChanged();
    // The rest is made ready while the user looks at the list.
    QTimer::singleShot(0, this, [this] { file_.prepareTheRest(); });
}

// Reads without a shared folder, and shows the warning itself, so callers only test the result.
bool TdmLegacy::readFamilyFile() {
    const std::optional<QString> problem = file_.read(reader_, state_.FamilyFilePath);
    if (problem)
        warnInaccessible(*problem);
    return !problem;
}

// The list is closed before the copy is cleared, in the same order ConnectLegacyFile uses.
void TdmLegacy::listRefused(const QString& reason) {
    ado_control->close();
    file_.clear();
    warnInaccessible(
        QStringLiteral("The family file lacks what the person list needs (%1).").arg(reason));
}

void TdmLegacy::warnInaccessible(const QString& reason) {
    Interaction::current().showMessage(
        {MessageIcon::Warning, QStringLiteral("Warning"),
         QStringLiteral("This notebook is linked to an inaccessible family file\r\nPlease check "
                        "the connection path and retry.\r\n\r\n") +
             reason,
         MessageButton::Ok, MessageButton::Ok});
}

// Does nothing when no copy has been read or when the list is already open, so repeated calls
// neither reopen nor refilter it. The IDIR <> 0 filter leaves out persons without a RIN.
void TdmLegacy::openList() {
    if (!connected() || ado_control->active())
        return;
    ado_control->setFilter({QStringLiteral("IDIR <> 0"), {}});
    ado_control->setFiltered(true);
    ado_control->open();
}

void TdmLegacy::closeList() {
    ado_control->close();
}

// A problem reported by readPersonDetails becomes a DatasetError, which ShowLegacyPerson catches
// through locatePerson.
void TdmLegacy::OpenLegacyDatasets() {
    if (const std::optional<QString> problem = file_.readPersonDetails())
        throw DatasetError(*problem);
    for (Dataset* dataset : detailTables())
        dataset->open();
    for (Dataset* dataset : detailQueries())
        dataset->open();
}

// Details close before their masters, which would otherwise make them read again.
void TdmLegacy::CloseLegacyDatasets() {
    // For example, ado_cr closes before its master ado_mw, and ado_ir, the master of the rest,
    // closes last.
    for (Dataset* dataset : {ado_cr, ado_mw, ado_ev, ado_parents, ado_todo, ado_lr, ado_ir})
        dataset->close();
}

// An id of 0 means there is no record to show. Any std::exception from locatePerson becomes the
// family-link notice. A filter that matches nothing closes the details again and shows the
// no-records notice. TfmLegacyDetail lives on this stack frame while showModalWindow runs.
void TdmLegacy::ShowLegacyPerson(qint64 id) {
    if (id == 0) {
        ShowNoRecordsFound();
        return;
    }
    try {
        locatePerson(id);
    } catch (const std::exception&) {
        ShowNotice(NoticeKind::Warning, QStringLiteral("Family Link Missing"),
                   QStringLiteral("Please check that the Family Link file path\r\nfor this "
                                  "Notebook is correct."));
        return;
    }
    if (ado_ir->isEmpty()) {
        CloseLegacyDatasets();
        ShowNoRecordsFound();
        return;
    }
    TfmLegacyDetail detail(*this);
    showModalWindow(detail, 0);
}

// The person's row is the one row of ado_ir, so that the details follow it alone.
void TdmLegacy::locatePerson(qint64 id) {
    // The DatasetError raised here reaches ShowLegacyPerson and becomes its notice. The datasets
    // are closed before the filter is set, so reopening them applies it.
    if (!connected())
        throw DatasetError(QStringLiteral("No family file is connected."));
    CloseLegacyDatasets();
    ado_ir->setFilter(Filter::equals(fieldId, id));
    ado_ir->setFiltered(true);
    OpenLegacyDatasets();
}

// For example, rin 0 gives nothing even when no file is connected; rin 5 with no file gives 0; rin
// 5 matching two rows gives the ID of the row read first. A query that yields no valid value gives
// 0.
std::optional<qint64> TdmLegacy::ResolveFamilyRin(qint64 rin) {
    if (rin <= 0)
        return std::nullopt;
    if (!connected())
        return 0;
    const QVariant id = file_.database().scalar(
        QStringLiteral("SELECT ID FROM tblIR WHERE IDIR = ? ORDER BY rowid LIMIT 1"), {rin});
    return id.isValid() ? id.toLongLong() : 0;
}
