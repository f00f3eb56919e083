#include "foundation/ui/StatusBarAdapter.h"

#include "foundation/MessageSink.h"
#include "foundation/ui/MainForm.h"

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QProgressBar>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>

namespace zav {

TStatusBarAdapter::TStatusBarAdapter(QStatusBar *bar)
    : QObject(bar), m_bar(bar), m_status(new QLabel), m_modified(new QLabel), m_abort(new QToolButton),
      m_progress(new QProgressBar)
{
    m_status->setObjectName(QStringLiteral("StatusPanel"));
    m_status->setMinimumWidth(408);
    m_modified->setObjectName(QStringLiteral("ModifiedPanel"));
    m_modified->setFixedWidth(60);
    m_abort->setObjectName(QStringLiteral("AbortPanel"));
    m_abort->setFixedWidth(22);
    m_abort->setIcon(bar->style()->standardIcon(QStyle::SP_BrowserStop));
    m_abort->setAutoRaise(true);
    m_abort->setToolTip(tr("Abort"));
    m_abort->setStatusTip(tr("Abort current operation"));
    m_abort->setEnabled(false);
    m_progress->setObjectName(QStringLiteral("ProgressPanel"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    // The bar alone: an idle "0%" read as an operation that never started.
    m_progress->setTextVisible(false);
    m_progress->setMinimumWidth(50);
    m_progress->setFixedWidth(200);
    bar->addWidget(m_status, 1);
    bar->addWidget(m_modified);
    bar->addWidget(m_abort);
    bar->addWidget(m_progress);
    SetAbortEnabled(false);
    connect(m_abort, &QToolButton::clicked, this, [] {
        if (StatusCtrls && StatusCtrls->Busy())
            StatusCtrls->RequestAbort();
    });
    SetBusyCursorAdapter(this);
}

TStatusBarAdapter::~TStatusBarAdapter()
{
    SetBusyCursorAdapter(nullptr);
    SetHintsSuspended(false);
    releasePointer();
}

std::string TStatusBarAdapter::StatusText() const
{
    return m_status->text().toStdString();
}

void TStatusBarAdapter::SetStatusText(const std::string &text)
{
    m_status->setText(QString::fromStdString(text));
}

void TStatusBarAdapter::SetModifiedText(const std::string &text)
{
    m_modified->setText(QString::fromStdString(text));
}

// The abort button and the progress bar belong to a running operation: an
// idle status bar shows the status text alone, as desktop programs do.
void TStatusBarAdapter::SetAbortEnabled(bool enabled)
{
    m_abort->setEnabled(enabled);
    m_abort->setVisible(enabled);
    m_progress->setVisible(enabled);
    updateApplicationFilter();
}

void TStatusBarAdapter::SetProgressPercent(int percent)
{
    m_progress->setValue(percent);
}

void TStatusBarAdapter::SetHintsSuspended(bool suspended)
{
    if (suspended == m_hintsSuspended)
        return;
    m_hintsSuspended = suspended;
    if (suspended)
        m_bar->clearMessage();
    updateApplicationFilter();
}

void TStatusBarAdapter::updateApplicationFilter()
{
    // One filter serves both: it watches while either needs it.
    qApp->removeEventFilter(this);
    if (m_hintsSuspended || m_abort->isEnabled())
        qApp->installEventFilter(this);
}

bool TStatusBarAdapter::eventFilter(QObject *watched, QEvent *event)
{
    // Menu and tool hints would overwrite the running operation's text.
    if (m_hintsSuspended && event->type() == QEvent::StatusTip)
        return true;
    // Esc anywhere in the program does what the abort panel does, except
    // in a dialog or an open menu, whose own Esc answers or closes it (the
    // abort question among them).
    if (event->type() == QEvent::KeyPress && m_abort->isEnabled() && !QApplication::activeModalWidget() &&
        !QApplication::activePopupWidget()) {
        const auto *key = static_cast<const QKeyEvent *>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier) {
            if (!key->isAutoRepeat())
                m_abort->click();
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void TStatusBarAdapter::UpdatePointerCursor(bool busyCursorOn)
{
    // The pointer's place is a question to the display server, and a long
    // loop comes here at each of its abort points: a pointer moved less
    // than a frame ago can wait for the next one.
    constexpr qint64 FrameMs = 15;
    if (m_pointerAsked.isValid() && m_pointerAsked.elapsed() < FrameMs && busyCursorOn == m_pointerAskedBusy)
        return;
    m_pointerAsked.start();
    m_pointerAskedBusy = busyCursorOn;
    QWidget *under = QApplication::widgetAt(QCursor::pos());
    const bool overBar = under && (under == m_bar || m_bar->isAncestorOf(under));
    if (busyCursorOn && !overBar)
        setPointer(Qt::WaitCursor);
    else if (m_pointerSet)
        setPointer(Qt::ArrowCursor);
}

void TStatusBarAdapter::ProcessPendingEvents()
{
    QCoreApplication::processEvents();
}

bool TStatusBarAdapter::ConfirmAbort(const std::string &question)
{
    return TaskMessageDlg(question, mtConfirmation, mbYesNo) == mrYes;
}

void TStatusBarAdapter::ShowBusyCursor(bool busy)
{
    if (busy)
        setPointer(Qt::WaitCursor);
    else
        releasePointer();
}

void TStatusBarAdapter::SetCloseItemsEnabled(bool enabled)
{
    SetDocumentCloseItemsEnabled(enabled);
}

void TStatusBarAdapter::setPointer(Qt::CursorShape shape)
{
    if (m_pointerSet) {
        QApplication::changeOverrideCursor(QCursor(shape));
    } else {
        QApplication::setOverrideCursor(QCursor(shape));
        m_pointerSet = true;
    }
}

void TStatusBarAdapter::releasePointer()
{
    if (!m_pointerSet)
        return;
    QApplication::restoreOverrideCursor();
    m_pointerSet = false;
}

void SetDocumentCloseItemsEnabled(bool enabled)
{
    QMdiArea *area = MainMdiArea();
    if (!area)
        return;
    for (QMdiSubWindow *window : area->subWindowList()) {
        // The title bar's close button goes with the menu item.
        const Qt::WindowFlags flags = window->windowFlags();
        if (flags.testFlag(Qt::WindowCloseButtonHint) != enabled)
            window->setWindowFlags(flags ^ Qt::WindowCloseButtonHint);
        if (QMenu *menu = window->systemMenu())
            for (QAction *action : menu->actions())
                if (action->shortcut() == QKeySequence(QKeySequence::Close))
                    action->setEnabled(enabled);
    }
}

} // namespace zav
