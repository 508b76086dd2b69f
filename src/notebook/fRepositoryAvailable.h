#pragma once

#include "widgets/PickerWindow.h"

class Tdm;

// The repository picker: the Address Book entries by short name. What Select does with the
// chosen entry depends on the mode the caller gives:
// 0 the current Note's Repository takes its short name;
// 1 a resource row linking the entry to the current Source is added (every time);
// 2 the current research item's repository takes its short name.
class TfmRepositoryAvailable : public PickerWindow {
    Q_OBJECT
public:
    enum Mode { NoteRepository = 0, SourceRepository = 1, ResearchRepository = 2 };

    explicit TfmRepositoryAvailable(Tdm& dm, QWidget* parent = nullptr);

    // Opens the Address Book entries in short-name order; showing the window runs it.
    void FormShow();

public Q_SLOTS:
    void SelectExecute() override;

protected:
    void showEvent(QShowEvent* event) override;
    // Closing refreshes and closes the entries.
    void done(int result) override;

private:
    void linkToSource();

    Tdm& dm_;
};
