/*
 * Builds each of the program's standard boxes as a MessageRequest and hands it to the current
 * Interaction, so a test's or the console's implementation answers in place of a dialog. Notices
 * get one OK button and the continue line. Questions get Yes and No with No as the default, and
 * only Yes counts as agreement.
 */
#include "MessageBoxes.h"

#include "Interaction.h"

namespace {

// A value cast from a number outside the four kinds matches no case and falls through to nullopt,
// which makes the callers show nothing.
std::optional<MessageIcon> iconOfKind(NoticeKind kind) {
    switch (kind) {
    case NoticeKind::Information:
        return MessageIcon::Information;
    case NoticeKind::Warning:
        return MessageIcon::Warning;
    case NoticeKind::Error:
        return MessageIcon::Error;
    case NoticeKind::Question:
        return MessageIcon::Question;
    }
    return std::nullopt;
}

// Only a returned Yes gives true, so Escape, a closed box or a declining Interaction (whose escape
// answer here is No) all answer false.
bool askWithNoAsDefault(MessageIcon icon, const QString& caption, const QString& text) {
    const MessageRequest request{icon,
                                 caption,
                                 text,
                                 MessageButton::Yes | MessageButton::No,
                                 MessageButton::No,
                                 /*alwaysOnTop=*/true};
    return Interaction::current().showMessage(request) == MessageButton::Yes;
}

} // namespace

QString noticeText(const QString& text) {
    return text + QStringLiteral("\r\n\r\nSelect OK to continue ...");
}

void ShowNotice(NoticeKind kind, const QString& caption, const QString& text) {
    const auto icon = iconOfKind(kind);
    if (!icon)
        return;
    Interaction::current().showMessage(
        {*icon, caption, noticeText(text), MessageButton::Ok, MessageButton::Ok, true});
}

bool AskYesNo(NoticeKind kind, const QString& caption, const QString& text) {
    const auto icon = iconOfKind(kind);
    return icon && askWithNoAsDefault(*icon, caption, text);
}

bool ConfirmDeletion(const QString& what) {
    const QString text = QStringLiteral("You are about to ") + what +
                         QStringLiteral(".\r\n \r\nIf you click Yes, you won't be able to undo "
                                        "this Delete operation.\r\nAre you sure you want to "
                                        "continue?");
    return askWithNoAsDefault(MessageIcon::Question, QStringLiteral("Confirm Deletion"), text);
}

void ShowNoRecordsFound() {
    ShowNotice(NoticeKind::Information, QStringLiteral("Search Result"),
               QStringLiteral("Pelmar has finished searching the records\r\nand no records were "
                              "found."));
}

void ShowNoReportData() {
    ShowNotice(NoticeKind::Information, QStringLiteral("Action Cancelled"),
               QStringLiteral("The report selected cannot be created \r\n as no information of "
                              "this type exists."));
}

// Unlike ShowNotice, this box has no icon and no appended prompt, and it is not kept on top.
void ShowMessage(const QString& text, const QString& caption) {
    Interaction::current().showMessage(
        {MessageIcon::None, caption, text, MessageButton::Ok, MessageButton::Ok, false});
}
