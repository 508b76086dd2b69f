#pragma once

#include "widgets/DetailWindow.h"

struct AppState;
class Tdm;

// "Resource Item": one resource of the current Address Book entry (tbAddrR) added, copied or
// edited: what the repository holds (a register, a film, a book, an index), its period, where
// it is found and its call number. Insert starts it from a master source chosen in the Select
// Source picker, which it then points to. Save keeps the window open for the next resource.
class TfmAddressResources : public DetailWindow {
    Q_OBJECT
public:
    TfmAddressResources(AppState& state, Tdm& dm, QWidget* parent = nullptr);

    QPushButton *sbtnRescNew, *sbtnSourceInsert, *sbtnRescCopy, *sbtnRescEdit, *sbtnRescSave,
        *sbtnRescCancel;
    QLineEdit *dbeResourceTitle, *dbeResourcePeriod, *dbeResourceLocation, *dbeResourceCall;
    QPlainTextEdit* dbeNotes;

public Q_SLOTS:
    // A new resource from the chosen source; choosing none leaves the window as it was.
    void sbtnSourceInsertClick();

private:
    AppState& state_;
    Tdm& dm_;
};
