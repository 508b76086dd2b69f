#pragma once

#include "locations/Coordinates.h"
#include "widgets/DetailWindow.h"

#include <functional>
#include <optional>

class QGroupBox;
class QLabel;
class Tdm;

// What the Location Details window is opened for.
enum class LocationDetailMode { View = 0, New = 1, Merge = 2 };

// "Location Details": one location of tbLocations (its current row) shown, added, copied or
// edited, with its latitude and longitude in both forms; or, as "Merge Locations", the merge
// of one location into another.
//
// Browsing, every editor is read-only and New, Edit and Copy are enabled; while a row is being
// edited they are disabled and Save and Convert enabled. Saving an edited location rewrites the
// address parts of its Address Book entries in the same transaction. Closing the window leaves
// a pending row to the caller, which cancels it.
class TfmLocationsDetail : public DetailWindow {
    Q_OBJECT
public:
    // `showMap` shows a location text on the web map.
    TfmLocationsDetail(Tdm& dm, LocationDetailMode mode,
                       std::function<void(const QString& location)> showMap,
                       QWidget* parent = nullptr);

    // The DetailWindow mode the window is shown with for `mode`.
    static int windowMode(LocationDetailMode mode);

    QPushButton *btnNew, *btnCopy, *btnEdit, *btnSave, *btnMap, *btnConvert, *btnMerge,
        *btnCancel;
    QGroupBox *grpLocation, *grpCoordinates;
    QLineEdit *dbeCity, *dbeParish, *dbeState, *dbeCountry, *dbePostalCode;
    QPlainTextEdit* dbeNotes;
    QLineEdit *dbeLatitude, *dbeLongitude, *dbeLatitudeDec, *dbeLongitudeDec;
    QComboBox *cbLatDirection, *cbLngDirection;
    QWidget* pnlMerge;
    QComboBox *edSouce, *edDestination;

public Q_SLOTS:
    void aMapExecute();
    // Brings the form not typed into in step with the one typed into last.
    void aConvertExecute();
    void aMergeExecute();

protected:
    bool canSave() override;
    void rowStarted() override;
    void beforeSave() override;
    void postRow() override;
    void showEvent(QShowEvent* event) override;

private:
    // The editors of one axis, and which of its forms the user typed into last.
    struct AxisEditors {
        Axis axis;
        QLineEdit* dms;
        QComboBox* direction;
        QLineEdit* decimal;
        const char* dmsField;
        const char* directionField;
        const char* decimalField;
        enum class Typed { Neither, Standard, Metric } typedLast = Typed::Neither;
    };
    // A coordinate as it will be stored.
    struct AxisValues {
        double dms;
        QString direction;
        double decimal;
    };

    QGroupBox* buildLocationGroup();
    QGroupBox* buildCoordinatesGroup();
    QComboBox* directionEditor(const char* name, const QString& field, const QString& letters);
    void watchTyping(AxisEditors& editors);
    QWidget* buildMergePanel();
    void fillMergeChoices();
    void setLocationState(bool editing);
    // The axis's values in step, or nothing after telling the user what is wrong.
    std::optional<AxisValues> readAxis(const AxisEditors& editors);
    // Writes both axes in step into the row; false after telling the user what is wrong.
    bool writeCoordinates();
    bool duplicateLocation();

    Tdm& dm_;
    LocationDetailMode mode_;
    std::function<void(const QString&)> showMap_;
    AxisEditors latitude_;
    AxisEditors longitude_;
};
