// Track field conversion against the reference worked out from the rules:
// same value or same refusal, and the refusal's message built around the
// field's text. The field is taken whole, and in pieces, as a track line's
// bytes arrive: a byte at a time, where no field may be given up while some
// continuation still converts, and in pieces of a size the input chooses.
#include "CommandError.h"
#include "FieldText.h"
#include "FuzzCheck.h"
#include "IntegerScanner.h"
#include "ReferenceFieldText.h"
#include "ReferenceInteger.h"
#include "TrackField.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view InvalidSuffix = "' is not a valid integer value";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view field(reinterpret_cast<const char*>(data), size);
    const auto expected = fuzzref::referenceInteger(field);
    race::IntegerScanner whole;
    whole.append(field);
    FUZZ_CHECK(whole.value() == expected);

    race::TrackField wholeField;
    wholeField.append(field);
    try {
        const std::int32_t value = wholeField.integer();
        FUZZ_CHECK(expected && value == *expected);
    } catch (const race::CommandError& error) {
        FUZZ_CHECK(!expected);
        const std::string_view message = error.message();
        FUZZ_CHECK(message.starts_with('\''));
        FUZZ_CHECK(message.ends_with(InvalidSuffix));
        FUZZ_CHECK(message.substr(1, message.size() - 1 - InvalidSuffix.size()) ==
                   fuzzref::referenceFieldText(field));
    }

    // A byte at a time: lost only when the whole field is refused, and while
    // not lost, the bytes so far or those and a "0" convert.
    race::IntegerScanner scanner;
    for (std::size_t i = 0; i < size; ++i) {
        scanner.append(field.substr(i, 1));
        if (!scanner.canBeValid())
            FUZZ_CHECK(!expected);
    }
    FUZZ_CHECK(scanner.value() == expected);
    const std::size_t half = size / 2;
    race::IntegerScanner halves;
    halves.append(field.substr(0, half));
    if (halves.canBeValid()) {
        const std::string start(field.substr(0, half));
        FUZZ_CHECK(fuzzref::referenceInteger(start) || fuzzref::referenceInteger(start + "0"));
    }
    halves.append(field.substr(half));
    FUZZ_CHECK(halves.value() == expected);
    FUZZ_CHECK(halves.canBeValid() == (expected || fuzzref::referenceInteger(std::string(field) + "0")));

    // The gathered field keeps its first bytes only, yet reports as a whole.
    const std::size_t pieceSize = size == 0 ? 1 : 1 + static_cast<std::uint8_t>(field[0]) % 16;
    race::TrackField gathered;
    for (std::size_t i = 0; i < size; i += pieceSize)
        gathered.append(field.substr(i, pieceSize));
    FUZZ_CHECK(gathered.value() == expected);
    FUZZ_CHECK(gathered.cut() == (size > race::FieldTextBytes));
    try {
        const std::int32_t value = gathered.integer();
        FUZZ_CHECK(expected && value == *expected);
    } catch (const race::CommandError& error) {
        FUZZ_CHECK(!expected);
        FUZZ_CHECK(error.message() == "'" + fuzzref::referenceFieldText(field) + std::string(InvalidSuffix));
    }

    return 0;
}
