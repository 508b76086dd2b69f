/*
 * Implements the Location Details window, a DetailWindow on the shared tbLocations dataset. In New
 * and View mode it edits the current location; in Merge mode it hides the editors and offers two
 * name lists for mergeLocations. Editors are bound to dataset fields through the binder, and
 * button enabling follows the dataset's editing flag through stateChanged. Latitude and longitude
 * each have a standard form (a DMS number and a direction) and a metric form (decimal degrees).
 * watchTyping records which form the user typed last, so readAxis and writeCoordinates can derive
 * the other form from it. canSave validates the row, beforeSave writes the coordinates into it,
 * and postRow stores it and copies its parts to linked entries in one transaction.
 */
#include "fLocationsDetail.h"

#include "locations/LocationLinks.h"
#include "store/Dataset.h"
#include "store/datamod.h"
#include "ui/MessageBoxes.h"
#include "widgets/FieldBinder.h"
#include "widgets/Icons.h"

#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace {

// One title shared by every validation notice in this window.
const QString inputError = QStringLiteral("Input Error");

// The tooltip and the status tip get the same hint, so it shows on hover and in a status bar.
void setHint(QPushButton* button, const char* icon, const QString& hint) {
    button->setIcon(themeIcon(icon));
    button->setToolTip(hint);
    button->setStatusTip(hint);
}

} // namespace

TfmLocationsDetail::TfmLocationsDetail(Tdm& dm, LocationDetailMode mode,
                                       std::function<void(const QString& location)> showMap,
                                       QWidget* parent)
    : DetailWindow(*dm.tbLocations, QStringLiteral("Location Details"), parent)
    , dm_(dm)
    , mode_(mode)
    , showMap_(std::move(showMap)) {
    setObjectName(QStringLiteral("fmLocationsDetail"));
    btnNew = addNewButton("btnNew", QStringLiteral("New"));
    setHint(btnNew, "document-new", QStringLiteral("Create a new location"));
    btnCopy = addCopyButton("btnCopy", QStringLiteral("Copy"));
    setHint(btnCopy, "edit-copy", QStringLiteral("Copy the current record as a new location"));
    btnEdit = addEditButton("btnEdit", QStringLiteral("Edit"));
    setHint(btnEdit, "document-edit", QStringLiteral("Edit the current location"));
    btnSave = addSaveButton("btnSave", QStringLiteral("Save"));
    setHint(btnSave, "document-save", QStringLiteral("Save the current location details"));
    btnMap = addCommandButton("btnMap", QStringLiteral("View Map"));
    setHint(btnMap, "find-location", QStringLiteral("Display a map for the selected location"));
    // Map and Convert are connected here; the New, Copy, Edit, Save and Cancel buttons come from
    // DetailWindow's helpers and are not connected in this file.
    connect(btnMap, &QPushButton::clicked, this, &TfmLocationsDetail::aMapExecute);
    btnConvert = addCommandButton("btnConvert", QStringLiteral("Convert"));
    setHint(btnConvert, "view-refresh", QStringLiteral("Convert the latitude and longitude values"));
    connect(btnConvert, &QPushButton::clicked, this, &TfmLocationsDetail::aConvertExecute);

    addWidget(grpLocation = buildLocationGroup());
    addWidget(grpCoordinates = buildCoordinatesGroup());
    auto* footnote = new QLabel(QStringLiteral("Fields marked * are mandatory "), this);
    footnote->setObjectName(QStringLiteral("lblMandatory"));
    addWidget(footnote);
    addWidget(pnlMerge = buildMergePanel());
    btnCancel = addCancelButton("btnCancel", QStringLiteral("Cancel"));
    setHint(btnCancel, "dialog-cancel", QStringLiteral("Cancel all edits and close the dialog"));
    setFirstEditor(dbeCity);

    const bool merging = mode_ == LocationDetailMode::Merge;
    pnlMerge->setVisible(merging);
    // In Merge mode the editing buttons, both groups and the footnote are hidden, leaving the
    // merge panel and Cancel.
    for (QWidget* editing : std::initializer_list<QWidget*>{
             btnNew, btnCopy, btnEdit, btnSave, btnConvert, btnMap, grpLocation, grpCoordinates,
             footnote})
        editing->setVisible(!merging);
    if (merging) {
        setWindowTitle(QStringLiteral("Merge Locations"));
        // Only Merge mode fills the name lists, so the other modes never run that query.
        fillMergeChoices();
    }
    // Enabling follows every state change and is also applied once now, because the dataset may
    // already be editing when the window is built.
    connect(&dataset(), &Dataset::stateChanged, this,
            [this] { setLocationState(dataset().editing()); });
    setLocationState(dataset().editing());
}

