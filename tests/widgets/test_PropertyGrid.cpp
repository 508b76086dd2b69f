/*
 * Tests a property grid that binds labelled editor rows, grouped in collapsible categories, to
 * fields of the current row of a Dataset. The fixture fills the pelsys and pelcfg tables and opens
 * their datasets. It offers two builders: the Options grid posts every change at once, and the
 * Preferences grid leaves changes in Edit until its AutoAssign row posts. The tests cover each
 * editor kind writing its field, editor limits, following the dataset as it moves and closes,
 * collapsing and hiding categories and rows, and reporting a refused post through ui.
 */
#include "support/DataDirectoryFixture.h"
#include "widgets/PropertyGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFontDatabase>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

class PropertyGridTest : public DataDirectoryFixture {
protected:
    void SetUp() override {
        // The pelsys font is one that should not be installed, and the second pelcfg row holds a
        // FamilyFile value that matches none of the drop-down's fixed choices; later tests depend
        // on both.
        dm.dBase.exec(QStringLiteral(
            "INSERT INTO pelsys (GRIDLINE, EXTERNALBROWSER, DEFAULTFONT, DEFAULTFONTSIZE) "
            "VALUES (0, 0, 'No Such Font Family', 10);"
            "INSERT INTO pelcfg (NAME, FAMILYFILE, AUTOASSIGN) VALUES "
            "('Smith research', 'Legacy Family Tree', 0), ('Jones', 'Other program', 1)"));
        // The datasets are opened only after the inserts, so they read the rows just added.
        dm.tbSys->open();
        dm.tbConfig->open();
    }

    // The Options window's grid: every change posted at once.
    void buildOptions(PropertyGrid& grid) {
        grid.setDataset(dm.tbSys);
        grid.setPostChangesAtOnce(true);
        PropertyCategory* display = grid.addCategory(QStringLiteral("Display Properties"));
        display->addRow(QStringLiteral("GridLine"), QStringLiteral("Display Grid Lines"),
                        PropertyEditor::checkBox());
        PropertyCategory* editor = grid.addCategory(QStringLiteral("Note Editor"));
        editor->addRow(QStringLiteral("DefaultFontSize"), QStringLiteral("Default Font Size"),
                       PropertyEditor::spin(8));
        editor->addRow(QStringLiteral("DefaultFont"), QStringLiteral("Default Notebook Font"),
                       PropertyEditor::fontName());
        PropertyCategory* misc = grid.addCategory(QStringLiteral("Miscellaneous"));
        misc->addRow(QStringLiteral("ExternalBrowser"), QStringLiteral("Use External Browser"),
                     PropertyEditor::checkBox(), QStringLiteral("Open web pages elsewhere"));
    }

    // The Notebook Preferences window's grid: posted when the window closes, except the
    // auto-assign switch.
    void buildPreferences(PropertyGrid& grid, std::function<void(PropertyRow&)> browse = {}) {
        grid.setDataset(dm.tbConfig);
        grid.addCategory(QStringLiteral("Notebook "))
            ->addRow(QStringLiteral("Name"), QStringLiteral("Notebook Title"),
                     PropertyEditor::text());
        PropertyCategory* family = grid.addCategory(QStringLiteral("Family File Details"));
        family->addRow(QStringLiteral("FamilyFile"), QStringLiteral("Application"),
                       PropertyEditor::dropDown({"Legacy Family Tree", "Relatively Yours 3"}));
        family->addRow(QStringLiteral("FamilyPath"), QStringLiteral("Family File Location"),
                       PropertyEditor::button(std::move(browse)));
        PropertyCategory* numbering = grid.addCategory(QStringLiteral("File Reference"));
        numbering->addRow(QStringLiteral("StartNo"), QStringLiteral("Starting #"),
                          PropertyEditor::spin(0, 999999));
        numbering->addRow(QStringLiteral("Prefix"), QStringLiteral("Prefix"),
                          PropertyEditor::text(4));
        numbering
            ->addRow(QStringLiteral("AutoAssign"), QStringLiteral("Auto Assign to Items"),
                     PropertyEditor::checkBox())
            ->setPostsAtOnce(true);
    }

    // qobject_cast returns null when the row's editor is not a W, so a test that asks for the
    // wrong editor type gets a null widget.
    template <typename W>
    W* editor(PropertyGrid& grid, const QString& field) {
        return qobject_cast<W*>(grid.row(field)->editorWidget());
    }
};

