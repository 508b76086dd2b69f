/*
 * Builds the Person Details window over the current row of tbIndividuals and checks a row before
 * it is saved. The window holds buttons, the name, number and gender editors, a grid of four event
 * rows with a date and a place each, and the notes. canSave overrides the DetailWindow check. It
 * refuses a row with no name at all, a gender outside the list, or a date that personDateProblem
 * rejects.
 */
#include "fPeopleDetail.h"

#include "PersonDates.h"
#include "store/datamod.h"
#include "ui/Interaction.h"
#include "ui/MessageBoxes.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

// The combo's choices, and the only genders canSave accepts besides an empty one.
const QStringList genders = {QStringLiteral("Male"), QStringLiteral("Female"),
                             QStringLiteral("Unknown")};

} // namespace

TfmPeopleDetail::TfmPeopleDetail(Tdm& dm, QWidget* parent)
    : DetailWindow(*dm.tbIndividuals, QStringLiteral("Person Details"), parent) {
    setObjectName(QStringLiteral("fmPeopleDetail"));
    btnEdit = addEditButton("btnEdit", QStringLiteral("&Edit"));
    btnSave = addSaveButton("btnSave", QStringLiteral("&Save"));
    btnAdd = addNewButton("btnAdd", QStringLiteral("&Add"));
    btnCopy = addCopyButton("btnCopy", QStringLiteral("&Copy"));
    dbeSurname = addText("dbeSurname", QStringLiteral("Surname"), QStringLiteral("Surname"));
    dbeGivenName =
        addText("dbeGivenName", QStringLiteral("Given Name"), QStringLiteral("GivenName"));
    dbeIID = addInteger("dbeIID", QStringLiteral("IID"), QStringLiteral("IID"));
    dbeFID = addInteger("dbeFID", QStringLiteral("FID"), QStringLiteral("MID"));
    dbeGender = addCombo("dbeGender", QStringLiteral("Gender"), QStringLiteral("Gender"), genders);
    // Three visible items, one for each gender in the list.
    dbeGender->setMaxVisibleItems(3);
    addWidget(buildEventsBlock());
    addMemo("dbeNotes", QStringLiteral("Notes"), QStringLiteral("Notes"));
    setFirstEditor(dbeSurname);
    btnCancel = addCancelButton("btnCancel", QStringLiteral("Cancel"));
    // While the row is being edited, Edit is off and the editing buttons are on; each state change
    // of the dataset sets them again.
    connect(&dataset(), &Dataset::stateChanged, this, [this] {
        btnEdit->setEnabled(!dataset().editing());
        setEditingButtons(dataset().editing());
    });
    // Sets Edit for the state the window opens in, since no state change has fired yet.
    btnEdit->setEnabled(!dataset().editing());
}

QWidget* TfmPeopleDetail::buildEventsBlock() {
    auto* block = new QGroupBox(this);
    block->setObjectName(QStringLiteral("grpEvents"));
    auto* layout = new QGridLayout(block);
    layout->addWidget(new QLabel(QStringLiteral("Date"), block), 0, 1);
    layout->addWidget(new QLabel(QStringLiteral("Location"), block), 0, 2);
    // Builds one event row: a date editor with the YYYYMMDD hint and a place editor, each bound to
    // its field, under the Date and Location headings. The new editors are written back through
    // the reference parameters.
    const auto row = [&](int at, const QString& label, QLineEdit*& date, const char* dateName,
                         const char* dateField, QLineEdit*& place, const char* placeName,
                         const char* placeField) {
        date = textEditor(dateName, QString::fromLatin1(dateField));
        date->setPlaceholderText(QStringLiteral("YYYYMMDD"));
        date->setToolTip(QStringLiteral("Year, month and day as eight digits; 00 for an unknown "
                                        "month or day"));
        place = textEditor(placeName, QString::fromLatin1(placeField));
        layout->addWidget(new QLabel(label, block), at, 0);
        layout->addWidget(date, at, 1);
        layout->addWidget(place, at, 2);
    };
    row(1, QStringLiteral("Born"), dbeBirthDate, "dbeBirthDate", "BirthDate", dbeBirthLoc,
        "dbeBirthLoc", "BirthLoc");
    row(2, QStringLiteral("Baptised"), dbeBapDate, "dbeBapDate", "BapDate", dbeBapLoc, "dbeBapLoc",
        "BapLoc");
    row(3, QStringLiteral("Died"), dbeDeathDate, "dbeDeathDate", "DeathDate", dbeDeathLoc,
        "dbeDeathLoc", "DeathLoc");
    row(4, QStringLiteral("Buried"), dbeBurialDate, "dbeBurialDate", "BurialDate", dbeBurialLoc,
        "dbeBurialLoc", "BurialLoc");
    // Only the location column grows with the window.
    layout->setColumnStretch(2, 1);
    return block;
}

// The row stays pending when refused, so the user can correct it.
bool TfmPeopleDetail::canSave() {
    // The row is refused only when both names are blank, spaces counting as blank; one name is
    // enough.
    if (dbeSurname->text().trimmed().isEmpty() && dbeGivenName->text().trimmed().isEmpty()) {
        Interaction::current().showMessage(
            {MessageIcon::Warning, QStringLiteral("Warning"),
             QStringLiteral("A Surname or Given Name must be entered\r\n\r\nSelect OK to continue"),
             MessageButton::Ok, MessageButton::Ok, true});
        dbeSurname->setFocus();
        return false;
    }
    const QString gender = dbeGender->currentText();
    // currentText is checked, so any text that is neither empty nor one of the three genders is
    // refused.
    if (!gender.isEmpty() && !genders.contains(gender)) {
        ShowNotice(NoticeKind::Warning, QStringLiteral("Input Error"),
                   QStringLiteral("The gender is Male, Female or Unknown, or left empty."));
        dbeGender->setFocus();
        return false;
    }
    return datesAreSound();
}

bool TfmPeopleDetail::datesAreSound() {
    // Checked in screen order, born to buried, so the first bad date focused is the topmost.
    for (QLineEdit* date : {dbeBirthDate, dbeBapDate, dbeDeathDate, dbeBurialDate}) {
        if (const std::optional<QString> problem = personDateProblem(date->text())) {
            ShowNotice(NoticeKind::Warning, QStringLiteral("Input Error"), *problem);
            date->setFocus();
            return false;
        }
    }
    return true;
}
