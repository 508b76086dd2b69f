#pragma once

#include "widgets/DetailWindow.h"

class Tdm;

// "Contact Point": one contact point of the current Address Book entry (tbAddrD) added,
// copied or edited: its name, the kind of contact, the address or number itself and notes.
// Save keeps the window open for the next contact point.
class TfmAddressContacts : public DetailWindow {
    Q_OBJECT
public:
    explicit TfmAddressContacts(Tdm& dm, QWidget* parent = nullptr);

    QPushButton *sbtnContactNew, *sbtnContactEdit, *sbtnContactCopy, *sbtnContactSave,
        *sbtnContactCancel;
    QComboBox *dbeContactName, *dbeContactType;
    QLineEdit* dbeContactAddress;
    QPlainTextEdit* dbeContactNotes;
};
