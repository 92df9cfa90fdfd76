/*
 * Turns failure numbers into errors with fixed messages. fromErrno groups errno values by meaning
 * and passes the group's table number to fromCode, which adds the text, so related failures read
 * alike whatever their errno. Both return the error and leave throwing it to the caller.
 */
#include "InOutError.h"

#include <cerrno>

namespace race {

InOutError InOutError::fromCode(int code)
{
    switch (code) {
    case FileNotFound: return {code, "File not found"};
    case InvalidFilename: return {code, "Invalid filename"};
    case TooManyOpenFiles: return {code, "Too many open files"};
    case AccessDenied: return {code, "File access denied"};
    case ReadBeyondEnd: return {code, "Read beyond end of file"};
    case DiskFull: return {code, "Disk full"};
    case InvalidNumericInput: return {code, "Invalid numeric input"};
    // A number outside the table is kept and shown: 7 gives "I/O error 7".
    default: return {code, "I/O error " + std::to_string(code)};
    }
}

InOutError InOutError::fromErrno(int errnoValue)
{
    switch (errnoValue) {
    case ENOENT:
    case ENOTDIR: return fromCode(FileNotFound);
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ: return fromCode(InvalidFilename);
    case EMFILE:
    case ENFILE: return fromCode(TooManyOpenFiles);
    case EACCES:
    case EPERM:
    case EISDIR:
    case ENXIO:
    case ETXTBSY: return fromCode(AccessDenied);
    case ENOSPC:
    case EDQUOT: return fromCode(DiskFull);
    default:
        // Keeps the system's number even where it collides with a table
        // number (EIO is 5, yet it is no denied access).
        return {errnoValue, "I/O error " + std::to_string(errnoValue)};
    }
}

} // namespace race
