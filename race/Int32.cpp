/*
 * Divides without undefined behaviour: -1 goes to neg32, since INT32_MIN / -1 overflows.
 */
#include "Int32.h"

#include "CommandError.h"

#include <limits>

namespace race {

std::int32_t div32(std::int32_t a, std::int32_t b)
{
    if (b == 0)
        throw CommandError("Division by zero");
    if (b == -1)
        return neg32(a);
    return a / b;
}

} // namespace race
