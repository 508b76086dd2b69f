#pragma once

#include <QString>
#include <QStyle>

class QAction;
class QObject;

// An action named `name` (its object name, by which tests and settings find it) with a caption,
// a hint shown as tool tip and in the status bar, and optionally a standard icon.
QAction* makeAction(QObject* owner, const char* name, const QString& caption,
                    const QString& hint = {}, QStyle::StandardPixmap icon = QStyle::SP_CustomBase);
