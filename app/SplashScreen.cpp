/*
 * Builds a small centred window with a picture and three lines of text, and keeps its one instance
 * in a global pointer. ShowSplashScreen creates the window when the pointer is null and otherwise
 * shows the existing one again. ReleaseSplashScreen deletes it and clears the pointer, so a later
 * show starts afresh.
 */
#include "app/SplashScreen.h"

#include "app/ActionIcons.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace zav {

TSplashScreen *SplashScreen = nullptr;

TSplashScreen::TSplashScreen()
    : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("SplashScreen"));
    setFixedSize(430, 308);
    auto *panel = new QFrame(this);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(4);
    panel->setAutoFillBackground(true);
    QPalette silver = panel->palette();
    silver.setColor(QPalette::Window, QColor(0xC0, 0xC0, 0xC0));
    panel->setPalette(silver);
    panel->setGeometry(rect());
    auto *layout = new QVBoxLayout(panel);
    auto *picture = new QLabel;
    picture->setPixmap(ProgramIcon().pixmap(128, 128));
    picture->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(17);
    font.setBold(true);
    Version = new QLabel(QStringLiteral("Zavina 3"));
    Version->setObjectName(QStringLiteral("Version"));
    auto *ownership = new QLabel(QStringLiteral("Circular statistics for the desktop"));
    auto *rights = new QLabel(QStringLiteral("All rights reserved."));
    layout->addWidget(picture, 1);
    for (QLabel *label : {Version, ownership, rights}) {
        label->setFont(font);
        label->setAlignment(Qt::AlignCenter);
        layout->addWidget(label);
    }
    // Subtracting the window's own middle turns the screen's centre into a top-left corner. With
    // 1920 x 1040 available from (0, 0), (959, 519) less (214, 153) gives (745, 366).
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void ShowSplashScreen()
{
    if (!SplashScreen)
        SplashScreen = new TSplashScreen;
    SplashScreen->show();
    // Lets the window paint now, even if the caller carries on with long work before returning to
    // the event loop.
    QApplication::processEvents();
}

void ReleaseSplashScreen()
{
    delete SplashScreen;
    SplashScreen = nullptr;
}

} // namespace zav
