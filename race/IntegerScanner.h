#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace race {

// A track field converted ("Track file" in docs/maps-and-tracks.md) as its bytes
// arrive: value() is that of all pieces as one field; canBeValid() is false
// exactly when no further bytes can make it valid. Holds no bytes.
class IntegerScanner {
public:
    // Back to the empty field.
    void clear() { *this = IntegerScanner(); }

    // Takes the next bytes of the field.
    void append(std::string_view bytes);

    // The field's value were it to end here, or nothing if it is not valid.
    std::optional<std::int32_t> value() const;

    // False once the field can no longer become a valid integer: a byte out
    // of place, a decimal value out of the 32-bit range, a ninth hex digit.
    bool canBeValid() const { return state_ != State::Lost; }

private:
    enum class State {
        Empty,     // nothing yet, or a sign alone
        Zero,      // a "0" (after the sign) that an "x" or "X" may follow
        Decimal,   // decimal digits
        HexPrefix, // "$", "x", "X", "0x" or "0X" (after the sign)
        Hex,       // 1 to 8 hex digits after the prefix
        Lost,      // can no longer become valid
    };

    // One byte in each state.
    void take(char c);
    void takeFirst(char c); // Empty: a sign, "0", a digit or a hex prefix
    void takeDecimal(char c);
    void takeHex(char c);

    State state_ = State::Empty;
    bool signSeen_ = false;
    bool negative_ = false;
    std::int64_t decimal_ = 0;  // at most 2^31
    std::uint32_t pattern_ = 0; // hex digits so far
    int hexDigits_ = 0;
};

} // namespace race
