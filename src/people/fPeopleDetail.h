#pragma once

#include "widgets/DetailWindow.h"

class QLineEdit;
class Tdm;

// "Person Details": one individual of tbIndividuals (its current row) added, copied, edited or
// only shown. A person needs a surname or a given name; the dates are eight digits YYYYMMDD
// (00 for an unknown month or day), and the gender is Male, Female or Unknown.
class TfmPeopleDetail : public DetailWindow {
    Q_OBJECT
public:
    explicit TfmPeopleDetail(Tdm& dm, QWidget* parent = nullptr);

    QPushButton *btnEdit, *btnSave, *btnAdd, *btnCopy, *btnCancel;
    QLineEdit *dbeSurname, *dbeGivenName, *dbeIID, *dbeFID;
    QComboBox* dbeGender;
    QLineEdit *dbeBirthDate, *dbeBirthLoc, *dbeBapDate, *dbeBapLoc, *dbeDeathDate, *dbeDeathLoc,
        *dbeBurialDate, *dbeBurialLoc;

protected:
    bool canSave() override;

private:
    QWidget* buildEventsBlock();
    // Whether every date editor holds a date; the first that does not is told and focused.
    bool datesAreSound();
};
