/*
 * Builds the start-up application state from the program's folder. It sets normalized paths, the
 * resources, Reports and HTML folders, the settings placement, the build-time product strings and
 * the fixed month abbreviations.
 */
#include "AppState.h"

#include "DataDirectory.h"
#include "ProgramInfo.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The program's own files beside it, else where the installation put them.
QString resourcesDir(const QString& programDir) {
    // An HTML folder beside the program marks a build tree, and it takes precedence over the
    // installed location.
    if (QFileInfo(programDir + QStringLiteral("HTML")).isDir())
        return programDir;
    const QString installed =
        QDir::cleanPath(programDir + QStringLiteral(PELMAR_RESOURCES_FROM_PROGRAM)) +
        QLatin1Char('/');
    // When the installed folder is missing too, the program's own folder is used.
    return QFileInfo(installed).isDir() ? installed : programDir;
}

} // namespace

AppState initialAppState(const QString& programDir) {
    AppState state;
    // The path is made absolute, cleaned and given a trailing '/', so that later names such as
    // "HTML" can be appended directly.
    state.ProgramDir = QDir::cleanPath(QDir(programDir).absolutePath()) + QLatin1Char('/');
    placeSettings(state);
    state.ResourcesDir = resourcesDir(state.ProgramDir);
    state.ReportsDir = state.ResourcesDir + QStringLiteral("Reports/");
    state.HtmlDir = state.ResourcesDir + QStringLiteral("HTML/");
    state.ProductName = QStringLiteral(PELMAR_PRODUCT_NAME);
    state.FileVersion = QStringLiteral(PELMAR_FILE_VERSION);
    state.CompanyName = QStringLiteral(PELMAR_COMPANY_NAME);
    state.LegalNotice = QString::fromUtf8(PELMAR_LEGAL_NOTICE);
    state.MonthNames = monthAbbreviations();
    return state;
}

const QStringList& monthAbbreviations() {
    // The list is built on the first call only. The returned reference stays valid for the rest of
    // the run.
    static const QStringList names{
        QStringLiteral("Jan"), QStringLiteral("Feb"), QStringLiteral("Mar"), QStringLiteral("Apr"),
        QStringLiteral("May"), QStringLiteral("Jun"), QStringLiteral("Jul"), QStringLiteral("Aug"),
        QStringLiteral("Sep"), QStringLiteral("Oct"), QStringLiteral("Nov"), QStringLiteral("Dec")};
    return names;
}
