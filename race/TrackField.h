#pragma once

#include "IntegerScanner.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace race {

// One field of a track line, taken as its bytes arrive, in bounded memory: the
// conversion's state and the first FieldTextBytes bytes, what a message shows.
class TrackField {
public:
    TrackField();

    // Back to the empty field.
    void clear();

    // Takes the next bytes of the field.
    void append(std::string_view bytes);

    // The value of the bytes so far, as IntegerScanner gives it, or nothing.
    std::optional<std::int32_t> value() const { return scanner_.value(); }

    // False once no further bytes can make the field valid.
    bool canBeValid() const { return scanner_.canBeValid(); }

    // True once the field has more bytes than it keeps: its message then no
    // longer depends on what follows.
    bool cut() const { return cut_; }

    // The value, or throws CommandError "'<field>' is not a valid integer
    // value" with the text of all the bytes taken.
    std::int32_t integer() const;

private:
    IntegerScanner scanner_;
    std::string start_; // the first bytes, at most FieldTextBytes
    bool cut_ = false;  // bytes beyond start_ were taken
};

} // namespace race
