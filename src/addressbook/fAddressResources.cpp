/*
 * Builds the "Resource Item" detail window on the resources dataset tbAddrR: command buttons, four
 * text editors for title, period, location and call number, and a notes memo, each editor bound to
 * the named field. The application state and data module are kept only for the Insert button.
 * Insert runs the source picker and, once a source has been chosen, turns the window to editing
 * with the title focused.
 */
#include "fAddressResources.h"

#include "sources/fSourcesAvailable.h"
#include "store/datamod.h"
#include "widgets/ErrorReport.h"
#include "widgets/FieldBinder.h"
#include "widgets/Icons.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TfmAddressResources::TfmAddressResources(AppState& state, Tdm& dm, QWidget* parent)
    : DetailWindow(*dm.tbAddrR, QStringLiteral("Resource Item"), parent)
    , state_(state)
    , dm_(dm) {
    setObjectName(QStringLiteral("fmAddressResources"));
    sbtnRescNew = addNewButton("sbtnRescNew", QStringLiteral("&New    "));
    // Insert is an extra command button wired by hand here, unlike New, Copy, Edit and Save, which
    // come from the base's helpers.
    sbtnSourceInsert = addCommandButton("sbtnSourceInsert", QStringLiteral("&Insert   "));
    sbtnSourceInsert->setIcon(themeIcon("bookmarks"));
    sbtnSourceInsert->setToolTip(QStringLiteral("Add a resource from the list of sources"));
    connect(sbtnSourceInsert, &QPushButton::clicked, this,
            &TfmAddressResources::sbtnSourceInsertClick);
    sbtnRescCopy = addCopyButton("sbtnRescCopy", QStringLiteral("&Copy    "));
    sbtnRescEdit = addEditButton("sbtnRescEdit", QStringLiteral("&Edit     "));
    sbtnRescSave = addSaveButton("sbtnRescSave", QStringLiteral("&Save   "));

    dbeResourceTitle =
        addText("dbeResourceTitle", QStringLiteral("Title"), QStringLiteral("title"));
    // At least 60 average characters wide, so a long title fits; at 7 pixels a character that is
    // 420 pixels.
    dbeResourceTitle->setMinimumWidth(dbeResourceTitle->fontMetrics().averageCharWidth() * 60);
    dbeResourcePeriod =
        addText("dbeResourcePeriod", QStringLiteral("Period"), QStringLiteral("period"));
    dbeResourceLocation =
        addText("dbeResourceLocation", QStringLiteral("Location"), QStringLiteral("location"));
    dbeResourceCall =
        addText("dbeResourceCall", QStringLiteral("Call No"), QStringLiteral("callno"));
    dbeNotes = addMemo("dbeNotes", QStringLiteral("Notes"), QStringLiteral("note"));
    // Tab types a tab into the notes instead of moving the focus on.
    dbeNotes->setTabChangesFocus(false);
    sbtnRescCancel = addCancelButton("sbtnRescCancel", QStringLiteral("Cancel"));
    setFirstEditor(dbeResourceTitle);
}

// The picker starts the row: a pending row nobody typed into is dropped first, a changed one
// stored first.
void TfmAddressResources::sbtnSourceInsertClick() {
    bool chosen = false;
    // The window is left unchanged when the picker reports an error, which runReportingErrors
    // turns into false, and also when no source is chosen.
    if (!runReportingErrors([this, &chosen] {
            chosen = chooseSource(state_, dm_, TfmSourcesAvailable::ResourceMode, this);
        }) ||
        !chosen)
        return;
    // After a choice the bound editors are made writable and the editing buttons are shown, so the
    // row the picker started can be adjusted before Save.
    binder()->setReadOnly(false);
    setEditingButtons(true);
    dbeResourceTitle->setFocus();
}
