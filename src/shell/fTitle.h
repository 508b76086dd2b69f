#pragma once

#include <QSplashScreen>

struct AppState;

// The splash window shown while the program starts: the logo, the program's name and version
// and its legal notice.
class TfmTitle : public QSplashScreen {
    Q_OBJECT
public:
    explicit TfmTitle(const AppState& state);
};

// The program picture, rendered at `size` pixels square.
QPixmap programPicture(int size);