int TfmLocationsDetail::windowMode(LocationDetailMode mode) {
    // Only New asks DetailWindow for a new row; View and Merge show the current one.
    return mode == LocationDetailMode::New ? NewRow : ShowRow;
}

// Editors ------------------------------------------------------------------------------------

QGroupBox* TfmLocationsDetail::buildLocationGroup() {
    auto* group = new QGroupBox(QStringLiteral(" Location "), this);
    group->setObjectName(QStringLiteral("grpLocation"));
    auto* form = new QFormLayout(group);
    dbeCity = textEditor("dbeCity", QStringLiteral("City"));
    dbeParish = textEditor("dbeParish", QStringLiteral("Parish"));
    dbeState = textEditor("dbeState", QStringLiteral("State"));
    dbeCountry = textEditor("dbeCountry", QStringLiteral("Country"));
    dbePostalCode = textEditor("dbePostalCode", QStringLiteral("PostalCode"));
    dbeNotes = new QPlainTextEdit(this);
    dbeNotes->setObjectName(QStringLiteral("dbeNotes"));
    // Tab moves the focus instead of inserting a tab, and the memo is four text lines tall.
    dbeNotes->setTabChangesFocus(true);
    dbeNotes->setFixedHeight(dbeNotes->fontMetrics().lineSpacing() * 4);
    binder()->bindMemo(dbeNotes, QStringLiteral("Notes"));
    form->addRow(QStringLiteral("City/Town"), dbeCity);
    form->addRow(QStringLiteral("Parish/County"), dbeParish);
    form->addRow(QStringLiteral("State/Province"), dbeState);
    // Country is the only field marked mandatory, which matches the check in canSave.
    form->addRow(QStringLiteral("Country *"), dbeCountry);
    form->addRow(QStringLiteral("Postal Code"), dbePostalCode);
    form->addRow(QStringLiteral("Notes"), dbeNotes);
    dbeCity->setMinimumWidth(dbeCity->fontMetrics().averageCharWidth() * 40);
    return group;
}

QComboBox* TfmLocationsDetail::directionEditor(const char* name, const QString& field,
                                               const QString& letters) {
    // The list offers the first and last letters, so "NS" gives N and S. The validator pattern
    // then becomes "[NSns]?", which accepts one letter in either case or nothing. An empty
    // direction is allowed and is resolved later by readAxis.
    QComboBox* editor = comboEditor(name, field, {letters.left(1), letters.right(1)});
    editor->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[%1]?").arg(letters + letters.toLower())), editor));
    editor->setMaximumWidth(editor->fontMetrics().averageCharWidth() * 8);
    return editor;
}

QGroupBox* TfmLocationsDetail::buildCoordinatesGroup() {
    auto* group = new QGroupBox(QStringLiteral(" Latitude && Longitude "), this);
    group->setObjectName(QStringLiteral("grpCoordinates"));
    dbeLatitude = textEditor("dbeLatitude", QStringLiteral("Latitude"));
    cbLatDirection = directionEditor("cbLatDirection", QStringLiteral("LatDirection"),
                                     QStringLiteral("NS"));
    dbeLongitude = textEditor("dbeLongitude", QStringLiteral("Longitude"));
    cbLngDirection = directionEditor("cbLngDirection", QStringLiteral("LngDirection"),
                                     QStringLiteral("EW"));
    dbeLatitudeDec = textEditor("dbeLatitudeDec", QStringLiteral("LatitudeDec"));
    dbeLongitudeDec = textEditor("dbeLongitudeDec", QStringLiteral("LongitudeDec"));
    // Each bundle holds the axis, its three editors and the dataset fields they write, so readAxis
    // and writeCoordinates handle both axes with the same code.
    latitude_ = {Axis::Latitude, dbeLatitude, cbLatDirection, dbeLatitudeDec,
                 "Latitude", "LatDirection", "LatitudeDec"};
    longitude_ = {Axis::Longitude, dbeLongitude, cbLngDirection, dbeLongitudeDec,
                  "Longitude", "LngDirection", "LongitudeDec"};
    // The connections capture references to latitude_ and longitude_, which live as long as this
    // window.
    watchTyping(latitude_);
    watchTyping(longitude_);

    auto* grid = new QGridLayout(group);
    auto* standard = new QLabel(QStringLiteral("Standard"), group);
    auto* metric = new QLabel(QStringLiteral("Metric"), group);
    QFont bold = standard->font();
    bold.setBold(true);
    standard->setFont(bold);
    metric->setFont(bold);
    // Row 0 puts "Standard" over columns 1 to 3 (the DMS number, the direction and the format
    // hint) and "Metric" over column 4.
    grid->addWidget(standard, 0, 1, 1, 3);
    grid->addWidget(metric, 0, 4);
    int row = 1;
    for (const auto& [label, editors, form] :
         {std::tuple{QStringLiteral("Latitude"), &latitude_, QStringLiteral("[DDMMSS]")},
          std::tuple{QStringLiteral("Longitude"), &longitude_, QStringLiteral("[DDDMMSS]")}}) {
        grid->addWidget(new QLabel(label, group), row, 0);
        grid->addWidget(editors->dms, row, 1);
        grid->addWidget(editors->direction, row, 2);
        grid->addWidget(new QLabel(form, group), row, 3);
        grid->addWidget(editors->decimal, row, 4);
        ++row;
    }
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(4, 1);
    return group;
}