TEST_F(PropertyGridTest, CheckBoxesStoreOneAndZeroOrTrueAndFalseAndPostAtOnce) {
    PropertyGrid grid;
    buildOptions(grid);
    // Space toggles GridLine from 0 to 1; because the grid posts at once, the dataset is back in
    // Browse and the table already holds 1.
    QTest::keyClick(editor<QCheckBox>(grid, QStringLiteral("GridLine")), Qt::Key_Space);
    EXPECT_EQ(dm.tbSys->state(), Dataset::State::Browse);
    EXPECT_EQ(scalar(QStringLiteral("SELECT GRIDLINE FROM pelsys")).toInt(), 1);
    QTest::keyClick(editor<QCheckBox>(grid, QStringLiteral("ExternalBrowser")), Qt::Key_Space);
    EXPECT_EQ(scalar(QStringLiteral("SELECT EXTERNALBROWSER FROM pelsys")).toInt(), 1);

    // Without posting, the values the check boxes write can be seen in the edited row.
    grid.setPostChangesAtOnce(false);
    QTest::keyClick(editor<QCheckBox>(grid, QStringLiteral("GridLine")), Qt::Key_Space);
    QTest::keyClick(editor<QCheckBox>(grid, QStringLiteral("ExternalBrowser")), Qt::Key_Space);
    EXPECT_EQ(dm.tbSys->state(), Dataset::State::Edit);
    EXPECT_EQ(dm.tbSys->value(QStringLiteral("GridLine")), QVariant(0));
    EXPECT_EQ(dm.tbSys->value(QStringLiteral("ExternalBrowser")), QVariant(false));
    // No message box is raised by any of these edits.
    EXPECT_TRUE(ui.messages().empty());
}

