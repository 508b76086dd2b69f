#include "widgets/Actions.h"

#include <QAction>
#include <QWidget>

#include <gtest/gtest.h>

// A window's table of commands becomes its actions: each stored where its row says, with its
// name, caption, hint, shortcut and check box, running its command, and listed by category in
// the table's order.
TEST(ActionsTest, ATableOfCommandsMakesTheActionsItDescribes) {
    QWidget window;
    QAction *open = nullptr, *bold = nullptr, *copy = nullptr;
    int opened = 0;
    const QKeySequence noKey;
    const ActionSpec specs[] = {
        {&open, "aOpen", "&Open…", "Open a Notebook", noKey, nullptr, [&] { ++opened; }, "File"},
        {&bold, "aBold", "&Bold", "", QKeySequence::Bold, nullptr, nullptr, "Style", true,
         Qt::WidgetWithChildrenShortcut},
        {&copy, "aCopy", "&Copy", "", QKeySequence::Copy, nullptr, nullptr, "File", false,
         Qt::WidgetShortcut},
    };
    const ActionList actions = makeActions(&window, specs);

    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->objectName(), QStringLiteral("aOpen"));
    EXPECT_EQ(open->text(), QStringLiteral("&Open…"));
    EXPECT_EQ(open->toolTip(), QStringLiteral("Open a Notebook"));
    EXPECT_EQ(open->statusTip(), QStringLiteral("Open a Notebook"));
    EXPECT_EQ(open->parent(), &window);
    open->trigger();
    EXPECT_EQ(opened, 1);

    EXPECT_TRUE(bold->isCheckable());
    EXPECT_EQ(bold->shortcut(), QKeySequence(QKeySequence::Bold));
    EXPECT_EQ(bold->shortcutContext(), Qt::WidgetWithChildrenShortcut);
    EXPECT_FALSE(copy->isCheckable());
    EXPECT_EQ(copy->shortcutContext(), Qt::WidgetShortcut);
    // Keys that work inside the window need the window to hold the action; a label does not.
    EXPECT_EQ(window.actions(), QList<QAction*>{bold});

    EXPECT_EQ(actions.all(), (QList<QAction*>{open, bold, copy}));
    EXPECT_EQ(actions.category("File"), (QList<QAction*>{open, copy}));
    EXPECT_EQ(actions.category("Style"), QList<QAction*>{bold});
    EXPECT_TRUE(actions.category("Help").isEmpty());
}
