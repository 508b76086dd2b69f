#pragma once

#include "widgets/PickerWindow.h"

struct AppState;
class Tdm;

// "Select Source . . .": the Source master by title, from which the user chooses one source.
// Select remembers its number in SelectedSourceId; in resource mode it also starts a resource
// of the current Address Book entry from the source (its number, title and period), left
// pending for the resource window to complete. Cancel and Escape choose nothing.
class TfmSourcesAvailable : public PickerWindow {
    Q_OBJECT
public:
    enum Mode { ResourceMode = 0, ReturnMode = 1 };

    TfmSourcesAvailable(AppState& state, Tdm& dm, QWidget* parent = nullptr);

public Q_SLOTS:
    void SelectExecute() override;

private:
    void startResource(qint64 sid, const QString& title, const QString& period);

    AppState& state_;
    Tdm& dm_;
};

// Shows the picker in `mode` on the sources, which stay open only as long as the picker does
// unless they were open before; whether a source was chosen.
bool chooseSource(AppState& state, Tdm& dm, TfmSourcesAvailable::Mode mode, QWidget* parent);
