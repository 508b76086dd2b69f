#pragma once

#include <QString>
#include <QStringList>

// A small INI file of "[Section]" headers and "Key=Value" lines. Lines it does not change are
// kept as they stand, so a hand-edited file keeps its comments. Saving replaces the file
// atomically: a failed save leaves the previous file whole.
class IniFile {
public:
    // Reads `path`. A missing file is not an error: it reads as empty and exists() is false.
    // Returns false (and sets errorString()) when the file exists but cannot be read.
    bool load(const QString& path);
    bool save(const QString& path);

    bool exists() const { return exists_; }
    QString errorString() const { return error_; }

    // Section and key names compare case-insensitively, as on the platform the format comes from.
    QString value(const QString& section, const QString& key) const;
    bool hasSection(const QString& section) const { return findSection(section) >= 0; }
    bool hasKey(const QString& section, const QString& key) const;
    void setValue(const QString& section, const QString& key, const QString& value);

private:
    int findSection(const QString& section) const;
    int findKey(int sectionLine, const QString& key) const;

    QStringList lines_;
    bool exists_ = false;
    QString error_;
};
