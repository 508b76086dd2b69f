#include "fMain.h"

#include "store/AppState.h"
#include "store/DataDirectory.h"
#include "store/MessageBoxes.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenuBar>
#include <QProgressBar>
#include <QStackedWidget>
#include <QStatusBar>
#include <QVBoxLayout>

TfmMain::TfmMain(AppState& state, QWidget* parent)
    : QMainWindow(parent)
    , state_(state) {
    setObjectName(QStringLiteral("fmMain"));
    setWindowTitle(state.ProductName + QLatin1Char(' ') + state.FileVersion);
    resize(1024, 720);

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    LblHeader = new QLabel(central);
    LblHeader->setObjectName(QStringLiteral("LblHeader"));
    LblHeader->setAutoFillBackground(true);
    LblHeader->setBackgroundRole(QPalette::Highlight);
    LblHeader->setForegroundRole(QPalette::HighlightedText);
    LblHeader->setContentsMargins(8, 4, 8, 4);
    LblHeader->setText(state.ProductName);
    DisplayPanel = new QStackedWidget(central);
    DisplayPanel->setObjectName(QStringLiteral("DisplayPanel"));
    layout->addWidget(LblHeader);
    layout->addWidget(DisplayPanel, 1);
    setCentralWidget(central);

    buildMenus();
    buildStatusBar();

    if (!state.DataDirFixed)
        ResolveDataDirectory(state);
}

void TfmMain::buildMenus() {
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    ResetPAth = file->addAction(QStringLiteral("Reset Data Path"));
    ResetPAth->setObjectName(QStringLiteral("ResetPAth"));
    connect(ResetPAth, &QAction::triggered, this, &TfmMain::ResetDataDirectory);
    file->addSeparator();
    FileExit1 = file->addAction(QStringLiteral("Exit"));
    FileExit1->setObjectName(QStringLiteral("FileExit1"));
    connect(FileExit1, &QAction::triggered, this, &QWidget::close);
}

void TfmMain::buildStatusBar() {
    statusPanel_ = new QLabel(this);
    statusBar()->addWidget(statusPanel_, 1);
    ProgressBar = new QProgressBar(this);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setRange(0, 100);
    ProgressBar->setMaximumWidth(240);
    ProgressBar->hide();
    statusBar()->addPermanentWidget(ProgressBar);
}

// Forgets the stored data directory and asks for a new one. The running program keeps the
// directory it started with; the new choice takes effect at the next start.
void TfmMain::ResetDataDirectory() {
    if (state_.DataDirFixed) {
        ShowNotice(1, QStringLiteral("Reset Data Path"),
                   QStringLiteral("Pelmar was started with the data directory\r\n%1\r\ngiven "
                                  "on the command line, so the stored data directory is left "
                                  "as it is.\r\n\r\nStart Pelmar without --data-dir to reset "
                                  "it.")
                       .arg(QDir::toNativeSeparators(state_.DataDir)));
        return;
    }
    if (!forgetDataDirectory(state_))
        return;
    ResolveDataDirectory(state_);
    if (state_.DataDirChoiceCancelled)
        QCoreApplication::exit(0);
}
