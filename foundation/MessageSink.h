#pragma once

#include <deque>
#include <string>
#include <vector>

namespace zav {

// Kind of a message; decides its icon.
enum TMsgType : int {
    mtWarning = 0,
    mtError = 1,
    mtInformation = 2,
    mtConfirmation = 3,
    mtCustom = 4, // no icon
};

// Button set: bits that may be combined.
enum TMsgButton : int {
    mbYes = 1,
    mbNo = 2,
    mbOK = 4,
    mbCancel = 8,
    mbAbort = 16,
    mbRetry = 32,
};
constexpr int mbYesNo = mbYes | mbNo;
constexpr int mbYesNoCancel = mbYes | mbNo | mbCancel;
constexpr int mbOKCancel = mbOK | mbCancel;

// What a message dialog returns: the pressed button.
enum TMsgResult : int {
    mrSwitchedOff = -1, // DontShowAgainDlg: the user switched the message off earlier
    mrOk = 1,
    mrCancel = 2,
    mrAbort = 3,
    mrRetry = 4,
    mrYes = 6,
    mrNo = 7,
    mrClose = 8, // the Abort button shows as Close
};

// One message to show.
struct MessageRequest {
    std::string text;
    int type = mtInformation;
    int buttons = mbOK;
    bool offerDontShow = false; // show the "&Don't show this again" check box
};

// What the user did with it.
struct MessageAnswer {
    int result = mrOk;
    bool dontShowTicked = false;
};

// Shows messages to the user. Core code never opens a window: it goes
// through the installed sink, which the program fills with real dialogs
// and tests with scripted answers.
class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual MessageAnswer Show(const MessageRequest &request) = 0;
};

// Installs a sink (nullptr: none) and returns the one it replaces. Without
// a sink, messages go to the standard error stream and get the default answer.
MessageSink *SetMessageSink(MessageSink *sink);
MessageSink *CurrentMessageSink();

// Installs a sink for the lifetime of the object and puts the previous one back.
class ScopedMessageSink {
public:
    explicit ScopedMessageSink(MessageSink &sink) : m_previous(SetMessageSink(&sink)) {}
    ~ScopedMessageSink() { SetMessageSink(m_previous); }
    ScopedMessageSink(const ScopedMessageSink &) = delete;
    ScopedMessageSink &operator=(const ScopedMessageSink &) = delete;

private:
    MessageSink *m_previous;
};

// The answer a dialog gives when the user just presses Enter: the first
// button of OK, Yes, Retry, No, Cancel, Close that the set holds.
int DefaultButtonResult(int buttons);

// The general message dialog. With allowDontShow and the key switched off
// in the "Dialogs" section, returns mrCancel without showing anything;
// otherwise offers the check box and, when ticked, switches the key off.
int TaskMessageDlg(const std::string &message, int type, int buttons,
                   const std::string &key = {}, bool allowDontShow = false);

// A message that the user may switch off for good: mrSwitchedOff when
// the key is off already.
int DontShowAgainDlg(const std::string &message, const std::string &key, int type, int buttons);

// Information with OK only.
void ShowInfoMsg(const std::string &message);

// Shows an expected failure, taking one level off the busy cursor (the
// busy state itself is the caller's to end). The help context is accepted for the callers'
// sake and not used; the extra lines belong to the full report and are not
// shown here. With abortAfter, the silent abort follows the message.
void ErrorMsg(const std::string &message, int helpContext = 0, bool abortAfter = false,
              const std::vector<std::string> *extraLines = nullptr);

// The "Dialogs" switches of the settings: true (the default) means the
// message is shown.
bool DialogKeyShown(const std::string &key);
void SetDialogKeyShown(const std::string &key, bool shown);

// A sink for tests: records every request and answers from a script.
// Without a scripted answer it gives the default button's result.
class ScriptedMessageSink : public MessageSink {
public:
    MessageAnswer Show(const MessageRequest &request) override;

    // Queue the next answers, in order.
    void Answer(int result, bool tickDontShow = false) { m_script.push_back({result, tickDontShow}); }

    const std::vector<MessageRequest> &Requests() const { return m_requests; }
    std::vector<std::string> Texts() const;
    void Clear() { m_requests.clear(); m_script.clear(); }

private:
    std::vector<MessageRequest> m_requests;
    std::deque<MessageAnswer> m_script;
};

} // namespace zav
