#pragma once

#include <QDialog>

class PropertyGrid;
class QPushButton;
class Tdm;

// The Options window: the system settings row of pelsys in a property grid. Check boxes are
// saved as they are ticked; Save posts the rest, Cancel and Escape leave it unposted.
class TfmConfiguration final : public QDialog {
    Q_OBJECT
public:
    explicit TfmConfiguration(Tdm& dm, QWidget* parent = nullptr);

    PropertyGrid* grid() const { return grid_; }
    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;

private:
    PropertyGrid* grid_;
};
