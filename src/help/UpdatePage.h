#pragma once

#include <QString>
#include <QUrl>

#include <variant>

// What the update page publishes. The page is plain text of "Key: value" lines (keys in any
// case, blank lines and lines starting with '#' ignored):
//
//   Product: Pelmar
//   Version: 4.1.0
//   Download: https://example.org/pelmar-4.1.0.tar.gz
//   File: pelmar-4.1.0.tar.gz        (optional; else the download address's file name)
//   SHA256: 64 hexadecimal digits of the download's SHA-256 checksum
struct UpdateInfo {
    QString product;
    QString version;
    QUrl download;
    QString fileName;
    QByteArray sha256; // lower-case hexadecimal
};

// The most a page may hold; anything longer is not an update page.
inline constexpr qint64 maxUpdatePageSize = 64 * 1024;

// The page's values, or what is wrong with it (for the user to read).
std::variant<UpdateInfo, QString> parseUpdatePage(const QByteArray& page);

// Whether `version` is whole numbers separated by dots ("4", "4.10.2").
bool isNumericVersion(const QString& version);
// Compares two numeric versions part by part as numbers, missing parts counting as 0:
// negative when `a` is older than `b`, 0 when equal, positive when newer.
int compareVersions(const QString& a, const QString& b);

// Whether the program may fetch from `url`: https, or http on this machine's loopback
// address, where nothing travels over a network (a local mirror, the tests' server).
bool isSafeUpdateAddress(const QUrl& url);
