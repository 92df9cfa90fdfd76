#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace race {

// The first byte in [first, last) that is one of set's bytes, or last.
// Linear in the distance to it, whatever the bytes: the first few bytes are
// looked at one by one (short runs are the usual case), then windows that
// double in size are searched with memchr, many bytes at a time, so that a
// long run is fast and a short one never costs a search to last.
inline const char* findAny(const char* first, const char* last, std::string_view set)
{
    constexpr std::ptrdiff_t ByteByByte = 16;
    const char* p = first;
    for (const char* const near = last - p > ByteByByte ? p + ByteByByte : last; p < near; ++p) {
        if (set.find(*p) != std::string_view::npos)
            return p;
    }
    for (std::ptrdiff_t window = 64; p < last; window *= 2) {
        const char* const to = last - p > window ? p + window : last;
        const char* found = to;
        for (const char c : set) {
            if (const void* at = std::memchr(p, c, static_cast<std::size_t>(found - p)))
                found = static_cast<const char*>(at);
        }
        if (found < to)
            return found;
        p = to;
    }
    return last;
}

} // namespace race
