#pragma once

#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>

// One outgoing mail, handed to the user's mail program to complete and send. On Linux the
// mail program is reached through a mailto: address, which carries recipients, subject and
// body but no files: attachments are listed in the body by their paths for the user to attach.
// Recipients beginning with "CC:" or "BCC:" (any case) are copy and blind-copy recipients;
// a recipient "Name <address>" is sent to the address.
class TMAPIMail {
public:
    // Result codes of SendMapiMail (the mail interface's codes; MapiErrorText names them).
    enum Result {
        Success = 0,
        Failure = 2,
        AttachmentNotFound = 11,
    };

    QString Subject;
    QString Body;
    QStringList Recipients;
    QStringList Attachments;
    QStringList AttachmentNames; // display names, by position; the file name where missing

    // Opens the mailto: address in the user's mail program; tests replace it.
    std::function<bool(const QUrl&)> openUrl;

    TMAPIMail();

    // Opens the mail in the user's mail program. True when it was handed over; the code,
    // kept as lastResult(), is Failure when no mail program took it and AttachmentNotFound
    // when a listed file does not exist.
    bool SendMapiMail();
    int lastResult() const { return lastResult_; }

    // The mailto: address of the mail as it stands.
    QUrl mailtoUrl() const;

private:
    QString bodyWithAttachments() const;

    int lastResult_ = Success;
};

// The text of a result code of the mail interface.
QString MapiErrorText(int code);
