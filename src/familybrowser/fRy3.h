#pragma once

#include "FamilyBrowser.h"

class TdmRy3;

// The Relatively Yours 3 browser: the persons of the linked family folder (tbControl) and the
// transfers of the focused person into the Notebook. Closing it closes every dataset of the
// data module.
class TfmRy3 : public FamilyBrowser {
    Q_OBJECT
public:
    TfmRy3(TdmRy3& dmRy3, Tdm& dm, AppState& state, QWidget* parent = nullptr);
    ~TfmRy3() override;

    // The person a row of the RY3 list stands for.
    static FamilyPerson personOf(const Dataset& row);

private:
    TdmRy3& dmRy3_;
};
