#pragma once

#include "widgets/PickerWindow.h"

class QCheckBox;
class Tdm;

// The repository chooser of the research report: the repositories with research still to do
// (dqRRSelect, filled by the report), and whether the report includes the Notes' details.
// Choosing takes the focused repository at once, so the check box is set first.
class TfmResearchRepositories : public PickerWindow {
    Q_OBJECT
public:
    explicit TfmResearchRepositories(Tdm& dm, QWidget* parent = nullptr);

    // The chosen repository, empty when none was chosen.
    QString chosenRepository() const { return chosen_; }
    // 1 when the report includes the Notes' details, else 0.
    int includeNoteDetails() const { return includeDetails_; }

    QCheckBox* cbIncludeDetails;

public Q_SLOTS:
    void SelectExecute() override;

private:
    Tdm& dm_;
    QString chosen_;
    int includeDetails_ = 0;
};
