/*
 * Creates a uniquely named temporary directory, fills it with input files and removes it with its
 * contents on destruction. The writers build their path through file() and replace a file of the
 * same name. write() and writeRepeated() throw on failure, while sparse() returns an empty path.
 */
#include "BenchFiles.h"

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <unistd.h>
#include <vector>

BenchFiles::BenchFiles()
{
    // mkdtemp() replaces the X's in place, so the buffer must be writable and holds the real name
    // only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "auto-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a directory under " + pattern);
    dir_ = pattern;
}

BenchFiles::~BenchFiles()
{
    // With an error_code, a failed removal does not throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

std::string BenchFiles::file(std::string_view name) const
{
    return dir_ + "/" + std::string(name);
}

std::string BenchFiles::write(std::string_view name, std::string_view bytes) const
{
    const std::string path = file(name);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr || std::fwrite(bytes.data(), 1, bytes.size(), out) != bytes.size() ||
        std::fclose(out) != 0)
        throw std::runtime_error("cannot write " + path);
    return path;
}

std::string BenchFiles::writeRepeated(std::string_view name, char byte, std::uint64_t count) const
{
    const std::string path = file(name);
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr)
        throw std::runtime_error("cannot write " + path);
    const std::vector<char> chunk(std::size_t{1} << 20, byte);
    bool ok = true;
    while (ok && count > 0) {
        // The last piece may be shorter: 2.5 MiB goes out as 1 MiB, 1 MiB and 512 KiB. A count of
        // 0 leaves an empty file.
        const std::size_t n = count < chunk.size() ? static_cast<std::size_t>(count) : chunk.size();
        ok = std::fwrite(chunk.data(), 1, n, out) == n;
        count -= n;
    }
    // fclose() comes first so that the file is closed even after a short write.
    if (std::fclose(out) != 0 || !ok)
        throw std::runtime_error("cannot write " + path);
    return path;
}

std::string BenchFiles::sparse(std::string_view name, std::uint64_t size) const
{
    const std::string path = file(name);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return "";
    const bool ok = ::ftruncate(fd, static_cast<off_t>(size)) == 0;
    ::close(fd);
    return ok ? path : "";
}
