/*
 * Implements the program's Interaction with Qt's standard dialogs: message boxes, text input, file
 * and folder pickers and running a modal window. Every entry hides any splash window first, so
 * nothing waits behind it unseen. Messages pass through buildMessageBox, which turns a
 * MessageRequest into a QMessageBox using the buttonPairs table, and then through answerOf, which
 * maps the clicked standard button back through the same table.
 */
#include "QtInteraction.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QPushButton>
#include <QSplashScreen>

namespace {

// One row of the two-way table between the program's buttons and Qt's standard buttons;
// buildMessageBox adds buttons in the table's order, and qtButton and answerOf both search it.
struct ButtonPair {
    MessageButton ours;
    QMessageBox::StandardButton qt;
};

// "All" has no standard button of its own; YesToAll carries it.
constexpr ButtonPair buttonPairs[] = {
    {MessageButton::Ok, QMessageBox::Ok},       {MessageButton::Cancel, QMessageBox::Cancel},
    {MessageButton::Yes, QMessageBox::Yes},     {MessageButton::No, QMessageBox::No},
    {MessageButton::Retry, QMessageBox::Retry}, {MessageButton::All, QMessageBox::YesToAll},
};

// Returns the first pair whose program button matches; a button missing from the table gives
// NoButton, for which the box holds no button of its own.
QMessageBox::StandardButton qtButton(MessageButton b) {
    for (const auto& pair : buttonPairs) {
        if (pair.ours == b)
            return pair.qt;
    }
    return QMessageBox::NoButton;
}

// Error shows as Qt's Critical icon; None and any unlisted value fall through to NoIcon.
QMessageBox::Icon qtIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::Warning:
        return QMessageBox::Warning;
    case MessageIcon::Error:
        return QMessageBox::Critical;
    case MessageIcon::Question:
        return QMessageBox::Question;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

// A question must never hide behind the start-up splash window, which stays on top.
void hideSplashScreens() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<QSplashScreen*>(window))
            window->hide();
    }
}

// Windows line ends become single newlines, so "a\r\nb" shows as two lines without a stray
// carriage return.
QString displayText(QString text) {
    return text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

// Plain text format shows markup-like text literally; only buttons whose flag is set in the
// request are added.
std::unique_ptr<QMessageBox> buildMessageBox(const MessageRequest& request) {
    auto box = std::make_unique<QMessageBox>();
    box->setIcon(qtIcon(request.icon));
    box->setWindowTitle(request.caption);
    box->setTextFormat(Qt::PlainText);
    box->setText(displayText(request.text));
    for (const auto& pair : buttonPairs) {
        if (request.buttons.testFlag(pair.ours)) {
            QPushButton* button = box->addButton(pair.qt);
            // YesToAll's own caption would not read "All", so the button is relabelled.
            if (pair.ours == MessageButton::All)
                button->setText(QStringLiteral("&All"));
        }
    }
    box->setDefaultButton(qtButton(request.defaultButton));
    // box->button gives null when the escape answer's button was not added to this box.
    box->setEscapeButton(box->button(qtButton(escapeAnswer(request.buttons))));
    if (request.alwaysOnTop)
        box->setWindowFlag(Qt::WindowStaysOnTopHint);
    return box;
}

// The escape key counts as clicking the escape button; a click that matches no pair falls back to
// the request's escape answer.
MessageButton answerOf(const QMessageBox& box, const MessageRequest& request) {
    const auto clicked = box.standardButton(box.clickedButton());
    for (const auto& pair : buttonPairs) {
        if (pair.qt == clicked)
            return pair.ours;
    }
    return escapeAnswer(request.buttons);
}

MessageButton QtInteraction::showMessage(const MessageRequest& request) {
    hideSplashScreens();
    const auto box = buildMessageBox(request);
    box->exec();
    return answerOf(*box, request);
}

// Cancelling gives nullopt, which is distinct from accepting an empty text.
std::optional<QString> QtInteraction::inputText(const QString& caption, const QString& prompt,
                                                const QString& initial) {
    hideSplashScreens();
    bool ok = false;
    const QString text =
        QInputDialog::getText(nullptr, caption, prompt, QLineEdit::Normal, initial, &ok);
    return ok ? std::optional<QString>(text) : std::nullopt;
}

QString QtInteraction::openFileName(const FileDialogRequest& request) {
    hideSplashScreens();
    return QFileDialog::getOpenFileName(nullptr, request.caption, request.directory,
                                        request.filter);
}

// A dialog object is used instead of the static call so a default suffix can be set: with suffix
// "csv", a typed "data" is returned as "data.csv". Cancelling or selecting nothing gives an empty
// string.
QString QtInteraction::saveFileName(const FileDialogRequest& request) {
    hideSplashScreens();
    QFileDialog dialog(nullptr, request.caption, request.directory, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(request.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

QString QtInteraction::chooseFolder(const QString& title, const QString& initialFolder) {
    hideSplashScreens();
    return QFileDialog::getExistingDirectory(nullptr, title, initialFolder,
                                             QFileDialog::ShowDirsOnly);
}

// Returns exec's result code, such as QDialog::Accepted or QDialog::Rejected.
int QtInteraction::runModal(QDialog& window) {
    hideSplashScreens();
    return window.exec();
}
