#include "fConfiguration.h"

#include "store/datamod.h"
#include "widgets/PropertyGrid.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

void addTextRows(PropertyCategory* category,
                 std::initializer_list<std::pair<const char*, const char*>> rows) {
    for (const auto& [field, caption] : rows) {
        category->addRow(QString::fromLatin1(field), QString::fromLatin1(caption),
                         PropertyEditor::text());
    }
}

} // namespace

TfmConfiguration::TfmConfiguration(Tdm& dm, QWidget* parent)
    : QDialog(parent) {
    setObjectName(QStringLiteral("fmConfiguration"));
    setWindowTitle(QStringLiteral("Options"));
    resize(460, 520);
    dm.tbSys->open();

    grid_ = new PropertyGrid(this);
    grid_->setCategoryColor(palette().color(QPalette::Highlight).lighter(170));
    grid_->setPostChangesAtOnce(true); // check boxes save as they are ticked
    const auto check = PropertyEditor::checkBox();

    PropertyCategory* display = grid_->addCategory(QStringLiteral("Display Properties"));
    display->addRow(QStringLiteral("LargeFonts"), QStringLiteral("Use Large Icons"), check);
    display->addRow(QStringLiteral("GridLine"), QStringLiteral("Display Grid Lines"), check);
    display->addRow(QStringLiteral("GridStyle"), QStringLiteral("Display Grid Bands"), check);
    display->addRow(QStringLiteral("GroupLists"), QStringLiteral("Group List Views"), check);

    PropertyCategory* editor = grid_->addCategory(QStringLiteral("Note Editor"));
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
    user->setVisible(false);
    PropertyCategory* reports = grid_->addCategory(QStringLiteral("Reports"));
    reports->addRow(QStringLiteral("IncludeUser"), QStringLiteral("Include User Information "),
                    check);
    reports->addRow(QStringLiteral("IncludeLogo"), QStringLiteral("Include Logo"), check);
    reports->setVisible(false);
    grid_->setDataset(dm.tbSys);

    auto* buttons = new QDialogButtonBox(this);
    btnSave = buttons->addButton(QStringLiteral("&Save"), QDialogButtonBox::AcceptRole);
    btnSave->setToolTip(QStringLiteral("Save changes to the configuration settings"));
    btnCancel = buttons->addButton(QStringLiteral("Cancel"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(grid_, 1);
    layout->addWidget(buttons);
}
