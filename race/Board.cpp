#include "Board.h"

#include <algorithm>

namespace race {

Board::Board(int width, int height) : width_(width), height_(height) {}

void Board::ensureBitmap()
{
    if (pixels_.empty())
        pixels_.assign(static_cast<std::size_t>(width_) * height_, clWhite);
}

void Board::setPenColor(Color color)
{
    ensureBitmap();
    pen_ = color;
}

void Board::moveTo(std::int32_t x, std::int32_t y)
{
    ensureBitmap();
    penX_ = x;
    penY_ = y;
}

void Board::drawRows(std::int32_t left, std::int32_t top, std::int32_t lastRowOffset, const Color* colours,
                     std::int32_t count)
{
    ensureBitmap();
    if (lastRowOffset < 0 || count <= 0)
        return;
    // Rows and columns are taken in 64 bits, so none wraps back onto the bitmap.
    const std::int64_t firstRow = std::max<std::int64_t>(top, 0);
    const std::int64_t lastVisibleRow =
        std::min<std::int64_t>(std::int64_t{top} + lastRowOffset, height_ - 1);
    const std::int64_t first = std::max<std::int64_t>(left, 0);
    const std::int64_t last = std::min<std::int64_t>(std::int64_t{left} + count - 1, width_ - 1);
    if (first > last)
        return;
    const Color* source = colours + (first - left);
    for (std::int64_t y = firstRow; y <= lastVisibleRow; ++y)
        std::copy(source, source + (last - first + 1),
                  pixels_.data() + static_cast<std::size_t>(y) * width_ + first);
}

void Board::lineTo(std::int32_t x, std::int32_t y)
{
    ensureBitmap();
    const std::int64_t fromX = penX_;
    const std::int64_t row = penY_;
    penX_ = x;
    penY_ = y;
    if (y != row || x == fromX || row < 0 || row >= height_)
        return;
    // Drawn from the start towards the end point, end point left out.
    std::int64_t first = x > fromX ? fromX : std::int64_t{x} + 1;
    std::int64_t last = x > fromX ? std::int64_t{x} - 1 : fromX;
    first = std::max<std::int64_t>(first, 0);
    last = std::min<std::int64_t>(last, width_ - 1);
    if (first > last)
        return;
    Color* line = pixels_.data() + static_cast<std::size_t>(row) * width_;
    std::fill(line + first, line + last + 1, pen_);
}

} // namespace race
