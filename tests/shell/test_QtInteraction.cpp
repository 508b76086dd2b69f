/*
 * Tests how buildMessageBox turns a MessageRequest into a QMessageBox and how answerOf maps the
 * pressed button back to a MessageButton.
 */
#include "shell/QtInteraction.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

MessageRequest yesNo(MessageButton defaultButton) {
    return {MessageIcon::Question,
            QStringLiteral("Confirm"),
            QStringLiteral("Line 1\r\nLine 2"),
            MessageButton::Yes | MessageButton::No,
            defaultButton,
            true};
}

// Shows the box without a modal loop, presses `key` and returns the program's answer.
MessageButton pressKey(const MessageRequest& request, Qt::Key key) {
    const auto box = buildMessageBox(request);
    QSignalSpy finished(box.get(), &QDialog::finished);
    // open() shows the box without blocking, unlike exec(), so the key can be sent on the next
    // line.
    box->open();
    QTest::keyClick(box.get(), key);
    // One finished signal proves the key closed the box.
    EXPECT_EQ(finished.count(), 1);
    return answerOf(*box, request);
}

TEST(QtInteraction, YesNoBoxIsOnTopWithNoAsDefault) {
    const auto box = buildMessageBox(yesNo(MessageButton::No));
    EXPECT_EQ(box->windowTitle(), QStringLiteral("Confirm"));
    // The request's CRLF line break is shown as a single newline.
    EXPECT_EQ(box->text(), QStringLiteral("Line 1\nLine 2"));
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
    EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
    EXPECT_TRUE(box->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    // The box has no parent and carries the stay-on-top flag.
    EXPECT_EQ(box->parent(), nullptr);
}

TEST(QtInteraction, EnterTakesTheDefaultAndEscapeAnswersNo) {
    EXPECT_EQ(pressKey(yesNo(MessageButton::No), Qt::Key_Return), MessageButton::No);
    EXPECT_EQ(pressKey(yesNo(MessageButton::Yes), Qt::Key_Return), MessageButton::Yes);
    // Escape answers No even when Yes is the default.
    EXPECT_EQ(pressKey(yesNo(MessageButton::Yes), Qt::Key_Escape), MessageButton::No);
}

TEST(QtInteraction, AllButtonAnswersAll) {
    const MessageRequest request{MessageIcon::Question,    {},
                                 QStringLiteral("Which?"), MessageButton::Yes | MessageButton::All,
                                 MessageButton::Yes,       true};
    const auto box = buildMessageBox(request);
    // The All answer is carried by the YesToAll button, relabelled with an accelerator on A.
    QPushButton* all = qobject_cast<QPushButton*>(box->button(QMessageBox::YesToAll));
    ASSERT_NE(all, nullptr);
    EXPECT_EQ(all->text(), QStringLiteral("&All"));
    box->open();
    all->click();
    EXPECT_EQ(answerOf(*box, request), MessageButton::All);
}

} // namespace
