#pragma once

#include <cstdint>

// 32-bit two's complement arithmetic that wraps on overflow, as the race
// arithmetic is defined. Plain C++ signed overflow is undefined, so every
// coordinate, velocity and position step goes through these.
namespace race {

inline std::int32_t add32(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

inline std::int32_t sub32(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) - static_cast<std::uint32_t>(b));
}

inline std::int32_t mul32(std::int32_t a, std::int32_t b)
{
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) * static_cast<std::uint32_t>(b));
}

inline std::int32_t neg32(std::int32_t a)
{
    return sub32(0, a);
}

// Division truncating toward zero. Throws CommandError("Division by zero")
// when b is 0; INT32_MIN / -1 wraps to INT32_MIN.
std::int32_t div32(std::int32_t a, std::int32_t b);

} // namespace race
