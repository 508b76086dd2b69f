/*
 * Drives the datasets of the TdmRy3 browser over a Ry3FamilyFile copy: a person list of the main
 * name rows, and master-detail datasets for one person. Opening a Notebook checks that the family
 * path is a folder and fetches the shared folder from the settings file. It then reads the whole
 * folder at once, or, when a first-records reader is given, reads a quick partial copy first and
 * the whole folder once the event loop is idle. Every read begins with disconnect, which closes
 * all datasets, clears the copy and emits connectionChanged. A successful read opens the list and
 * emits connectionChanged again.
 */
#include "dmRy3.h"

#include "FamilyDatasets.h"
#include "fRy3Detail.h"
#include "store/AppState.h"
#include "store/Dataset.h"
#include "store/RegistryValue.h"
#include "ui/Interaction.h"
#include "ui/MessageBoxes.h"
#include "widgets/ModalWindow.h"

#include <QFileInfo>
#include <QTimer>

namespace {

using namespace familydata;

// Each marriage of the person, naming the partner, with the partner's names. Written as the
// distinct rows of UNION ALL rather than as UNION, so that the person's condition reaches both
// halves and their indexes.
const char* const spousesSql =
    "SELECT DISTINCT * FROM ("
    "SELECT m.HNAMEREF AS ID, m.WNAMEREF AS Spouse, m.MRIN, p.Surname, p.Given FROM MARRIAGE m "
    "LEFT JOIN qPerson p ON p.PERSONREF = m.WNAMEREF "
    "UNION ALL "
    "SELECT m.WNAMEREF AS ID, m.HNAMEREF AS Spouse, m.MRIN, p.Surname, p.Given FROM MARRIAGE m "
    "LEFT JOIN qPerson p ON p.PERSONREF = m.HNAMEREF)";

// WEDKEY is renamed MRIN so that qChild can follow qSpouse's MRIN. The left join keeps a child who
// has no main name row, with null names.
const char* const childrenSql =
    "SELECT c.WEDKEY AS MRIN, c.PERSONREF, p.Surname, p.Given, p.Gender, p.Born, p.Died, "
    "p.Living FROM CHILDREN c LEFT JOIN qPerson p ON p.PERSONREF = c.PERSONREF";

// The person's events, each named by its code's description in the shared folder.
const char* const eventsSql =
    "SELECT h.PERSONREF, h.EVENTREF, c.DESCR AS Event, e.DATE_YMD AS Date, e.ADDRESS AS Address, "
    "e.PLACE AS Place, e.STATE AS State, e.COUNTRY AS Country FROM EVENTSPL h "
    "LEFT JOIN EVENTS e ON e.EVENTREF = h.EVENTREF LEFT JOIN CODES c ON c.CODE = e.AGCI_CODE";

// The key shared by the list, tbName and most of the detail links.
const QString fieldPerson = QStringLiteral("PERSONREF");
const QString connectionUnsuccessful = QStringLiteral("Connection Unsuccessful");

// Builds a lookup field named name whose arguments give qPerson, its key PERSONREF, the wanted
// column and the row's own personField; for example, FSurname is built from Surname and FATHER.
FieldDef personName(const char* name, const char* column, const char* personField) {
    return {QString::fromLatin1(name),
            {},
            Field::Lookup{QStringLiteral("qPerson"), fieldPerson, QString::fromLatin1(column),
                          QString::fromLatin1(personField)}};
}

// The same condition the qPerson view uses, applied to both the list and tbName.
Filter mainNameRows() {
    return {QStringLiteral("BACKREF = 0"), {}};
}

// failed is the verb put into the text, "connect" or "open". The reason is added after a blank
// line only when it is not empty.
void warnFamilyFile(const char* failed, const QString& reason) {
    QString text = QStringLiteral("Unable to %1 family file\r\nPlease check the connection path "
                                  "and retry.")
                       .arg(QLatin1String(failed));
    if (!reason.isEmpty())
        text += QStringLiteral("\r\n\r\n") + reason;
    Interaction::current().showMessage({MessageIcon::Warning, QStringLiteral("Warning"), text,
                                        MessageButton::Ok, MessageButton::Ok});
}

} // namespace

