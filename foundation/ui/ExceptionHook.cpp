/*
 * Turns exceptions into error reports for the user, and fatal signals or unhandled exceptions into
 * a plain crash report. AppExceptionHandler drops silent and repeated errors; when the target
 * answers a ping, the record goes into BugList and the target is told after the current event,
 * otherwise the report is posted to show by itself. ShowQueuedError takes a record out of the list
 * and shows it. The crash path stands apart from all this and works only after
 * InstallCrashHandlers has set its file name and handlers.
 */
#include "foundation/ui/ExceptionHook.h"

#include "foundation/BusyCursor.h"
#include "foundation/MessageSink.h"
#include "foundation/PlxDLib.h"
#include "foundation/StatusCtrls.h"
#include "foundation/ZavVersion.h"
#include "foundation/ui/MainForm.h"

#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QScreen>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <sys/utsname.h>
#include <unistd.h>

namespace zav {

namespace {

// Not owned; the target's destructor clears it.
TErrorQueueTarget *g_target = nullptr;
BugRecordViewer g_viewer;
// Messages of the records being shown right now (an error may come while
// another one's dialog is open).
std::vector<std::string> g_showing;

// A failure that repeats on every repaint would otherwise queue a record,
// a screenshot and a dialog per paint, and each dialog causes the next
// repaint: one record per message is waiting or shown at a time.
bool sameErrorWaitingOrShown(const std::string &message)
{
    // Only the message is compared, so two failures with the same text count as one even when they
    // come from different places.
    for (const auto &record : BugList())
        if (record->Msg == message)
            return true;
    return std::find(g_showing.begin(), g_showing.end(), message) != g_showing.end();
}

bool onMainThread()
{
    // Without an application object there is no main thread to speak of, and the answer is false
    // on every thread.
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

std::string stackTrace()
{
    void *frames[64];
    const int count = backtrace(frames, 64);
    // The result is null when memory runs out, and each frame is then written as "?". The texts
    // share one block, so a single free releases them.
    char **symbols = backtrace_symbols(frames, count);
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::string("  ") + (symbols ? symbols[i] : "?") + "\n";
    std::free(symbols);
    return text;
}

// A PNG of the screens at the time of the error in the temporary folder,
// or empty when it cannot be taken.
std::string saveScreenShot()
{
    QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QPixmap shot = screen->grabWindow(0);
    if (shot.isNull())
        return {};
    try {
        // Only the unique name is wanted: the reserved file is removed and its extension
        // exchanged, so that a name ending in .tmp, for instance, would end in .PNG.
        const std::string reserved = MakeTempFileName();
        std::remove(reserved.c_str());
        const std::string file = std::filesystem::path(reserved).replace_extension(".PNG").string();
        if (shot.save(QString::fromStdString(file), "PNG"))
            return file;
        // A failed save may leave part of a picture behind.
        std::remove(file.c_str());
    } catch (const std::exception &) {
        // no temporary folder: the record goes without a screenshot
    }
    return {};
}

// The report as plain text, until the report wizard takes over.
class TBugReportTextDialog : public QDialog {
public:
    TBugReportTextDialog(const TBugRec &record, const std::vector<std::string> *extraLines)
        : QDialog(MainForm())
    {
        setObjectName(QStringLiteral("BugReportText"));
        setWindowTitle(MainFormCaption());
        auto *message = new QLabel(QString::fromStdString(record.Msg));
        message->setWordWrap(true);
        message->setTextInteractionFlags(Qt::TextSelectableByMouse);
        QString details = QString::fromStdString(record.Details);
        if (extraLines)
            for (const std::string &line : *extraLines)
                details += QLatin1Char('\n') + QString::fromStdString(line);
        auto *report = new QPlainTextEdit(details);
        report->setReadOnly(true);
        report->setLineWrapMode(QPlainTextEdit::NoWrap);
        report->setMinimumSize(520, 260);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close);
        // The Close button has the reject role, so its click arrives as rejected and not as
        // accepted.
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(message);
        layout->addWidget(report, 1);
        layout->addWidget(buttons);
    }
};

void writeAll(int fd, const char *text)
{
    size_t left = std::strlen(text);
    // write may take only part of the text: if 4 of 10 bytes go out, the next round sends the
    // other 6. A failure ends the attempt, as there is nobody left to tell during a crash.
    while (left > 0) {
        const ssize_t written = write(fd, text, left);
        if (written <= 0)
            return;
        text += written;
        left -= static_cast<size_t>(written);
    }
}

// Filled in advance by InstallCrashHandlers, so that no path has to be put together during a
// crash. While it is empty, the report goes to standard error only.
char g_crashFile[1024];

void writeCrashReport(const char *headline)
{
    void *frames[64];
    const int count = backtrace(frames, 64);
    // A new report replaces the last one, and only the user may read it. If the file cannot be
    // opened, standard error still gets the report.
    const int file = g_crashFile[0] ? open(g_crashFile, O_WRONLY | O_CREAT | O_TRUNC, 0600) : -1;
    for (int fd : {STDERR_FILENO, file}) {
        if (fd < 0)
            continue;
        writeAll(fd, "Zavina ");
        writeAll(fd, versionText());
        writeAll(fd, " ended: ");
        writeAll(fd, headline);
        writeAll(fd, "\nStack:\n");
        // This variant writes straight to the descriptor without allocating memory, which matters
        // when the heap may be damaged.
        backtrace_symbols_fd(frames, count, fd);
    }
    if (file >= 0)
        close(file);
}

void onFatalSignal(int signal)
{
    writeCrashReport(strsignal(signal));
    // With the default action back in place, raising the signal again ends the process by that
    // same signal, so its parent sees the true cause.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

void onTerminate()
{
    std::string headline = "unhandled exception";
    // terminate can also be called with no exception active, and the plain headline then stands.
    if (const std::exception_ptr error = std::current_exception())
        headline += " " + ExceptionClassName(error) + ": " + ExceptionMessage(error);
    writeCrashReport(headline.c_str());
    std::signal(SIGABRT, SIG_DFL); // the report is written; abort must not write it again
    std::abort();
}

} // namespace

TErrorQueueTarget::~TErrorQueueTarget()
{
    // A target installed later must not be dropped when an earlier one is destroyed.
    if (g_target == this)
        g_target = nullptr;
}

void SetErrorQueueTarget(TErrorQueueTarget *target)
{
    g_target = target;
}

TErrorQueueTarget *ErrorQueueTarget()
{
    return g_target;
}

void SetBugRecordViewer(BugRecordViewer viewer)
{
    g_viewer = std::move(viewer);
}

std::string ComposeErrorReport(const std::exception_ptr &error)
{
    struct utsname system {};
    uname(&system);
    std::string report;
    report += "Exception: " + ExceptionClassName(error) + "\n";
    report += "Message: " + ExceptionMessage(error) + "\n";
    report += "Date/time: " + QDateTime::currentDateTime().toString(Qt::ISODate).toStdString() + "\n";
    report += std::string("Program: Zavina ") + versionText() + "\n";
    report += std::string("System: ") + system.sysname + " " + system.release + " " + system.machine + "\n";
    report += "Qt: " + std::string(qVersion()) + "\n";
    report += "Stack where the exception was caught:\n" + stackTrace();
    return report;
}

void QueueBugRecord(const std::string &message, const std::string &details, int kind)
{
    auto record = std::make_unique<TBugRec>();
    record->Msg = message;
    record->Details = details;
    // Taken now, while the screen still shows the state at the error and no report dialog covers
    // it.
    record->ScreenShotFile = saveScreenShot();
    BugList().push_back(std::move(record));
    QMetaObject::invokeMethod(
        qApp,
        [kind] {
            // The target is looked up on delivery, not when queuing, because it may be destroyed
            // in between; the record then simply stays in BugList.
            if (TErrorQueueTarget *target = ErrorQueueTarget())
                target->ErrorQueued(kind);
        },
        Qt::QueuedConnection);
}

void AppExceptionHandler(const std::exception_ptr &error)
{
    try {
        if (IsSilentAbort(error))
            return;
        if (!onMainThread())
            std::rethrow_exception(error); // no window to tell: the terminate handler reports it
        const TMappedError mapped = MapUnexpectedException(error);
        if (sameErrorWaitingOrShown(mapped.Msg))
            return;
        // A plain message is shown without a report, so no stack or system data is gathered for
        // it.
        const std::string details = mapped.Kind == bkPlainMessage ? std::string() : ComposeErrorReport(error);
        // The ping asks whether the target can take errors at present; any other answer leads to
        // the report that shows by itself.
        if (g_target && g_target->ErrorQueued(bkPing) == bkPing) {
            QueueBugRecord(mapped.Msg, details, mapped.Kind);
            return;
        }
        // No main window to answer: the report shows by itself after the event.
        TBugRec record{mapped.Msg, details, {}};
        // The lambda holds its own copy, since the local record is gone by the time the event
        // runs.
        QMetaObject::invokeMethod(qApp, [record] { ShowBugRecord(record); }, Qt::QueuedConnection);
    } catch (...) {
        // The exception rethrown above for another thread also lands here and must go on to the
        // terminate handler. On the main thread a failure in the reporting stops here and does not
        // reach the event loop.
        if (!onMainThread())
            throw;
        std::fputs("Error while handling an error\n", stderr);
    }
}

void ShowQueuedError(int kind, const std::vector<std::string> *extraLines)
{
    // The work that set the busy state was cut short by the error and may not have reset it.
    // Override cursors form a stack, so they are taken off until none is left.
    ResetHourGlass();
    while (QGuiApplication::overrideCursor())
        QGuiApplication::restoreOverrideCursor();
    if (StatusCtrls)
        StatusCtrls->EndBusy();
    if (BugList().empty())
        return;
    // The record leaves the list before its dialog opens, because the dialog runs its own event
    // loop and this function may be entered again. From here on g_showing keeps repeats of the
    // message away.
    const std::unique_ptr<TBugRec> record = std::move(BugList().back());
    BugList().pop_back();
    g_showing.push_back(record->Msg);
    try {
        if (kind == bkPlainMessage)
            ErrorMsg(record->Msg);
        else
            ShowBugRecord(*record, extraLines);
    } catch (...) {
        std::fprintf(stderr, "Could not show the error: %s\n", record->Msg.c_str());
    }
    // A nested call removes its own entry before it returns, so the last entry is the one added
    // above.
    g_showing.pop_back();
}

void ShowBugRecord(const TBugRec &record, const std::vector<std::string> *extraLines)
{
    // An installed viewer takes the place of the plain text dialog.
    if (g_viewer) {
        g_viewer(record, extraLines);
        return;
    }
    TBugReportTextDialog dialog(record, extraLines);
    dialog.exec();
}

std::string CrashReportFile()
{
    return g_crashFile;
}

void InstallCrashHandlers()
{
    const std::string file = QDir::tempPath().toStdString() + "/zavina-crash-report.txt";
    // A path too long for the buffer is cut to 1023 characters and still ends in a null.
    std::snprintf(g_crashFile, sizeof g_crashFile, "%s", file.c_str());
    std::set_terminate(onTerminate);
    // SIGABRT is included for aborts that do not pass through onTerminate, such as a failed
    // assert.
    for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS})
        std::signal(signal, onFatalSignal);
}

} // namespace zav