TEST_F(PropertyGridTest, SpinAndFontEditorsKeepTheirLimitsAndUnknownFonts) {
    PropertyGrid grid;
    buildOptions(grid);
    auto* size = editor<QSpinBox>(grid, QStringLiteral("DefaultFontSize"));
    EXPECT_EQ(size->value(), 10);
    EXPECT_EQ(size->minimum(), 8);
    // Up raises 10 to 11 and posts. Typing 5 after selecting all is below the minimum of 8, so the
    // stored value stays 11.
    QTest::keyClick(size, Qt::Key_Up);
    EXPECT_EQ(scalar(QStringLiteral("SELECT DEFAULTFONTSIZE FROM pelsys")).toInt(), 11);
    size->selectAll();
    QTest::keyClicks(size, QStringLiteral("5"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DEFAULTFONTSIZE FROM pelsys")).toInt(), 11);

    // A font that is not installed is shown as it stands and not changed by showing it.
    auto* font = editor<QComboBox>(grid, QStringLiteral("DefaultFont"));
    // Merely showing the unknown font must not put the dataset into Edit.
    EXPECT_EQ(font->currentText(), QStringLiteral("No Such Font Family"));
    EXPECT_EQ(dm.tbSys->state(), Dataset::State::Browse);
    const QStringList installed = QFontDatabase::families();
    // The ASSERT stops the test before first() is called on an empty font list.
    ASSERT_FALSE(installed.isEmpty());
    font->setCurrentIndex(font->findText(installed.first()));
    EXPECT_EQ(scalar(QStringLiteral("SELECT DEFAULTFONT FROM pelsys")).toString(),
              installed.first());
}

TEST_F(PropertyGridTest, TypedTextStaysInEditUntilTheWindowPostsAndRespectsLengths) {
    PropertyGrid grid;
    buildPreferences(grid);
    auto* name = editor<QLineEdit>(grid, QStringLiteral("Name"));
    EXPECT_EQ(name->text(), QStringLiteral("Smith research"));
    // The name field's maximum length of 32 is not set in the builder.
    EXPECT_EQ(name->maxLength(), 32); // the column's width
    name->selectAll();
    // Typed text puts the dataset in Edit but writes nothing to the table yet; the query below
    // still finds the old name.
    QTest::keyClicks(name, QStringLiteral("Smith & Jones"));
    QTest::keyClicks(editor<QLineEdit>(grid, QStringLiteral("Prefix")), QStringLiteral("ABCDEF"));
    EXPECT_EQ(dm.tbConfig->state(), Dataset::State::Edit);
    EXPECT_EQ(dm.tbConfig->text(QStringLiteral("Prefix")), QStringLiteral("ABCD"));
    EXPECT_EQ(scalar(QStringLiteral("SELECT NAME FROM pelcfg WHERE NBID = 1")).toString(),
              QStringLiteral("Smith research"));
    Q_EMIT name->editingFinished(); // leaving the editor posts only rows that post at once
    EXPECT_EQ(dm.tbConfig->state(), Dataset::State::Edit);

    // The auto-assign row posts at once, and with it the row's other changes.
    QTest::keyClick(editor<QCheckBox>(grid, QStringLiteral("AutoAssign")), Qt::Key_Space);
    EXPECT_EQ(dm.tbConfig->state(), Dataset::State::Browse);
    EXPECT_EQ(scalar(QStringLiteral("SELECT NAME || '/' || PREFIX || '/' || AUTOASSIGN FROM "
                                    "pelcfg WHERE NBID = 1"))
                  .toString(),
              QStringLiteral("Smith & Jones/ABCD/1"));
}

TEST_F(PropertyGridTest, DropDownAndButtonEditorsWriteTheirValues) {
    PropertyGrid grid;
    int browsed = 0;
    // The callback counts its calls and writes its result through row.setValue, which is how a
    // button row gets a value.
    buildPreferences(grid, [&](PropertyRow& row) {
        ++browsed;
        row.setValue(QStringLiteral("/home/me/ry3"));
    });
    auto* application = editor<QComboBox>(grid, QStringLiteral("FamilyFile"));
    EXPECT_EQ(application->count(), 2);
    EXPECT_EQ(application->currentText(), QStringLiteral("Legacy Family Tree"));
    // Down moves from the first choice to the second, and the text is written to the field.
    QTest::keyClick(application, Qt::Key_Down);
    EXPECT_EQ(dm.tbConfig->text(QStringLiteral("FamilyFile")),
              QStringLiteral("Relatively Yours 3"));

    // One click runs the callback once; its value reaches both the field and the row's line edit.
    // The dataset stays in Edit because FamilyPath does not post at once.
    QTest::mouseClick(grid.row(QStringLiteral("FamilyPath"))->buttonWidget(), Qt::LeftButton);
    EXPECT_EQ(browsed, 1);
    EXPECT_EQ(dm.tbConfig->text(QStringLiteral("FamilyPath")), QStringLiteral("/home/me/ry3"));
    EXPECT_EQ(editor<QLineEdit>(grid, QStringLiteral("FamilyPath"))->text(),
              QStringLiteral("/home/me/ry3"));
    EXPECT_EQ(dm.tbConfig->state(), Dataset::State::Edit);
}

TEST_F(PropertyGridTest, ShowsTheCurrentRowWhereverTheDatasetMoves) {
    PropertyGrid grid;
    buildPreferences(grid);
    // Moving to the Jones row refreshes every editor. AutoAssign 1 checks its box, and the
    // unmatched FamilyFile gives index -1, all without leaving Browse.
    dm.tbConfig->next();
    EXPECT_EQ(editor<QLineEdit>(grid, QStringLiteral("Name"))->text(), QStringLiteral("Jones"));
    EXPECT_TRUE(editor<QCheckBox>(grid, QStringLiteral("AutoAssign"))->isChecked());
    // A value that is not one of the fixed choices shows no choice and stays as it is.
    EXPECT_EQ(editor<QComboBox>(grid, QStringLiteral("FamilyFile"))->currentIndex(), -1);
    EXPECT_EQ(dm.tbConfig->state(), Dataset::State::Browse);
    // Closing the dataset disables the editors and empties their text.
    dm.tbConfig->close();
    EXPECT_FALSE(grid.row(QStringLiteral("Name"))->editorWidget()->isEnabled());
    EXPECT_TRUE(editor<QLineEdit>(grid, QStringLiteral("Name"))->text().isEmpty());
}

TEST_F(PropertyGridTest, CategoriesCollapseFromTheKeyboardAndHide) {
    PropertyGrid grid;
    buildOptions(grid);
    grid.show();
    PropertyCategory* editorCategory = grid.category(QStringLiteral("Note Editor"));
    QWidget* fontSize = grid.row(QStringLiteral("DefaultFontSize"))->editorWidget();
    EXPECT_TRUE(fontSize->isVisible());
    // Left collapses the focused category and hides its rows; Space on the header expands it
    // again.
    QTest::keyClick(editorCategory->headerWidget(), Qt::Key_Left);
    EXPECT_FALSE(editorCategory->isExpanded());
    EXPECT_FALSE(fontSize->isVisible());
    QTest::keyClick(editorCategory->headerWidget(), Qt::Key_Space);
    EXPECT_TRUE(fontSize->isVisible());

    // A hidden category hides its header and its rows; setVisible(false) on one row hides only
    // that row.
    grid.category(QStringLiteral("Miscellaneous"))->setVisible(false);
    EXPECT_FALSE(grid.category(QStringLiteral("Miscellaneous"))->headerWidget()->isVisible());
    EXPECT_FALSE(grid.row(QStringLiteral("ExternalBrowser"))->editorWidget()->isVisible());
    grid.row(QStringLiteral("GridLine"))->setVisible(false);
    EXPECT_FALSE(grid.row(QStringLiteral("GridLine"))->editorWidget()->isVisible());

    // The row is found by the lower-case field name "externalbrowser", and its tooltip is the hint
    // given as addRow's fourth argument.
    EXPECT_EQ(grid.row(QStringLiteral("externalbrowser"))->editorWidget()->toolTip(),
              QStringLiteral("Open web pages elsewhere"));
    grid.setHintsShown(false);
    EXPECT_TRUE(grid.row(QStringLiteral("ExternalBrowser"))->editorWidget()->toolTip().isEmpty());
}

TEST_F(PropertyGridTest, ARefusedPostIsReportedAndTheRowStaysInEdit) {
    PropertyGrid grid;
    buildPreferences(grid);
    // AutoAssign posts at once, so setValue(2) triggers a post that is refused. Exactly one Error
    // message is shown, the dataset stays in Edit and the table keeps 0.
    grid.row(QStringLiteral("AutoAssign"))->setValue(2); // outside the column's range
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages()[0].icon, MessageIcon::Error);
    EXPECT_EQ(dm.tbConfig->state(), Dataset::State::Edit);
    EXPECT_EQ(scalar(QStringLiteral("SELECT AUTOASSIGN FROM pelcfg WHERE NBID = 1")).toInt(), 0);
}

} // namespace
