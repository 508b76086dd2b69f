/*
 * Builds the Locations dialog over the shared tbLocations dataset and the functions that open it.
 * showLocations prepares that dataset by ordering it by Location, opening it and moving to a LID,
 * then shows the dialog modally with the mode passed as an int, and puts the dataset back on the
 * way out. mode() reads the mode from the window's "tag" property. Every command acts on the
 * dataset's current row through focusedLocation and hands detail, merge or delete work to
 * TfmLocationsDetail or LocationLinks before refreshing the list. Select stores the row's LID in
 * chosen_ and accepts, and pickLocation returns that value.
 */
#include "fLocations.h"

#include "locations/LocationLinks.h"
#include "locations/LocationPicker.h"
#include "locations/fLocationsDetail.h"
#include "store/AppState.h"
#include "store/datamod.h"
#include "ui/MessageBoxes.h"
#include "widgets/Actions.h"
#include "widgets/ListPage.h"
#include "widgets/ModalWindow.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScopeGuard>
#include <QToolButton>
#include <QVBoxLayout>

TfmLocations::TfmLocations(AppState& state, Tdm& dm,
                           std::function<void(const QString& location)> showMap, QWidget* parent)
    : QDialog(parent)
    , state_(state)
    , dm_(dm)
    , showMap_(std::move(showMap)) {
    setObjectName(QStringLiteral("fmLocations"));
    setWindowTitle(QStringLiteral("Locations"));
    // Each spec names the member that receives the created action, its object name, text, icon
    // theme name and the slot it triggers.
    const ActionSpec specs[] = {
        {&aLocationNew, "aLocationNew", "New", "", {}, "document-new",
         command(this, &TfmLocations::LocationNewExecute)},
        {&aLocationDelete, "aLocationDelete", "Delete", "", {}, "edit-delete",
         command(this, &TfmLocations::LocationDeleteExecute)},
        {&aLocationDetails, "aLocationDetails", "Details", "", {}, "document-properties",
         command(this, &TfmLocations::LocationDetailsExecute)},
        {&aLocationMap, "aLocationMap", "View Map", "", {}, "find-location",
         command(this, &TfmLocations::LocationMapExecute)},
        {&aLocationMerge, "aLocationMerge", "Merge", "", {}, "merge",
         command(this, &TfmLocations::LocationMergeExecute)},
        {&aLocationSelect, "aLocationSelect", "Select", "", {}, "dialog-ok-apply",
         command(this, &TfmLocations::LocationSelectExecute)},
    };
    const ActionList actions = makeActions(this, specs);

    // LID is hidden but stays in the list's data, because focusedLocation reads it for every
    // command.
    gLocations = new ListPage({.name = "gLocations",
                               .viewName = "gLocationsTV",
                               .dataset = dm_.tbLocations,
                               .columns = {{"LID", "ID"}, {"Location", "Location"}},
                               .hidden = {"LID"},
                               .fixed = {"LID", "Location"},
                               .searchColumn = "Location",
                               .hint = QString()},
                              this);
    gLocations->applySettings(state_.SystemSettings);
    // A double-click or Enter arrives as viewRequested, and gLocationsDblClick chooses between
    // selecting and viewing details by mode.
    connect(gLocations, &ListPage::viewRequested, this, &TfmLocations::gLocationsDblClick);

    auto* side = new QVBoxLayout;
    for (QAction* action : actions.all()) {
        auto* button = new QToolButton(this);
        // The button name is "btn" plus the action text without spaces, so "View Map" gives
        // "btnViewMap".
        button->setObjectName(QStringLiteral("btn") + action->text().remove(QLatin1Char(' ')));
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        side->addWidget(button);
    }
    side->addStretch();

    lblSelect = new QLabel(this);
    lblSelect->setObjectName(QStringLiteral("lblSelect"));
    lblSelect->setWordWrap(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // With auto-default off, Enter pressed in the dialog is not taken by Cancel.
    btnCancel->setAutoDefault(false);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(lblSelect, 1);
    bottom->addWidget(btnCancel);

    auto* top = new QHBoxLayout;
    top->addWidget(gLocations, 1);
    top->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top, 1);
    layout->addLayout(bottom);
    resize(560, 460);
}

// Any tag other than Select's value, including a missing tag that converts to 0, counts as Manage.
LocationsMode TfmLocations::mode() const {
    return property("tag").toInt() == int(LocationsMode::Select) ? LocationsMode::Select
                                                                 : LocationsMode::Manage;
}

void TfmLocations::showEvent(QShowEvent* event) {
    // Visibility depends on the mode, so it is applied at show time, when mode() reads the tag.
    QDialog::showEvent(event);
    const bool selecting = mode() == LocationsMode::Select;
    for (QAction* managing :
         {aLocationNew, aLocationDelete, aLocationDetails, aLocationMap, aLocationMerge})
        managing->setVisible(!selecting);
    aLocationSelect->setVisible(selecting);
    // The side panel's buttons show only the commands of the mode.
    for (QToolButton* button : findChildren<QToolButton*>(QString(), Qt::FindDirectChildrenOnly))
        button->setVisible(button->defaultAction() && button->defaultAction()->isVisible());
    lblSelect->setText(selecting ? QStringLiteral("Highlight the location required then click "
                                                  "on the SELECT button to choose.")
                                 : QStringLiteral("Double click on row to EDIT "));
}

