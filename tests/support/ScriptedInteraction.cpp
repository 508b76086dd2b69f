/*
 * Stands in for the program's Interaction while it lives: it installs itself on construction and
 * puts the previous one back on destruction. Each request (message, input, file, folder or modal
 * window) is appended to requests_ and answered with the next scripted answer, taken from the
 * front of answers_. When no answer is left, the request gets its default: the escape button, no
 * text, an empty path, or 0 for a window. An answer of the wrong kind fails the test and is still
 * used up.
 */
#include "ScriptedInteraction.h"

#include <gtest/gtest.h>

namespace {

std::string described(const std::vector<ScriptedInteraction::Request>& requests) {
    std::string text;
    for (const ScriptedInteraction::Request& request : requests)
        text += "\n  " + request.caption.toStdString() + ": " + request.text.toStdString();
    // Reads none when nothing was asked.
    return text.empty() ? std::string(" none") : text;
}

} // namespace

ScriptedInteraction::ScriptedInteraction()
    : previous_(Interaction::install(this)) {}

// An answer left over means the code asked fewer questions than the test meant it to, so the
// test may pass for the wrong reason.
ScriptedInteraction::~ScriptedInteraction() {
    Interaction::install(previous_);
    EXPECT_EQ(answers_.size(), 0u)
        << "scripted answers were never asked for; the requests were:" << described(requests_);
}

std::vector<MessageRequest> ScriptedInteraction::messages() const {
    std::vector<MessageRequest> result;
    for (const Request& r : requests_) {
        if (r.type == Request::Type::Message)
            result.push_back(r.message);
    }
    return result;
}

template <typename T>
const T* ScriptedInteraction::nextAnswer() {
    if (answers_.empty())
        return nullptr;
    // The taken answer lives in a thread-local static, so the returned pointer stays valid after
    // the queue drops it; the next call overwrites it, so callers copy the value before anything
    // can ask again.
    static thread_local Answer taken;
    taken = std::move(answers_.front());
    answers_.pop_front();
    const T* value = std::get_if<T>(&taken);
    // Every caller pushes its request first, so requests_.back() is the request being answered.
    EXPECT_NE(value, nullptr) << "the next scripted answer does not fit request "
                              << requests_.size() << " (" << requests_.back().caption.toStdString()
                              << ")";
    return value;
}

MessageButton ScriptedInteraction::showMessage(const MessageRequest& request) {
    requests_.push_back({Request::Type::Message, request, request.caption, request.text, {}});
    const MessageButton* button = nextAnswer<MessageButton>();
    // With no answer left, the message gets the button that escape gives for its buttons.
    return button ? *button : escapeAnswer(request.buttons);
}

std::optional<QString> ScriptedInteraction::inputText(const QString& caption, const QString& prompt,
                                                      const QString&) {
    requests_.push_back({Request::Type::Input, {}, caption, prompt, {}});
    const QString* text = nextAnswer<QString>();
    // No answer left gives no text at all.
    return text ? std::optional<QString>(*text) : std::nullopt;
}

QString ScriptedInteraction::openFileName(const FileDialogRequest& request) {
    requests_.push_back(
        {Request::Type::OpenFile, {}, request.caption, request.filter, request.directory});
    const QString* path = nextAnswer<QString>();
    return path ? *path : QString();
}

QString ScriptedInteraction::saveFileName(const FileDialogRequest& request) {
    requests_.push_back(
        {Request::Type::SaveFile, {}, request.caption, request.filter, request.directory});
    const QString* path = nextAnswer<QString>();
    return path ? *path : QString();
}

QString ScriptedInteraction::chooseFolder(const QString& title, const QString& initialFolder) {
    requests_.push_back({Request::Type::Folder, {}, title, initialFolder, {}});
    const QString* path = nextAnswer<QString>();
    return path ? *path : QString();
}

int ScriptedInteraction::runModal(QDialog& window) {
    requests_.push_back({Request::Type::Modal, {}, {}, {}, {}});
    // A copy: the script may itself ask questions, whose answers take the place of this one.
    const ModalScript* next = nextAnswer<ModalScript>();
    const ModalScript script = next ? *next : ModalScript();
    // An empty script returns 0 without showing the window.
    return script ? script(window) : 0;
}
