/*
 * Keeps the installed Interaction in a file-level pointer and falls back to a static console one
 * when it is null. The console one prints each message to standard error as one line, prefixed
 * with the caption when there is one, and answers with the escape answer.
 */
#include "Interaction.h"

#include <cstdio>

namespace {
ConsoleInteraction consoleInteraction;
Interaction* installed = nullptr;
} // namespace

// Checks the buttons in this fixed order and returns the first one offered, so Yes|No gives No,
// Ok|Cancel gives Cancel, Yes|All gives Yes, and no buttons give None.
MessageButton escapeAnswer(MessageButtons buttons) {
    for (MessageButton b : {MessageButton::No, MessageButton::Cancel, MessageButton::Ok,
                            MessageButton::Retry, MessageButton::Yes, MessageButton::All}) {
        if (buttons.testFlag(b))
            return b;
    }
    return MessageButton::None;
}

Interaction& Interaction::current() {
    return installed ? *installed : consoleInteraction;
}

Interaction* Interaction::install(Interaction* interaction) {
    Interaction* previous = installed;
    installed = interaction;
    return previous;
}

MessageButton ConsoleInteraction::showMessage(const MessageRequest& request) {
    QString text = request.text;
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const QString line =
        request.caption.isEmpty() ? text : request.caption + QStringLiteral(": ") + text;
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
    return escapeAnswer(request.buttons);
}
