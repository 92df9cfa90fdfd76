#pragma once

#include "Color.h"

#include <cstdint>
#include <vector>

namespace race {

// Pixel columns left .. right - 1 of rows top .. bottom - 1; empty when
// right <= left or bottom <= top. 64-bit, so that no edge wraps.
struct Rect {
    std::int64_t left;
    std::int64_t top;
    std::int64_t right;
    std::int64_t bottom;

    bool operator==(const Rect&) const = default;
};

// The width x height bitmap the commands paint on. There is none until the
// first drawing, which creates it white; then it stays.
class Board {
public:
    static constexpr int DefaultSize = 240;

    explicit Board(int width = DefaultSize, int height = DefaultSize);

    int width() const { return width_; }
    int height() const { return height_; }
    bool hasBitmap() const { return !pixels_.empty(); }

    // Creates the bitmap, white, unless there is one.
    void ensureBitmap();
    // Paints rect in colour, clipped to the bitmap, at any coordinate.
    void fill(const Rect& rect, Color colour);

    // 0 <= x < width, 0 <= y < height, hasBitmap().
    Color pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    // Row by row from the top; empty while there is no bitmap.
    const std::vector<Color>& pixels() const { return pixels_; }

private:
    int width_;
    int height_;
    std::vector<Color> pixels_;
};

} // namespace race
