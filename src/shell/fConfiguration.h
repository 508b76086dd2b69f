#pragma once

#include "store/AutoBackup.h"

#include <QDialog>

class PropertyGrid;
class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class Tdm;

// The Options window: the system settings row of pelsys in a property grid, and below it the
// automatic backup settings, which live in the settings file. Check boxes are saved as they are
// ticked; Save posts the rest, Cancel and Escape leave it unposted. The backup settings are
// only read back here; the caller stores them when the window is saved.
class TfmConfiguration final : public QDialog {
    Q_OBJECT
public:
    explicit TfmConfiguration(Tdm& dm, QWidget* parent = nullptr,
                              const AutoBackupSettings& backup = {});

    PropertyGrid* grid() const { return grid_; }
    // The automatic backup settings as the window shows them.
    AutoBackupSettings autoBackupSettings() const;

    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;
    QComboBox* cbBackupWhen = nullptr;
    QLineEdit* edBackupFolder = nullptr;
    QPushButton* btnBackupFolder = nullptr;
    QSpinBox* seBackupKeep = nullptr;

private:
    QWidget* buildAutoBackup(const AutoBackupSettings& backup);

    PropertyGrid* grid_;
};
