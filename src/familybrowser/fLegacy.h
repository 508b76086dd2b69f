#pragma once

#include "FamilyBrowser.h"

class TdmLegacy;

// The Legacy Family Tree browser: the persons of the linked Legacy file (ado_control) and the
// transfers of the focused person into the Notebook. Closing it closes the person list.
class TfmLegacy : public FamilyBrowser {
    Q_OBJECT
public:
    TfmLegacy(TdmLegacy& dmLegacy, Tdm& dm, AppState& state, QWidget* parent = nullptr);
    ~TfmLegacy() override;

    // The person a row of the Legacy list stands for.
    static FamilyPerson personOf(const Dataset& row);

private:
    TdmLegacy& dmLegacy_;
};
