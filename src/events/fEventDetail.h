#pragma once

#include "EventDate.h"
#include "widgets/DetailWindow.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QSpinBox;
class QToolButton;
struct AppState;
class Tdm;

// "Event Detail": one event of tbEvents (its current row) added, copied, edited or only shown.
// The date is built in a drop-down panel from a date type and day, month and year (two rows for
// "Between"); closing the panel after changing it writes the date text and the sort date. The
// location is chosen in the Location master, the source in the Select Source picker; the event
// shows the chosen source's full title followed by its period.
//
// A new or copied event takes the next event number, as the numbers are unique.
class TfmEventDetail : public DetailWindow {
    Q_OBJECT
public:
    TfmEventDetail(AppState& state, Tdm& dm, QWidget* parent = nullptr);

    // The event types of the file "events.lst" among the program's own files (`resourcesDir`),
    // one a line, sorted; none when the file is missing.
    static QStringList eventTypes(const QString& resourcesDir);

    QPushButton *btnAdd, *btnEdit, *btnCopy, *btnSave, *btnCancel;
    QComboBox* edEventType;
    QLineEdit *edEventTitle, *edpuDate, *edEventSource, *edEventLocation;
    QToolButton *btnDate, *btnSource, *btnLocation;
    QPlainTextEdit* edNotes;

    // The date builder panel.
    QFrame* pnlDate;
    QComboBox* edDateType;
    QSpinBox *edidy1, *edimt1, *ediyr1, *edidy2, *edimt2, *ediyr2;
    QLabel* lblAnd;
    QPushButton* btnShut;

    // The parts the panel holds.
    EventDateParts dateParts() const;

public Q_SLOTS:
    // Drops the date builder panel down under the date editor.
    void edpuDatePopup();
    void edDateTypeChange();
    // Writes the date text and the sort date from the panel's parts, clearing a day without
    // its month, when the panel was changed since it dropped down.
    void ComposeEventDate();
    void edEventLocationButtonClick();
    void edEventSourceButtonClick();

protected:
    void beforeSave() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* buttonEditor(QLineEdit* editor, QToolButton* button);
    QFrame* buildDatePanel();
    QSpinBox* datePart(const char* name, int maximum);
    void setDetailState(bool editing);
    void showLocation();

    AppState& state_;
    Tdm& dm_;
    bool dateChanged_ = false;
};
