/*
 * Appends lines to a fixed table and hands them back as views into it, whose bytes change once
 * clear and addLine reuse the slot.
 */
#include "MapText.h"

#include <algorithm>
#include <cstddef>

namespace race {

void MapText::addLine(std::string_view bytes)
{
    if (lines_ >= MaxLines)
        return;
    const std::size_t length = std::min(bytes.size(), static_cast<std::size_t>(MaxLength));
    const auto index = static_cast<std::size_t>(lines_);
    std::copy_n(bytes.data(), length, bytes_[index].data());
    lengths_[index] = static_cast<std::uint16_t>(length);
    ++lines_;
}

std::string_view MapText::line(std::int32_t line) const
{
    // lines_ bounds the read, so bytes kept from before a clear stay out of reach.
    if (line < 0 || line >= lines_)
        return {};
    const auto index = static_cast<std::size_t>(line);
    return {bytes_[index].data(), lengths_[index]};
}

} // namespace race
