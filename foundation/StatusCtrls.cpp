#include "foundation/StatusCtrls.h"

#include "base/Exceptions.h"
#include "base/Rounding.h"
#include "foundation/BusyCursor.h"

#include <algorithm>
#include <chrono>

namespace zav {

std::unique_ptr<TStatusCtrls> StatusCtrls;

namespace {

int64_t SteadyMilliseconds()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
}

} // namespace

TStatusCtrls::TStatusCtrls(TStatusAdapter &adapter, TNotify onChange, TTicker ticker)
    : m_adapter(adapter), m_onChange(std::move(onChange)),
      m_ticker(ticker ? std::move(ticker) : TTicker(SteadyMilliseconds))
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
            m_lastUpdate.reset();
            StartHourGlass();
            if (m_onChange)
                m_onChange(*this);
        }
        ++m_busyCount;
        return;
    }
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
    m_maxProgress = value;
    if (m_position > 0)
        SetProgress(m_position);
}

void TStatusCtrls::SetProgress(int64_t value)
{
    if (m_maxProgress != 0) {
        m_position = value;
        showPercent(percentOf(value));
    }
    ProcessMessages();
}

int TStatusCtrls::percentOf(int64_t value) const
{
    if (m_maxProgress == 0)
        return 0;
    const double percent = static_cast<double>(value) / static_cast<double>(m_maxProgress) * 100.0;
    return Trunc(std::clamp(percent, 0.0, 100.0));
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

void TStatusCtrls::BeginProgressRange(int64_t total)
{
    m_outerRanges.push_back({m_maxProgress, m_position});
    ResetProgress();
    m_maxProgress = total;
}

void TStatusCtrls::EndProgressRange()
{
    if (restoreOuterRange())
        ProcessMessages();
}

void TStatusCtrls::DropProgressRange()
{
    restoreOuterRange();
}

bool TStatusCtrls::restoreOuterRange()
{
    if (m_outerRanges.empty())
        return false;
    const TProgressPlace outer = m_outerRanges.back();
    m_outerRanges.pop_back();
    m_maxProgress = outer.Total;
    m_position = outer.Position;
    showPercent(percentOf(m_position));
    return true;
}

bool TStatusCtrls::UpdateDue()
{
    const int64_t now = m_ticker();
    if (m_lastUpdate && now - *m_lastUpdate < UpdateIntervalMs)
        return false;
    m_lastUpdate = now;
    return true;
}

void TStatusCtrls::PushStatus(const std::string &text)
{
    m_textStack.push_back(m_adapter.StatusText());
    m_adapter.SetStatusText(text);
    try {
        ProcessMessages();
    } catch (...) {
        // An abort here reaches a caller that never got a text to pop.
        restoreText();
        throw;
    }
}

void TStatusCtrls::ReplaceStatus(const std::string &text)
{
    m_adapter.SetStatusText(text);
    ProcessMessages();
}

void TStatusCtrls::ShowMessage(const std::string &text)
{
    m_adapter.SetStatusText(text);
}

void TStatusCtrls::PopStatus()
{
    restoreText();
    ProcessMessages();
}

void TStatusCtrls::restoreText()
{
    if (m_textStack.empty()) {
        m_adapter.SetStatusText("");
    } else {
        m_adapter.SetStatusText(m_textStack.back());
        m_textStack.pop_back();
    }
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

TProgressRange::TProgressRange(int64_t total)
{
    if (!StatusCtrls)
        return;
    StatusCtrls->BeginProgressRange(total);
    m_open = true;
}

TProgressRange::~TProgressRange()
{
    if (m_open && StatusCtrls)
        StatusCtrls->DropProgressRange();
}

void TProgressRange::End()
{
    if (!m_open)
        return;
    m_open = false;
    if (StatusCtrls)
        StatusCtrls->EndProgressRange();
}

} // namespace zav
