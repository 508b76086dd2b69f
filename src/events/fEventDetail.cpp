/*
 * The Event Detail window on tbEvents: an event type chosen from events.lst, a title, a date text
 * with a popup date builder, source and location choosers, and notes. The popup pnlDate holds a
 * date type and two rows of day, month and year; hiding it, by Close or by clicking outside the
 * popup, reaches eventFilter, which calls ComposeEventDate to write EventDate and SortDate when
 * the panel was changed while the event is being edited. The choosers write SID with SourceRef, or
 * LID, and the location's name is looked up again on every dataChanged. On insert, beforeSave
 * numbers the event.
 */
#include "fEventDetail.h"

#include "locations/LocationPicker.h"
#include "sources/fSourcesAvailable.h"
#include "store/AppState.h"
#include "store/datamod.h"
#include "widgets/ErrorReport.h"
#include "widgets/FieldBinder.h"

#include <QCollator>
#include <QComboBox>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

#include <algorithm>

namespace {

const QString fieldLid = QStringLiteral("LID");
const QString fieldSid = QStringLiteral("SID");
const QString fieldEid = QStringLiteral("EID");
const QString between = QStringLiteral("Between");

// A "..." button beside an editor; the caller connects its click.
QToolButton* ellipsisButton(const char* name, const QString& hint, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QStringLiteral("..."));
    button->setToolTip(hint);
    return button;
}

} // namespace

TfmEventDetail::TfmEventDetail(AppState& state, Tdm& dm, QWidget* parent)
    : DetailWindow(*dm.tbEvents, QStringLiteral("Event Detail"), parent)
    , state_(state)
    , dm_(dm) {
    setObjectName(QStringLiteral("fmEventDetail"));
    btnAdd = addNewButton("btnAdd", QStringLiteral("&Add"));
    btnEdit = addEditButton("btnEdit", QStringLiteral("&Edit     "));
    btnCopy = addCopyButton("btnCopy", QStringLiteral("&Copy    "));
    btnSave = addSaveButton("btnSave", QStringLiteral("&Save   "));

    // The types are read once, when the window is built.
    edEventType = addCombo("edEventType", QStringLiteral("Event Type"), QStringLiteral("Type"),
                           eventTypes(state_.ResourcesDir));
    edEventTitle = addText("edEventTitle", QStringLiteral("Event Title"), QStringLiteral("Name"));
    edpuDate = textEditor("edpuDate", QStringLiteral("EventDate"));
    btnDate = ellipsisButton("btnDate", QStringLiteral("Build the date from its parts"), this);
    connect(btnDate, &QToolButton::clicked, this, &TfmEventDetail::edpuDatePopup);
    addRow(QStringLiteral("Date"), buttonEditor(edpuDate, btnDate));
    edEventSource = textEditor("edEventSource", QStringLiteral("SourceRef"));
    btnSource = ellipsisButton("btnSource", QStringLiteral("Choose the source"), this);
    connect(btnSource, &QToolButton::clicked, this, &TfmEventDetail::edEventSourceButtonClick);
    addRow(QStringLiteral("Source"), buttonEditor(edEventSource, btnSource));
    // The location's name is looked up; the event keeps its number.
    edEventLocation = new QLineEdit(this);
    edEventLocation->setObjectName(QStringLiteral("edEventLocation"));
    edEventLocation->setReadOnly(true);
    btnLocation = ellipsisButton("btnLocation", QStringLiteral("Choose the location"), this);
    connect(btnLocation, &QToolButton::clicked, this, &TfmEventDetail::edEventLocationButtonClick);
    addRow(QStringLiteral("Location"), buttonEditor(edEventLocation, btnLocation));
    edNotes = addMemo("edNotes", QStringLiteral("Notes"), QStringLiteral("Notes"));
    setFirstEditor(edEventType);
    btnCancel = addCancelButton("btnCancel", QStringLiteral("Cancel"));

    // buildDatePanel also sets pnlDate itself before it creates any date part, because datePart
    // parents its spin boxes to that member.
    pnlDate = buildDatePanel();
    connect(&dataset(), &Dataset::stateChanged, this,
            [this] { setDetailState(dataset().editing()); });
    // The location's name is read from pelloc again whenever the dataset's data changes, for
    // example on moving to another event.
    connect(&dataset(), &Dataset::dataChanged, this, &TfmEventDetail::showLocation);
    // The initial state and location name, before any signal arrives.
    setDetailState(dataset().editing());
    showLocation();
}

