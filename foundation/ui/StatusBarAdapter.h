#pragma once

#include "foundation/BusyCursor.h"
#include "foundation/StatusCtrls.h"

#include <QElapsedTimer>
#include <QObject>

class QLabel;
class QProgressBar;
class QStatusBar;
class QToolButton;

namespace zav {

// The status controller's and the busy cursor's screen: four panels of
// the main window's status bar (status text, "Modified", the abort button
// and the progress bar), the hourglass, the document windows' Close
// commands and the event loop. Installs itself as the busy cursor's
// adapter for its lifetime.
class TStatusBarAdapter : public QObject, public TStatusAdapter, public TBusyCursorAdapter {
    Q_OBJECT
public:
    explicit TStatusBarAdapter(QStatusBar *bar);
    ~TStatusBarAdapter() override;

    QLabel *StatusPanel() const { return m_status; }
    QLabel *ModifiedPanel() const { return m_modified; }
    QToolButton *AbortPanel() const { return m_abort; }
    QProgressBar *ProgressPanel() const { return m_progress; }

    // TStatusAdapter
    std::string StatusText() const override;
    void SetStatusText(const std::string &text) override;
    void SetModifiedText(const std::string &text) override;
    void SetAbortEnabled(bool enabled) override;
    void SetProgressPercent(int percent) override;
    void SetHintsSuspended(bool suspended) override;
    void UpdatePointerCursor(bool busyCursorOn) override;
    void ProcessPendingEvents() override;
    bool ConfirmAbort(const std::string &question) override;

    // TBusyCursorAdapter
    void ShowBusyCursor(bool busy) override;
    void SetCloseItemsEnabled(bool enabled) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void updateApplicationFilter();
    void setPointer(Qt::CursorShape shape);
    void releasePointer();

    QStatusBar *m_bar;
    QLabel *m_status;
    QLabel *m_modified;
    QToolButton *m_abort;
    QProgressBar *m_progress;
    bool m_hintsSuspended = false;
    bool m_pointerSet = false;
    // When the pointer's place was last asked for, and with what.
    QElapsedTimer m_pointerAsked;
    bool m_pointerAskedBusy = false;
};

// Greys (false) or enables the Close command in the system menu of every
// document window of the main window, with its Ctrl+F4 key and its close
// button in the title bar.
void SetDocumentCloseItemsEnabled(bool enabled);

} // namespace zav
