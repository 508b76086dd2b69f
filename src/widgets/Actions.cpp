/*
 * Creates QActions from the rows of a command table, giving each its object name, tips, icon,
 * shortcut, handler and category, and collects them in an ActionList that can be filtered by
 * category. The icon's theme name is also kept as a dynamic property, so themeIconName can read it
 * back later and answers empty for an action made without an icon.
 */
#include "Actions.h"

#include "Icons.h"

#include <QAction>
#include <QWidget>

namespace {
const char* const iconNameProperty = "themeIconName";
}

void ActionList::append(QAction* action, const char* category) {
    actions_.append(action);
    // The two lists grow together, so categories_[i] is always the category of actions_[i];
    // category() depends on this pairing.
    categories_.append(QString::fromLatin1(category));
}

QList<QAction*> ActionList::category(const char* name) const {
    QList<QAction*> found;
    const QString wanted = QString::fromLatin1(name);
    for (qsizetype i = 0; i < actions_.size(); ++i) {
        if (categories_[i] == wanted)
            found.append(actions_[i]);
    }
    return found;
}

QAction* makeAction(QObject* owner, const char* name, const QString& caption, const QString& hint,
                    const char* icon) {
    auto* action = new QAction(caption, owner);
    action->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty()) {
        action->setToolTip(hint);
        action->setStatusTip(hint);
    }
    if (icon != nullptr) {
        action->setIcon(themeIcon(icon));
        action->setProperty(iconNameProperty, QString::fromLatin1(icon));
    }
    return action;
}

ActionList makeActions(QObject* owner, std::span<const ActionSpec> specs) {
    ActionList list;
    for (const ActionSpec& spec : specs) {
        QAction* action = makeAction(owner, spec.name, QString::fromUtf8(spec.caption),
                                     QString::fromUtf8(spec.hint), spec.icon);
        action->setCheckable(spec.checkable);
        if (!spec.shortcut.isEmpty()) {
            action->setShortcut(spec.shortcut);
            action->setShortcutContext(spec.shortcutContext);
            // A widget-with-children shortcut fires only for an action that a widget holds, so a
            // widget owner takes the action itself; an owner that is not a widget leaves the
            // action unattached.
            auto* widget = qobject_cast<QWidget*>(owner);
            if (widget && spec.shortcutContext == Qt::WidgetWithChildrenShortcut)
                widget->addAction(action);
        }
        if (spec.run)
            QObject::connect(action, &QAction::triggered, owner, spec.run);
        if (spec.action != nullptr)
            *spec.action = action;
        list.append(action, spec.category);
    }
    return list;
}

QString themeIconName(const QAction* action) {
    return action->property(iconNameProperty).toString();
}
