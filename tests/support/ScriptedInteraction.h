#pragma once

#include "ui/Interaction.h"

#include <QString>

#include <deque>
#include <functional>
#include <variant>
#include <vector>

// The Interaction of tests: installs itself for its lifetime, records every request and
// answers from a queue. An unscripted question gets the answer of a box closed with Escape;
// an unscripted dialog is cancelled. An answer of the wrong type for a request fails the test,
// and so do answers still queued when it goes away.
class ScriptedInteraction final : public Interaction {
public:
    struct Request {
        enum class Type { Message, Input, OpenFile, SaveFile, Folder, Modal } type;
        MessageRequest message; // for Type::Message
        QString caption;        // caption or title of any request
        QString text;           // message text, or the prompt of an input box
        QString directory;      // where a file dialog starts: a folder or a file name
    };
    using ModalScript = std::function<int(QDialog&)>;
    using Answer = std::variant<MessageButton, QString, ModalScript>;

    ScriptedInteraction();
    ~ScriptedInteraction() override;
    ScriptedInteraction(const ScriptedInteraction&) = delete;
    ScriptedInteraction& operator=(const ScriptedInteraction&) = delete;

    // Queues the next answers: a button for a message box, a text for an input box or a file
    // or folder dialog, a script that drives a modal window and returns its result.
    void answer(Answer next) { answers_.push_back(std::move(next)); }

    const std::vector<Request>& requests() const { return requests_; }
    std::vector<MessageRequest> messages() const;
    // Answers still queued, so a test can check that every scripted answer was asked for.
    std::size_t pendingAnswers() const { return answers_.size(); }
    // Drops the queued answers, for a test whose answer is there to show that nothing asks.
    void dropAnswers() { answers_.clear(); }

    MessageButton showMessage(const MessageRequest& request) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                     const QString& initial) override;
    QString openFileName(const FileDialogRequest& request) override;
    QString saveFileName(const FileDialogRequest& request) override;
    QString chooseFolder(const QString& title, const QString& initialFolder) override;
    int runModal(QDialog& window) override;

private:
    template <typename T>
    const T* nextAnswer();

    std::deque<Answer> answers_;
    std::vector<Request> requests_;
    Interaction* previous_;
};
