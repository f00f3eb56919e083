#pragma once

#include <QDialog>
#include <QString>

class QTextBrowser;

namespace zav {

// Help by context number: the topic is the page help/<context>.html in
// the program's folder, shown in a browser window of its own. A missing
// topic is reported as such.
class THelpViewer : public QDialog {
    Q_OBJECT
public:
    explicit THelpViewer(QWidget *parent = nullptr);
    QTextBrowser *Browser() const { return m_browser; }
    void ShowPage(const QString &file);

private:
    QTextBrowser *m_browser;
};

// The folder the topics are kept in (help/ beside the program).
QString HelpFolder();
QString HelpTopicFile(int context);
bool HelpTopicExists(int context);

// Shows a topic; a missing one gives a message that names it.
void ShowHelpTopic(int context);
// The table of contents (help/contents.html).
void ShowHelpContents();

// Makes ShowHelpContext show topics here.
void InstallHelpViewer();

// The viewer while one is open, else null.
THelpViewer *CurrentHelpViewer();

} // namespace zav