// When firstRecords is empty, OpenRy3 reads the whole folder at once.
TdmRy3::TdmRy3(AppState& state, FamilyFileReader reader, FamilyFileReader firstRecords,
               QObject* parent)
    : QObject(parent)
    , state_(state)
    , reader_(std::move(reader))
    , firstRecords_(std::move(firstRecords)) {
    buildDatasets();
}

// The datasets end after the copy they read: they are closed while it is there.
TdmRy3::~TdmRy3() {
    CloseRy3Datasets();
}

// The list covers every NAME row and keeps BACKREF, without a heading, so the main-name filter can
// use it. It is ordered by person and then by name row.
void TdmRy3::buildDatasets() {
    Database& db = file_.database();
    tbControl = table(db, "tbControl", "NAME", this);
    tbControl->setFields({{QStringLiteral("NAMEREF"), QStringLiteral("ID")},
                          {QStringLiteral("PERSONREF"), QStringLiteral("IID")},
                          {QStringLiteral("SURNAME"), QStringLiteral("Surname")},
                          {QStringLiteral("FIRST"), QStringLiteral("First Name")},
                          {QStringLiteral("SECOND"), QStringLiteral("Second Name")},
                          {QStringLiteral("SEX"), QStringLiteral("Gender")},
                          {QStringLiteral("BACKREF")},
                          {QStringLiteral("BORN_YMD"), QStringLiteral("Born")},
                          {QStringLiteral("DIED_YMD"), QStringLiteral("Died")},
                          {QStringLiteral("DECEASED"), QStringLiteral("Living")}});
    tbControl->setOrder({fieldPerson, QStringLiteral("NAMEREF")});
    tbControl->setFilterCaseSensitivity(Qt::CaseInsensitive);
    tbControl->setAutoEdit(false);
    buildDetailDatasets(db);
}

// tbName also carries Given, the joined given names that qPerson holds for its own PERSONREF.
void TdmRy3::buildDetailDatasets(Database& db) {
    tbName = table(db, "tbName", "NAME", this);
    std::vector<FieldDef> person =
        columns({"NAMEREF", "SURNAME", "FIRST", "SECOND", "SEX", "BACKREF", "PERSONREF", "BORN_YMD",
                 "DIED_YMD", "DECEASED"});
    person.push_back(personName("Given", "Given", "PERSONREF"));
    tbName->setFields(person);

    // The person's CHILDREN row gives FATHER and MOTHER, and each parent's names are looked up in
    // qPerson.
    tbParents = table(db, "tbParents", "CHILDREN", this);
    tbParents->setFields({{fieldPerson},
                          {QStringLiteral("FATHER")},
                          {QStringLiteral("MOTHER")},
                          personName("FSurname", "Surname", "FATHER"),
                          personName("FGiven", "Given", "FATHER"),
                          personName("MSurname", "Surname", "MOTHER"),
                          personName("MGiven", "Given", "MOTHER")});
    tbParents->setMaster(tbName, fieldPerson, fieldPerson);

    // In qSpouse, ID is the current person and Spouse is the partner. qChild follows the selected
    // marriage by MRIN, and the events follow the person.
    qSpouse = query(db, "qSpouse", spousesSql, this);
    qSpouse->setMaster(tbName, fieldPerson, QStringLiteral("ID"));
    qChild = query(db, "qChild", childrenSql, this);
    qChild->setMaster(qSpouse, QStringLiteral("MRIN"), QStringLiteral("MRIN"));
    tbEventHdr = query(db, "tbEventHdr", eventsSql, this);
    tbEventHdr->setMaster(tbName, fieldPerson, fieldPerson);

    tbText = table(db, "tbText", "TEXT", this);
    tbText->setFields(
        columns({"TEXTREF", "PERSONREF", "TEXTTYPE", "AUTHOR", "SUBJECT", "CHG_DATE", "TEXT"}));
    tbText->setFilter({QStringLiteral("TEXTTYPE = ?"), {QStringLiteral("e")}});
    tbText->setFiltered(true);
    tbText->setMaster(tbName, fieldPerson, fieldPerson);

    tbResearch = table(db, "tbResearch", "RESEARCH", this);
    tbResearch->setFields(columns({"RSCH_REF", "PERSONREF", "REPOSREF", "SOURCEREF", "STARTED",
                                   "UPDATED", "COMPLETED", "TASK", "NOTES"}));
    tbResearch->setMaster(tbName, fieldPerson, fieldPerson);

    // Has no master, so it shows the whole code table whenever it is open.
    tryCodes = table(db, "tryCodes", "CODES", this);
    tryCodes->setFields(columns({"CODECLASS", "CODE", "DESCR", "AGCI_SRCE"}));
    // tbControl has already had auto-edit turned off in buildDatasets.
    for (Dataset* dataset : detailTables() + detailQueries())
        dataset->setAutoEdit(false);
}

