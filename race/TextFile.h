#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace race {

// Line input from a text file, byte for byte (no decoding):
//  - LF ends a line, and so does CR LF; neither belongs to the line;
//  - a CR not followed by LF is dropped (so every CR is dropped);
//  - byte 26 (Ctrl-Z) ends the text;
//  - a last line without a line end counts, and a line end at the very end
//    starts no further line;
//  - lines have no length limit.
// Opening and reading failures throw InOutError. Only regular files are
// opened: a directory, FIFO, socket or device is refused as
// "File access denied" without being read or waited on.
class TextFile {
public:
    static constexpr std::uint64_t Unlimited = std::numeric_limits<std::uint64_t>::max();
    static constexpr std::size_t BufferSize = std::size_t{64} * 1024; // bytes one read asks for

    // Opens the file at path (bytes, as the file system takes them).
    static TextFile open(const std::string& path);
    // A seam for the tests and fuzzers: bytes held in memory, put in an
    // anonymous file and read from it like any other. readSize is how many
    // bytes one read hands over at most (from 1 to the read buffer's size,
    // which is also the default), so that a text can be fed in pieces.
    static TextFile fromBytes(std::string_view bytes, std::size_t readSize = BufferSize);

    TextFile(TextFile&& other) noexcept;
    TextFile& operator=(TextFile&& other) noexcept;
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    ~TextFile();

    // True when no line is left: the bytes are used up or a Ctrl-Z is next.
    bool atEnd();

    // Reads the next line into line (its old content is replaced).
    // Returns false, without reading further, once the line holds more than
    // maxLength bytes or more than the byte budget has been read since the
    // file was opened; line then holds what was read of it.
    bool readLine(std::string& line, std::size_t maxLength = std::numeric_limits<std::size_t>::max());

    // Reads the next piece of the current line without holding the line:
    // true with piece set to bytes of the line (valid until the next call),
    // false once the line is over (its line end consumed, a Ctrl-Z next or
    // the bytes used up); the call after that starts the next line. Pieces
    // never hold a line end or a CR, and no piece is empty. A line left
    // before its end is not skipped: the next call goes on inside it.
    // Reads no more than the piece needs and ignores the byte budget.
    bool readLinePiece(std::string_view& piece);

    // Raw bytes (line ends and dropped bytes included) that readLine may
    // consume in all before it gives up. Unlimited by default.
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
