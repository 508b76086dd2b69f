#include "Icons.h"

#include <QApplication>
#include <QHash>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>
#include <QWidget>

namespace {

const QString programTheme = QStringLiteral("breeze");

// The desktop's style, keeping each standard icon it has made: the style decodes the icon's
// images anew at every request, and every tool bar, line edit and message box asks for one. The
// icons differ by layout direction only.
class IconKeepingStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;

    QIcon standardIcon(StandardPixmap icon, const QStyleOption* option,
                       const QWidget* widget) const override {
        const Qt::LayoutDirection direction = option   ? option->direction
                                              : widget ? widget->layoutDirection()
                                                       : QGuiApplication::layoutDirection();
        const auto key = std::pair{icon, direction};
        auto kept = icons_.constFind(key);
        if (kept == icons_.constEnd())
            kept = icons_.insert(key, QProxyStyle::standardIcon(icon, option, widget));
        return *kept;
    }

private:
    mutable QHash<std::pair<StandardPixmap, Qt::LayoutDirection>, QIcon> icons_;
};

} // namespace

void useProgramIconTheme() {
    // The built-in copy sits in the resources under :/icons, which Qt searches after the
    // desktop's folders; a theme found in several folders is looked up in all of them.
    QStringList paths = QIcon::themeSearchPaths();
    if (!paths.contains(QStringLiteral(":/icons")))
        QIcon::setThemeSearchPaths(paths << QStringLiteral(":/icons"));
    QIcon::setThemeName(programTheme);
    if (!dynamic_cast<IconKeepingStyle*>(QApplication::style()))
        QApplication::setStyle(
            new IconKeepingStyle(QStyleFactory::create(QApplication::style()->name())));
}

QIcon themeIcon(const char* name) {
    if (name == nullptr || *name == '\0')
        return {};
    return QIcon::fromTheme(QString::fromLatin1(name));
}