qint64 TfmLocations::focusedLocation() const {
    const Dataset& locations = *dm_.tbLocations;
    // Returns 0 for an empty list, and every caller treats a value that is not positive as nothing
    // to act on.
    return locations.isEmpty() ? 0 : locations.integer(QStringLiteral("LID"));
}

void TfmLocations::ShowLocationDetail(LocationDetailMode mode, qint64 id) {
    Dataset& locations = *dm_.tbLocations;
    // The shared dataset is moved to the row first, because the detail window works on whatever
    // row tbLocations is on. New and Merge pass 0 and leave the position unchanged.
    if (id > 0)
        locations.locate(QStringLiteral("LID"), id);
    {
        // The window is scoped so that it is destroyed before the dataset is cancelled and
        // refreshed below.
        TfmLocationsDetail window(dm_, mode, showMap_, this);
        showModalWindow(window, TfmLocationsDetail::windowMode(mode));
    }
    // Closing the details leaves nothing pending.
    locations.cancel();
    // Reloads the list so that added, changed or merged locations show.
    locations.refresh();
}

void TfmLocations::LocationNewExecute() {
    ShowLocationDetail(LocationDetailMode::New, 0);
}

void TfmLocations::LocationDetailsExecute() {
    if (const qint64 id = focusedLocation(); id > 0)
        ShowLocationDetail(LocationDetailMode::View, id);
}

void TfmLocations::LocationMergeExecute() {
    ShowLocationDetail(LocationDetailMode::Merge, 0);
}

void TfmLocations::LocationDeleteExecute() {
    const qint64 id = focusedLocation();
    if (id <= 0)
        return;
    // The counts are taken before asking, so the confirmation can name how many entries and events
    // use the location.
    const LocationUse use = locationUse(dm_.dBase, id);
    const QString what =
        use.any() ? QStringLiteral("delete the Location %1, which is used by %2")
                        .arg(dm_.tbLocations->text(QStringLiteral("Location")), use.description())
                  : QStringLiteral("delete a Location");
    if (!ConfirmDeletion(what))
        return;
    // deleteLocation writes through dBase rather than the dataset, so the list must be refreshed
    // to drop the row.
    deleteLocation(dm_.dBase, id);
    dm_.tbLocations->refresh();
}

void TfmLocations::LocationMapExecute() {
    const QString location = dm_.tbLocations->isEmpty()
                                 ? QString()
                                 : dm_.tbLocations->text(QStringLiteral("Location"));
    // pickLocation passes an empty callback, so in select mode this does nothing even if it is
    // triggered.
    if (!location.isEmpty() && showMap_)
        showMap_(location);
}

void TfmLocations::LocationSelectExecute() {
    // Only a positive LID is accepted; on an empty list chosen_ stays empty and the window stays
    // open.
    if (const qint64 id = focusedLocation(); id > 0) {
        chosen_ = id;
        accept();
    }
}

void TfmLocations::gLocationsDblClick() {
    if (mode() == LocationsMode::Select)
        LocationSelectExecute();
    else
        LocationDetailsExecute();
}

// Openers --------------------------------------------------------------------------------------

namespace {

// Shows the window on tbLocations ordered by name, putting the dataset back as it found it.
std::optional<qint64> showLocations(AppState& state, Tdm& dm, QWidget* parent,
                                    LocationsMode mode, qint64 current,
                                    std::function<void(const QString&)> showMap) {
    // The dataset is shared with the rest of the program, so its open state, order and direction
    // are saved before this window changes them.
    Dataset& locations = *dm.tbLocations;
    const bool wasOpen = locations.active();
    const QStringList order = locations.order();
    const bool descending = locations.orderDescending();
    locations.setOrder({QStringLiteral("Location")});
    locations.open();
    // The guard runs however this function is left, including by an exception. It cancels pending
    // edits, restores the saved order and closes the dataset only if it was closed on entry.
    const auto restore = qScopeGuard([&] {
        locations.cancel();
        locations.setOrder(order, descending);
        if (!wasOpen)
            locations.close();
    });
    // A current of 0 skips locate and leaves the dataset on whatever row open left it on.
    if (current > 0)
        locations.locate(QStringLiteral("LID"), current);
    TfmLocations window(state, dm, std::move(showMap), parent);
    showModalWindow(window, int(mode));
    // The window is still alive here; the result is empty unless Select accepted.
    return window.chosenLocation();
}

} // namespace

void manageLocations(AppState& state, Tdm& dm, QWidget* parent,
                     std::function<void(const QString& location)> showMap) {
    // Manage mode has no use for a chosen location, so the returned value is dropped.
    showLocations(state, dm, parent, LocationsMode::Manage, 0, std::move(showMap));
}

std::optional<qint64> pickLocation(AppState& state, Tdm& dm, QWidget* parent, qint64 current) {
    return showLocations(state, dm, parent, LocationsMode::Select, current, {});
}