QStringList TfmEventDetail::eventTypes(const QString& resourcesDir) {
    QFile file(QDir(resourcesDir).filePath(QStringLiteral("events.lst")));
    // Without the file the type list is empty.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    QStringList types;
    // Blank lines are skipped and every type is trimmed; Text mode turns CRLF line ends into plain
    // newlines first.
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        if (!line.trimmed().isEmpty())
            types << line.trimmed();
    }
    QCollator byName;
    byName.setCaseSensitivity(Qt::CaseInsensitive);
    // The collator orders by the current locale and ignores case: "baptism", "Birth" and "burial"
    // keep that order.
    std::sort(types.begin(), types.end(), byName);
    return types;
}

QWidget* TfmEventDetail::buttonEditor(QLineEdit* editor, QToolButton* button) {
    auto* row = new QWidget(this);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    // The editor takes the spare width; the button keeps its own size.
    layout->addWidget(editor, 1);
    layout->addWidget(button);
    return row;
}

// The editors show nothing for 0 and take no sign.
QSpinBox* TfmEventDetail::datePart(const char* name, int maximum) {
    // Needs pnlDate to be set already, so it is called only from buildDatePanel after the frame is
    // created.
    auto* part = new QSpinBox(pnlDate);
    part->setObjectName(QString::fromLatin1(name));
    part->setRange(0, maximum);
    part->setSpecialValueText(QStringLiteral(" "));
    part->setButtonSymbols(QAbstractSpinBox::NoButtons);
    // Any change, by the user or by code, marks the panel as changed.
    connect(part, &QSpinBox::valueChanged, this, [this] { dateChanged_ = true; });
    return part;
}

QFrame* TfmEventDetail::buildDatePanel() {
    // A Qt::Popup frame closes when the user clicks outside it, which hides it like Close does.
    pnlDate = new QFrame(this, Qt::Popup);
    pnlDate->setObjectName(QStringLiteral("pnlDate"));
    pnlDate->setFrameShape(QFrame::StyledPanel);
    edDateType = new QComboBox(pnlDate);
    edDateType->setObjectName(QStringLiteral("edDateType"));
    edDateType->addItems(eventDateTypes());
    // No type is selected at first, so the current text is empty.
    edDateType->setCurrentIndex(-1);
    edidy1 = datePart("edidy1", 31);
    edimt1 = datePart("edimt1", 12);
    ediyr1 = datePart("ediyr1", 9999);
    edidy2 = datePart("edidy2", 31);
    edimt2 = datePart("edimt2", 12);
    ediyr2 = datePart("ediyr2", 9999);
    lblAnd = new QLabel(QStringLiteral("and "), pnlDate);
    lblAnd->setObjectName(QStringLiteral("lblAnd"));
    btnShut = new QPushButton(QStringLiteral("Close"), pnlDate);
    btnShut->setObjectName(QStringLiteral("btnShut"));
    btnShut->setAutoDefault(false);
    connect(btnShut, &QPushButton::clicked, pnlDate, &QWidget::hide);

    auto* layout = new QGridLayout(pnlDate);
    layout->addWidget(new QLabel(QStringLiteral("Date Type"), pnlDate), 0, 0);
    layout->addWidget(edDateType, 0, 1, 1, 3);
    int column = 1;
    for (const char* heading : {"Day", "Month", "Year"})
        layout->addWidget(new QLabel(QString::fromLatin1(heading), pnlDate), 1, column++);
    column = 1;
    for (QSpinBox* part : {edidy1, edimt1, ediyr1})
        layout->addWidget(part, 2, column++);
    layout->addWidget(lblAnd, 3, 0);
    column = 1;
    for (QSpinBox* part : {edidy2, edimt2, ediyr2})
        layout->addWidget(part, 3, column++);
    layout->addWidget(btnShut, 4, 3);
    // A type change also marks the panel changed and shows or hides the second row.
    connect(edDateType, &QComboBox::currentTextChanged, this, [this] {
        dateChanged_ = true;
        edDateTypeChange();
    });
    // The window watches the panel so that its Hide event can build the date.
    pnlDate->installEventFilter(this);
    // Run once so the second row starts hidden, since no type is selected.
    edDateTypeChange();
    return pnlDate;
}

void TfmEventDetail::setDetailState(bool editing) {
    btnEdit->setEnabled(!editing);
    // The choosers work only while the event is being edited.
    for (QToolButton* choose : {btnDate, btnSource, btnLocation})
        choose->setEnabled(editing);
    setEditingButtons(editing);
}

