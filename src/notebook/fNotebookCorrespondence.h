#pragma once

#include "widgets/DetailWindow.h"

class Tdm;

// The Correspondence window: one entry of the current Note's correspondence log (tbCor).
class TfmNotebookCorrespondence : public DetailWindow {
    Q_OBJECT
public:
    explicit TfmNotebookCorrespondence(Tdm& dm, QWidget* parent = nullptr);

    static const QStringList& directions();
    static const QStringList& methods();

    QPushButton *sbtnCorCopy, *sbtnCorSave, *sbtnCorNew, *sbtnCorEdit, *sbtnCorCancel;
    QComboBox* dbeCorDirection;
    QLineEdit* dbeCorPersonName;
    QComboBox* dbeCorMethod;
    QLineEdit *dbeToDate, *dbeReplyDate;
    QPlainTextEdit* dbeCorDetails;
};
