/*
 * Holds an INI file as its raw lines, so saving keeps comments, order and spacing untouched.
 * Section and key lookups are case-insensitive scans over those lines. setValue rewrites or
 * inserts a single line in place.
 */
#include "IniFile.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

bool isSectionHeader(const QString& line) {
    const QString t = line.trimmed();
    return t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'));
}

QString sectionName(const QString& line) {
    const QString t = line.trimmed();
    return t.mid(1, t.size() - 2).trimmed();
}

} // namespace

bool IniFile::load(const QString& path) {
    lines_.clear();
    error_.clear();
    const QFileInfo info(path);
    // A missing file counts as a successful, empty load; only a folder or an open failure is an
    // error.
    exists_ = info.exists();
    if (!exists_)
        return true;
    QFile file(path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        error_ = info.isDir() ? QStringLiteral("it is a folder, not a file") : file.errorString();
        return false;
    }
    const QString text = QString::fromUtf8(file.readAll());
    // Splitting on '\n' and then dropping '\r' handles both line endings. The final newline leaves
    // an empty last element, which is removed, so "a\nb\n" gives ["a", "b"]; save() adds that
    // newline back.
    lines_ = text.split(QLatin1Char('\n'));
    for (QString& line : lines_) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    if (!lines_.isEmpty() && lines_.last().isEmpty())
        lines_.removeLast();
    return true;
}

bool IniFile::save(const QString& path) {
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // save leaves the old file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text)) {
        error_ = file.errorString();
        return false;
    }
    file.write((lines_.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    if (!file.commit()) {
        error_ = file.errorString();
        return false;
    }
    exists_ = true;
    return true;
}

int IniFile::findSection(const QString& section) const {
    for (int i = 0; i < lines_.size(); ++i) {
        if (isSectionHeader(lines_[i]) &&
            sectionName(lines_[i]).compare(section, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

int IniFile::findKey(int sectionLine, const QString& key) const {
    // The scan stops at the next section header. Lines with no '=', or with '=' as their first
    // character, are never keys.
    for (int i = sectionLine + 1; i < lines_.size() && !isSectionHeader(lines_[i]); ++i) {
        const int eq = lines_[i].indexOf(QLatin1Char('='));
        if (eq > 0 && lines_[i].left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString IniFile::value(const QString& section, const QString& key) const {
    const int s = findSection(section);
    const int k = s < 0 ? -1 : findKey(s, key);
    if (k < 0)
        return {};
    // The value is everything after the first '=', trimmed. A missing key also gives empty text,
    // which is why hasKey() exists.
    return lines_[k].mid(lines_[k].indexOf(QLatin1Char('=')) + 1).trimmed();
}

bool IniFile::hasKey(const QString& section, const QString& key) const {
    const int s = findSection(section);
    return s >= 0 && findKey(s, key) >= 0;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value) {
    const QString line = key + QLatin1Char('=') + value;
    int s = findSection(section);
    // A new section goes at the end of the file.
    if (s < 0) {
        lines_.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines_.append(line);
        return;
    }
    const int k = findKey(s, key);
    if (k >= 0) {
        // The whole line is rewritten, so any spacing around its '=' is lost.
        lines_[k] = line;
        return;
    }
    int end = s + 1;
    while (end < lines_.size() && !isSectionHeader(lines_[end]))
        ++end;
    // A new key goes after the section's last non-blank line, so blank lines separating sections
    // stay after it. With a header at 0, a key at 1, a blank line at 2 and the next header at 3,
    // the key is inserted at 2.
    while (end > s + 1 && lines_[end - 1].trimmed().isEmpty())
        --end;
    lines_.insert(end, line);
}
