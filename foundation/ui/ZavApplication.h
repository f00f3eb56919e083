#pragma once

#include "foundation/ui/TaskMessageDialog.h"

#include <QApplication>

namespace zav {

// The program's application object. Every event goes through notify,
// which is where an exception escaping an event handler or a slot is
// caught: letting it cross Qt's event machinery would end the program.
// It is handed to the exception hook instead. notify also knows when a
// paint or resize event is being delivered, so that no modal dialog is
// opened in the middle of one. For its lifetime, messages go to the Qt
// dialogs and the crash handlers are in place; numbers in the C library
// keep the point whatever the user's locale.
class TZavApplication : public QApplication {
    Q_OBJECT
public:
    TZavApplication(int &argc, char **argv);
    ~TZavApplication() override;

    bool notify(QObject *receiver, QEvent *event) override;

    // True while a paint or resize event is delivered (false when the
    // application object is not a TZavApplication).
    static bool InPaintOrResize();

private:
    int m_paintOrResizeDepth = 0;
    QtMessageSink m_messageSink;
    MessageSink *m_previousSink = nullptr;
};

} // namespace zav
