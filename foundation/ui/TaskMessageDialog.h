#pragma once

#include "foundation/MessageSink.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QPushButton;

namespace zav {

// The general message dialog: an icon by the message type, the first line
// of a multi-line message as the main instruction, the rest as content, the
// buttons of the set and, on request, the "&Don't show this again" box.
class TTaskMessageDialog : public QDialog {
    Q_OBJECT
public:
    explicit TTaskMessageDialog(const MessageRequest &request, QWidget *parent = nullptr);

    QString InstructionText() const;
    QString ContentText() const;
    // The button that gives a result code, or null when the set lacks it.
    QPushButton *ButtonFor(int result) const;
    QCheckBox *DontShowCheck() const { return m_dontShow; }

    // The pressed button's code; mrCancel after Esc or the close box when
    // Cancel is offered.
    int ResultCode() const { return m_resultCode; }
    MessageAnswer Answer() const;

    void reject() override;

private:
    void addButton(int result, const QString &caption, bool isDefault);

    QLabel *m_instruction = nullptr;
    QLabel *m_content = nullptr;
    QCheckBox *m_dontShow = nullptr;
    QList<QPair<int, QPushButton *>> m_buttons;
    int m_resultCode;
};

// Splits a message as the dialog shows it: a single line is the content;
// otherwise the first line is the instruction, one empty line after it is
// dropped and the remaining lines are the content.
void SplitMessageTitle(const QString &message, QString &instruction, QString &content);

// Shows messages in TTaskMessageDialog, modal on the main window, with the
// normal arrow cursor while open. A message asked for while a window
// paints or resizes is not shown at once (a modal loop there would paint
// into a half-drawn window): it appears as soon as the event is over and
// the caller gets the most cautious answer of the set.
class QtMessageSink : public MessageSink {
public:
    MessageAnswer Show(const MessageRequest &request) override;
};

// The answer given for a deferred question: Cancel, else No, else the default.
int CautiousResult(int buttons);

} // namespace zav