QList<Dataset*> TdmRy3::detailTables() const {
    return {tbName, tbParents, tbText, tbResearch, tryCodes};
}

QList<Dataset*> TdmRy3::detailQueries() const {
    return {qSpouse, qChild, tbEventHdr};
}

// A settings file that cannot be read counts as unset, just like an empty value.
bool TdmRy3::sharedFolderSet(const QString& settingsFile) {
    try {
        return !ReadRegistryValue(settingsFile, RegistryHive::CurrentUser, sharedFolderKey(),
                                  sharedFolderValue())
                    .toString()
                    .isEmpty();
    } catch (const RegistryError&) {
        return false;
    }
}

// Returns WriteRegistryValue's result as it stands.
std::optional<QString> TdmRy3::setSharedFolder(const QString& settingsFile, const QString& folder) {
    return WriteRegistryValue(settingsFile, RegistryHive::CurrentUser, sharedFolderKey(),
                              sharedFolderValue(), folder);
}

// A path that is not a directory only disconnects, with no notice. With a first-records reader,
// the partial list is shown now, and the whole read is queued with the folder captured by value,
// so it runs after control returns to the event loop.
void TdmRy3::OpenRy3() {
    if (!QFileInfo(state_.FamilyFilePath).isDir()) {
        disconnect();
        return;
    }
    const std::optional<QString> sharedFolder = recordedSharedFolder();
    if (!sharedFolder)
        return;
    if (!firstRecords_) {
        readWholeFolder(*sharedFolder);
        return;
    }
    showFirstRecords();
    QTimer::singleShot(0, this, [this, folder = *sharedFolder] { readWholeFolder(folder); });
}

// An empty value and a read error give different notices. Both disconnect first, so no earlier
// copy stays visible.
std::optional<QString> TdmRy3::recordedSharedFolder() {
    QString notice;
    try {
        const QString folder = ReadRegistryValue(state_.SettingsFile, RegistryHive::CurrentUser,
                                                 sharedFolderKey(), sharedFolderValue())
                                   .toString();
        if (!folder.isEmpty())
            return folder;
        notice = QStringLiteral("Relatively Yours 3 must be run at least 1 time\r\n to create the "
                                "required registry entries");
    } catch (const RegistryError&) {
        notice = QStringLiteral("Unable to connect to Relatively Yours 3 Files");
    }
    disconnect();
    ShowNotice(NoticeKind::Information, connectionUnsuccessful, notice);
    return std::nullopt;
}

// A folder the first records cannot be read from is left for the whole reading to report.
void TdmRy3::showFirstRecords() {
    // file_.read returns nothing on success, so the list opens only when the partial read worked.
    // A thrown exception just closes the list, without any notice.
    disconnect();
    try {
        if (!file_.read(firstRecords_, state_.FamilyFilePath, QString())) {
            openList();
            Q_EMIT connectionChanged();
        }
    } catch (const std::exception&) {
        tbControl->close();
    }
}

