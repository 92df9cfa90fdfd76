/*
 * Each reading opens its /proc file afresh and scans for one key, so values are current and
 * nothing is cached.
 */
#include "ProcessMeter.h"

#include <fstream>
#include <sstream>
#include <string>

namespace {

// The number after "key" on its line of the /proc file at path.
std::optional<std::uint64_t> field(const char* path, const std::string& key)
{
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) == 0) {
            // From "VmRSS:  5120 kB" this leaves "  5120 kB"; >> skips the blanks and stops before
            // the unit, giving 5120.
            std::istringstream rest(line.substr(key.size()));
            std::uint64_t value = 0;
            if (rest >> value)
                return value;
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<std::uint64_t> ProcessMeter::bytesRead()
{
    return field("/proc/self/io", "rchar:");
}

std::optional<std::uint64_t> ProcessMeter::residentKiB()
{
    return field("/proc/self/status", "VmRSS:");
}

std::optional<std::uint64_t> ProcessMeter::peakResidentKiB()
{
    return field("/proc/self/status", "VmHWM:");
}

bool ProcessMeter::resetPeak()
{
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    // The buffered "5" reaches the kernel only here, so a refused write shows in the stream state
    // only afterwards.
    out.flush();
    return static_cast<bool>(out);
}
