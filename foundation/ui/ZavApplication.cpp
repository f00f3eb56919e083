#include "foundation/ui/ZavApplication.h"

#include "foundation/ui/ExceptionHook.h"

#include <QEvent>

#include <clocale>

namespace zav {

namespace {

bool isPaintOrResize(const QEvent *event)
{
    return event->type() == QEvent::Paint || event->type() == QEvent::Resize;
}

class DepthCount {
public:
    DepthCount(int &depth, bool counts) : m_depth(depth), m_counts(counts)
    {
        if (m_counts)
            ++m_depth;
    }
    ~DepthCount()
    {
        if (m_counts)
            --m_depth;
    }

private:
    int &m_depth;
    bool m_counts;
};

} // namespace

TZavApplication::TZavApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    // Qt adopts the user's C locale; numbers written to files and settings
    // must not follow it (the locale object speaks for the user's notation).
    setlocale(LC_NUMERIC, "C");
    m_previousSink = SetMessageSink(&m_messageSink);
    InstallCrashHandlers();
}

TZavApplication::~TZavApplication()
{
    SetMessageSink(m_previousSink);
}

bool TZavApplication::notify(QObject *receiver, QEvent *event)
{
    DepthCount depth(m_paintOrResizeDepth, isPaintOrResize(event));
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        AppExceptionHandler(std::current_exception());
        return false;
    }
}

bool TZavApplication::InPaintOrResize()
{
    const auto *app = qobject_cast<TZavApplication *>(QCoreApplication::instance());
    return app && app->m_paintOrResizeDepth > 0;
}

} // namespace zav
