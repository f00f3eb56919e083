#pragma once

// Answers the next modal window from inside its own event loop: answer
// gets it as soon as it shows.

#include <QApplication>
#include <QDialog>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <string>

namespace zavtest {

inline void AnswerNextModal(std::function<void(QWidget &)> answer)
{
    auto *timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, answer = std::move(answer)] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        answer(*modal);
    });
    timer->start();
}

// Chooses path in the next modal window when it is a file dialog of the
// kind TDialog, and keeps its title; a window of another kind is closed.
template <class TDialog>
void ChooseInNextFileDialog(const std::string &path, QString &title)
{
    AnswerNextModal([path, &title](QWidget &modal) {
        auto *dialog = qobject_cast<TDialog *>(&modal);
        if (!dialog) {
            modal.close();
            return;
        }
        title = dialog->windowTitle();
        dialog->selectFile(QString::fromStdString(path));
        // QFileDialog keeps its accept protected; QDialog's runs it.
        static_cast<QDialog *>(dialog)->accept();
    });
}

} // namespace zavtest
