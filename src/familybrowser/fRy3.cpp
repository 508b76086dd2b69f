/*
 * Builds the browser of an RY3 person list by handing FamilyBrowser a FamilyBrowserSpec, the data
 * module's tbControl dataset and a callback that opens a person's detail. Rows are keyed by
 * PERSONREF, which serves as the detail id, leads the first header order and fills every id of the
 * FamilyPerson that personOf returns. The list opens when the browser is made. The destructor
 * closes all of the module's datasets, not only the list.
 */
#include "fRy3.h"

#include "dmRy3.h"
#include "store/Dataset.h"
#include "widgets/ErrorReport.h"

#include <QAction>

namespace {

// A single constant for PERSONREF keeps the spec's detailId, its first header order and personOf
// on the same column.
const QString fieldPerson = QStringLiteral("PERSONREF");

// BACKREF can be filtered on although it is not among the columns, and NAMEREF is among the
// columns but hidden.
FamilyBrowserSpec ry3Spec() {
    return {
        .name = "fmRy3",
        .grid = "gRy3",
        .view = "gRy3Tv",
        .ruleWindow = "RY3 browser",
        .menu = "puRy3",
        .filterEditor = "cfxRY3",
        .category = "Ry3",
        .hint = "Double click on row to select or press right mouse button for options",
        .actionNames = {"Ry3Filter", "Ry3AddtoNote", "Ry3AddtoPerson", "Ry3CreatePerson",
                        "Ry3CreateNote", "Ry3ViewPerson"},
        .columns = {{"PERSONREF", "IID"},
                    {"NAMEREF", "ID"},
                    {"SURNAME", "Surname"},
                    {"FIRST", "First Name"},
                    {"SECOND", "Second Name"},
                    {"SEX", "Gender"},
                    {"BORN_YMD", "Born"},
                    {"DIED_YMD", "Died"},
                    {"DECEASED", "Living"}},
        .hidden = {"NAMEREF"},
        // The names order by the name index (surname, then given names); the IID by the file's
        // own order.
        .headerOrders = {{fieldPerson, QStringLiteral("NAMEREF")},
                         {QStringLiteral("SURNAME"), QStringLiteral("FIRST"),
                          QStringLiteral("SECOND")},
                         {QStringLiteral("FIRST"), QStringLiteral("SURNAME"),
                          QStringLiteral("SECOND")}},
        .filterColumns = {{"PERSONREF", "IID"},
                          {"SURNAME", "Surname", "ry3_name"},
                          {"FIRST", "First Name", "ry3_name"},
                          {"SECOND", "Second Name", "ry3_name"},
                          {"SEX", "Gender", "ry3_gender"},
                          {"BORN_YMD", "Born", "ry3_date"},
                          {"DIED_YMD", "Died", "ry3_date"},
                          {"BACKREF", "Back reference"}},
        .person = &TfmRy3::personOf,
        .detailId = [](const Dataset& row) { return row.integer(fieldPerson); },
        .createPersonRefresh = PersonsRefresh::AfterInsertOnly,
        .addToPersonRefreshes = false,
    };
}

} // namespace

// The callback forwards a PERSONREF to ShowRy3Person. It captures dmRy3 by reference, so the data
// module must outlive the browser.
TfmRy3::TfmRy3(TdmRy3& dmRy3, Tdm& dm, AppState& state, QWidget* parent)
    : FamilyBrowser(
          ry3Spec(), dmRy3.tbControl, dm, state,
          [&dmRy3](qint64 personRef) { dmRy3.ShowRy3Person(personRef); }, parent)
    , dmRy3_(dmRy3) {
    // A newly read folder opens filtered by its base condition again.
    connect(&dmRy3_, &TdmRy3::connectionChanged, this,
            [this] { FilterPersons->setText(QStringLiteral("Apply &Filter")); });
    runReportingErrors([this] { dmRy3_.openList(); });
}

TfmRy3::~TfmRy3() {
    // Closing goes through CloseRy3Datasets rather than a list-only close, so the datasets the
    // detail window uses are closed along with the browser.
    runReportingErrors([this] { dmRy3_.CloseRy3Datasets(); });
}

// All three ids are PERSONREF. The given names join FIRST and SECOND with a space, and the name
// adds the surname and trims only the ends. For example, FIRST "John", SECOND "Henry" and SURNAME
// "Smith" give "John Henry" and "John Henry Smith".
FamilyPerson TfmRy3::personOf(const Dataset& row) {
    const qint64 personRef = row.integer(fieldPerson);
    const QString surname = row.text(QStringLiteral("SURNAME"));
    const QString given =
        row.text(QStringLiteral("FIRST")) + u' ' + row.text(QStringLiteral("SECOND"));
    return {.noteRecordId = personRef,
            .noteRin = personRef,
            .includedRin = personRef,
            .name = (given + u' ' + surname).trimmed(),
            .surname = surname,
            .givenNames = given};
}
