#pragma once

#include "SourceWindow.h"

class Tdm;

// The read-only "Source Detail" of a repository's resource: the current row of tbSource, whose
// Cancel button and Escape close it.
class TfmSourcePopup : public SourceWindow {
    Q_OBJECT
public:
    explicit TfmSourcePopup(Tdm& dm, QWidget* parent = nullptr);

    QPushButton* btnCancel;
};

// Shows the master source `sid` in the popup; a resource without one (its repository's own, or
// one whose source was deleted) gets a notice that says so.
void ShowSourcePopup(Tdm& dm, qint64 sid, QWidget* parent);
