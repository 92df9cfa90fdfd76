#pragma once

#include <cstdint>
#include <optional>

// What this process has used so far, from /proc/self.
class ProcessMeter {
public:
    // Bytes that read() calls of this process have returned (rchar of
    // /proc/self/io), less those of the meter's own reads of /proc, or
    // nothing where the kernel does not report it. The difference of two
    // calls is what the code between them read, to the byte.
    static std::optional<std::uint64_t> bytesRead();

    // Resident set size in KiB (VmRSS of /proc/self/status).
    static std::optional<std::uint64_t> residentKiB();

    // Peak resident set size in KiB (VmHWM of /proc/self/status).
    static std::optional<std::uint64_t> peakResidentKiB();

    // Lowers the peak resident size to the present one (writes 5 to
    // /proc/self/clear_refs); false where the kernel refuses it, and the
    // peak then stays the process's peak since start.
    static bool resetPeak();
};