EventDateParts TfmEventDetail::dateParts() const {
    return {edDateType->currentText(),
            {edidy1->value(), edimt1->value(), ediyr1->value()},
            {edidy2->value(), edimt2->value(), ediyr2->value()}};
}

void TfmEventDetail::edpuDatePopup() {
    // Reset on every opening, so closing the panel untouched keeps the existing date text.
    dateChanged_ = false;
    // The panel opens just below the date editor, in screen coordinates.
    pnlDate->move(edpuDate->mapToGlobal(QPoint(0, edpuDate->height())));
    pnlDate->show();
    edDateType->setFocus();
}

void TfmEventDetail::edDateTypeChange() {
    const bool range = edDateType->currentText() == between;
    lblAnd->setVisible(range);
    for (QSpinBox* part : {edidy2, edimt2, ediyr2})
        part->setVisible(range);
}

bool TfmEventDetail::eventFilter(QObject* watched, QEvent* event) {
    // Every hide builds the date; ComposeEventDate decides whether anything is written.
    if (watched == pnlDate && event->type() == QEvent::Hide)
        ComposeEventDate();
    return DetailWindow::eventFilter(watched, event);
}

// A panel closed without a change leaves the date text as it was, typed or built before.
void TfmEventDetail::ComposeEventDate() {
    if (!dateChanged_ || !dataset().editing())
        return;
    EventDateParts parts = dateParts();
    // The leading :: calls the free function in EventDate, not this member of the same name.
    const QString text = ::ComposeEventDate(parts);
    // Writes back the days the composer dropped; these setValue calls set dateChanged_ again,
    // which is why it is cleared after them.
    edidy1->setValue(parts.first.day);
    edidy2->setValue(parts.second.day);
    dateChanged_ = false;
    runReportingErrors([&] {
        dataset().setValue(QStringLiteral("EventDate"), text);
        // The sort key comes from the first row only; the second row of a "Between" date does not
        // change it.
        dataset().setValue(QStringLiteral("SortDate"), eventSortDate(parts.first));
    });
}

// Cancelling the Locations window leaves the event without a location.
void TfmEventDetail::edEventLocationButtonClick() {
    // Outside editing the click does nothing.
    if (!dataset().editing())
        return;
    runReportingErrors([this] {
        // The picker starts at the event's current location; value_or(0) turns a cancelled pick
        // into 0.
        const qint64 chosen =
            pickLocation(state_, dm_, this, dataset().integer(fieldLid)).value_or(0);
        dataset().setValue(fieldLid, chosen);
        showLocation();
    });
}

// The source's full title and its period, written together as the picker lists them.
void TfmEventDetail::edEventSourceButtonClick() {
    if (!dataset().editing())
        return;
    runReportingErrors([this] {
        if (!chooseSource(state_, dm_, TfmSourcesAvailable::ReturnMode, this) ||
            state_.SelectedSourceId <= 0)
            return;
        const qint64 sid = state_.SelectedSourceId;
        Statement source = dm_.dBase.prepare(
            QStringLiteral("SELECT TITLE_FULL, PERIOD FROM pelsrc WHERE SID = ?"), {sid});
        // A source number with no pelsrc row leaves the event unchanged.
        if (!source.next())
            return;
        dataset().setValue(fieldSid, sid);
        dataset().setValue(QStringLiteral("SourceRef"),
                           source.value(0).toString() + source.value(1).toString());
    });
}

// Shows the name of the event's location; an event whose location was deleted shows none.
void TfmEventDetail::showLocation() {
    // A row exists while the dataset is open and either being edited (a new row included) or not
    // empty.
    const bool hasRow = dataset().active() && (dataset().editing() || !dataset().isEmpty());
    const qint64 lid = hasRow ? dataset().integer(fieldLid) : 0;
    // A number without a pelloc row yields an empty name, as does 0.
    edEventLocation->setText(
        lid > 0
            ? dm_.dBase.scalar(QStringLiteral("SELECT LOCATION FROM pelloc WHERE LID = ?"), {lid})
                  .toString()
            : QString());
}

// Event numbers are unique: a new event, also a copy, takes the next one.
void TfmEventDetail::beforeSave() {
    // Insert covers both a new event and a copy.
    if (dataset().state() != Dataset::State::Insert)
        return;
    dataset().setValue(
        fieldEid, dm_.dBase.scalar(QStringLiteral("SELECT coalesce(max(EID), 0) + 1 FROM pelevt")));
}
