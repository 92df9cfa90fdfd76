#pragma once

#include "Color.h"

#include <cstdint>
#include <vector>

namespace race {

// The pen-and-line board the commands paint on: a width x height bitmap
// with one 1-pixel solid pen. There is no bitmap until the first drawing
// operation, which creates it filled white; then it stays.
class Board {
public:
    static constexpr int DefaultSize = 240;

    explicit Board(int width = DefaultSize, int height = DefaultSize);

    int width() const { return width_; }
    int height() const { return height_; }
    bool hasBitmap() const { return !pixels_.empty(); }

    // Sets the pen's colour (creating the bitmap on first use).
    void setPenColor(Color color);
    // Makes (x, y) the current point.
    void moveTo(std::int32_t x, std::int32_t y);
    // Draws from the current point to (x, y), leaving out (x, y) itself, and
    // makes (x, y) the current point. Only lines along a pixel row are drawn
    // (the commands draw no others); a line to another row only moves the pen.
    // Pixels outside the bitmap are dropped, at any coordinate.
    void lineTo(std::int32_t x, std::int32_t y);
    // Sets pixel (left + k, top + j) to colours[k] for k = 0 .. count - 1 and
    // j = 0 .. lastRowOffset (nothing when lastRowOffset < 0), as 1-pixel
    // lines in those colours would; pixels outside the bitmap are dropped.
    // The pen is not used.
    void drawRows(std::int32_t left, std::int32_t top, std::int32_t lastRowOffset, const Color* colours,
                  std::int32_t count);

    // 0 <= x < width, 0 <= y < height, hasBitmap().
    Color pixel(int x, int y) const { return pixels_[static_cast<std::size_t>(y) * width_ + x]; }
    // Row by row from the top; empty while there is no bitmap.
    const std::vector<Color>& pixels() const { return pixels_; }

private:
    void ensureBitmap();

    int width_;
    int height_;
    std::vector<Color> pixels_;
    Color pen_ = clBlack;
    std::int32_t penX_ = 0;
    std::int32_t penY_ = 0;
};

} // namespace race