void TfmLocationsDetail::watchTyping(AxisEditors& editors) {
    // textEdited and textActivated fire only on user input, not when the binder loads a row, so
    // typedLast records only what the user typed. A later edit in the other form overwrites it.
    const auto typed = [&editors](AxisEditors::Typed form) {
        return [&editors, form] { editors.typedLast = form; };
    };
    connect(editors.dms, &QLineEdit::textEdited, this, typed(AxisEditors::Typed::Standard));
    // Typing into the combo and picking from its list both count as standard input.
    connect(editors.direction->lineEdit(), &QLineEdit::textEdited, this,
            typed(AxisEditors::Typed::Standard));
    connect(editors.direction, &QComboBox::textActivated, this,
            typed(AxisEditors::Typed::Standard));
    connect(editors.decimal, &QLineEdit::textEdited, this, typed(AxisEditors::Typed::Metric));
}

QWidget* TfmLocationsDetail::buildMergePanel() {
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("pnlMerge"));
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* form = new QFormLayout;
    edSouce = new QComboBox(panel);
    edSouce->setObjectName(QStringLiteral("edSouce"));
    edDestination = new QComboBox(panel);
    edDestination->setObjectName(QStringLiteral("edDestination"));
    for (QComboBox* choice : {edSouce, edDestination})
        choice->setMinimumContentsLength(40);
    form->addRow(QStringLiteral("Location"), edSouce);
    form->addRow(QStringLiteral("Replace with ..."), edDestination);
    layout->addLayout(form);
    auto* instructions = new QLabel(
        QStringLiteral("1. Select the original location to be removed from the Location drop "
                       "down list.\n2. Select the destination location from the Replace With "
                       "drop down list.\n3. Click select the Merge button to merge the "
                       "Locations.\n\nNote : This action will replace the original location "
                       "with the Replace With location wherever it appears within Pelmar."),
        panel);
    instructions->setObjectName(QStringLiteral("lblMergeInstructions"));
    instructions->setWordWrap(true);
    layout->addWidget(instructions);
    btnMerge = new QPushButton(QStringLiteral("Merge"), panel);
    btnMerge->setObjectName(QStringLiteral("btnMerge"));
    btnMerge->setAutoDefault(false);
    btnMerge->setIcon(themeIcon("merge"));
    connect(btnMerge, &QPushButton::clicked, this, &TfmLocationsDetail::aMergeExecute);
    layout->addWidget(btnMerge, 0, Qt::AlignRight);
    return panel;
}

void TfmLocationsDetail::fillMergeChoices() {
    QStringList names;
    // Names are ordered by casefold(LOCATION), with the exact text breaking ties, so the order is
    // fixed.
    for (Statement locations = dm_.dBase.prepare(QStringLiteral(
             "SELECT LOCATION FROM pelloc ORDER BY casefold(LOCATION), LOCATION"));
         locations.next();)
        names << locations.value(0).toString();
    for (QComboBox* choice : {edSouce, edDestination}) {
        choice->clear();
        choice->addItems(names);
        // Index -1 leaves both choices blank, so Merge is refused until the user picks two names.
        choice->setCurrentIndex(-1);
    }
}

// States ---------------------------------------------------------------------------------------

void TfmLocationsDetail::setLocationState(bool editing) {
    // New, Edit and Copy work only while browsing; Save and Convert work only while editing.
    for (QPushButton* browsing : {btnNew, btnEdit, btnCopy})
        browsing->setEnabled(!editing);
    btnSave->setEnabled(editing);
    btnConvert->setEnabled(editing);
    // Map is disabled on every state change; only showEvent enables it again, in View mode while
    // the row is not being edited.
    btnMap->setEnabled(false);
    binder()->setReadOnly(!editing);
}

