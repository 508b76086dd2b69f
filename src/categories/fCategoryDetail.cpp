/*
 * Builds the Category Detail window on a categories dataset: a code, description and definition
 * editor bound to their fields, plus the add, edit, copy, save and cancel buttons. The dataset's
 * stateChanged signal drives followDatasetState, which enables Edit only while nothing is being
 * edited and passes the editing state to the window's editing buttons. On a save, canSave refuses
 * a blank code or one longer than the field's stored size, and beforeSave writes the code back
 * without its surrounding spaces.
 */
#include "fCategoryDetail.h"

#include "store/Dataset.h"
#include "ui/Interaction.h"
#include "ui/MessageBoxes.h"
#include "widgets/FieldBinder.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

const QString fieldCategory = QStringLiteral("Category");
constexpr int definitionLines = 6;

} // namespace

TfmCategoryDetail::TfmCategoryDetail(Dataset& categories, QWidget* parent)
    : DetailWindow(categories, QStringLiteral("Category Detail"), parent) {
    setObjectName(QStringLiteral("fmCategoryDetail"));
    sbtnCtgyNew = addNewButton("sbtnCtgyNew", QStringLiteral("&Add"));
    sbtnCtgyEdit = addEditButton("sbtnCtgyEdit", QStringLiteral("&Edit     "));
    sbtnCtgyCopy = addCopyButton("sbtnCtgyCopy", QStringLiteral("&Copy    "));
    sbtnCtgySave = addSaveButton("sbtnCtgySave", QStringLiteral("&Save   "));
    sbtnCtgyCancel = addCancelButton("sbtnCtgyCancel", QStringLiteral("Cancel"));

    dbeCategory = addText("dbeCategory", QStringLiteral("Category"), fieldCategory);
    // A longer code is refused on Save with a notice, never cut short where the user cannot
    // see it (a pasted code would lose its end without a word).
    dbeCategory->setMaxLength(32767);
    dbeDescription =
        addText("dbeDescription", QStringLiteral("Description"), QStringLiteral("Description"));
    // About sixty average characters wide, so a typical description fits without scrolling.
    dbeDescription->setMinimumWidth(dbeDescription->fontMetrics().averageCharWidth() * 60);
    dbeDefinition =
        addMemo("dbeDefinition", QStringLiteral("Definition"), QStringLiteral("Definition"));
    dbeDefinition->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Six lines high; the always-on scroll bar shows at once when a definition runs past them.
    dbeDefinition->setFixedHeight(dbeDefinition->fontMetrics().lineSpacing() * definitionLines);
    setFirstEditor(dbeCategory);

    connect(&dataset(), &Dataset::stateChanged, this, &TfmCategoryDetail::followDatasetState);
    // Called once here so the buttons match the dataset before its first stateChanged signal.
    followDatasetState();
}

void TfmCategoryDetail::followDatasetState() {
    const bool editing = dataset().editing();
    sbtnCtgyEdit->setEnabled(!editing);
    setEditingButtons(editing);
}

// A shown category stays open to typing, which starts editing it.
void TfmCategoryDetail::showEvent(QShowEvent* event) {
    DetailWindow::showEvent(event);
    // The binder is opened only outside NewRow and EditRow modes; in those two modes the window is
    // already editing.
    if (mode() != NewRow && mode() != EditRow)
        binder()->setReadOnly(false);
}

bool TfmCategoryDetail::canSave() {
    // Trimmed first, so a code of nothing but spaces counts as blank and is refused.
    const QString code = dataset().text(fieldCategory).trimmed();
    if (code.isEmpty()) {
        Interaction::current().showMessage(
            {MessageIcon::Warning, QStringLiteral("Warning"),
             QStringLiteral("A Category must be created first - please Retry"),
             MessageButton::Retry, MessageButton::Retry});
        dbeCategory->setFocus();
        return false;
    }
    // A size of 0 or less skips the length check. With a size of 10, an 11-character code is
    // refused and the editor gets the focus back.
    const int longest = dataset().field(fieldCategory).size;
    // The trimmed length is compared, so spaces that beforeSave strips never make a code too long.
    if (longest > 0 && code.size() > longest) {
        ShowNotice(NoticeKind::Warning, QStringLiteral("Input Error"),
                   QStringLiteral("The Category \"%1\" is %2 characters long; a Category has at "
                                  "most %3.\r\nPlease shorten it.")
                       .arg(code)
                       .arg(code.size())
                       .arg(longest));
        dbeCategory->setFocus();
        return false;
    }
    return true;
}

// A code is stored without the spaces around it: " wills " is WILLS, and a duplicate of it.
void TfmCategoryDetail::beforeSave() {
    const QString code = dataset().text(fieldCategory);
    // The field is set only when trimming changes it, so an unchanged code is left alone.
    if (code != code.trimmed())
        dataset().setValue(fieldCategory, code.trimmed());
}
