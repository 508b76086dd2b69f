/*
 * Builds the edit window for one associated-document row of tbDoc. Most editors are bound to
 * fields through DetailWindow, but the external file path is a plain line edit with a browse
 * button. The hooks move the path between the box and the dataset: rowStarted copies pathname into
 * the box, beforeSave writes it back, and beforeCancel clears it. So the path reaches the row only
 * through those hooks, not through the binding the other editors use.
 */
#include "fNotebookDocuments.h"

#include "store/Dataset.h"
#include "store/datamod.h"
#include "ui/Interaction.h"
#include "ui/MessageBoxes.h"

#include <QComboBox>

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

TfmNotebookDocuments::TfmNotebookDocuments(Tdm& dm, QWidget* parent)
    : DetailWindow(*dm.tbDoc, QStringLiteral("Associated Document"), parent) {
    btnEdit = addEditButton("btnEdit", QStringLiteral("&Edit"));
    btnSave = addSaveButton("btnSave", QStringLiteral("&Save"));
    btnAdd = addNewButton("btnAdd", QStringLiteral("&Add"));
    dbeDTitle = addText("dbeDTitle", QStringLiteral("Title"), QStringLiteral("document"));
    dbeDFormat =
        addCombo("dbeDFormat", QStringLiteral("Format"), QStringLiteral("format"), formats());
    dbeDFile = addText("dbeDFile", QStringLiteral("Call #"), QStringLiteral("fileno"));

    auto* pathRow = new QWidget(this);
    auto* pathLayout = new QHBoxLayout(pathRow);
    pathLayout->setContentsMargins(0, 0, 0, 0);
    edDPath = new QLineEdit(pathRow);
    edDPath->setObjectName(QStringLiteral("edDPath"));
    // The box is not bound to a field, so the limit is copied from the pathname field's declared
    // size. Without it, the box could hold a longer path than the field can store.
    edDPath->setMaxLength(dataset().field(QStringLiteral("pathname")).size);
    btnDPath = new QPushButton(QStringLiteral("..."), pathRow);
    btnDPath->setObjectName(QStringLiteral("btnDPath"));
    // Keeps the browse button from becoming the default, so pressing Enter in the window does not
    // open the file chooser.
    btnDPath->setAutoDefault(false);
    connect(btnDPath, &QPushButton::clicked, this,
            &TfmNotebookDocuments::edDPathPropertiesButtonClick);
    pathLayout->addWidget(edDPath);
    pathLayout->addWidget(btnDPath);
    addRow(QStringLiteral("External File"), pathRow);

    dbeComments = addMemo("dbeComments", QStringLiteral("Comments"), QStringLiteral("comments"));
    // In Comments, Tab inserts a tab character instead of moving focus to the next editor.
    dbeComments->setTabChangesFocus(false);
    dbeComments->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    btnCancel = addCancelButton("btnCancel", QStringLiteral("Cancel"));
    setFirstEditor(dbeDTitle);
}

void TfmNotebookDocuments::edDPathPropertiesButtonClick() {
    const QString chosen = Interaction::current().openFileName({});
    // Cancelling the chooser leaves the current path unchanged and only reports that no file was
    // chosen.
    if (chosen.isEmpty())
        ShowMessage(QStringLiteral("No file selected"));
    else
        edDPath->setText(chosen);
}

// A new row has no path, so the box starts empty for it.
void TfmNotebookDocuments::rowStarted() {
    edDPath->setText(dataset().text(QStringLiteral("pathname")));
}

void TfmNotebookDocuments::beforeSave() {
    const QString path = edDPath->text();
    // An emptied box stores null in pathname rather than an empty string.
    dataset().setValue(QStringLiteral("pathname"), path.isEmpty() ? QVariant() : QVariant(path));
}

void TfmNotebookDocuments::beforeCancel() {
    edDPath->clear();
}

// Like the correspondence lists, this is built once and shared. Its order is the order the Format
// combo shows.
const QStringList& TfmNotebookDocuments::formats() {
    static const QStringList list{QStringLiteral("Database"),
                                  QStringLiteral("Gedcom"),
                                  QStringLiteral("Image File"),
                                  QStringLiteral("HTML File"),
                                  QStringLiteral("MPEG File"),
                                  QStringLiteral("PDF File"),
                                  QStringLiteral("Presentation File"),
                                  QStringLiteral("Spreadsheet"),
                                  QStringLiteral("Text Document"),
                                  QStringLiteral("Word Document"),
                                  QStringLiteral("Star Office Document"),
                                  QStringLiteral("Website"),
                                  QStringLiteral("Other")};
    return list;
}
