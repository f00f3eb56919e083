/*
 * Puts a message request on screen as a modal dialog and turns the way it was closed into an
 * answer. QtMessageSink::Show is the entry: during a paint or resize it queues a plain notice and
 * answers at once, otherwise it builds the dialog, runs it and reads Answer. The constructor
 * splits the text and creates the buttons through addButton, which ties each one to its result
 * code. The outcome travels in m_resultCode, not in the value exec returns, because a dismissed
 * QDialog reports only Rejected; so both ways of closing must set it before the dialog ends.
 */
#include "foundation/ui/TaskMessageDialog.h"

#include "foundation/ui/MainForm.h"
#include "foundation/ui/ZavApplication.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QVBoxLayout>

#include <optional>

namespace zav {

namespace {

// The icon of a message type; the custom type has none.
std::optional<QStyle::StandardPixmap> iconFor(int type)
{
    switch (type) {
    case mtWarning: return QStyle::SP_MessageBoxWarning;
    case mtError: return QStyle::SP_MessageBoxCritical;
    case mtInformation: return QStyle::SP_MessageBoxInformation;
    case mtConfirmation: return QStyle::SP_MessageBoxQuestion;
    default: return std::nullopt;
    }
}

// Restores the cursor the user had before the dialog, also when showing fails.
class ArrowCursorWhileShown {
public:
    // Override cursors form a stack: the arrow covers a wait cursor set earlier, and the
    // destructor's pop uncovers it again.
    ArrowCursorWhileShown() { QGuiApplication::setOverrideCursor(Qt::ArrowCursor); }
    ~ArrowCursorWhileShown() { QGuiApplication::restoreOverrideCursor(); }
};

} // namespace

void SplitMessageTitle(const QString &message, QString &instruction, QString &content)
{
    // CR LF stands first in the pattern, so that it counts as one break and not as two with an
    // empty line between.
    QStringList lines = message.split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    if (lines.size() <= 1) {
        instruction.clear();
        content = message;
        return;
    }
    // "Save failed", an empty line, "Disk full" gives the instruction "Save failed" and the
    // content "Disk full". Only one empty line is dropped; further ones stay in the content.
    instruction = lines.takeFirst();
    if (!lines.isEmpty() && lines.first().isEmpty())
        lines.removeFirst();
    content = lines.join(QLatin1Char('\n'));
}

int CautiousResult(int buttons)
{
    // The order of the tests is the rule: with Yes, No and Cancel offered the answer is mrCancel,
    // with Yes and No it is mrNo.
    if (buttons & mbCancel)
        return mrCancel;
    if (buttons & mbNo)
        return mrNo;
    return DefaultButtonResult(buttons);
}

TTaskMessageDialog::TTaskMessageDialog(const MessageRequest &request, QWidget *parent)
    : QDialog(parent ? parent : MainForm()), m_resultCode(DefaultButtonResult(request.buttons))
{
    setObjectName(QStringLiteral("TaskMessageDlg"));
    // The title bar carries the program's caption; the message's own first line goes into the
    // instruction label.
    setWindowTitle(MainFormCaption());

    QString instruction, content;
    SplitMessageTitle(QString::fromStdString(request.text), instruction, content);

    auto *textColumn = new QVBoxLayout;
    textColumn->setSpacing(8);
    m_instruction = new QLabel(instruction);
    m_instruction->setObjectName(QStringLiteral("Instruction"));
    QFont bigger = m_instruction->font();
    bigger.setBold(true);
    bigger.setPointSizeF(bigger.pointSizeF() * 1.15);
    m_instruction->setFont(bigger);
    m_instruction->setWordWrap(true);
    // A single-line message has no instruction, and the hidden label then takes no room in the
    // layout.
    m_instruction->setVisible(!instruction.isEmpty());
    m_content = new QLabel(content);
    m_content->setObjectName(QStringLiteral("Content"));
    m_content->setWordWrap(true);
    m_content->setTextInteractionFlags(Qt::TextSelectableByMouse);
    for (QLabel *label : {m_instruction, m_content}) {
        // Plain text keeps a message with "<name>" in it from being read as markup.
        label->setTextFormat(Qt::PlainText);
        label->setMinimumWidth(320);
        label->setMaximumWidth(560);
        textColumn->addWidget(label);
    }
    // Keeps short text at the top, level with a taller icon.
    textColumn->addStretch();

    auto *body = new QHBoxLayout;
    body->setSpacing(14);
    if (const auto icon = iconFor(request.type)) {
        auto *iconLabel = new QLabel;
        iconLabel->setObjectName(QStringLiteral("Icon"));
        const int size = style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, this);
        iconLabel->setPixmap(style()->standardIcon(*icon, nullptr, this).pixmap(size, size));
        iconLabel->setAlignment(Qt::AlignTop);
        body->addWidget(iconLabel, 0, Qt::AlignTop);
    }
    body->addLayout(textColumn, 1);

