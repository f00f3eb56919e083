/*
 * Keeps one guarded pointer to the main window and derives from it the caption, the document area,
 * and the places and first sizes of other windows. SetMainForm fills the pointer; before that, and
 * again once the window has been destroyed, the functions fall back to the application's name, to
 * a screen or to null. Screen sizes are those of the available area, which leaves out task bars.
 */
#include "foundation/ui/MainForm.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace zav {

namespace {
QPointer<QWidget> g_mainForm;
}

void SetMainForm(QWidget *form)
{
    g_mainForm = form;
}

QWidget *MainForm()
{
    return g_mainForm.data();
}

QMdiArea *MainMdiArea()
{
    if (auto *window = qobject_cast<QMainWindow *>(g_mainForm.data()))
        return qobject_cast<QMdiArea *>(window->centralWidget());
    return nullptr;
}

QString MainFormCaption()
{
    if (g_mainForm && !g_mainForm->windowTitle().isEmpty())
        return g_mainForm->windowTitle();
    return QApplication::applicationDisplayName().isEmpty() ? QStringLiteral("Zavina")
                                                             : QApplication::applicationDisplayName();
}

void CentreOnMainForm(QWidget *widget)
{
    QScreen *screen = widget->screen() ? widget->screen() : QApplication::primaryScreen();
    const QRect screenArea = screen ? screen->availableGeometry() : QRect();
    const QRect area = g_mainForm && g_mainForm->isVisible() ? g_mainForm->frameGeometry() : screenArea;
    if (area.isEmpty())
        return;
    const QSize size = widget->frameGeometry().size().expandedTo(widget->sizeHint());
    QPoint topLeft = area.center() - QPoint(size.width() / 2, size.height() / 2);
    // A dialog larger than a small main window would reach off the screen,
    // out of the user's reach; it stays on the screen, its title bar first.
    if (!screenArea.isEmpty()) {
        // right() is left + width - 1, hence the + 1. On a screen from 0 to 1919 a widget 600 wide
        // wanted at 1500 goes to 1320. The outer max wins when the widget is wider than the
        // screen, so its left edge stays visible.
        topLeft.setX(std::max(std::min(topLeft.x(), screenArea.right() + 1 - size.width()), screenArea.left()));
        topLeft.setY(std::max(std::min(topLeft.y(), screenArea.bottom() + 1 - size.height()), screenArea.top()));
    }
    widget->move(topLeft);
}

namespace {

QRect ScreenArea(const QWidget *widget)
{
    QScreen *screen = widget && widget->screen() ? widget->screen() : QApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QSize ShareOf(const QSize &area, double share)
{
    return QSize(static_cast<int>(area.width() * share), static_cast<int>(area.height() * share));
}

} // namespace

QSize FirstWindowSize(double share, const QSize &minimum)
{
    const QMdiArea *area = MainMdiArea();
    const QSize room = area && area->isVisible() ? area->viewport()->size() : ScreenArea(area).size();
    if (room.isEmpty())
        return minimum;
    // The room is applied last and so beats the minimum: half of 1000x600 is 500x300, a minimum of
    // 640x700 makes it 640x700, and the room cuts that to 640x600.
    return ShareOf(room, share).expandedTo(minimum).boundedTo(room);
}

void FitMainFormToScreen(QWidget *form, double share)
{
    const QRect screenArea = ScreenArea(form);
    if (screenArea.isEmpty())
        return;
    // move() places the window with its frame, resize() sizes what lies
    // inside the frame; the frame is known once the window has been shown.
    const QSize frame = form->frameGeometry().size() - form->geometry().size();
    const QSize outer = ShareOf(screenArea.size(), share);
    // Without taking off the frame, the window would come out larger than the share and off
    // centre.
    form->resize(outer - frame);
    form->move(screenArea.center() - QPoint(outer.width() / 2, outer.height() / 2));
}

} // namespace zav
