#pragma once

#include "widgets/DetailWindow.h"

class Tdm;

// The Associated Document window: one document the current Note refers to (tbDoc). The
// document's file path is edited in the unbound "External File" box and written into the row
// only on Save, so that Cancel leaves the stored path as it was.
class TfmNotebookDocuments : public DetailWindow {
    Q_OBJECT
public:
    explicit TfmNotebookDocuments(Tdm& dm, QWidget* parent = nullptr);

    static const QStringList& formats();

    QPushButton *btnEdit, *btnSave, *btnAdd, *btnCancel;
    QLineEdit* dbeDTitle;
    QComboBox* dbeDFormat;
    QLineEdit* dbeDFile;
    QPlainTextEdit* dbeComments;
    QLineEdit* edDPath;
    QPushButton* btnDPath;

public Q_SLOTS:
    // Chooses the external file with the file-open dialog.
    void edDPathPropertiesButtonClick();

protected:
    void rowStarted() override;
    void beforeSave() override;
    void beforeCancel() override;
};
