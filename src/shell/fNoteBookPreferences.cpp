/*
 * Edits the Notebook settings row of tbConfig through a property grid, in four categories: the
 * Notebook name, the Family File application and location, the screen labels, and the file
 * reference numbering. The grid is bound to tbConfig, and when that dataset is open and has a row,
 * the row is put into edit at construction so the grid's changes go to it. Only the AutoAssign row
 * is set to post at once; the grid as a whole is not. The Family File Location's button hands the
 * choice of file to browseFamilyFile, which stores it in the form the chosen application needs.
 */
#include "fNoteBookPreferences.h"

#include "store/datamod.h"
#include "ui/Interaction.h"
#include "widgets/PropertyGrid.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The FamilyFile drop-down offers exactly these two names, and browseFamilyFile compares the
// stored value with them, so a value that differs from both gets no file filter and an empty
// location.
const QString legacy = QStringLiteral("Legacy Family Tree");
const QString ry3 = QStringLiteral("Relatively Yours 3");

} // namespace

TfmNoteBookPreferences::TfmNoteBookPreferences(Tdm& dm, QWidget* parent)
    : QDialog(parent)
    , dm_(dm) {
    setObjectName(QStringLiteral("fmNoteBookPreferences"));
    setWindowTitle(QStringLiteral("Notebook  Preferences"));
    resize(480, 520);

    grid_ = new PropertyGrid(this);
    grid_->setCategoryColor(palette().color(QPalette::Highlight).lighter(170));
    grid_->setPostChangesAtOnce(false);
    grid_->addCategory(QStringLiteral("Notebook "))
        ->addRow(QStringLiteral("Name"), QStringLiteral("Notebook Title"),
                 PropertyEditor::text(32));

    PropertyCategory* family = grid_->addCategory(QStringLiteral("Family File Details"));
    family->addRow(QStringLiteral("FamilyFile"), QStringLiteral("Application"),
                   PropertyEditor::dropDown({legacy, ry3}));
    family->addRow(QStringLiteral("FamilyPath"), QStringLiteral("Family File Location"),
                   PropertyEditor::button([this](PropertyRow& row) { browseFamilyFile(row); }));

    PropertyCategory* labels = grid_->addCategory(QStringLiteral("Screen Labels"));
    labels->addRow(QStringLiteral("snSubject"), QStringLiteral("Subject"), PropertyEditor::text());
    labels->addRow(QStringLiteral("snTitle"), QStringLiteral("Title"), PropertyEditor::text())
        ->setVisible(false);
    labels->addRow(QStringLiteral("snSource"), QStringLiteral("Source"), PropertyEditor::text());
    labels->addRow(QStringLiteral("snRepository"), QStringLiteral("Repository"),
                   PropertyEditor::text());
    labels->addRow(QStringLiteral("snFileno"), QStringLiteral("File Reference"),
                   PropertyEditor::text());

    PropertyCategory* numbering =
        grid_->addCategory(QStringLiteral("File Reference Configuration"));
    numbering->addRow(QStringLiteral("StartNo"), QStringLiteral("Starting #"),
                      PropertyEditor::spin(0, 999999));
    numbering->addRow(QStringLiteral("Prefix"), QStringLiteral("Prefix"), PropertyEditor::text(4));
    numbering->addRow(QStringLiteral("Suffix"), QStringLiteral("Suffix"), PropertyEditor::text(4));
    numbering->addRow(QStringLiteral("Delimiter"), QStringLiteral("Delimiter"),
                      PropertyEditor::text(1));
    numbering
        ->addRow(QStringLiteral("AutoAssign"), QStringLiteral("Auto Assign to Items"),
                 PropertyEditor::checkBox())
        ->setPostsAtOnce(true);
    grid_->setDataset(dm.tbConfig);
    // A closed or empty tbConfig has no row to edit, so edit is not called then.
    if (dm.tbConfig->active() && !dm.tbConfig->isEmpty())
        dm.tbConfig->edit();

    // Enter finishes the typing in a row and leaves the window open: Close is not the default
    // button. A button box makes its first accepting button the default, so Close has no
    // accepting role.
    auto* buttons = new QDialogButtonBox(this);
    btnClose = buttons->addButton(QStringLiteral("Close"), QDialogButtonBox::ActionRole);
    btnClose->setAutoDefault(false);
    connect(btnClose, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addWidget(buttons);
}

void TfmNoteBookPreferences::browseFamilyFile(PropertyRow& row) {
    Dataset& config = *dm_.tbConfig;
    // The application is read from the current tbConfig row, so the dataset is opened first; both
    // the file filter and the stored form of the path follow that value.
    config.open();
    const QString application = config.text(QStringLiteral("FamilyFile")).trimmed();
    FileDialogRequest request{QStringLiteral("Family File Location"), QDir::homePath(), {}, {}};
    if (application == legacy)
        request.filter = QStringLiteral("Legacy Family Tree (*.fdb)");
    else if (application == ry3)
        request.filter = QStringLiteral("Relatively Yours 3 (*.db)");
    const QString chosen = Interaction::current().openFileName(request);
    // An empty name means the file dialog was cancelled, and the row keeps its old location.
    if (chosen.isEmpty())
        return;
    QString result;
    // For example, choosing trees/smith.fdb stores the file's absolute path for Legacy Family
    // Tree, while choosing trees/people.db stores only its absolute folder for Relatively Yours 3;
    // with neither application, result stays empty.
    if (application == legacy)
        result = QFileInfo(chosen).absoluteFilePath();
    else if (application == ry3)
        result = QFileInfo(chosen).absolutePath();
    row.setValue(result);
    grid_->readValues();
}
