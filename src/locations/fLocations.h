#pragma once

#include <QDialog>

#include <functional>
#include <optional>

class ListPage;
class QAction;
class QLabel;
class QPushButton;
struct AppState;
class Tdm;
enum class LocationDetailMode;

// The Locations window's modes, its "tag" when shown.
enum class LocationsMode { Manage = 0, Select = 1 };

// "Locations": the Location master in one list ordered by name, used to keep the list (manage
// mode: New, Delete, Details, View Map and Merge) or to choose one location (select mode:
// Select). A double-click or Enter on a row shows its details, or in select mode chooses it.
class TfmLocations : public QDialog {
    Q_OBJECT
public:
    // `showMap` shows a location text on the web map.
    TfmLocations(AppState& state, Tdm& dm, std::function<void(const QString& location)> showMap,
                 QWidget* parent = nullptr);

    LocationsMode mode() const;
    // The LID the user chose with Select; nothing after Cancel or closing the window.
    std::optional<qint64> chosenLocation() const { return chosen_; }

    ListPage* gLocations;
    QLabel* lblSelect;
    QPushButton* btnCancel;
    QAction *aLocationNew, *aLocationDelete, *aLocationDetails, *aLocationMap, *aLocationMerge,
        *aLocationSelect;

public Q_SLOTS:
    void LocationNewExecute();
    void LocationDeleteExecute();
    void LocationDetailsExecute();
    void LocationMapExecute();
    void LocationMergeExecute();
    void LocationSelectExecute();
    void gLocationsDblClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The focused row's LID; 0 for none.
    qint64 focusedLocation() const;
    void ShowLocationDetail(LocationDetailMode mode, qint64 id);

    AppState& state_;
    Tdm& dm_;
    std::function<void(const QString&)> showMap_;
    std::optional<qint64> chosen_;
};

// The Locations window in manage mode, as the main window's Location Master command shows it.
void manageLocations(AppState& state, Tdm& dm, QWidget* parent,
                     std::function<void(const QString& location)> showMap);
