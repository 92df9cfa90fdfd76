/*
 * Converts a field byte by byte with a state machine, so that cutting it into pieces does not
 * change the result. append skips zeros that cannot matter and hands other bytes to take, which
 * dispatches on state_; the handlers advance the state and build decimal_ or pattern_. Lost lasts
 * until clear.
 */
#include "IntegerScanner.h"

#include "Int32.h"

namespace race {

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

bool isDecimalDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

void IntegerScanner::append(std::string_view bytes)
{
    // Leading zeros change nothing, and a field may hold any number of them:
    // whole blocks of them are passed over at memcmp's speed.
    static constexpr std::string_view ZeroBlock =
        "0000000000000000000000000000000000000000000000000000000000000000";
    // State Zero is left out, since there a further "0" matters: "0x1" is hexadecimal, but "00x1"
    // is lost.
    if (state_ == State::Decimal && decimal_ == 0)
        while (bytes.substr(0, ZeroBlock.size()) == ZeroBlock)
            bytes.remove_prefix(ZeroBlock.size());
    for (const char c : bytes) {
        if (state_ == State::Lost)
            return;
        // Leading zeros change nothing, and a field may hold any number of them.
        if (state_ != State::Decimal || decimal_ != 0 || c != '0')
            take(c);
    }
}

void IntegerScanner::take(char c)
{
    switch (state_) {
    case State::Empty: takeFirst(c); break;
    case State::Zero:
        if (c == 'x' || c == 'X') {
            state_ = State::HexPrefix;
        } else {
            state_ = State::Decimal;
            takeDecimal(c);
        }
        break;
    case State::Decimal: takeDecimal(c); break;
    case State::HexPrefix:
    case State::Hex: takeHex(c); break;
    case State::Lost: break;
    }
}

void IntegerScanner::takeFirst(char c)
{
    // A sign keeps the state Empty, so a lone "-" has no value and a second sign falls through to
    // Lost.
    if ((c == '+' || c == '-') && !signSeen_) {
        signSeen_ = true;
        negative_ = c == '-';
    } else if (c == '0') {
        state_ = State::Zero;
    } else if (isDecimalDigit(c)) {
        state_ = State::Decimal;
        decimal_ = c - '0';
    } else if (c == '$' || c == 'x' || c == 'X') {
        state_ = State::HexPrefix;
    } else {
        state_ = State::Lost;
    }
}

void IntegerScanner::takeDecimal(char c)
{
    if (!isDecimalDigit(c)) {
        state_ = State::Lost;
        return;
    }
    // Cannot overflow 64 bits, as decimal_ is at most 2^31 before each digit. "-2147483648" passes
    // the check below; "2147483648" does not.
    decimal_ = decimal_ * 10 + (c - '0');
    // Further digits only make the value larger.
    const std::int64_t limit = negative_ ? std::int64_t{1} << 31 : INT32_MAX;
    if (decimal_ > limit)
        state_ = State::Lost;
}

void IntegerScanner::takeHex(char c)
{
    const int digit = hexDigit(c);
    // Leading zeros count as digits here: "$000000001" has nine and is lost.
    if (digit < 0 || hexDigits_ == 8) {
        state_ = State::Lost;
        return;
    }
    state_ = State::Hex;
    pattern_ = (pattern_ << 4) | static_cast<std::uint32_t>(digit);
    ++hexDigits_;
}

std::optional<std::int32_t> IntegerScanner::value() const
{
    switch (state_) {
    case State::Zero: return 0;
    case State::Decimal: {
        const std::int64_t signedValue = negative_ ? -decimal_ : decimal_;
        return static_cast<std::int32_t>(signedValue);
    }
    case State::Hex: {
        // "$80000000" becomes INT32_MIN, which neg32 wraps to itself after a "-".
        const auto value = static_cast<std::int32_t>(pattern_);
        return negative_ ? neg32(value) : value;
    }
    case State::Empty:
    case State::HexPrefix:
    case State::Lost: break;
    }
    return std::nullopt;
}

} // namespace race
