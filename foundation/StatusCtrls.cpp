/*
 * Counts nested busy levels, stacks status texts and turns a position into a percentage, with the
 * adapter doing the showing. Progress updates and the pushing and popping of texts end in
 * ProcessMessages, which lets pending events run and then throws EAbort if AbortRequested is set.
 * An operation is therefore stopped inside its own calls to the controller, not from the event
 * that asked for it.
 */
#include "foundation/StatusCtrls.h"

#include "base/Exceptions.h"
#include "base/Rounding.h"
#include "foundation/BusyCursor.h"

#include <algorithm>

namespace zav {

std::unique_ptr<TStatusCtrls> StatusCtrls;

TStatusCtrls::TStatusCtrls(TStatusAdapter &adapter, TNotify onChange)
    : m_adapter(adapter), m_onChange(std::move(onChange))
{
    m_adapter.SetModifiedText("");
    showPercent(0);
}

void TStatusCtrls::SetBusy(bool value)
{
    if (value) {
        if (m_busyCount == 0) {
            m_adapter.SetHintsSuspended(true);
            m_busy = true;
            m_adapter.SetAbortEnabled(true);
            AbortRequested = false;
            StartHourGlass();
            if (m_onChange)
                m_onChange(*this);
        }
        ++m_busyCount;
        return;
    }
    // A confirmed abort has already taken one level off, so the operation's own closing call may
    // come after the state has ended and must not push the count below zero.
    if (!m_busy)
        return;
    if (--m_busyCount <= 0)
        EndBusy();
}

void TStatusCtrls::EndBusy()
{
    m_adapter.SetHintsSuspended(false);
    m_busyCount = 0;
    m_busy = false;
    m_adapter.SetAbortEnabled(false);
    AbortRequested = false;
    StopHourGlass();
    if (m_onChange)
        m_onChange(*this);
}

void TStatusCtrls::RequestAbort()
{
    if (!m_adapter.ConfirmAbort("Cancel current operation?"))
        return;
    m_adapter.SetStatusText("Aborting...");
    ResetProgress();
    SetBusy(false);
    // After SetBusy, which clears it when the busy state ends.
    AbortRequested = true;
}

void TStatusCtrls::CheckAbort()
{
    if (!AbortRequested)
        return;
    // Cleared before the throw, so that PopStatus and other abort points called during clean-up do
    // not throw again.
    AbortRequested = false;
    throw EAbort();
}

void TStatusCtrls::ProcessMessages()
{
    if (m_busy)
        m_adapter.UpdatePointerCursor(HourGlassCount() != 0);
    m_adapter.ProcessPendingEvents();
    CheckAbort();
}

void TStatusCtrls::SetMaxProgress(int64_t value)
{
    // A position already set is shown again against the new total, which also makes this an abort
    // point.
    m_maxProgress = value;
    if (m_position > 0)
        SetProgress(m_position);
}

void TStatusCtrls::SetProgress(int64_t value)
{
    // Without a total the position stays put, but events still run. With 1 of 3 the bar shows 33;
    // 5 of 4 shows 100 while m_position keeps 5.
    if (m_maxProgress != 0) {
        m_position = value;
        const double percent = static_cast<double>(value) / static_cast<double>(m_maxProgress) * 100.0;
        showPercent(Trunc(std::clamp(percent, 0.0, 100.0)));
    }
    ProcessMessages();
}

void TStatusCtrls::StepProgress(int64_t step)
{
    SetProgress(m_position + step);
}

void TStatusCtrls::ResetProgress()
{
    m_position = 0;
    showPercent(0);
}

void TStatusCtrls::PushStatus(const std::string &text)
{
    const std::string current = m_adapter.StatusText();
    if (!current.empty())
        m_textStack.push_back(current);
    m_adapter.SetStatusText(text);
    ProcessMessages();
}

void TStatusCtrls::ShowMessage(const std::string &text)
{
    m_adapter.SetStatusText(text);
}

void TStatusCtrls::PopStatus()
{
    if (m_textStack.empty()) {
        m_adapter.SetStatusText("");
    } else {
        m_adapter.SetStatusText(m_textStack.back());
        m_textStack.pop_back();
    }
    ProcessMessages();
}

void TStatusCtrls::SetModifiedText(const std::string &text)
{
    m_adapter.SetModifiedText(text);
}

void TStatusCtrls::showPercent(int percent)
{
    m_percent = percent;
    m_adapter.SetProgressPercent(percent);
}

} // namespace zav
