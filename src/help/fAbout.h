#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
struct AppState;
struct InternetAddresses;

// About . . .: the program's version and picture, where to reach its makers and the program
// itself, and the licence agreement; the legal notice under the tabs.
class TfmAbout : public QDialog {
    Q_OBJECT
public:
    TfmAbout(const AppState& state, const InternetAddresses& addresses, const QPixmap& picture,
             QWidget* parent = nullptr);

    QTabWidget* PageControl;
    QLabel *lblVersion, *lblContact, *lblLegalNotice;
    QPlainTextEdit* memLicense;
    QPushButton* btnClose;
};
