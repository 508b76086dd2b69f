#pragma once

#include <QKeySequence>
#include <QList>
#include <QString>

#include <functional>
#include <span>

class QAction;
class QObject;

// A command of a window described as one row of its table of commands. A window lists its
// commands as ActionSpecs and makes them all with makeActions.
struct ActionSpec {
    QAction** action;      // where the window keeps the command, if it does
    const char* name;      // its object name, by which tests and settings find it
    const char* caption;   // UTF-8
    const char* hint = ""; // shown as tool tip and in the status bar
    QKeySequence shortcut = {};
    const char* icon = nullptr; // the icon's name in the program's icon theme
    std::function<void()> run = {};
    const char* category = nullptr; // commands shown together: a menu, a group of a tool bar
    bool checkable = false;
    // Where the shortcut works: a widget-with-children shortcut works wherever the focus is
    // inside the owner, which then holds the action; a widget shortcut only labels a menu.
    Qt::ShortcutContext shortcutContext = Qt::WindowShortcut;
};

// The command of a table row that runs `execute` on `window`.
template <typename Window>
std::function<void()> command(Window* window, void (Window::*execute)()) {
    return [window, execute] { (window->*execute)(); };
}

// The commands of `owner`'s table, in its order.
class ActionList {
public:
    void append(QAction* action, const char* category);
    // The commands of one category, in the table's order.
    QList<QAction*> category(const char* name) const;
    const QList<QAction*>& all() const { return actions_; }

private:
    QList<QAction*> actions_;
    QList<QString> categories_;
};

// Makes the commands of `specs`, owned by `owner`, and stores each where its row says.
ActionList makeActions(QObject* owner, std::span<const ActionSpec> specs);

// One command made outside a table: a command that follows another, a window's own.
QAction* makeAction(QObject* owner, const char* name, const QString& caption,
                    const QString& hint = {}, const char* icon = nullptr);

// The name of the icon an action was given from the icon theme (empty when none).
QString themeIconName(const QAction* action);
