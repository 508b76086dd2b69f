#include "Actions.h"

#include <QAction>
#include <QApplication>

QAction* makeAction(QObject* owner, const char* name, const QString& caption, const QString& hint,
                    QStyle::StandardPixmap icon) {
    auto* action = new QAction(caption, owner);
    action->setObjectName(QString::fromLatin1(name));
    if (!hint.isEmpty()) {
        action->setToolTip(hint);
        action->setStatusTip(hint);
    }
    if (icon != QStyle::SP_CustomBase)
        action->setIcon(QApplication::style()->standardIcon(icon));
    return action;
}
