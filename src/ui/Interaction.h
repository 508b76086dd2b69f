#pragma once

#include <QFlags>
#include <QString>

#include <optional>

class QDialog;

// Everything that asks or tells the user something goes through one Interaction. The
// program installs an implementation on Qt dialogs; tests install a scripted one that records
// each request and answers from a queue, so program logic runs unchanged without a modal loop.

enum class MessageIcon { None, Information, Warning, Error, Question };

enum class MessageButton {
    None = 0x0,
    Ok = 0x1,
    Cancel = 0x2,
    Yes = 0x4,
    No = 0x8,
    Retry = 0x10,
    All = 0x20,
};
Q_DECLARE_FLAGS(MessageButtons, MessageButton)
Q_DECLARE_OPERATORS_FOR_FLAGS(MessageButtons)

struct MessageRequest {
    MessageIcon icon = MessageIcon::None;
    QString caption;
    QString text; // lines are separated by "\r\n", as the program writes them
    MessageButtons buttons = MessageButton::Ok;
    MessageButton defaultButton = MessageButton::Ok;
    bool alwaysOnTop = false;
};

// The answer of a box that was closed without pressing a button (Escape, the title bar's
// close button): No when offered, else Cancel, else the first offered button.
MessageButton escapeAnswer(MessageButtons buttons);

struct FileDialogRequest {
    QString caption;
    QString directory;
    QString filter;        // Qt's form, e.g. "Pelmar Backup (*.zip)"
    QString defaultSuffix; // without the dot
};

class Interaction {
public:
    virtual ~Interaction() = default;

    virtual MessageButton showMessage(const MessageRequest& request) = 0;
    // The text entered, or nothing when the user cancelled.
    virtual std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                             const QString& initial) = 0;
    // The chosen file's absolute path, or an empty string when cancelled.
    virtual QString openFileName(const FileDialogRequest& request) = 0;
    virtual QString saveFileName(const FileDialogRequest& request) = 0;
    // The chosen folder's absolute path (no trailing separator), or empty when cancelled.
    virtual QString chooseFolder(const QString& title, const QString& initialFolder) = 0;
    // Shows a window modally and returns its result code.
    virtual int runModal(QDialog& window) = 0;

    // The implementation in use; without one installed, a console implementation that
    // writes messages to standard error and declines every question.
    static Interaction& current();
    // Installs an implementation; the caller keeps ownership and reinstalls the previous one
    // (returned here) before destroying it. nullptr returns to the console implementation.
    static Interaction* install(Interaction* interaction);
};

// Declines everything: a message gets its escape answer, a question for a text, a file or a
// folder gets none, a window is cancelled. Headless implementations start from it and change
// what they do otherwise.
class DecliningInteraction : public Interaction {
public:
    MessageButton showMessage(const MessageRequest& request) override {
        return escapeAnswer(request.buttons);
    }
    std::optional<QString> inputText(const QString&, const QString&, const QString&) override {
        return std::nullopt;
    }
    QString openFileName(const FileDialogRequest&) override { return {}; }
    QString saveFileName(const FileDialogRequest&) override { return {}; }
    QString chooseFolder(const QString&, const QString&) override { return {}; }
    int runModal(QDialog&) override { return 0; }
};

// The implementation for headless runs: messages go to standard error, and everything else is
// declined.
class ConsoleInteraction final : public DecliningInteraction {
public:
    MessageButton showMessage(const MessageRequest& request) override;
};
