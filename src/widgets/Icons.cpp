#include "Icons.h"

namespace {
const QString programTheme = QStringLiteral("breeze");
}

void useProgramIconTheme() {
    // The built-in copy sits in the resources under :/icons, which Qt searches after the
    // desktop's folders; a theme found in several folders is looked up in all of them.
    QStringList paths = QIcon::themeSearchPaths();
    if (!paths.contains(QStringLiteral(":/icons")))
        QIcon::setThemeSearchPaths(paths << QStringLiteral(":/icons"));
    QIcon::setThemeName(programTheme);
}

QIcon themeIcon(const char* name) {
    if (name == nullptr || *name == '\0')
        return {};
    return QIcon::fromTheme(QString::fromLatin1(name));
}
