/*
 * Checks the message-box helpers through ScriptedInteraction, which records each request and hands
 * out queued answers in order. ShowNotice maps a kind to its icon and appends a closing sentence.
 * AskYesNo offers Yes and No with No as the default. ConfirmDeletion and the fixed notices build
 * their own captions and texts.
 */
#include "support/ScriptedInteraction.h"
#include "ui/MessageBoxes.h"

#include <gtest/gtest.h>

namespace {

// Appended after two line breaks to every notice text, even an empty one, but not to AskYesNo
// questions.
const QString closing = QStringLiteral("\r\n\r\nSelect OK to continue ...");

TEST(MessageBoxes, NoticeShowsKindIconAndClosingSentence) {
    const struct {
        NoticeKind kind;
        MessageIcon icon;
    } cases[] = {{NoticeKind::Information, MessageIcon::Information},
                 {NoticeKind::Warning, MessageIcon::Warning},
                 {NoticeKind::Error, MessageIcon::Error},
                 {NoticeKind::Question, MessageIcon::Question}};
    // Each kind must show exactly one box, with only an OK button, kept on top, carrying the icon
    // of the same name.
    for (const auto& c : cases) {
        ScriptedInteraction ui;
        ShowNotice(c.kind, QStringLiteral("Caption"), QStringLiteral("Text"));
        ASSERT_EQ(ui.messages().size(), 1u) << int(c.kind);
        const MessageRequest m = ui.messages().front();
        EXPECT_EQ(m.icon, c.icon);
        EXPECT_EQ(m.caption, QStringLiteral("Caption"));
        EXPECT_EQ(m.text, QStringLiteral("Text") + closing);
        EXPECT_EQ(m.buttons, MessageButtons(MessageButton::Ok));
        EXPECT_TRUE(m.alwaysOnTop);
    }
}

TEST(MessageBoxes, NoticeWithEmptyTextStillEndsWithClosingSentence) {
    ScriptedInteraction ui;
    ShowNotice(NoticeKind::Information, QString(), QString());
    ASSERT_EQ(ui.messages().size(), 1u);
    EXPECT_EQ(ui.messages().front().text, closing);
}

TEST(MessageBoxes, UnknownKindShowsNothingAndAnswersNo) {
    ScriptedInteraction ui;
    ui.answer(MessageButton::Yes);
    // 0, 5 and -1 lie outside the kinds, so no box appears and AskYesNo returns false without
    // taking the queued Yes, which stays pending until dropped.
    for (int number : {0, 5, -1}) {
        const auto kind = static_cast<NoticeKind>(number);
        ShowNotice(kind, QStringLiteral("c"), QStringLiteral("t"));
        EXPECT_FALSE(AskYesNo(kind, QStringLiteral("c"), QStringLiteral("t")));
    }
    EXPECT_TRUE(ui.requests().empty());
    EXPECT_EQ(ui.pendingAnswers(), 1u);
    ui.dropAnswers();
}

TEST(MessageBoxes, AskYesNoHasNoAsDefaultAndOnlyYesIsTrue) {
    ScriptedInteraction ui;
    ui.answer(MessageButton::Yes);
    ui.answer(MessageButton::No);
    // Answers are consumed in order: Yes gives true and No gives false. With the queue empty, the
    // third box counts as closed and gives false.
    EXPECT_TRUE(AskYesNo(NoticeKind::Question, QStringLiteral("Confirm"), QStringLiteral("Exit?")));
    EXPECT_FALSE(AskYesNo(NoticeKind::Warning, QStringLiteral("Confirm"), QStringLiteral("Exit?")));
    EXPECT_FALSE(AskYesNo(NoticeKind::Question, QStringLiteral("Confirm"),
                          QStringLiteral("Exit?"))); // closed
    const auto messages = ui.messages();
    ASSERT_EQ(messages.size(), 3u);
    EXPECT_EQ(messages[0].text, QStringLiteral("Exit?"));
    EXPECT_EQ(messages[0].icon, MessageIcon::Question);
    EXPECT_EQ(messages[1].icon, MessageIcon::Warning);
    EXPECT_EQ(messages[0].buttons, MessageButton::Yes | MessageButton::No);
    EXPECT_EQ(messages[0].defaultButton, MessageButton::No);
    EXPECT_TRUE(messages[0].alwaysOnTop);
}

TEST(MessageBoxes, ConfirmDeletionBuildsItsTextFromTheCallersPhrase) {
    const struct {
        QString what;
        QString firstLine;
    } cases[] = {
        {QStringLiteral("delete a Correspondence Item"),
         QStringLiteral("You are about to delete a Correspondence Item.")},
        {QStringLiteral("delete a Notebook."),
         QStringLiteral("You are about to delete a Notebook..")},
    };
    for (const auto& c : cases) {
        ScriptedInteraction ui;
        ui.answer(MessageButton::Yes);
        // The first line is "You are about to " plus the phrase plus a period, untrimmed, so a
        // phrase already ending in a period ends with two.
        EXPECT_TRUE(ConfirmDeletion(c.what));
        const MessageRequest m = ui.messages().front();
        EXPECT_EQ(m.caption, QStringLiteral("Confirm Deletion"));
        EXPECT_EQ(m.icon, MessageIcon::Question);
        EXPECT_EQ(m.defaultButton, MessageButton::No);
        EXPECT_EQ(m.text,
                  c.firstLine + QStringLiteral("\r\n \r\nIf you click Yes, you won't be able to "
                                               "undo this Delete operation.\r\nAre you sure you "
                                               "want to continue?"));
    }
    ScriptedInteraction ui;
    // With no answer queued the box counts as closed, so the deletion is not confirmed.
    EXPECT_FALSE(ConfirmDeletion(QStringLiteral("delete a Note")));
}

TEST(MessageBoxes, FixedNotices) {
    ScriptedInteraction ui;
    ShowNoRecordsFound();
    ShowNoReportData();
    const auto m = ui.messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].caption, QStringLiteral("Search Result"));
    EXPECT_EQ(m[0].text, QStringLiteral("Pelmar has finished searching the records\r\nand no "
                                        "records were found.") +
                             closing);
    // The second notice uses the information icon, and both fixed texts carry the closing
    // sentence.
    EXPECT_EQ(m[1].caption, QStringLiteral("Action Cancelled"));
    EXPECT_EQ(m[1].text, QStringLiteral("The report selected cannot be created \r\n as no "
                                        "information of this type exists.") +
                             closing);
    EXPECT_EQ(m[1].icon, MessageIcon::Information);
}

} // namespace
