// The process's peak of resident memory, which tests read around a step to tell what the
// step took at its most, and the other figures of its status.
#ifndef TARN_TESTS_SUPPORT_PEAK_RESIDENT_H
#define TARN_TESTS_SUPPORT_PEAK_RESIDENT_H

#include <fstream>
#include <string>

namespace tarn {
namespace test {

// A figure of the process's status in kB, by its field ("VmHWM:"), or 0 when the system does
// not tell.
inline long processStatusKilobytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, field.size(), field) == 0)
            return std::stol(line.substr(field.size()));
    return 0;
}

// The most memory this process has held so far, or since the peak was last reset, in kB (0
// when the system does not tell).
inline long peakResidentKilobytes()
{
    return processStatusKilobytes("VmHWM:");
}

// Where the system allows, the peak starts anew from the memory held now.
inline void resetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace test
} // namespace tarn

#endif // TARN_TESTS_SUPPORT_PEAK_RESIDENT_H
