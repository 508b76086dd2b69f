#pragma once

#include <QDialog>

class PropertyGrid;
class PropertyRow;
class QPushButton;
class Tdm;

// The Notebook Preferences window: the current Notebook row of pelcfg in a property grid. There
// is no cancel: whoever opens it posts the row when it closes, however it closes.
class TfmNoteBookPreferences final : public QDialog {
    Q_OBJECT
public:
    explicit TfmNoteBookPreferences(Tdm& dm, QWidget* parent = nullptr);

    PropertyGrid* grid() const { return grid_; }
    QPushButton* btnClose = nullptr;

    // The "..." button of the Family File Location: a Legacy Family Tree file's path, or the
    // folder of a Relatively Yours 3 table.
    void browseFamilyFile(PropertyRow& row);

private:
    Tdm& dm_;
    PropertyGrid* grid_;
};
