#pragma once

// The most memory the process holds while a piece of code runs, from the
// kernel's high-water mark of resident memory, which the meter sets back
// to the present when it starts.

#include <fstream>
#include <string>

namespace zavtest {

class PeakMemory {
public:
    PeakMemory()
    {
        std::ofstream("/proc/self/clear_refs") << "5";
        m_start = Kilobytes("VmRSS:");
    }

    // Megabytes held at most since the meter started, above those held then.
    double GrowthMb() const { return static_cast<double>(Kilobytes("VmHWM:") - m_start) / 1024; }

private:
    static long Kilobytes(const std::string &field)
    {
        std::ifstream status("/proc/self/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind(field, 0) == 0)
                return std::stol(line.substr(field.size()));
        return 0;
    }

    long m_start = 0;
};

} // namespace zavtest
