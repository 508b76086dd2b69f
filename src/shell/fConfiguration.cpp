/*
 * Builds the Options dialog: a property grid bound to the system table tbSys, an Automatic Backup
 * group and, when asked for, a group for the RY3 shared folder, above Save and Cancel. The grid
 * edits the current tbSys row itself; the backup and folder widgets only hold values, which
 * autoBackupSettings and ry3SharedFolder read back for the caller once the dialog is accepted. The
 * caller also posts or cancels what is still pending in tbSys. Both folder rows share folderRow,
 * whose Browse button writes the chosen folder into its own text box.
 */
#include "fConfiguration.h"

#include "store/datamod.h"
#include "ui/Interaction.h"
#include "widgets/PropertyGrid.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

// Each pair is the tbSys field name first and the caption shown second, both Latin-1, and each row
// gets a plain text editor.
void addTextRows(PropertyCategory* category,
                 std::initializer_list<std::pair<const char*, const char*>> rows) {
    // The rows are added in list order, so the list order is the order the grid shows them in.
    for (const auto& [field, caption] : rows) {
        category->addRow(QString::fromLatin1(field), QString::fromLatin1(caption),
                         PropertyEditor::text());
    }
}

} // namespace

TfmConfiguration::TfmConfiguration(Tdm& dm, QWidget* parent, const AutoBackupSettings& backup,
                                   bool askRy3SharedFolder)
    : QDialog(parent) {
    setObjectName(QStringLiteral("fmConfiguration"));
    setWindowTitle(QStringLiteral("Options"));
    resize(460, 640);
    // The table is opened before any row is added; the grid is bound to it only at the end, with
    // setDataset.
    dm.tbSys->open();

    grid_ = new PropertyGrid(this);
    // The category headers take a light tint of the palette's highlight colour.
    grid_->setCategoryColor(palette().color(QPalette::Highlight).lighter(170));
    grid_->setPostChangesAtOnce(true); // check boxes save as they are ticked
    const auto check = PropertyEditor::checkBox();

    PropertyCategory* display = grid_->addCategory(QStringLiteral("Display Properties"));
    display->addRow(QStringLiteral("LargeFonts"), QStringLiteral("Use Large Icons"), check);
    display->addRow(QStringLiteral("GridLine"), QStringLiteral("Display Grid Lines"), check);
    display->addRow(QStringLiteral("GridStyle"), QStringLiteral("Display Grid Bands"), check);
    display->addRow(QStringLiteral("GroupLists"), QStringLiteral("Group List Views"), check);

    PropertyCategory* editor = grid_->addCategory(QStringLiteral("Note Editor"));
    // Unlike the check boxes, the font size (limited to 8 to 72) and the font name wait for Save:
    // they are not posted as they change, so Cancel can drop them.
    editor
        ->addRow(QStringLiteral("DefaultFontSize"), QStringLiteral("Default Font Size"),
                 PropertyEditor::spin(8, 72))
        ->setPostsAtOnce(false);
    editor
        ->addRow(QStringLiteral("DefaultFont"), QStringLiteral("Default Notebook Font"),
                 PropertyEditor::fontName())
        ->setPostsAtOnce(false);

    PropertyCategory* misc = grid_->addCategory(QStringLiteral("Miscellaneous"));
    misc->addRow(QStringLiteral("ShowHint"), QStringLiteral("Show Hints"), check);
    misc->addRow(QStringLiteral("CloseBox"), QStringLiteral("Display dialog on Exit"), check);
    misc->addRow(QStringLiteral("MaxStartWindow"), QStringLiteral("Maximise at Startup"), check);
    misc->addRow(QStringLiteral("ExternalBrowser"), QStringLiteral("Use External Browser"), check);

    // Present but hidden: the program has no use for them yet.
    PropertyCategory* user = grid_->addCategory(QStringLiteral("User Information"));
    addTextRows(user, {{"UserName", "User Name"},
                       {"Address1", "Address1"},
                       {"City", "City"},
                       {"State", "State"},
                       {"PostCode", "Postal Code"},
                       {"Country", "Country"},
                       {"Telephone", "Telephone"},
                       {"Fax", "Fax"},
                       {"Email", "Email"},
                       {"URL", "URL"},
                       {"ABN", "ABN"}});
    // The hidden category still holds its rows, so the grid is still bound to these fields; they
    // are only out of sight.
    user->setVisible(false);
    PropertyCategory* reports = grid_->addCategory(QStringLiteral("Reports"));
    reports->addRow(QStringLiteral("IncludeUser"), QStringLiteral("Include User Information "),
                    check);
    reports->addRow(QStringLiteral("IncludeLogo"), QStringLiteral("Include Logo"), check);
    reports->setVisible(false);
    // Binding comes last, after every category and row exists.
    grid_->setDataset(dm.tbSys);

    auto* buttons = new QDialogButtonBox(this);
    // Save takes the accept role and Cancel the reject role; the caller treats anything but
    // Accepted as a cancel.
    btnSave = buttons->addButton(QStringLiteral("&Save"), QDialogButtonBox::AcceptRole);
    btnSave->setToolTip(QStringLiteral("Save changes to the configuration settings"));
    btnCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addWidget(buildAutoBackup(backup));
    // When it is not asked for, edRy3Shared stays null, and ry3SharedFolder returns empty because
    // of that.
    if (askRy3SharedFolder)
        layout->addWidget(buildRy3SharedFolder());
    layout->addWidget(buttons);
}

