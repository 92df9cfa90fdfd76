#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace race {

// A file's lines, byte for byte (docs/maps-and-tracks.md): LF ends a line, CRs
// are dropped, Ctrl-Z ends the text. Failures throw InOutError; what is not a
// regular file is "File access denied" without being read or waited on.
class TextFile {
public:
    static constexpr std::uint64_t Unlimited = std::numeric_limits<std::uint64_t>::max();
    static constexpr std::size_t BufferSize = std::size_t{64} * 1024; // bytes one read asks for

    // Opens the file at path (bytes, as the file system takes them).
    static TextFile open(const std::string& path);
    // Bytes held in memory, read from an anonymous file like any other (for
    // tests and fuzzers), readSize (1 .. BufferSize) at most per read.
    static TextFile fromBytes(std::string_view bytes, std::size_t readSize = BufferSize);

    TextFile(TextFile&& other) noexcept;
    TextFile& operator=(TextFile&& other) noexcept;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile();

    // True when no line is left: the bytes are used up or a Ctrl-Z is next.
    bool atEnd();

    // Reads the next line into line. False, reading no further, once it holds
    // more than maxLength bytes or the byte budget runs out; line then holds
    // what was read of it.
    bool readLine(std::string& line, std::size_t maxLength = std::numeric_limits<std::size_t>::max());

    // The next piece of the current line: not empty, without CR or line end,
    // valid until the next call, read no further than needed. False once the
    // line is over; the call after starts the next one. No byte budget.
    bool readLinePiece(std::string_view& piece);

    // Raw bytes, line ends and dropped CRs included, that readLine may take in all.
    void setByteBudget(std::uint64_t bytes) { budget_ = bytes; }

    // Releases the file; also done by the destructor.
    void close();

private:
    TextFile(int fd, std::size_t readSize);
    // Makes at least one unread byte available; false at the end of the data.
    bool fill();

    // What take() found next in the current line.
    enum class Next { Run, DroppedCr, LineEnd, End };
    // Consumes the next run of line bytes (at most `most` > 0, set in run),
    // or a CR, or the LF that ends the line; End, consuming nothing, at the
    // end of the text (the bytes used up or a Ctrl-Z next).
    Next take(std::string_view& run, std::uint64_t most);

    int fd_ = -1;
    std::string buffer_; // the last read's bytes: buffer_[pos_ .. end_) unread
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    bool exhausted_ = false; // no more bytes, or a Ctrl-Z was met
    std::uint64_t consumed_ = 0;
    std::uint64_t budget_ = Unlimited;
};

} // namespace race
