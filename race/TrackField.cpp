/*
 * Feeds each piece of a field to the scanner for its value and keeps a bounded prefix for the
 * error message.
 */
#include "TrackField.h"

#include "CommandError.h"
#include "FieldText.h"

#include <algorithm>

namespace race {

TrackField::TrackField()
{
    start_.reserve(FieldTextBytes);
}

void TrackField::clear()
{
    scanner_.clear();
    start_.clear();
    cut_ = false;
}

void TrackField::append(std::string_view bytes)
{
    scanner_.append(bytes);
    // With 790 bytes held, 20 more add 10 and set cut_.
    const std::size_t room = FieldTextBytes - start_.size();
    start_.append(bytes.substr(0, std::min(room, bytes.size())));
    cut_ = cut_ || bytes.size() > room;
}

std::int32_t TrackField::integer() const
{
    if (auto v = value())
        return *v;
    throw CommandError("'" + fieldText(start_, cut_) + "' is not a valid integer value");
}

} // namespace race
