#pragma once

#include "store/AutoBackup.h"

#include <QDialog>

class PropertyGrid;
class QComboBox;
class QHBoxLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;
class Tdm;

// The Options window: the system settings row of pelsys in a property grid, and below it the
// automatic backup settings, which live in the settings file. Check boxes are saved as they are
// ticked; Save posts the rest, Cancel and Escape leave it unposted. The backup settings are
// only read back here; the caller stores them when the window is saved. So is the Relatively
// Yours 3 shared folder, which the window asks for only when it is not set.
class TfmConfiguration final : public QDialog {
    Q_OBJECT
public:
    explicit TfmConfiguration(Tdm& dm, QWidget* parent = nullptr,
                              const AutoBackupSettings& backup = {},
                              bool askRy3SharedFolder = false);

    PropertyGrid* grid() const { return grid_; }
    // The automatic backup settings as the window shows them.
    AutoBackupSettings autoBackupSettings() const;
    // The RY3 shared folder the user chose; empty when not asked for or left empty.
    QString ry3SharedFolder() const;

    QPushButton* btnSave = nullptr;
    QPushButton* btnCancel = nullptr;
    QComboBox* cbBackupWhen = nullptr;
    QLineEdit* edBackupFolder = nullptr;
    QPushButton* btnBackupFolder = nullptr;
    QSpinBox* seBackupKeep = nullptr;
    QLineEdit* edRy3Shared = nullptr;
    QPushButton* btnRy3Shared = nullptr;

private:
    QWidget* buildAutoBackup(const AutoBackupSettings& backup);
    QWidget* buildRy3SharedFolder();
    // A folder's text box with its Browse button, which asks for the folder under `title`.
    QHBoxLayout* folderRow(QLineEdit* folder, QPushButton* browse, const QString& title);

    PropertyGrid* grid_;
};
