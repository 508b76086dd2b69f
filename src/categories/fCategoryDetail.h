#pragma once

#include "widgets/DetailWindow.h"

class QLineEdit;
class QPlainTextEdit;
class QPushButton;

// "Category Detail": one category of tbCgy (its current row) added, copied, edited or shown.
//
// The categories edit by themselves: typing into a shown category starts editing it, and the
// buttons follow the dataset, so Save is enabled whenever something is pending. A code is
// stored in upper case (the table converts it) without the spaces around it, must not be blank
// and is refused when it is longer than the table keeps, rather than cut into a code that may
// already exist.
class TfmCategoryDetail : public DetailWindow {
    Q_OBJECT
public:
    explicit TfmCategoryDetail(Dataset& categories, QWidget* parent = nullptr);

    QLineEdit *dbeCategory, *dbeDescription;
    QPlainTextEdit* dbeDefinition;
    QPushButton *sbtnCtgyNew, *sbtnCtgyEdit, *sbtnCtgyCopy, *sbtnCtgySave, *sbtnCtgyCancel;

protected:
    bool canSave() override;
    void beforeSave() override;
    void showEvent(QShowEvent* event) override;

private:
    void followDatasetState();
};