    auto *bottom = new QHBoxLayout;
    if (request.offerDontShow) {
        m_dontShow = new QCheckBox(tr("&Don't show this again"));
        m_dontShow->setObjectName(QStringLiteral("DontShowCheck"));
        bottom->addWidget(m_dontShow);
    }
    bottom->addStretch();
    auto *buttonRow = new QHBoxLayout;
    bottom->addLayout(buttonRow);

    const int defaultResult = DefaultButtonResult(request.buttons);
    // The table fixes the buttons' order on screen, whatever the bits' values are. Note that
    // mbAbort gives mrClose and the caption "Close".
    const struct {
        int bit;
        int result;
        const char *caption;
    } order[] = {{mbOK, mrOk, "OK"},       {mbYes, mrYes, "&Yes"},          {mbNo, mrNo, "&No"},
                 {mbCancel, mrCancel, "Cancel"}, {mbRetry, mrRetry, "&Retry"}, {mbAbort, mrClose, "&Close"}};
    for (const auto &entry : order)
        if (request.buttons & entry.bit) {
            // addButton appends to m_buttons, so last() on the next line is the button just made.
            addButton(entry.result, tr(entry.caption), entry.result == defaultResult);
            buttonRow->addWidget(m_buttons.last().second);
        }
    // A set with none of the known bits still gets an OK button, so the dialog can be answered;
    // reject also relies on there being one.
    if (m_buttons.isEmpty()) {
        addButton(mrOk, tr("OK"), true);
        buttonRow->addWidget(m_buttons.last().second);
    }

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(16, 16, 16, 12);
    outer->setSpacing(16);
    outer->addLayout(body);
    outer->addLayout(bottom);
    // The window follows its content's size and the user cannot resize it.
    outer->setSizeConstraint(QLayout::SetFixedSize);
}

void TTaskMessageDialog::addButton(int result, const QString &caption, bool isDefault)
{
    auto *button = new QPushButton(caption, this);
    // The name is built from the result code, so a button can be found without its translated
    // caption.
    button->setObjectName(QStringLiteral("Button%1").arg(result));
    button->setDefault(isDefault);
    button->setAutoDefault(true);
    // The code is stored before done, which ends exec and lets Show read the answer. done does not
    // pass through reject, so the rules there leave a pressed button's code alone.
    connect(button, &QPushButton::clicked, this, [this, result] {
        m_resultCode = result;
        done(result);
    });
    m_buttons.append({result, button});
    if (isDefault)
        button->setFocus();
}

// QDialog's close event also calls this, and the window stays open if it is still visible
// afterwards. With Yes and No alone there is no Cancel and the count is 2, so the early return
// leaves the question standing.
void TTaskMessageDialog::reject()
{
    // Esc and the close box mean Cancel; a lone OK or Close button may be
    // dismissed that way too. A Yes/No question needs an answer.
    if (ButtonFor(mrCancel))
        m_resultCode = mrCancel;
    else if (m_buttons.size() != 1)
        return;
    else
        m_resultCode = m_buttons.first().first;
    QDialog::reject();
}

QString TTaskMessageDialog::InstructionText() const
{
    return m_instruction->text();
}

QString TTaskMessageDialog::ContentText() const
{
    return m_content->text();
}

QPushButton *TTaskMessageDialog::ButtonFor(int result) const
{
    // A linear search is enough for these few buttons; reject uses the null result to learn that
    // Cancel is not offered.
    for (const auto &[code, button] : m_buttons)
        if (code == result)
            return button;
    return nullptr;
}

MessageAnswer TTaskMessageDialog::Answer() const
{
    // m_dontShow is null unless the request offered the box, and the answer's flag is then false.
    return {m_resultCode, m_dontShow && m_dontShow->isChecked()};
}

// The splash window stays on top until the first file is open; a question
// asked while that file loads would sit behind it, and the program would
// look hung.
void HideSplashWindows()
{
    // The splash window is hidden, not deleted, so its owner keeps a valid pointer.
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->isVisible() && window->windowType() == Qt::SplashScreen)
            window->hide();
}

MessageAnswer QtMessageSink::Show(const MessageRequest &request)
{
    // The lambda copies the request because it runs after this call has returned. Its caller
    // already has an answer by then, so the late dialog offers only OK and its result is dropped.
    if (TZavApplication::InPaintOrResize()) {
        QMetaObject::invokeMethod(
            qApp, [request] { QtMessageSink().Show({request.text, request.type, mbOK, false}); },
            Qt::QueuedConnection);
        return {CautiousResult(request.buttons), false};
    }
    HideSplashWindows();
    // Declared before the dialog and so destroyed after it: the earlier cursor returns once the
    // dialog is gone.
    ArrowCursorWhileShown arrow;
    TTaskMessageDialog dialog(request);
    dialog.exec();
    return dialog.Answer();
}

} // namespace zav
