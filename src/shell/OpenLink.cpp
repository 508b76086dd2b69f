#include "OpenLink.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The entry of `dir` named `name`, compared without regard to case; empty when none is.
QString entryIgnoringCase(const QDir& dir, const QString& name) {
    if (QFileInfo::exists(dir.filePath(name)))
        return name;
    const QStringList entries =
        dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0)
            return entry;
    }
    return {};
}

} // namespace

QString resolveDocumentPath(const QString& path) {
    if (path.isEmpty() || QFileInfo::exists(path))
        return path;
    const QString cleaned = QDir::cleanPath(QDir::fromNativeSeparators(path));
    QDir dir = QDir::isAbsolutePath(cleaned) ? QDir::root() : QDir::current();
    const QStringList parts = cleaned.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        if (part == QLatin1String(".."))
            return {}; // a cleaned path keeps ".." only above its start: not a document
        const QString entry = entryIgnoringCase(dir, part);
        if (entry.isEmpty())
            return {};
        dir.setPath(dir.filePath(entry));
    }
    return QFileInfo::exists(dir.path()) ? dir.path() : QString();
}
