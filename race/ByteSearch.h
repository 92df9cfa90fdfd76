#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace race {

// The first byte in [first, last) that is one of set's bytes, or last.
// Searched with memchr a window at a time, so that a byte found near costs
// a short search and a long run without one goes at memchr's speed.
inline const char* findAny(const char* first, const char* last, std::string_view set)
{
    constexpr std::ptrdiff_t Window = 1024;
    for (; first < last; first += Window) {
        const char* const to = last - first > Window ? first + Window : last;
        const char* found = to;
        for (const char c : set)
            if (const void* at = std::memchr(first, c, static_cast<std::size_t>(found - first)))
                found = static_cast<const char*>(at);
        if (found < to)
            return found;
    }
    return last;
}

} // namespace race
