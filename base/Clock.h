#pragma once

#include <functional>

namespace zav {

// The local date and time now as a date value (days since 30 December 1899,
// the fraction being the time of day). Tests pin it with TScopedClock.
double NowDateTime();
// Today's date, without a time of day.
double TodayDate();

// Replaces the system clock; an empty function puts it back.
void SetClockSource(std::function<double()> source);
std::function<double()> ClockSource();

class TScopedClock {
public:
    explicit TScopedClock(double fixedNow);
    ~TScopedClock();
    TScopedClock(const TScopedClock &) = delete;
    TScopedClock &operator=(const TScopedClock &) = delete;

private:
    std::function<double()> m_previous;
};

} // namespace zav
