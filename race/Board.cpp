/*
 * Holds the board's pixels in one row-by-row vector and paints clipped rectangles into it. An
 * empty vector means no bitmap, so the first fill creates a white one even if its rectangle lies
 * off the board.
 */
#include "Board.h"

#include <algorithm>

namespace race {

Board::Board(int width, int height) : width_(width), height_(height) {}

void Board::ensureBitmap()
{
    if (pixels_.empty())
        pixels_.assign(static_cast<std::size_t>(width_) * height_, clWhite);
}

void Board::fill(const Rect& rect, Color colour)
{
    ensureBitmap();
    const std::int64_t left = std::max<std::int64_t>(rect.left, 0);
    const std::int64_t right = std::min<std::int64_t>(rect.right, width_);
    const std::int64_t top = std::max<std::int64_t>(rect.top, 0);
    const std::int64_t bottom = std::min<std::int64_t>(rect.bottom, height_);
    // std::fill needs an ordered range; rows need no such test, as the loop simply does not run.
    if (left >= right)
        return;
    for (std::int64_t y = top; y < bottom; ++y) {
        Color* const line = pixels_.data() + static_cast<std::size_t>(y) * width_;
        std::fill(line + left, line + right, colour);
    }
}

} // namespace race
