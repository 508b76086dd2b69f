#pragma once

#include "UpdateCheck.h"

#include <QDialog>
#include <QWidget>

#include <functional>

class QLabel;
class QProgressBar;
class QPushButton;

// The "searching" message: a borderless window above all others, centred on the screen, with
// one text panel. Made once for the run and shown and hidden by the update check.
class TfmUMessage : public QWidget {
    Q_OBJECT
public:
    explicit TfmUMessage(QWidget* parent = nullptr);
    // Shows `text` at once, painted before the caller goes on.
    void showText(const QString& text);

    QLabel* Panel;
};

// Check for Update: compares the installed version with the update page's and, when the user
// agrees, downloads the new version into the download folder. The download is kept only when
// its SHA-256 matches the page's; its folder is then opened so the user installs it the way
// the system installs software. Pelmar never runs it.
class TfmUpdate : public QDialog {
    Q_OBJECT
public:
    struct Settings {
        QString installedVersion;
        QUrl updatePage;
        QString downloadFolder;
        // Opens the folder that holds the download.
        std::function<bool(const QUrl&)> openFolder;
    };

    TfmUpdate(Settings settings, TfmUMessage& message, QWidget* parent = nullptr);

    UpdateCheck& updateCheck() { return check_; }

    QLabel *lblCurrentVersion, *lblLatestVersion, *lblStatus;
    QPushButton *btnCheck, *btnCancel;
    QProgressBar* ProgressBar;

public Q_SLOTS:
    void btnCheckClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void pageRead(const UpdateInfo& info);
    void checkFailed(const QString& problem);
    void downloadStarting(const QString& fileName);
    void downloadProgress(qint64 received, qint64 total);
    void downloaded(const QString& path);
    void downloadFailed(const QString& problem);

    Settings settings_;
    TfmUMessage& message_;
    UpdateCheck check_;
};
