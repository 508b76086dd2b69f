#pragma once

#include "ParadoxWriter.h"
#include "familybrowser/dmRy3.h"
#include "store/AppState.h"
#include "support/FileContents.h"

#include <QDateTime>
#include <QDir>

#include <map>

// A Relatively Yours 3 family folder and shared folder described as rows, written as real
// Paradox tables, and the settings file line that records the shared folder.
class Ry3Fixture {
public:
    Ry3Fixture& add(const char* table, QVariantList row) {
        tables_[QString::fromLatin1(table)].push_back(std::move(row));
        return *this;
    }
    // A name row of NAME: the person, the name parts and BACKREF (0 for the main name).
    Ry3Fixture& name(int nameRef, int personRef, const QVariant& surname, const QVariant& first,
                     const QVariant& second, const char* sex, int backRef = 0,
                     const QVariant& born = {}) {
        return add("NAME", {nameRef, personRef, surname, first, second, QVariant(), QVariant(),
                            QString::fromLatin1(sex), backRef, born, QVariant(), false});
    }

    // Writes the family tables into `folder` and CODES into `sharedFolder`; an empty text or
    // what went wrong.
    QString write(const QString& folder, const QString& sharedFolder) const {
        QDir().mkpath(folder);
        QDir().mkpath(sharedFolder);
        for (const QString& table :
             Ry3FamilyFile::tables() + QStringList{Ry3FamilyFile::codeTable()}) {
            const auto rows = tables_.find(table);
            const QString problem = writeParadoxTable(
                table == Ry3FamilyFile::codeTable() ? sharedFolder : folder, table,
                {ry3TableFields(table),
                 rows == tables_.end() ? QList<QVariantList>() : rows->second});
            if (!problem.isEmpty())
                return problem;
        }
        return {};
    }

private:
    std::map<QString, QList<QVariantList>> tables_;
};

// Records `sharedFolder` (which may be empty) as the RY3 shared folder in the settings file.
inline void recordSharedFolder(const QString& settingsFile, const QString& sharedFolder) {
    writeFile(settingsFile, "[HKEY_CURRENT_USER\\Software\\Computability\\Relatively Yours\\3.0\\"
                            "Desktop\\Folders]\nShared=" +
                                sharedFolder.toUtf8() + "\n");
}
