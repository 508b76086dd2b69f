/*
 * Holds the Check for Update window and the borderless searching message it shows. The window owns
 * an UpdateCheck and connects each of its signals to one handler. Check starts the page read;
 * pageRead compares versions and, once the user agrees, starts the download; the download signals
 * then drive the status line and progress bar. The Check button stays disabled from the click
 * until the page read or download ends. The message window is shown on pageReading, hidden on each
 * page outcome, and hidden when the dialog closes.
 */
#include "fUpdate.h"

#include "ui/MessageBoxes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <limits>

TfmUMessage::TfmUMessage(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("fmUMessage"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Panel = new QLabel(this);
    Panel->setObjectName(QStringLiteral("Panel"));
    Panel->setAlignment(Qt::AlignCenter);
    Panel->setFrameShape(QFrame::Panel);
    Panel->setFrameShadow(QFrame::Raised);
    Panel->setMinimumSize(280, 64);
    layout->addWidget(Panel);
}

void TfmUMessage::showText(const QString& text) {
    Panel->setText(text);
    // Sized to the text before centring, so the centre is that of the final size.
    adjustSize();
    if (const QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    show();
    // repaint paints at once rather than waiting for the event loop, so the text is visible as
    // soon as showText returns.
    repaint();
}

namespace {

QLabel* valueLabel(const QString& name, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    return label;
}

} // namespace

TfmUpdate::TfmUpdate(Settings settings, TfmUMessage& message, QWidget* parent)
    : QDialog(parent)
    , settings_(std::move(settings))
    , message_(message) {
    setObjectName(QStringLiteral("fmUpdate"));
    setWindowTitle(QStringLiteral("Check for Update"));
    auto* box = new QGroupBox(QStringLiteral("  Update Status  "), this);
    auto* versions = new QFormLayout(box);
    lblCurrentVersion = valueLabel(QStringLiteral("lblCurrentVersion"), box);
    // Shown at once; each check refreshes it.
    lblCurrentVersion->setText(settings_.installedVersion);
    lblLatestVersion = valueLabel(QStringLiteral("lblLatestVersion"), box);
    lblStatus = valueLabel(QStringLiteral("lblStatus"), box);
    lblStatus->setMinimumWidth(320);
    versions->addRow(QStringLiteral("Current Version :"), lblCurrentVersion);
    versions->addRow(QStringLiteral("Latest Version:"), lblLatestVersion);
    versions->addRow(lblStatus);

    btnCheck = new QPushButton(QStringLiteral("Check"), this);
    btnCheck->setObjectName(QStringLiteral("btnCheck"));
    btnCheck->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnCheck);
    buttons->addWidget(btnCancel);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setValue(0);
    // Shown only once a download starts.
    ProgressBar->hide();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(box);
    layout->addLayout(buttons);
    layout->addWidget(ProgressBar);

    connect(btnCheck, &QPushButton::clicked, this, &TfmUpdate::btnCheckClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Closed while the page is read, the window takes the searching message with it.
    connect(this, &QDialog::finished, &message_, &QWidget::hide);
    connect(&check_, &UpdateCheck::pageReading, this,
            [this] { message_.showText(QStringLiteral("Searching for updates")); });
    connect(&check_, &UpdateCheck::pageRead, this, &TfmUpdate::pageRead);
    connect(&check_, &UpdateCheck::checkFailed, this, &TfmUpdate::checkFailed);
    connect(&check_, &UpdateCheck::downloadStarting, this, &TfmUpdate::downloadStarting);
    connect(&check_, &UpdateCheck::downloadProgress, this, &TfmUpdate::downloadProgress);
    connect(&check_, &UpdateCheck::downloaded, this, &TfmUpdate::downloaded);
    connect(&check_, &UpdateCheck::downloadFailed, this, &TfmUpdate::downloadFailed);
}

// Hidden each time the dialog is shown, so a dialog opened again does not keep the bar from an
// earlier download.
void TfmUpdate::showEvent(QShowEvent* event) {
    ProgressBar->hide();
    QDialog::showEvent(event);
}

void TfmUpdate::btnCheckClick() {
    // A second click while a transfer runs is ignored; the button is also disabled then.
    if (check_.busy())
        return;
    lblCurrentVersion->setText(settings_.installedVersion);
    btnCheck->setEnabled(false);
    check_.check(settings_.updatePage);
}

void TfmUpdate::pageRead(const UpdateInfo& info) {
    lblLatestVersion->setText(info.version);
    message_.hide();
    ProgressBar->setValue(0);
    // Zero or less means the installed version is as new or newer: "4.1" installed against "4.1.0"
    // on the page counts as equal.
    if (compareVersions(info.version, settings_.installedVersion) <= 0) {
        lblStatus->setText(QStringLiteral("The latest version is installed"));
        btnCheck->setEnabled(true);
        return;
    }
    lblStatus->setText(QStringLiteral("New version available"));
    // The question blocks here; finishPage has already cleared the reply, so download can start a
    // new transfer.
    if (AskYesNo(NoticeKind::Question, QStringLiteral("Confirm"),
                 QStringLiteral("A new version is available.\r\nDo you want to update Pelmar "
                                "now?")))
        check_.download(info, settings_.downloadFolder);
    else
        btnCheck->setEnabled(true);
}

void TfmUpdate::checkFailed(const QString& problem) {
    message_.hide();
    ProgressBar->setValue(0);
    btnCheck->setEnabled(true);
    lblStatus->setText(QStringLiteral("The update check failed"));
    ShowNotice(NoticeKind::Error, QStringLiteral("Check for Update"),
               problem + QStringLiteral("\r\n\r\nPlease check your Internet connection, or the "
                                        "Pelmar website for the current status."));
}

void TfmUpdate::downloadStarting(const QString& fileName) {
    lblStatus->setText(QStringLiteral("Retrieving > ") + fileName);
    // Lets the status text paint before the transfer starts, without taking clicks meanwhile.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    ProgressBar->show();
}

void TfmUpdate::downloadProgress(qint64 received, qint64 total) {
    lblStatus->setText(QStringLiteral("Download in progress . . ."));
    // A progress bar counts in int: large files are shown in kibibytes.
    const int shift = total > std::numeric_limits<int>::max() ? 10 : 0;
    // An unknown total arrives as -1 and gives a maximum of 0, which a progress bar shows as busy.
    ProgressBar->setMaximum(total > 0 ? int(total >> shift) : 0);
    ProgressBar->setValue(int(received >> shift));
}

void TfmUpdate::downloaded(const QString& path) {
    const QString folder = QFileInfo(path).absolutePath();
    // The result of openFolder is not used; the notice names the full path either way.
    settings_.openFolder(QUrl::fromLocalFile(folder));
    ShowNotice(NoticeKind::Information, QStringLiteral("Check for Update"),
               QStringLiteral("The new version of Pelmar has been downloaded and checked:"
                              "\r\n%1\r\n\r\nInstall it the way your system installs software.")
                   .arg(QDir::toNativeSeparators(path)));
    // Closes the dialog as accepted once the user has read the notice.
    accept();
}

void TfmUpdate::downloadFailed(const QString& problem) {
    lblStatus->setText(QStringLiteral("Download cancelled"));
    ProgressBar->setValue(0);
    // Check is enabled again so the user can retry.
    btnCheck->setEnabled(true);
    ShowNotice(NoticeKind::Error, QStringLiteral("Check for Update"),
               QStringLiteral("The download file cannot be located.\r\nPlease check the Pelmar "
                              "website for the current status.\r\n\r\n") +
                   problem);
}
