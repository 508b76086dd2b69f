/*
 * Builds the edit window for one row of the correspondence dataset tbCor. Each editor is bound to
 * a field by name: type, name, method, todate, reply and reference. The Direction and Method
 * combos offer the fixed lists built below. Saving, cancelling and moving between records come
 * from DetailWindow. This file only sets which editors exist and which one takes focus first.
 */
#include "fNotebookCorrespondence.h"

#include "store/datamod.h"

#include <QComboBox>

TfmNotebookCorrespondence::TfmNotebookCorrespondence(Tdm& dm, QWidget* parent)
    : DetailWindow(*dm.tbCor, QStringLiteral("Correspondence"), parent) {
    sbtnCorCopy = addCopyButton("sbtnCorCopy", QStringLiteral("Co&py    "));
    sbtnCorSave = addSaveButton("sbtnCorSave", QStringLiteral("&Save   "));
    sbtnCorNew = addNewButton("sbtnCorNew", QStringLiteral("&Add"));
    sbtnCorEdit = addEditButton("sbtnCorEdit", QStringLiteral("&Edit     "));
    dbeCorDirection = addCombo("dbeCorDirection", QStringLiteral("Direction"),
                               QStringLiteral("type"), directions());
    dbeCorPersonName =
        addText("dbeCorPersonName", QStringLiteral("Person"), QStringLiteral("name"));
    dbeCorMethod =
        addCombo("dbeCorMethod", QStringLiteral("Method"), QStringLiteral("method"), methods());
    dbeToDate = addDate("dbeToDate", QStringLiteral("Received/Sent"), QStringLiteral("todate"));
    dbeReplyDate = addDate("dbeReplyDate", QStringLiteral("Reply"), QStringLiteral("reply"));
    dbeCorDetails =
        addMemo("dbeCorDetails", QStringLiteral("Details"), QStringLiteral("reference"));
    sbtnCorCancel = addCancelButton("sbtnCorCancel", QStringLiteral("Cancel"));
    setFirstEditor(dbeCorDirection);
}

// A function-local static, built on the first call and shared by every window, so the returned
// reference stays valid for the rest of the program.
const QStringList& TfmNotebookCorrespondence::directions() {
    static const QStringList list{QStringLiteral("To"), QStringLiteral("From")};
    return list;
}

const QStringList& TfmNotebookCorrespondence::methods() {
    static const QStringList list{QStringLiteral("E-mail"), QStringLiteral("Facsimile"),
                                  QStringLiteral("Letter"), QStringLiteral("Other"),
                                  QStringLiteral("Tape"),   QStringLiteral("Telephone"),
                                  QStringLiteral("Telex"),  QStringLiteral("Visit")};
    return list;
}
