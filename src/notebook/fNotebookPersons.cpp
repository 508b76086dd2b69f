/*
 * Builds the Included Persons detail window over tbPer, binding each editor to one column of the
 * person row. The combo boxes take their choices from three fixed lists of event types, roles and
 * date qualifiers. DetailWindow supplies the edit, save, add, copy and cancel behaviour. This
 * class adds only the save check, which needs a surname or a given name and otherwise warns the
 * user and refuses the save. Each list is a function-local static, built on its first call and
 * shared by every window.
 */
#include "fNotebookPersons.h"

#include "store/Dataset.h"
#include "store/datamod.h"
#include "ui/Interaction.h"

#include <QComboBox>

#include <QLineEdit>

TfmNotebookPersons::TfmNotebookPersons(Tdm& dm, QWidget* parent)
    : DetailWindow(*dm.tbPer, QStringLiteral("Included Persons"), parent) {
    btnEdit = addEditButton("btnEdit", QStringLiteral("&Edit"));
    btnSave = addSaveButton("btnSave", QStringLiteral("&Save"));
    btnAdd = addNewButton("btnAdd", QStringLiteral("&Add"));
    btnCopy = addCopyButton("btnCopy", QStringLiteral("&Copy"));
    dbeEventSName = addText("dbeEventSName", QStringLiteral("Surname"), QStringLiteral("sname"));
    dbeEventGName = addText("dbeEventGName", QStringLiteral("Given Name"), QStringLiteral("gname"));
    // The rin column is edited through an integer editor labelled IID.
    dbeEventRin = addInteger("dbeEventRin", QStringLiteral("IID"), QStringLiteral("rin"));
    dbeEventAge = addText("dbeEventAge", QStringLiteral("Age ot Event"), QStringLiteral("age"));
    // The Event, Role and Date Type boxes draw their choices from the static lists below, and the
    // first window built causes each list to be created.
    dbeEventType =
        addCombo("dbeEventType", QStringLiteral("Event"), QStringLiteral("event"), events());
    dbeEventRole =
        addCombo("dbeEventRole", QStringLiteral("Role at Event"), QStringLiteral("role"), roles());
    dbeEventDateType = addCombo("dbeEventDateType", QStringLiteral("Date Type"),
                                QStringLiteral("date_type"), dateTypes());
    dbeEventDate = addDate("dbeEventDate", QStringLiteral("Date"), QStringLiteral("date"));
    dbeEventLocation =
        addText("dbeEventLocation", QStringLiteral("Location"), QStringLiteral("location"));
    btnCancel = addCancelButton("btnCancel", QStringLiteral("Cancel"));
    // The Surname box is named as the window's first editor.
    setFirstEditor(dbeEventSName);
}

// Either name alone is enough: a row with sname "Smith" and an empty gname passes. When both names
// are empty, the method shows the warning and returns false, which the caller takes as a refusal
// to save.
bool TfmNotebookPersons::canSave() {
    if (!dataset().text(QStringLiteral("sname")).isEmpty() ||
        !dataset().text(QStringLiteral("gname")).isEmpty())
        return true;
    // The warning has only an OK button, and that button is also the default.
    Interaction::current().showMessage({MessageIcon::Warning, QStringLiteral("Warning"),
                                        Tdm::personNameRequired(), MessageButton::Ok,
                                        MessageButton::Ok, true});
    return false;
}

// Returns a function-local static: it is built once, on the first call, and returned by reference
// for the rest of the program's run. The entries are in alphabetical order.
const QStringList& TfmNotebookPersons::events() {
    static const QStringList list{QStringLiteral("Absconded"),
                                  QStringLiteral("Arrested"),
                                  QStringLiteral("Assignment"),
                                  QStringLiteral("Bankruptcy"),
                                  QStringLiteral("Birth"),
                                  QStringLiteral("Burial"),
                                  QStringLiteral("Certificate of Freedom"),
                                  QStringLiteral("Christening"),
                                  QStringLiteral("Conditional Pardon"),
                                  QStringLiteral("Cremation"),
                                  QStringLiteral("Death"),
                                  QStringLiteral("Education"),
                                  QStringLiteral("Emmigrated"),
                                  QStringLiteral("Full Pardon"),
                                  QStringLiteral("Immigrated"),
                                  QStringLiteral("Insolvency"),
                                  QStringLiteral("Marriage"),
                                  QStringLiteral("Millitary Service"),
                                  QStringLiteral("Occupation"),
                                  QStringLiteral("Religion"),
                                  QStringLiteral("Residence"),
                                  QStringLiteral("Sport"),
                                  QStringLiteral("Ticket of Leave"),
                                  QStringLiteral("Transported"),
                                  QStringLiteral("Tried")};
    return list;
}

// Uses the same once-built static as events. The roles are in alphabetical order and are the
// choices of the Role at Event box.
const QStringList& TfmNotebookPersons::roles() {
    static const QStringList list{
        QStringLiteral("Aunt"),      QStringLiteral("Bride"),      QStringLiteral("Brother"),
        QStringLiteral("Captain"),   QStringLiteral("Clergy"),     QStringLiteral("Cousin"),
        QStringLiteral("Daughter"),  QStringLiteral("Descendent"), QStringLiteral("Doctor"),
        QStringLiteral("Employer"),  QStringLiteral("Father"),     QStringLiteral("Friend"),
        QStringLiteral("Groom"),     QStringLiteral("Husband"),    QStringLiteral("Infant"),
        QStringLiteral("Landowner"), QStringLiteral("Master"),     QStringLiteral("Mother"),
        QStringLiteral("Partner"),   QStringLiteral("Self"),       QStringLiteral("Sister"),
        QStringLiteral("Soldier"),   QStringLiteral("Son"),        QStringLiteral("Surgeon"),
        QStringLiteral("Teacher"),   QStringLiteral("Uncle"),      QStringLiteral("Undertaker"),
        QStringLiteral("Unknown"),   QStringLiteral("Wife"),       QStringLiteral("Witness")};
    return list;
}

// Holds the qualifiers offered in the Date Type box, which goes with the Date editor of the same
// row.
const QStringList& TfmNotebookPersons::dateTypes() {
    static const QStringList list{QStringLiteral("About"),  QStringLiteral("After"),
                                  QStringLiteral("Before"), QStringLiteral("Calc."),
                                  QStringLiteral("Circa"),  QStringLiteral("Est."),
                                  QStringLiteral("From "),  QStringLiteral("To")};
    return list;
}