void TfmLocationsDetail::showEvent(QShowEvent* event) {
    DetailWindow::showEvent(event);
    if (mode_ == LocationDetailMode::View && !dataset().editing())
        btnMap->setEnabled(true);
}

void TfmLocationsDetail::rowStarted() {
    // A new row starts with neither form typed, so a Convert without typing keeps both forms as
    // they were loaded.
    latitude_.typedLast = longitude_.typedLast = AxisEditors::Typed::Neither;
}

// Coordinates ----------------------------------------------------------------------------------

std::optional<TfmLocationsDetail::AxisValues>
TfmLocationsDetail::readAxis(const AxisEditors& editors) {
    const auto number = [&](QLineEdit* editor, const std::variant<double, QString>& parsed)
        -> std::optional<double> {
        // A parse problem is shown and focuses its editor; the caller stops at the first failure,
        // so only one notice appears.
        if (const QString* problem = std::get_if<QString>(&parsed)) {
            ShowNotice(NoticeKind::Information, inputError, *problem);
            editor->setFocus();
            return std::nullopt;
        }
        return std::get<double>(parsed);
    };
    const std::optional<double> dms =
        number(editors.dms, parseDms(editors.axis, editors.dms->text()));
    if (!dms)
        return std::nullopt;
    const std::optional<double> decimal =
        number(editors.decimal, parseDecimalDegrees(editors.axis, editors.decimal->text()));
    if (!decimal)
        return std::nullopt;
    // The direction is trimmed and upper-cased, so a typed "s" counts as "S".
    AxisValues values{*dms, editors.direction->currentText().trimmed().toUpper(), *decimal};
    switch (editors.typedLast) {
    // When the standard form was typed, an empty direction takes the one dmsCoordinate gives for 0
    // degrees, and the decimal is recomputed from the DMS value. For example, 513000 with "S"
    // gives -51.5.
    case AxisEditors::Typed::Standard:
        if (values.direction.isEmpty())
            values.direction = dmsCoordinate(editors.axis, 0).direction;
        values.decimal = decimalDegrees(values.dms, values.direction);
        break;
    // When the metric form was typed, both the DMS value and the direction come from the decimal.
    // For example, -0.5 on longitude gives 3000 (0°30'00") and "W".
    case AxisEditors::Typed::Metric: {
        const DmsCoordinate standard = dmsCoordinate(editors.axis, values.decimal);
        values.dms = standard.dms;
        values.direction = standard.direction;
        break;
    }
    // With nothing typed, both forms are kept as they were loaded, even if they disagree.
    case AxisEditors::Typed::Neither:
        break;
    }
    return values;
}

bool TfmLocationsDetail::writeCoordinates() {
    const std::optional<AxisValues> latitude = readAxis(latitude_);
    // Longitude is read only after latitude parses, so at most one notice is shown.
    const std::optional<AxisValues> longitude = latitude ? readAxis(longitude_) : std::nullopt;
    if (!latitude || !longitude)
        return false;
    // Nothing is written unless both axes are valid, so a bad longitude also leaves the latitude
    // fields untouched.
    for (auto [editors, values] : {std::pair{&latitude_, *latitude}, std::pair{&longitude_, *longitude}}) {
        dataset().setValue(QLatin1StringView(editors->dmsField), values.dms);
        dataset().setValue(QLatin1StringView(editors->directionField), values.direction);
        dataset().setValue(QLatin1StringView(editors->decimalField), values.decimal);
        // Resetting typedLast makes a second Convert keep the values just written instead of
        // deriving them again.
        editors->typedLast = AxisEditors::Typed::Neither;
    }
    return true;
}

void TfmLocationsDetail::aConvertExecute() {
    // The fields are read-only while browsing, so Convert writes only during an edit. A failed
    // read has already shown its notice.
    if (dataset().editing())
        writeCoordinates();
}

// Save -----------------------------------------------------------------------------------------

