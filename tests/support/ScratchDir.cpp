/*
 * Makes a temporary directory, fills it with test files on request and deletes it with its
 * contents when the object goes. The writers take their target path from file() and create the
 * file or empty an existing one. write() goes through writeRepeated(), which uses stdio and throws
 * on failure, while writeRuns() and sparse() work on a file descriptor, can leave holes instead of
 * writing zeros, and report failure as an empty string.
 */
#include "ScratchDir.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

// The files made here are as big as asked on 32-bit systems too: a size of
// 4 GiB must not wrap to 0 in off_t.
static_assert(sizeof(off_t) == 8, "ScratchDir needs 64-bit file offsets (_FILE_OFFSET_BITS=64)");

ScratchDir::ScratchDir()
{
    // mkdtemp() replaces the X's in place with a unique ending, so the pattern must be a writable
    // string and afterwards holds the real path.
    std::string pattern = (std::filesystem::temp_directory_path() / "auto-test-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a scratch directory under " + pattern);
    path_ = pattern;
}

ScratchDir::~ScratchDir()
{
    // With an error code remove_all() reports failure without throwing a filesystem error, which
    // in a destructor would end the program.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::string ScratchDir::file(std::string_view name) const
{
    return path_ + "/" + std::string(name);
}

std::string ScratchDir::write(std::string_view name, std::string_view bytes) const
{
    return writeRepeated(name, bytes, '\0', 0);
}

std::string ScratchDir::writeRepeated(std::string_view name, std::string_view prefix, char byte,
                                      std::uint64_t count) const
{
    const std::string target = file(name);
    std::FILE* out = std::fopen(target.c_str(), "wb");
    if (out == nullptr)
        throw std::runtime_error("cannot write " + target);
    bool ok = std::fwrite(prefix.data(), 1, prefix.size(), out) == prefix.size();
    const std::vector<char> chunk(std::size_t{1} << 20, byte);
    while (ok && count > 0) {
        const std::size_t n = count < chunk.size() ? static_cast<std::size_t>(count) : chunk.size();
        ok = std::fwrite(chunk.data(), 1, n, out) == n;
        count -= n;
    }
    // fclose() stands first so that it also runs after a failed write. Its result counts, because
    // buffered bytes may reach the file only now.
    ok = std::fclose(out) == 0 && ok;
    if (!ok)
        throw std::runtime_error("cannot write " + target);
    return target;
}

std::string ScratchDir::writeRuns(std::string_view name, const std::vector<Run>& runs) const
{
    const std::string target = file(name);
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return "";
    constexpr std::size_t Chunk = std::size_t{1} << 20;
    std::string filled;
    bool ok = true;
    std::uint64_t offset = 0;
    const auto put = [&](const char* bytes, std::size_t n) {
        ok = ok && ::pwrite(fd, bytes, n, static_cast<off_t>(offset)) == static_cast<ssize_t>(n);
        offset += n;
    };
    for (const Run& run : runs) {
        if (!run.text.empty()) {
            put(run.text.data(), run.text.size());
        } else if (run.byte == '\0') {
            // Zeros are skipped, not written: the gap reads back as zeros.
            offset += run.count;
        } else {
            filled.assign(Chunk, run.byte);
            for (std::uint64_t left = run.count; left > 0 && ok;) {
                const std::size_t n = left < Chunk ? static_cast<std::size_t>(left) : Chunk;
                put(filled.data(), n);
                left -= n;
            }
        }
    }
    // Sets the full length, which a run of zeros at the end would otherwise not add to the file.
    ok = ::ftruncate(fd, static_cast<off_t>(offset)) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    return ok ? target : "";
}

std::string ScratchDir::sparse(std::string_view name, std::uint64_t size) const
{
    const std::string target = file(name);
    const int fd = ::open(target.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return "";
    const bool ok = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    ::close(fd);
    return ok ? target : "";
}
