#pragma once

#include "CommandError.h"

namespace race {

// A file that cannot be opened or read: code() is its number in the message
// table (the constants below); another failure keeps its errno, "I/O error N".
class InOutError : public CommandError {
public:
    static constexpr int FileNotFound = 2;
    static constexpr int InvalidFilename = 3;
    static constexpr int TooManyOpenFiles = 4;
    static constexpr int AccessDenied = 5;
    static constexpr int ReadBeyondEnd = 100;
    static constexpr int DiskFull = 101;
    static constexpr int InvalidNumericInput = 106;

    // An error of the table, with its message.
    static InOutError fromCode(int code);
    // Maps an errno value onto the table's meanings; an errno without a
    // meaning there becomes "I/O error <errno>".
    static InOutError fromErrno(int errnoValue);

    int code() const { return code_; }

private:
    InOutError(int code, const std::string& message) : CommandError(message), code_(code) {}
    int code_;
};

} // namespace race
