/*
 * Tests a navigation bar made of titled groups whose links are buttons driven by QActions. The
 * fixture builds a "View" group with two links created from text, one of them with a hint, and a
 * "Maintain" group whose link wraps an existing action. It then shows the bar. The tests check
 * that links fire their actions and follow the action's enabled state, text and visibility. They
 * also check that groups collapse and hide, and that hints can be switched off.
 */
#include "widgets/CollapsibleHeader.h"
#include "widgets/NavigationBar.h"

#include <QAbstractButton>
#include <QAction>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class NavigationBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        views = bar.addGroup(QStringLiteral("View"));
        noteDetails =
            views->addLink(QStringLiteral("Note Details"), QStringLiteral("Show the Note"));
        allNotes = views->addLink(QStringLiteral("All Notes"));
        maintain = bar.addGroup(QStringLiteral("Maintain"));
        // Parenting the action to the bar ties its lifetime to the bar; the QAction* overload of
        // addLink wraps this existing action, while the text overload creates one and returns it.
        persons = new QAction(QStringLiteral("Included Persons"), &bar);
        maintain->addLink(persons);
        // Showing the bar is needed because isVisible() stays false for any widget whose window is
        // hidden, so every visibility check below depends on it.
        bar.show();
    }

    QAbstractButton* link(NavigationGroup* group, QAction* action) {
        return group->linkButton(action);
    }

    NavigationBar bar;
    NavigationGroup* views = nullptr;
    NavigationGroup* maintain = nullptr;
    QAction* noteDetails = nullptr;
    QAction* allNotes = nullptr;
    QAction* persons = nullptr;
};

TEST_F(NavigationBarTest, LinksRunTheirActionsFromMouseAndKeyboard) {
    EXPECT_EQ(views->links(), (QList<QAction*>{noteDetails, allNotes}));
    EXPECT_EQ(bar.group(QStringLiteral("Maintain")), maintain);
    QSignalSpy details(noteDetails, &QAction::triggered);
    QSignalSpy included(persons, &QAction::triggered);
    // A left click and a Space key press on a focused link button should each trigger its action
    // exactly once.
    QTest::mouseClick(link(views, noteDetails), Qt::LeftButton);
    QTest::keyClick(link(maintain, persons), Qt::Key_Space);
    EXPECT_EQ(details.size(), 1);
    EXPECT_EQ(included.size(), 1);

    // A link follows its action.
    persons->setEnabled(false);
    // The click on the disabled link must not fire, so the count stays at the 1 from the Space
    // press above.
    QTest::mouseClick(link(maintain, persons), Qt::LeftButton);
    EXPECT_EQ(included.size(), 1);
    persons->setText(QStringLiteral("Persons"));
    EXPECT_EQ(link(maintain, persons)->text(), QStringLiteral("Persons"));
    allNotes->setVisible(false);
    EXPECT_FALSE(link(views, allNotes)->isVisible());
}

TEST_F(NavigationBarTest, GroupsCollapseAndHideAndHintsCanBeSwitchedOff) {
    // Left on the focused header collapses the group, which also hides its links;
    // setExpanded(true) shows them again.
    QTest::keyClick(maintain->headerWidget(), Qt::Key_Left);
    EXPECT_FALSE(maintain->isExpanded());
    EXPECT_FALSE(link(maintain, persons)->isVisible());
    maintain->setExpanded(true);
    EXPECT_TRUE(link(maintain, persons)->isVisible());

    // Hiding a group hides its header and its links together.
    maintain->setVisible(false);
    EXPECT_FALSE(maintain->headerWidget()->isVisible());
    EXPECT_FALSE(link(maintain, persons)->isVisible());
    maintain->setVisible(true);
    EXPECT_TRUE(link(maintain, persons)->isVisible());

    // The hint passed as addLink's second argument becomes the link's tooltip;
    // setHintsShown(false) clears it.
    EXPECT_EQ(link(views, noteDetails)->toolTip(), QStringLiteral("Show the Note"));
    EXPECT_TRUE(link(views, allNotes)->toolTip().isEmpty()); // no hint of its own
    bar.setHintsShown(false);
    EXPECT_TRUE(link(views, noteDetails)->toolTip().isEmpty());
}

} // namespace
