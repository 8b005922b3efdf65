// The process's peak of resident memory, which tests read around a step to tell what the
// step took at its most.
#ifndef TARN_TESTS_SUPPORT_PEAK_RESIDENT_H
#define TARN_TESTS_SUPPORT_PEAK_RESIDENT_H

#include <fstream>
#include <string>

namespace tarn {
namespace test {

// The most memory this process has held so far, or since the peak was last reset, in kB (0
// when the system does not tell).
inline long peakResidentKilobytes()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmHWM:") == 0)
            return std::stol(line.substr(6));
    return 0;
}

// Where the system allows, the peak starts anew from the memory held now.
inline void resetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

} // namespace test
} // namespace tarn

#endif // TARN_TESTS_SUPPORT_PEAK_RESIDENT_H
