#pragma once

#include "widgets/DetailWindow.h"

class QCheckBox;
class QToolButton;
class Tdm;

// The Research Item window: one item of the current Note's research log (tbRes). Insert starts
// a new item from a resource of the Address Book, chosen in the resource picker; the
// Repository button takes the repository from the repository picker.
class TfmNotebookResearch : public DetailWindow {
    Q_OBJECT
public:
    explicit TfmNotebookResearch(Tdm& dm, QWidget* parent = nullptr);

    QPushButton *sbtnLogCopy, *sbtnLogSave, *sbtnLogNew, *sbtnLogInsert, *sbtnLogEdit,
        *sbtnLogCancel;
    QLineEdit* dbeLogRepository;
    QToolButton* dbeLogRepositoryButton;
    QLineEdit *dbeLogName, *dbeLogCall;
    QPlainTextEdit* dbeInfoRequired;
    QCheckBox* dbeLogChecked;
    QLineEdit* dbeLogDate;
    QPlainTextEdit* dbeLogResults;

public Q_SLOTS:
    // Drops a pending item, starts a new one and fills it from the resource picker.
    void sbtnLogInsertClick();
    void dbeLogRepositoryPropertiesButtonClick();

private:
    QWidget* buildRepositoryEditor();

    Tdm& dm_;
};
