/*
 * Turns a help number, or the request for the contents, into a file name in the help folder and
 * shows that page in one reused viewer. Both requests end in showFile, which creates the viewer
 * only when none is open. InstallHelpViewer must run before context help elsewhere in the program
 * leads here.
 */
#include "app/HelpViewer.h"

#include "base/StrFormat.h"
#include "foundation/MessageSink.h"
#include "foundation/ui/HelpContext.h"
#include "foundation/ui/MainForm.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPointer>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace zav {

namespace {

// The viewer deletes itself on closing; the guarded pointer then turns null and the next request
// makes a new one.
QPointer<THelpViewer> g_viewer;

void showFile(const QString &file, const std::string &what)
{
    // Tested before the viewer is made, so a missing page opens no empty window.
    if (!QFileInfo::exists(file)) {
        ShowInfoMsg(Format("The help %s is not available: the file %s was not found.", what, file.toStdString()));
        return;
    }
    if (!g_viewer)
        g_viewer = new THelpViewer(MainForm());
    g_viewer->ShowPage(file);
    g_viewer->show();
    g_viewer->raise();
}

} // namespace

THelpViewer::THelpViewer(QWidget *parent) : QDialog(parent), m_browser(new QTextBrowser)
{
    setObjectName(QStringLiteral("HelpViewer"));
    setWindowTitle(QStringLiteral("Zavina Help"));
    setAttribute(Qt::WA_DeleteOnClose);
    m_browser->setObjectName(QStringLiteral("HelpBrowser"));
    m_browser->setOpenExternalLinks(true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(640, 520);
}

void THelpViewer::ShowPage(const QString &file)
{
    m_browser->setSource(QUrl::fromLocalFile(file));
}

QString HelpFolder()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/help");
}

QString HelpTopicFile(int context)
{
    // Context 65000 gives help/65000.html.
    return HelpFolder() + QStringLiteral("/%1.html").arg(context);
}

bool HelpTopicExists(int context)
{
    return QFileInfo::exists(HelpTopicFile(context));
}

void ShowHelpTopic(int context)
{
    showFile(HelpTopicFile(context), Format("topic %d", context));
}

void ShowHelpContents()
{
    showFile(HelpFolder() + QStringLiteral("/contents.html"), "contents");
}

void InstallHelpViewer()
{
    SetHelpHandler(ShowHelpTopic);
}

THelpViewer *CurrentHelpViewer()
{
    return g_viewer.data();
}

} // namespace zav
