/*
 * Builds the "Contact Point" detail window on the contact points dataset tbAddrD. The DetailWindow
 * base takes the dataset and the window title, and each add call makes either a command button or
 * an editor tied to a field of the dataset, such as "name", "method", "Address" or "notes". The
 * constructor only builds these widgets and keeps no state of its own beyond the pointers to them.
 */
#include "fAddressContacts.h"

#include "store/datamod.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TfmAddressContacts::TfmAddressContacts(Tdm& dm, QWidget* parent)
    : DetailWindow(*dm.tbAddrD, QStringLiteral("Contact Point"), parent) {
    setObjectName(QStringLiteral("fmAddressContacts"));
    // The ampersand in each label marks the following letter as the button's keyboard mnemonic,
    // for example Alt+N for New.
    sbtnContactNew = addNewButton("sbtnContactNew", QStringLiteral("&New    "));
    sbtnContactEdit = addEditButton("sbtnContactEdit", QStringLiteral("&Edit     "));
    sbtnContactCopy = addCopyButton("sbtnContactCopy", QStringLiteral("&Copy    "));
    sbtnContactSave = addSaveButton("sbtnContactSave", QStringLiteral("&Save   "));

    dbeContactName =
        addCombo("dbeContactName", QStringLiteral("Contact Point"), QStringLiteral("name"),
                 {QStringLiteral("General"), QStringLiteral("Home"), QStringLiteral("Office"),
                  QStringLiteral("Work")});
    // "Telex " and "URL " end in a space, as stored values always have.
    dbeContactType =
        addCombo("dbeContactType", QStringLiteral("Type"), QStringLiteral("method"),
                 {QStringLiteral("Address"), QStringLiteral("E-mail"), QStringLiteral("Facsimile"),
                  QStringLiteral("Mobile"), QStringLiteral("Postal"), QStringLiteral("Telephone"),
                  QStringLiteral("Telex "), QStringLiteral("URL ")});
    dbeContactAddress =
        addText("dbeContactAddress", QStringLiteral("Address"), QStringLiteral("Address"));
    // The address box is kept at least 50 average characters wide so that a full postal or web
    // address stays readable; at 7 pixels a character that is 350 pixels.
    dbeContactAddress->setMinimumWidth(dbeContactAddress->fontMetrics().averageCharWidth() * 50);
    dbeContactNotes = addMemo("dbeContactNotes", QStringLiteral("Notes"), QStringLiteral("notes"));
    // Tab types a tab into the notes instead of moving the focus on.
    dbeContactNotes->setTabChangesFocus(false);
    sbtnContactCancel = addCancelButton("sbtnContactCancel", QStringLiteral("Cancel"));
    setFirstEditor(dbeContactName);
}
