#include "foundation/ui/MainForm.h"

#include <QApplication>
#include <QMainWindow>
#include <QMdiArea>
#include <QPointer>
#include <QScreen>
#include <QWidget>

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
    QRect area;
    if (g_mainForm && g_mainForm->isVisible())
        area = g_mainForm->frameGeometry();
    else if (QScreen *screen = widget->screen() ? widget->screen() : QApplication::primaryScreen())
        area = screen->availableGeometry();
    if (area.isEmpty())
        return;
    const QSize size = widget->frameGeometry().size().expandedTo(widget->sizeHint());
    widget->move(area.center() - QPoint(size.width() / 2, size.height() / 2));
}

} // namespace zav
