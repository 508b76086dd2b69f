/*
 * Turns the text of the update page into an UpdateInfo, checking each value and returning a
 * message for the user at the first problem. It also holds the version and address rules that the
 * update check and window rely on. Keys are gathered into a hash under lower-case names, and the
 * required ones are read back through requiredValue with the same folding.
 */
#include "UpdatePage.h"

#include <QHostAddress>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace {

// A file name the program may write into the download folder: no folder parts, not hidden,
// nothing the shell or a file manager would read specially.
bool isPlainFileName(const QString& name) {
    // The first character must be a letter or digit, so the name cannot be a hidden dot-file or be
    // read as an option, and no slash or backslash can occur anywhere.
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9][A-Za-z0-9._+-]*$"));
    return name.size() <= 255 && plain.match(name).hasMatch();
}

QString requiredValue(const QHash<QString, QString>& values, const QString& key) {
    return values.value(key.toLower());
}

} // namespace

std::variant<UpdateInfo, QString> parseUpdatePage(const QByteArray& page) {
    // Checked again here, since a page may come from somewhere other than the size-limited
    // transfer.
    if (page.size() > maxUpdatePageSize)
        return QStringLiteral("The update page is larger than an update page can be.");
    const QString text = QString::fromUtf8(page);
    QHash<QString, QString> values;
    static const QRegularExpression line(QStringLiteral("^([A-Za-z0-9-]+)\\s*:\\s*(.*)$"));
    int number = 0;
    // Splitting on '\n' and then trimming also drops a '\r', so pages with CRLF endings read the
    // same. number counts every line, blank and comment lines too, so the message names the line
    // as an editor would.
    for (const QString& raw : text.split(QLatin1Char('\n'))) {
        ++number;
        const QString trimmed = raw.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        const QRegularExpressionMatch match = line.match(trimmed);
        if (!match.hasMatch()) {
            return QStringLiteral("The update page is not a list of \"Key: value\" lines "
                                  "(line %1 is not).")
                .arg(number);
        }
        // A repeated key replaces the earlier value. An empty value still matches here and is
        // caught by the required check.
        values.insert(match.captured(1).toLower(), match.captured(2).trimmed());
    }
    for (const char* key : {"Product", "Version", "Download", "SHA256"}) {
        if (requiredValue(values, QLatin1String(key)).isEmpty())
            return QStringLiteral("The update page gives no %1.").arg(QLatin1String(key));
    }
    UpdateInfo info;
    info.product = requiredValue(values, QStringLiteral("Product"));
    info.version = requiredValue(values, QStringLiteral("Version"));
    // Example: "4.1.0" passes, while "4.1-beta" is refused.
    if (!isNumericVersion(info.version)) {
        return QStringLiteral("The update page gives the version \"%1\", which is not numbers "
                              "separated by dots.")
            .arg(info.version);
    }
    info.download = QUrl(requiredValue(values, QStringLiteral("Download")), QUrl::StrictMode);
    // A relative address such as "pelmar.tar.gz" has no scheme or host and is refused.
    if (!info.download.isValid() || info.download.isRelative())
        return QStringLiteral("The update page's download address is not a whole address.");
    info.sha256 = requiredValue(values, QStringLiteral("SHA256")).toLatin1().toLower();
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{64}$"));
    if (!hex.match(QString::fromLatin1(info.sha256)).hasMatch())
        return QStringLiteral("The update page's SHA256 is not 64 hexadecimal digits.");
    // A File line that is present but empty overrides the default and is then refused as not
    // plain.
    info.fileName = values.value(QStringLiteral("file"), info.download.fileName());
    if (!isPlainFileName(info.fileName)) {
        return QStringLiteral("The update page names the file \"%1\", which is not a plain "
                              "file name.")
            .arg(info.fileName);
    }
    return info;
}

bool isNumericVersion(const QString& version) {
    // At most nine digits a part, so every part fits easily in the qint64 that compareVersions
    // reads it into.
    static const QRegularExpression numeric(QStringLiteral("^\\d{1,9}(\\.\\d{1,9})*$"));
    return numeric.match(version).hasMatch();
}

int compareVersions(const QString& a, const QString& b) {
    const QStringList left = a.split(QLatin1Char('.'));
    const QStringList right = b.split(QLatin1Char('.'));
    // Example: "4.10" against "4.9.1" compares 4 with 4, then 10 with 9, giving 1; "4.1" against
    // "4.1.0" gives 0.
    const qsizetype parts = std::max(left.size(), right.size());
    for (qsizetype i = 0; i < parts; ++i) {
        const qint64 l = i < left.size() ? left[i].toLongLong() : 0;
        const qint64 r = i < right.size() ? right[i].toLongLong() : 0;
        if (l != r)
            return l < r ? -1 : 1;
    }
    return 0;
}

bool isSafeUpdateAddress(const QUrl& url) {
    // Any https address with a host is allowed; plain http only on loopback.
    if (url.scheme() == QLatin1String("https"))
        return !url.host().isEmpty();
    if (url.scheme() != QLatin1String("http"))
        return false;
    const QString host = url.host();
    // QHostAddress of a host name rather than an address is null, hence the separate "localhost"
    // test; isLoopback covers 127.x.x.x and ::1.
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}
