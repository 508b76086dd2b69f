#pragma once

#include "widgets/DetailWindow.h"

class Tdm;

// The Included Persons window: one person mentioned by the current Note (tbPer).
class TfmNotebookPersons : public DetailWindow {
    Q_OBJECT
public:
    explicit TfmNotebookPersons(Tdm& dm, QWidget* parent = nullptr);

    static const QStringList& events();
    static const QStringList& roles();
    static const QStringList& dateTypes();

    QPushButton *btnEdit, *btnSave, *btnAdd, *btnCopy, *btnCancel;
    QLineEdit *dbeEventSName, *dbeEventGName, *dbeEventRin, *dbeEventAge;
    QComboBox *dbeEventType, *dbeEventRole, *dbeEventDateType;
    QLineEdit *dbeEventDate, *dbeEventLocation;

protected:
    // A person needs a Surname or a Given Name.
    bool canSave() override;
};
