/*
 * Builds the browser of a Legacy person list by filling a FamilyBrowserSpec and handing it to
 * FamilyBrowser, together with the data module's ado_control dataset and a callback that opens a
 * person's detail. The spec names the widgets, columns, filters and actions of the browser.
 * personOf turns a list row into the FamilyPerson used for transfers. The list is opened when the
 * browser is made and closed when it is destroyed.
 */
#include "fLegacy.h"

#include "dmLegacy.h"
#include "store/Dataset.h"
#include "widgets/ErrorReport.h"

#include <QAction>

namespace {

// Both ID and IDIR are listed under hidden, yet personOf reads both and detailId reads ID. The two
// refresh settings at the end differ from those in the RY3 spec.
FamilyBrowserSpec legacySpec() {
    return {
        .name = "fmLegacy",
        .grid = "gLegacy",
        .view = "gLegacyTv",
        .ruleWindow = "Legacy browser",
        .menu = "puLegacy",
        .filterEditor = "cxfLegacy",
        .category = "Legacy",
        .hint = "Click right mouse button for options",
        .actionNames = {"FilterPersons", "AddtoNote", "AddtoPerson", "CreatePerson", "CreateNote",
                        "ViewPerson"},
        .columns = {{"ID"},
                    {"IDIR", "RIN"},
                    {"Surname"},
                    {"GivenName"},
                    {"Gender"},
                    {"BirthD", "Born"},
                    {"DeathD", "Died"},
                    {"BuriedD", "Buried"},
                    {"Living"}},
        .hidden = {"ID", "IDIR"},
        .headerOrders = {{QStringLiteral("IDIR")},
                         {QStringLiteral("Surname"), QStringLiteral("GivenName")},
                         {QStringLiteral("GivenName"), QStringLiteral("Surname")}},
        .filterColumns = {{"IDIR", "RIN"},
                          {"Surname", "Surname"},
                          {"GivenName", "Given Name"},
                          {"Gender", "Gender", "legacy_gender"},
                          {"BirthD", "Born", "legacy_date"},
                          {"DeathD", "Died", "legacy_date"},
                          {"BuriedD", "Buried", "legacy_date"},
                          {"Living", "Living", "legacy_living"}},
        .person = &TfmLegacy::personOf,
        .detailId = [](const Dataset& row) { return row.integer(QStringLiteral("ID")); },
        .createPersonRefresh = PersonsRefresh::Always,
        .addToPersonRefreshes = true,
    };
}

} // namespace

// The callback given to FamilyBrowser forwards an id to ShowLegacyPerson. It captures dmLegacy by
// reference, as the dmLegacy_ member also holds it, so the data module must outlive the browser.
TfmLegacy::TfmLegacy(TdmLegacy& dmLegacy, Tdm& dm, AppState& state, QWidget* parent)
    : FamilyBrowser(
          legacySpec(), dmLegacy.ado_control, dm, state,
          [&dmLegacy](qint64 id) { dmLegacy.ShowLegacyPerson(id); }, parent)
    , dmLegacy_(dmLegacy) {
    // A newly read file opens filtered by its base condition again.
    connect(&dmLegacy_, &TdmLegacy::connectionChanged, this,
            [this] { FilterPersons->setText(QStringLiteral("Apply &Filter")); });
    // Opening the list here pairs with closeList in the destructor; both calls go through
    // runReportingErrors.
    runReportingErrors([this] { dmLegacy_.openList(); });
}

TfmLegacy::~TfmLegacy() {
    runReportingErrors([this] { dmLegacy_.closeList(); });
}

// ID supplies both the note record id and the included RIN, while IDIR supplies the note RIN. The
// name joins the given name and surname and trims the ends, so given "Mary" with an empty surname
// gives "Mary" rather than "Mary ".
FamilyPerson TfmLegacy::personOf(const Dataset& row) {
    const qint64 id = row.integer(QStringLiteral("ID"));
    const QString surname = row.text(QStringLiteral("Surname"));
    const QString given = row.text(QStringLiteral("GivenName"));
    return {.noteRecordId = id,
            .noteRin = row.integer(QStringLiteral("IDIR")),
            .includedRin = id,
            .name = (given + u' ' + surname).trimmed(),
            .surname = surname,
            .givenNames = given};
}
