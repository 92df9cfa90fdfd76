#include "Board.h"

#include <algorithm>
#include <cstring>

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
    if (left >= right || top >= bottom)
        return;
    // The first row is painted, the others copied from it: a copy is one
    // block move, where a sanitized build checks a loop at every pixel.
    Color* const first = pixels_.data() + static_cast<std::size_t>(top) * width_ + left;
    const auto width = static_cast<std::size_t>(right - left);
    std::fill_n(first, width, colour);
    for (std::int64_t y = top + 1; y < bottom; ++y)
        std::memcpy(first + static_cast<std::size_t>(y - top) * width_, first, width * sizeof(Color));
}

} // namespace race
