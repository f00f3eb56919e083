#pragma once

#include <QWidget>

class QLabel;

namespace zav {

// The window shown while the program starts: the product's picture, its
// name and the notices, on top of everything until the main window has
// opened its first file.
class TSplashScreen : public QWidget {
    Q_OBJECT
public:
    TSplashScreen();
    QLabel *Version = nullptr;
};

// The splash window while it is shown, else null.
extern TSplashScreen *SplashScreen;

// Creates and shows the splash window.
void ShowSplashScreen();
// Releases it (when still shown).
void ReleaseSplashScreen();

} // namespace zav
