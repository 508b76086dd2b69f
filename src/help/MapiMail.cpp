/*
 * Turns a mail set up in TMAPIMail into a mailto: address and hands it to the desktop's mail
 * program through the openUrl function. Recipients may carry a CC: or BCC: prefix and a display
 * name; the subject is kept to one line, body lines end in CR LF, and every value is
 * percent-encoded. Attachments are not attached: SendMapiMail first checks that each is an
 * existing file, then their names and paths are listed at the end of the body. lastResult_ records
 * how the last send ended.
 */
#include "MapiMail.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

enum class RecipientField { To, Cc, Bcc };

struct Recipient {
    RecipientField field;
    QString address;
};

// Line breaks would start a new header line in some mail programs: one-line fields lose them.
QString oneLine(const QString& text) {
    static const QRegularExpression breaks(QStringLiteral("[\\r\\n]+"));
    return QString(text).replace(breaks, QStringLiteral(" ")).trimmed();
}

// Prefixes are matched without regard to case and removed; any space after them is trimmed by
// oneLine. For "cc: Help <x>" the result is Cc with address "x".
Recipient parseRecipient(const QString& entry) {
    Recipient recipient{RecipientField::To, entry};
    for (const auto& [prefix, field] : {std::pair{QLatin1String("CC:"), RecipientField::Cc},
                                        std::pair{QLatin1String("BCC:"), RecipientField::Bcc}}) {
        if (entry.startsWith(prefix, Qt::CaseInsensitive)) {
            recipient = {field, entry.mid(prefix.size())};
            break;
        }
    }
    // "Pelmar Support <support@example.org>" is sent to the address in the angle brackets.
    static const QRegularExpression angled(QStringLiteral("<([^<>]*)>\\s*$"));
    if (const QRegularExpressionMatch match = angled.match(recipient.address); match.hasMatch())
        recipient.address = match.captured(1);
    recipient.address = oneLine(recipient.address);
    return recipient;
}

// Every character but letters, digits, "-._~" and the at sign of addresses is encoded, so no
// value can end its field or start another.
QByteArray encoded(const QString& text) {
    return QUrl::toPercentEncoding(text, "@");
}

// Body lines end in CR LF in a mailto: address, whatever the text used.
QString crlfLines(const QString& text) {
    static const QRegularExpression lineEnd(QStringLiteral("\\r?\\n|\\r"));
    return QString(text).replace(lineEnd, QStringLiteral("\r\n"));
}

} // namespace

TMAPIMail::TMAPIMail()
    : openUrl([](const QUrl& url) { return QDesktopServices::openUrl(url); }) {}

// Each attachment gets a line "name: path". The name comes from AttachmentNames at the same index
// when it is there and not empty, else from the path's file name. With no attachments the body is
// returned unchanged.
QString TMAPIMail::bodyWithAttachments() const {
    if (Attachments.isEmpty())
        return Body;
    QString body = Body + QStringLiteral("\r\n\r\nFiles to attach:");
    for (qsizetype i = 0; i < Attachments.size(); ++i) {
        const QString path = QDir::toNativeSeparators(Attachments[i]);
        const QString name = i < AttachmentNames.size() && !AttachmentNames[i].isEmpty()
                                 ? AttachmentNames[i]
                                 : QFileInfo(Attachments[i]).fileName();
        body += QStringLiteral("\r\n") + name + QStringLiteral(": ") + path;
    }
    return body;
}

QUrl TMAPIMail::mailtoUrl() const {
    QList<QByteArray> to;
    QList<QByteArray> query;
    for (const QString& entry : Recipients) {
        const Recipient recipient = parseRecipient(entry);
        // An entry that is only a prefix, or holds empty angle brackets, gives an empty address
        // and is skipped.
        if (recipient.address.isEmpty())
            continue;
        switch (recipient.field) {
        case RecipientField::To:
            to << encoded(recipient.address);
            break;
        case RecipientField::Cc:
            query << "cc=" + encoded(recipient.address);
            break;
        case RecipientField::Bcc:
            query << "bcc=" + encoded(recipient.address);
            break;
        }
    }
    if (!Subject.isEmpty())
        query << "subject=" + encoded(oneLine(Subject));
    const QString body = bodyWithAttachments();
    if (!body.isEmpty())
        query << "body=" + encoded(crlfLines(body));
    // To addresses form the path, separated by commas; cc, bcc, subject and body follow as query
    // items joined by "&".
    QByteArray address = "mailto:" + to.join(',');
    if (!query.isEmpty())
        address += '?' + query.join('&');
    return QUrl::fromEncoded(address, QUrl::StrictMode);
}

bool TMAPIMail::SendMapiMail() {
    // Reset first, so that a send after a failed one can report Success.
    lastResult_ = Success;
    for (const QString& path : Attachments) {
        if (!QFileInfo(path).isFile()) {
            lastResult_ = AttachmentNotFound;
            return false;
        }
    }
    // Only whether the desktop accepted the address is known here; a refusal gives Failure.
    if (!openUrl(mailtoUrl()))
        lastResult_ = Failure;
    return lastResult_ == Success;
}

QString MapiErrorText(int code) {
    static const char* const texts[] = {
        nullptr,
        "User cancelled request",
        "General MAPI failure",
        "Logon failure",
        "Disk full",
        "Insufficient memory",
        "Access denied",
        nullptr, // 7 has no text of its own
        "Too many sessions",
        "Too many files open",
        "Too many recipients",
        "Attachment not found",
        "Failed to open attachment",
        "Failed to write attachment",
        "Unknown recipient",
        "Invalid recipient type",
        "No messages",
        "Invalid message",
        "Text too large.",
        "Invalid session",
        "Type not supported",
        "Ambiguous recipient",
        "Message in use",
        "Network failure",
        "Invalid edit fields",
        "Invalid recipients",
        "Not supported",
    };
    // Codes 0 and 7, and any outside the table, get the generic text with the number; 11, for
    // example, gives "Attachment not found".
    if (code > 0 && code < int(std::size(texts)) && texts[code])
        return QLatin1String(texts[code]);
    return QStringLiteral("Unknown Error Code: ") + QString::number(code);
}
