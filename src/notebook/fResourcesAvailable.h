#pragma once

#include "widgets/PickerWindow.h"

class Tdm;

// The resource picker: every resource of the Address Book with its holder. Select fills the
// current research item from the chosen resource and leaves it pending for the user to
// complete. Escape does not close it.
class TfmResourcesAvailable : public PickerWindow {
    Q_OBJECT
public:
    explicit TfmResourcesAvailable(Tdm& dm, QWidget* parent = nullptr);

    // Reads the resources anew; showing the window runs it.
    void FormShow();

public Q_SLOTS:
    void SelectExecute() override;
    void CancelExecute() override;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    Tdm& dm_;
    bool shown_ = false;
};
