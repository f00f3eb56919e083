#pragma once

#include <QApplication>

namespace zav {

// The program's application object. Every event goes through notify,
// which is where an exception escaping an event handler or a slot is
// caught: letting it cross Qt's event machinery would end the program.
// It is handed to the exception hook instead. notify also knows when a
// paint or resize event is being delivered, so that no modal dialog is
// opened in the middle of one.
class TZavApplication : public QApplication {
    Q_OBJECT
public:
    TZavApplication(int &argc, char **argv);

    bool notify(QObject *receiver, QEvent *event) override;

    // True while a paint or resize event is delivered (false when the
    // application object is not a TZavApplication).
    static bool InPaintOrResize();

private:
    int m_paintOrResizeDepth = 0;
};

} // namespace zav
