/*
 * classifyLink decides a link's kind from substrings alone; mailOrWebProblem then checks the
 * trimmed text with the stricter test for that kind and builds the message for the user when the
 * test fails. A text classed as a file path always gets a message.
 */
#include "Links.h"

#include <QRegularExpression>
#include <QUrl>

LinkKind classifyLink(const QString& text) {
    // Matches anywhere in the text, so a path containing "http" counts as web; mixed case such as
    // "Www" does not match.
    for (const char* web : {"www", "WWW", "http", "HTTP"}) {
        if (text.contains(QLatin1String(web)))
            return LinkKind::Web;
    }
    return text.contains(QLatin1Char('@')) ? LinkKind::Mail : LinkKind::File;
}

namespace {

// A name, an at sign and a domain with a dot, nothing else.
bool isMailAddress(const QString& text) {
    static const QRegularExpression mail(QStringLiteral("^[^\\s@]+@[^\\s@.]+(\\.[^\\s@.]+)+$"));
    return mail.match(text).hasMatch();
}

// A host with a dot in it, and no spaces anywhere.
bool isWebAddress(const QString& text) {
    if (text.contains(QRegularExpression(QStringLiteral("\\s"))))
        return false;
    const QUrl url = QUrl::fromUserInput(text);
    return url.isValid() && url.host().contains(QLatin1Char('.')) &&
           !url.host().startsWith(QLatin1Char('.')) && !url.host().endsWith(QLatin1Char('.'));
}

} // namespace

std::optional<QString> mailOrWebProblem(const QString& text) {
    const QString address = text.trimmed();
    if (address.isEmpty())
        return QStringLiteral("There is no address to open.\r\nEnter an e-mail address or a web "
                              "address with Edit first.");
    const LinkKind kind = classifyLink(address);
    if ((kind == LinkKind::Web && isWebAddress(address)) ||
        (kind == LinkKind::Mail && isMailAddress(address)))
        return std::nullopt;
    // The kind decides the wording even when the text failed its own test.
    const QString what = kind == LinkKind::Web    ? QStringLiteral("is not a valid web address")
                         : kind == LinkKind::Mail ? QStringLiteral("is not a valid e-mail address")
                                                  : QStringLiteral("is neither an e-mail address "
                                                                   "nor a web address");
    // The two lines of the message are separated by \r\n.
    return QStringLiteral("\"%1\" %2, so it cannot be opened.\r\nAn e-mail address looks like "
                          "name@example.org, a web address like www.example.org; correct it "
                          "with Edit.")
        .arg(address, what);
}
