#pragma once

#include <cstdint>

namespace race {

// A 24-bit colour as an integer: red in the lowest byte, then green, then blue.
using Color = std::uint32_t;

constexpr Color rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return Color{red} | (Color{green} << 8) | (Color{blue} << 16);
}
constexpr std::uint8_t redOf(Color c)
{
    return c & 0xFF;
}
constexpr std::uint8_t greenOf(Color c)
{
    return (c >> 8) & 0xFF;
}
constexpr std::uint8_t blueOf(Color c)
{
    return (c >> 16) & 0xFF;
}

constexpr Color clBlack = rgb(0, 0, 0);
constexpr Color clWhite = rgb(255, 255, 255);
constexpr Color clAqua = rgb(0, 255, 255);
constexpr Color clRed = rgb(255, 0, 0);
constexpr Color clGreen = rgb(0, 128, 0);
constexpr Color clLime = rgb(0, 255, 0);
constexpr Color clYellow = rgb(255, 255, 0);

} // namespace race
