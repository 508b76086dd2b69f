/*
 * Builds the Research Item detail window over tbRes. Its editors are a Repository editor (a bound
 * line edit with a picker button), text and memo editors, a Researched check box and the date
 * checked. Insert drops any pending edit, starts a new row and opens the resource picker, which
 * fills that row from the chosen resource. The Repository button opens the repository picker in
 * research mode, which writes the chosen short name into the current item. Both pickers work on
 * this window's Tdm.
 */
#include "fNotebookResearch.h"

#include "fRepositoryAvailable.h"
#include "fResourcesAvailable.h"
#include "store/Dataset.h"
#include "store/datamod.h"
#include "ui/MessageBoxes.h"
#include "widgets/FieldBinder.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

TfmNotebookResearch::TfmNotebookResearch(Tdm& dm, QWidget* parent)
    : DetailWindow(*dm.tbRes, QStringLiteral("Research Item"), parent)
    , dm_(dm) {
    // Clears the stay-on-top flag from the window's flags, so this window stacks like an ordinary
    // one.
    setWindowFlags(windowFlags() & ~Qt::WindowStaysOnTopHint);
    sbtnLogCopy = addCopyButton("sbtnLogCopy", QStringLiteral("&Copy"));
    sbtnLogSave = addSaveButton("sbtnLogSave", QStringLiteral("&Save"));
    sbtnLogNew = addNewButton("sbtnLogNew", QStringLiteral("&Add"));
    sbtnLogInsert = addCommandButton("sbtnLogInsert", QStringLiteral("&Insert"));
    connect(sbtnLogInsert, &QPushButton::clicked, this, &TfmNotebookResearch::sbtnLogInsertClick);
    sbtnLogEdit = addEditButton("sbtnLogEdit", QStringLiteral("&Edit"));

    addRow(QStringLiteral("Repository"), buildRepositoryEditor());
    dbeLogName = addText("dbeLogName", QStringLiteral("Item"), QStringLiteral("document"));
    dbeLogCall = addText("dbeLogCall", QStringLiteral("Call #"), QStringLiteral("callno"));
    dbeInfoRequired = addMemo("dbeInfoRequired", QStringLiteral("Info Required"),
                              QStringLiteral("Info_Required"));
    // The check box is created and bound by hand through the binder, then given a labelled row
    // like the other editors.
    dbeLogChecked = new QCheckBox(this);
    dbeLogChecked->setObjectName(QStringLiteral("dbeLogChecked"));
    binder()->bindCheck(dbeLogChecked, QStringLiteral("checked"));
    addRow(QStringLiteral("Researched"), dbeLogChecked);
    dbeLogDate = addDate("dbeLogDate", QStringLiteral("Date Checked"), QStringLiteral("datechk"));
    dbeLogResults =
        addMemo("dbeLogResults", QStringLiteral("Research Results"), QStringLiteral("results"));
    sbtnLogCancel = addCancelButton("sbtnLogCancel", QStringLiteral("Cancel"));
    // dbeLogRepository exists only after buildRepositoryEditor has run inside the addRow call
    // above, so this call has to come after it.
    setFirstEditor(dbeLogRepository);
}

QWidget* TfmNotebookResearch::buildRepositoryEditor() {
    auto* editor = new QWidget(this);
    auto* layout = new QHBoxLayout(editor);
    layout->setContentsMargins(0, 0, 0, 0);
    dbeLogRepository = new QLineEdit(editor);
    dbeLogRepository->setObjectName(QStringLiteral("dbeLogRepository"));
    // The box accepts no more characters than the repository column holds, as given by the dataset
    // field's size.
    dbeLogRepository->setMaxLength(dataset().field(QStringLiteral("repository")).size);
    dbeLogRepository->setToolTip(QStringLiteral("The name of the repository or person holding "
                                                "the original detail extracted into this Note"));
    // Only the inner line edit is bound to the row; the tool button beside it is not bound to
    // anything.
    binder()->bindText(dbeLogRepository, QStringLiteral("repository"));
    dbeLogRepositoryButton = new QToolButton(editor);
    dbeLogRepositoryButton->setObjectName(QStringLiteral("dbeLogRepositoryButton"));
    dbeLogRepositoryButton->setText(QStringLiteral("..."));
    connect(dbeLogRepositoryButton, &QToolButton::clicked, this,
            &TfmNotebookResearch::dbeLogRepositoryPropertiesButtonClick);
    layout->addWidget(dbeLogRepository);
    layout->addWidget(dbeLogRepositoryButton);
    return editor;
}

void TfmNotebookResearch::sbtnLogInsertClick() {
    // Order matters here: cancelling first throws away changes already typed, so startRow(false)
    // begins a new row and the picker's values land on that new row.
    setEditingButtons(true);
    dataset().cancel();
    startRow(false);
    TfmResourcesAvailable picker(dm_, this);
    // Mode 0 is passed, and the resource picker's selection reads no mode.
    showModalWindow(picker, 0);
}

void TfmNotebookResearch::dbeLogRepositoryPropertiesButtonClick() {
    // The picker's setField would start an edit on a row that is only browsing, so this check is
    // what keeps an item the user has not opened with Edit from being changed.
    if (!dataset().editing()) {
        ShowMessage(QStringLiteral(
            "Select Edit to enable changes to this item.\r\n\r\nSelect OK to continue . . ."));
        return;
    }
    TfmRepositoryAvailable picker(dm_, this);
    showModalWindow(picker, TfmRepositoryAvailable::ResearchRepository);
}
