#pragma once

#include <QDir>
#include <QTemporaryDir>

// A temporary folder for one test, removed with everything in it afterwards.
class TempDir {
public:
    QString path() const { return dir_.path(); }
    QString filePath(const QString& name) const { return QDir(dir_.path()).filePath(name); }
    // Creates a sub-folder and returns its path.
    QString mkdir(const QString& name) const {
        QDir(dir_.path()).mkpath(name);
        return filePath(name);
    }

private:
    QTemporaryDir dir_;
};
