/*
 * Gives the current local time as a date value, from one shared replaceable source or, while that
 * is empty, from the system clock.
 */
#include "base/Clock.h"

#include "base/DateUtils.h"

#include <chrono>
#include <cmath>
#include <ctime>

namespace zav {

namespace {

std::function<double()> &clockSource()
{
    // Built on the first call, so it is ready even for code that runs during static
    // initialisation.
    static std::function<double()> source;
    return source;
}

double systemNow()
{
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&seconds, &local);
    // localtime_r yields whole seconds only, so the milliseconds are taken from the clock reading
    // itself.
    const auto sinceSecond = now - std::chrono::system_clock::from_time_t(seconds);
    const double millis = std::chrono::duration<double, std::milli>(sinceSecond).count();
    const double time = TimeOfDayFraction(local.tm_hour, local.tm_min, local.tm_sec + millis / 1000.0);
    return EncodeDateInt(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) + time;
}

} // namespace

double NowDateTime()
{
    return clockSource() ? clockSource()() : systemNow();
}

double TodayDate()
{
    // Drops the time of day: 45000.75 (18:00) gives 45000.
    return std::trunc(NowDateTime());
}

void SetClockSource(std::function<double()> source)
{
    clockSource() = std::move(source);
}

std::function<double()> ClockSource()
{
    return clockSource();
}

TScopedClock::TScopedClock(double fixedNow) : m_previous(clockSource())
{
    SetClockSource([fixedNow] { return fixedNow; });
}

TScopedClock::~TScopedClock()
{
    // Nested clocks must end in reverse order, since each puts back the source it found.
    SetClockSource(m_previous);
}

} // namespace zav
