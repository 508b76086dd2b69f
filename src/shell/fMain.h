#pragma once

#include <QMainWindow>

class QAction;
class QLabel;
class QProgressBar;
class QStackedWidget;
struct AppState;

// The program's frame for the whole run: menu bar, status bar with its progress bar, header
// label and the display panel that holds the module shown.
class TfmMain : public QMainWindow {
    Q_OBJECT
public:
    // Resolves the data directory unless the command line fixed it; when the user declines
    // to choose one, state.DataDirChoiceCancelled is set and the window must not be shown.
    explicit TfmMain(AppState& state, QWidget* parent = nullptr);

    QAction* ResetPAth = nullptr;
    QAction* FileExit1 = nullptr;

public Q_SLOTS:
    void ResetDataDirectory();

private:
    void buildMenus();
    void buildStatusBar();

    AppState& state_;
    QLabel* LblHeader = nullptr;
    QStackedWidget* DisplayPanel = nullptr;
    QLabel* statusPanel_ = nullptr;
    QProgressBar* ProgressBar = nullptr;
};
