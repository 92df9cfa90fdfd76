/*
 * Formats places and passes each move's line to append before counting it.
 */
#include "MoveList.h"

#include "Int32.h"

namespace race {

std::string listLine(std::int32_t x, std::int32_t y, std::int32_t rows)
{
    return std::to_string(x) + " , " + std::to_string(sub32(rows, y));
}

void MoveList::add(const std::string& line, bool wallStop)
{
    // If append throws, the totals stay as they were.
    append(line, moves_ + 1, wallStop);
    ++moves_;
    wallStops_ += wallStop ? 1 : 0;
    last_ = line;
}

} // namespace race