// PointRy3Datasets has already warned when it returns false. An exception from openList
// disconnects, so no half-opened list remains.
void TdmRy3::readWholeFolder(const QString& sharedFolder) {
    if (!PointRy3Datasets(sharedFolder))
        return;
    try {
        openList();
    } catch (const std::exception&) {
        disconnect();
        ShowNotice(NoticeKind::Information, connectionUnsuccessful,
                   QStringLiteral("Unable to connect to Relatively Yours 3 Files"));
        return;
    }
    Q_EMIT connectionChanged();
}

// Emits connectionChanged even when nothing was connected, so listeners always see the cleared
// state.
void TdmRy3::disconnect() {
    CloseRy3Datasets();
    file_.clear();
    Q_EMIT connectionChanged();
}

// Leaves the list closed; the callers open it.
bool TdmRy3::PointRy3Datasets(const QString& sharedFolder) {
    disconnect();
    const std::optional<QString> problem = file_.read(reader_, state_.FamilyFilePath, sharedFolder);
    if (problem)
        warnFamilyFile("connect", *problem);
    return !problem;
}

// Does nothing when no copy has been read or when the list is already open, so a repeated call
// does not refilter it.
void TdmRy3::openList() {
    if (!connected() || tbControl->active())
        return;
    tbControl->setFilter(mainNameRows());
    tbControl->setFiltered(true);
    tbControl->open();
}

// Any std::exception, including the DatasetError thrown when nothing has been read, becomes the
// "open" warning with its what() text. Datasets opened before the failure are not closed here.
bool TdmRy3::OpenRy3Datasets() {
    try {
        if (!connected())
            throw DatasetError(QStringLiteral("No family folder is read."));
        for (Dataset* dataset : detailTables())
            dataset->open();
        for (Dataset* dataset : detailQueries())
            dataset->open();
    } catch (const std::exception& error) {
        warnFamilyFile("open", QString::fromUtf8(error.what()));
        return false;
    }
    return true;
}

// The details are closed before their master list.
void TdmRy3::CloseRy3Datasets() {
    closeDetails();
    tbControl->close();
}

// Details close before their masters, which would otherwise make them read again.
void TdmRy3::closeDetails() {
    for (Dataset* dataset :
         {qChild, qSpouse, tbEventHdr, tbParents, tbText, tbResearch, tbName, tryCodes})
        dataset->close();
}

// 0 means no person. Only the details are closed, so the list stays open behind the window. For
// example, personRef 12 limits tbName to the row where BACKREF = 0 and PERSONREF = 12. A failed
// open has already warned.
void TdmRy3::ShowRy3Person(qint64 personRef) {
    if (personRef == 0) {
        ShowNoRecordsFound();
        return;
    }
    closeDetails();
    // The person's main name row is the one row of tbName, so that the details follow it alone.
    tbName->setFilter(mainNameRows() && Filter::equals(fieldPerson, personRef));
    tbName->setFiltered(true);
    if (!OpenRy3Datasets())
        return;
    if (tbName->isEmpty()) {
        ShowNoRecordsFound();
        return;
    }
    TfmRy3Detail detail(*this);
    showModalWindow(detail, 0);
}

// Accepts any name row, not only a main one. For example, rin 7 gives 7 when a NAME row has
// PERSONREF 7, and 0 when none has or when no folder has been read.
std::optional<qint64> TdmRy3::ResolveFamilyRin(qint64 rin) {
    if (!connected())
        return 0;
    const QVariant found = file_.database().scalar(
        QStringLiteral("SELECT PERSONREF FROM NAME WHERE PERSONREF = ? LIMIT 1"), {rin});
    return found.isValid() ? found.toLongLong() : 0;
}
