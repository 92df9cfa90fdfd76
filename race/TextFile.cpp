/*
 * Reads a regular file through one fixed-size buffer and splits it into lines as the bytes arrive.
 * fill() reads again once the buffer is used up, atEnd() adds the Ctrl-Z check, and take()
 * consumes one run, CR or LF. readLine and readLinePiece both loop over take(): the first gathers
 * the line in a string, the second hands out views into the buffer. All of them share pos_, end_
 * and exhausted_.
 */
#include "TextFile.h"

#include "ByteSearch.h"
#include "InOutError.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>
#include <utility>

// A file of 2 GiB or more must reach the size limits, not fail in stat with
// EOVERFLOW: the build gives every target _FILE_OFFSET_BITS=64.
static_assert(sizeof(off_t) == 8, "TextFile needs 64-bit file offsets (_FILE_OFFSET_BITS=64)");

namespace race {

namespace {

constexpr char CtrlZ = 26;

// The first LF, CR or Ctrl-Z in [first, stop), or stop: a line's bytes run
// up to it.
const char* lineRunEnd(const char* first, const char* stop)
{
    return findAny(first, stop, std::string_view("\n\r\x1a", 3));
}

} // namespace

TextFile::TextFile(int fd, std::size_t readSize) : fd_(fd), buffer_(readSize, '\0') {}

TextFile TextFile::open(const std::string& path)
{
    // c_str() is read up to its first NUL, so such a path would name another file.
    if (path.find('\0') != std::string::npos)
        throw InOutError::fromCode(InOutError::InvalidFilename);
    // Looks before opening, so that a device or FIFO is never opened at all.
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0)
        throw InOutError::fromErrno(errno);
    if (!S_ISREG(info.st_mode))
        throw InOutError::fromCode(InOutError::AccessDenied);
    // O_NONBLOCK keeps the open from waiting should a FIFO have taken the name since the stat
    // above.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        throw InOutError::fromErrno(errno);
    // The name may have been replaced since the look.
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(fd);
        throw InOutError::fromCode(InOutError::AccessDenied);
    }
    return {fd, BufferSize};
}

TextFile TextFile::fromBytes(std::string_view bytes, std::size_t readSize)
{
    const int fd = ::memfd_create("text", MFD_CLOEXEC);
    if (fd < 0)
        throw InOutError::fromErrno(errno);
    // A read never hands over more than the bytes: no larger buffer is needed.
    TextFile file(fd,
                  std::clamp<std::size_t>(readSize, 1, std::clamp<std::size_t>(bytes.size(), 1, BufferSize)));
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            throw InOutError::fromErrno(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    // The writes left the offset at the end, where the first read would find nothing.
    if (::lseek(fd, 0, SEEK_SET) != 0)
        throw InOutError::fromErrno(errno);
    return file;
}

TextFile::TextFile(TextFile&& other) noexcept
{
    *this = std::move(other);
}

TextFile& TextFile::operator=(TextFile&& other) noexcept
{
    if (this != &other) {
        close();
        // The source is left without a descriptor and exhausted, so its atEnd() is true and its
        // close() does nothing.
        fd_ = std::exchange(other.fd_, -1);
        buffer_ = std::move(other.buffer_);
        pos_ = std::exchange(other.pos_, 0);
        end_ = std::exchange(other.end_, 0);
        exhausted_ = std::exchange(other.exhausted_, true);
        consumed_ = other.consumed_;
        budget_ = other.budget_;
    }
    return *this;
}

TextFile::~TextFile()
{
    close();
}

void TextFile::close()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
}

bool TextFile::fill()
{
    if (pos_ < end_)
        return true;
    if (exhausted_ || fd_ < 0) {
        exhausted_ = true;
        return false;
    }
    for (;;) {
        const ssize_t got = ::read(fd_, buffer_.data(), buffer_.size());
        if (got < 0) {
            if (errno == EINTR)
                continue;
            throw InOutError::fromErrno(errno);
        }
        if (got == 0) {
            exhausted_ = true;
            return false;
        }
        pos_ = 0;
        end_ = static_cast<std::size_t>(got);
        return true;
    }
}

bool TextFile::atEnd()
{
    if (!fill())
        return true;
    if (buffer_[pos_] == CtrlZ) {
        exhausted_ = true;
        // Discards the buffered bytes after the Ctrl-Z as well, so that later calls of fill()
        // return false.
        pos_ = end_;
        return true;
    }
    return false;
}

TextFile::Next TextFile::take(std::string_view& run, std::uint64_t most)
{
    if (atEnd())
        return Next::End;
    const char* const first = buffer_.data() + pos_;
    const auto avail = static_cast<std::size_t>(std::min<std::uint64_t>(end_ - pos_, most));
    const char* const p = lineRunEnd(first, first + avail);
    if (p > first) {
        // The line end, CR or Ctrl-Z after the run is left for the next call.
        run = std::string_view(first, static_cast<std::size_t>(p - first));
        pos_ += run.size();
        consumed_ += run.size();
        return Next::Run;
    }
    // The byte here is an LF or a CR: avail is at least 1, and atEnd() has ruled out a Ctrl-Z at
    // pos_.
    ++pos_;
    ++consumed_;
    return *p == '\n' ? Next::LineEnd : Next::DroppedCr;
}

bool TextFile::readLine(std::string& line, std::size_t maxLength)
{
    line.clear();
    std::string_view run;
    for (;;) {
        // With the budget spent, the line is whole only if the text ends here too: for a budget of
        // 3, "abc" gives true and "abcd" false.
        if (consumed_ >= budget_)
            return atEnd();
        switch (take(run, budget_ - consumed_)) {
        case Next::Run:
            if (run.size() > maxLength - line.size()) {
                // Keeps one byte past the limit, which shows that the line is too long: with
                // maxLength 4 and "ab" held, the run "cdef" leaves "abcde".
                line.append(run.substr(0, maxLength - line.size() + 1));
                return false;
            }
            line.append(run);
            break;
        case Next::DroppedCr: break;
        case Next::LineEnd:
        case Next::End: return true;
        }
    }
}

bool TextFile::readLinePiece(std::string_view& piece)
{
    for (;;) {
        // A run ends at a CR or at the buffer's end, so one line may come in several pieces; an
        // empty line gives false at once, as the end of the text does.
        switch (take(piece, Unlimited)) {
        case Next::Run: return true;
        case Next::DroppedCr: break;
        case Next::LineEnd:
        case Next::End: return false;
        }
    }
}

} // namespace race
