/*
 * Routes messages to the installed sink and remembers which of them the user has switched off. The
 * dialog calls, the information box and the error report end in TaskMessageDlg, which checks the
 * key, shows the request and stores a ticked check box. The switches live in AppSettings when it
 * exists, otherwise in a map kept for the session. The scripted sink records requests and replays
 * queued answers.
 */
#include "foundation/MessageSink.h"

#include "base/Exceptions.h"
#include "foundation/BusyCursor.h"
#include "foundation/PlxIniFile.h"
#include "foundation/SettingsFallback.h"

#include <cstdio>
#include <map>

namespace zav {

namespace {

// Not owned: whoever installs a sink must keep it alive until another one, or null, takes its
// place.
MessageSink *g_sink = nullptr;

constexpr const char *DialogsSection = "Dialogs";

// Without a settings store (early start-up, tests of the core) the
// switches live for the session.
std::map<std::string, bool> &sessionSwitches()
{
    static std::map<std::string, bool> switches;
    return switches;
}

MessageAnswer showThroughSink(const MessageRequest &request)
{
    if (g_sink)
        return g_sink->Show(request);
    std::fprintf(stderr, "%s\n", request.text.c_str());
    return {DefaultButtonResult(request.buttons), false};
}

} // namespace

MessageSink *SetMessageSink(MessageSink *sink)
{
    MessageSink *previous = g_sink;
    g_sink = sink;
    return previous;
}

MessageSink *CurrentMessageSink()
{
    return g_sink;
}

int DefaultButtonResult(int buttons)
{
    static const struct {
        int bit;
        int result;
    } order[] = {{mbOK, mrOk},     {mbYes, mrYes},       {mbRetry, mrRetry},
                 {mbNo, mrNo},     {mbCancel, mrCancel}, {mbAbort, mrClose}};
    // The order of the table decides, not the bit values: mbYesNoCancel gives mrYes, and a set
    // without a known bit falls through to mrOk.
    for (const auto &entry : order)
        if (buttons & entry.bit)
            return entry.result;
    return mrOk;
}

bool DialogKeyShown(const std::string &key)
{
    if (AppSettings)
        return ReadBoolOrDefault(DialogsSection, key, true);
    const auto found = sessionSwitches().find(key);
    return found == sessionSwitches().end() || found->second;
}

void SetDialogKeyShown(const std::string &key, bool shown)
{
    if (AppSettings)
        AppSettings->WriteBool(DialogsSection, key, shown);
    else
        sessionSwitches()[key] = shown;
}

int TaskMessageDlg(const std::string &message, int type, int buttons, const std::string &key,
                   bool allowDontShow)
{
    // An empty key has no switch to store, so the check box is not offered even with
    // allowDontShow.
    const bool keyed = allowDontShow && !key.empty();
    if (keyed && !DialogKeyShown(key))
        return mrCancel;
    const MessageAnswer answer = showThroughSink({message, type, buttons, keyed});
    if (keyed && answer.dontShowTicked)
        SetDialogKeyShown(key, false);
    return answer.result;
}

int DontShowAgainDlg(const std::string &message, const std::string &key, int type, int buttons)
{
    // Tested here first because TaskMessageDlg answers mrCancel for a switched-off key, which a
    // caller could not tell from a pressed Cancel.
    if (!DialogKeyShown(key))
        return mrSwitchedOff;
    return TaskMessageDlg(message, type, buttons, key, true);
}

void ShowInfoMsg(const std::string &message)
{
    TaskMessageDlg(message, mtInformation, mbOK);
}

void ErrorMsg(const std::string &message, int /*helpContext*/, bool abortAfter,
              const std::vector<std::string> * /*extraLines*/)
{
    StopHourGlass();
    ShowInfoMsg(message);
    // The throw comes last, so the message has been answered before EAbort unwinds the caller.
    if (abortAfter)
        throw EAbort();
}

MessageAnswer ScriptedMessageSink::Show(const MessageRequest &request)
{
    m_requests.push_back(request);
    if (m_script.empty())
        return {DefaultButtonResult(request.buttons), false};
    const MessageAnswer answer = m_script.front();
    m_script.pop_front();
    return answer;
}

std::vector<std::string> ScriptedMessageSink::Texts() const
{
    std::vector<std::string> texts;
    for (const auto &request : m_requests)
        texts.push_back(request.text);
    return texts;
}

} // namespace zav