QWidget* TfmConfiguration::buildAutoBackup(const AutoBackupSettings& backup) {
    auto* box = new QGroupBox(QStringLiteral("Automatic Backup"), this);
    cbBackupWhen = new QComboBox(box);
    // In the order of AutoBackupWhen.
    cbBackupWhen->addItems({QStringLiteral("Off"), QStringLiteral("Every time Pelmar closes"),
                            QStringLiteral("Daily, when Pelmar first closes that day")});
    // The enum value is used as the item index, so the items must stay in enum order: a value of 2
    // selects the third item, the daily backup.
    cbBackupWhen->setCurrentIndex(static_cast<int>(backup.when));

    edBackupFolder = new QLineEdit(backup.folder, box);
    btnBackupFolder = new QPushButton(QStringLiteral("Browse..."), box);
    btnBackupFolder->setToolTip(QStringLiteral("Choose the folder for the automatic backups"));

    seBackupKeep = new QSpinBox(box);
    // The range is set before the value so that a stored count outside it is clamped by the spin
    // box: a keep of 0 shows as 1.
    seBackupKeep->setRange(1, 999);
    seBackupKeep->setValue(backup.keep);
    seBackupKeep->setToolTip(QStringLiteral("Older automatic backups in the folder are deleted "
                                            "once a new one has been checked"));

    auto* form = new QFormLayout(box);
    form->addRow(QStringLiteral("Back up"), cbBackupWhen);
    // folderRow wires the Browse button and returns the text box and button as one layout row.
    form->addRow(QStringLiteral("Folder"), folderRow(edBackupFolder, btnBackupFolder,
                                                     QStringLiteral("Automatic Backup Folder")));
    form->addRow(QStringLiteral("Backups to keep"), seBackupKeep);
    return box;
}

// Relatively Yours 3 records its shared folder (the code tables) when it first runs on Windows;
// elsewhere the user names it here.
QWidget* TfmConfiguration::buildRy3SharedFolder() {
    auto* box = new QGroupBox(QStringLiteral("Relatively Yours 3"), this);
    edRy3Shared = new QLineEdit(box);
    edRy3Shared->setObjectName(QStringLiteral("edRy3Shared"));
    btnRy3Shared = new QPushButton(QStringLiteral("Browse..."), box);
    btnRy3Shared->setToolTip(
        QStringLiteral("Choose the Relatively Yours 3 shared folder, which holds CODES.DB"));
    auto* form = new QFormLayout(box);
    form->addRow(
        QStringLiteral("Shared folder"),
        folderRow(edRy3Shared, btnRy3Shared, QStringLiteral("Relatively Yours 3 Shared Folder")));
    return box;
}

QHBoxLayout* TfmConfiguration::folderRow(QLineEdit* folder, QPushButton* browse,
                                         const QString& title) {
    // The lambda captures the text box and title by value; a cancelled choice returns empty and
    // leaves the typed folder as it was.
    connect(browse, &QPushButton::clicked, this, [folder, title] {
        const QString chosen = Interaction::current().chooseFolder(title, folder->text());
        if (!chosen.isEmpty())
            folder->setText(chosen);
    });
    auto* row = new QHBoxLayout;
    row->addWidget(folder, 1);
    row->addWidget(browse);
    return row;
}

QString TfmConfiguration::ry3SharedFolder() const {
    // Null-checked because the RY3 group is built only on request; surrounding spaces are dropped,
    // so text that is only spaces counts as empty.
    return edRy3Shared ? edRy3Shared->text().trimmed() : QString();
}

AutoBackupSettings TfmConfiguration::autoBackupSettings() const {
    AutoBackupSettings settings;
    // The combo index maps back to the enum by the same item order that buildAutoBackup relies on.
    settings.when = static_cast<AutoBackupWhen>(cbBackupWhen->currentIndex());
    const QString folder = edBackupFolder->text().trimmed();
    // A blank or space-only folder keeps the folder of a default-constructed AutoBackupSettings
    // rather than storing an empty path.
    if (!folder.isEmpty())
        settings.folder = folder;
    settings.keep = seBackupKeep->value();
    return settings;
}
