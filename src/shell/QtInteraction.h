#pragma once

#include "ui/Interaction.h"

#include <QMessageBox>
#include <memory>

// The program's Interaction: Qt's dialogs.
class QtInteraction final : public Interaction {
public:
    MessageButton showMessage(const MessageRequest& request) override;
    std::optional<QString> inputText(const QString& caption, const QString& prompt,
                                     const QString& initial) override;
    QString openFileName(const FileDialogRequest& request) override;
    QString saveFileName(const FileDialogRequest& request) override;
    QString chooseFolder(const QString& title, const QString& initialFolder) override;
    int runModal(QDialog& window) override;
};

// The box showMessage shows, built but not yet shown.
std::unique_ptr<QMessageBox> buildMessageBox(const MessageRequest& request);
// The program's answer for the button the box ended with.
MessageButton answerOf(const QMessageBox& box, const MessageRequest& request);