// A location is found by its composed name, so two with the same name cannot both be stored.
// Refusing here keeps the row for the user to correct, where the engine's refusal would
// cancel it.
bool TfmLocationsDetail::duplicateLocation() {
    const Dataset& row = dataset();
    // The name is cut to the Location field's size; with a 50-character field, only the first 50
    // characters are compared.
    const QString name = Tdm::composedLocation(row.text(QStringLiteral("City")),
                                               row.text(QStringLiteral("Parish")),
                                               row.text(QStringLiteral("State")),
                                               row.text(QStringLiteral("Country")))
                             .left(row.field(QStringLiteral("Location")).size);
    // "LID IS NOT ?" excludes the row itself. It still matches every stored location if the row's
    // LID is null, where "<>" would match nothing.
    const QVariant other =
        dm_.dBase.scalar(QStringLiteral("SELECT LID FROM pelloc WHERE LOCATION = ? AND LID IS NOT ?"),
                         {name, row.value(QStringLiteral("LID"))});
    if (!other.isValid())
        return false;
    ShowNotice(NoticeKind::Information, inputError,
               QStringLiteral("The Location %1 is already on file.\r\nChange the City/Town, "
                              "Parish/County, State/Province or Country to make it different.")
                   .arg(name));
    dbeCity->setFocus();
    return true;
}

bool TfmLocationsDetail::canSave() {
    // The checks run in order: Country, latitude, longitude, then the duplicate name. The first
    // failure shows its notice and stops the rest.
    if (dbeCountry->text().trimmed().isEmpty()) {
        ShowNotice(NoticeKind::Information, inputError,
                   QStringLiteral("A Country must be entered: fields marked * are mandatory."));
        dbeCountry->setFocus();
        return false;
    }
    // readAxis is used here only to validate; the values are discarded.
    return readAxis(latitude_) && readAxis(longitude_) && !duplicateLocation();
}

void TfmLocationsDetail::beforeSave() {
    // Writes both coordinate forms into the row, so the stored DMS and decimal values match the
    // form typed last.
    writeCoordinates();
}

void TfmLocationsDetail::postRow() {
    Dataset& row = dataset();
    // The state is read before post, because post ends the edit. Only edits of an existing
    // location copy its parts to linked entries; inserts skip the copy.
    const bool edited = row.state() == Dataset::State::Edit;
    // The transaction is held in an optional so the catch block can end it before the row is
    // reloaded.
    std::optional<Transaction> transaction(std::in_place, dm_.dBase);
    // post runs inside the transaction but outside the try block, so a failing post ends the
    // transaction through the optional's destructor, with no refresh.
    row.post();
    try {
        if (edited) {
            copyPartsToLinkedEntries(
                dm_.dBase, row.integer(QStringLiteral("LID")),
                {row.text(QStringLiteral("City")), row.text(QStringLiteral("Parish")),
                 row.text(QStringLiteral("State")), row.text(QStringLiteral("Country")),
                 row.text(QStringLiteral("PostalCode"))});
        }
        transaction->commit();
    } catch (...) {
        // The location's change goes back with its entries': show the row as it is stored.
        transaction.reset();
        row.refresh();
        throw;
    }
}

// Map and merge ----------------------------------------------------------------------------------

void TfmLocationsDetail::aMapExecute() {
    // The name comes from the dataset's Location field, and Map is enabled only while the row is
    // not being edited.
    const QString location = dataset().text(QStringLiteral("Location"));
    if (!location.isEmpty() && showMap_)
        showMap_(location);
}

void TfmLocationsDetail::aMergeExecute() {
    const QString source = edSouce->currentText();
    const QString destination = edDestination->currentText();
    // The choice is checked before the confirmation, so an incomplete choice never reaches the
    // question. mergeLocations checks it again and also reports names removed in the meantime.
    if (const auto problem = mergeChoiceProblem(source, destination)) {
        ShowNotice(NoticeKind::Information, inputError, *problem);
        return;
    }
    if (!AskYesNo(NoticeKind::Question, QStringLiteral("Confirm"),
                  QStringLiteral("You are about to permanently replace all occurrences of: "
                                 "\r\n\r\n") +
                      source + QStringLiteral("\r\n\r\nwith:\r\n\r\n") + destination +
                      QStringLiteral(".\r\n\r\nAre you sure that you want to proceed with this "
                                     "action?")))
        return;
    // A refused merge leaves the lists as they are, so the user can choose again.
    if (const auto problem = mergeLocations(dm_.dBase, source, destination)) {
        ShowNotice(NoticeKind::Information, QStringLiteral("Merge Cancelled"), *problem);
        return;
    }
    ShowMessage(QStringLiteral("Merge complete\r\n\r\nSelect OK to continue ..."));
    // The source name no longer exists, so both lists are refilled and the shared dataset
    // reloaded.
    fillMergeChoices();
    dm_.tbLocations->refresh();
}
