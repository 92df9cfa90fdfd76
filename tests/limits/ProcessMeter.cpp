#include "ProcessMeter.h"

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

namespace {

// Bytes the meter's reads of /proc have returned so far. The kernel adds a
// read to rchar once it returns, so /proc/self/io shows those of the
// earlier reads, never its own.
std::uint64_t ownBytesRead = 0;

// The number after "key" on its line of the /proc file at path.
std::optional<std::uint64_t> field(const char* path, const std::string& key,
                                   std::uint64_t* ownBefore = nullptr)
{
    if (ownBefore != nullptr)
        *ownBefore = ownBytesRead;
    std::ifstream file(path, std::ios::binary);
    const std::string content{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    ownBytesRead += content.size();
    std::istringstream in(content);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind(key, 0) == 0) {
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
    std::uint64_t own = 0;
    const auto rchar = field("/proc/self/io", "rchar:", &own);
    if (!rchar)
        return std::nullopt;
    return *rchar - own;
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
