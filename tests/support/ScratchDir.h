#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A fresh directory under the system's temporary folder, removed with all
// its content when the object goes.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    // path() + "/" + name.
    std::string file(std::string_view name) const;

    // Writes bytes as the file name and returns its path.
    std::string write(std::string_view name, std::string_view bytes) const;
    // Writes count copies of byte, one MiB at a time (so that writing a big
    // file needs little memory), after prefix; returns the path.
    std::string writeRepeated(std::string_view name, std::string_view prefix, char byte,
                              std::uint64_t count) const;
    // Makes a file of size bytes with no data written (a hole where the file
    // system allows); returns its path, or "" where the file system refuses.
    std::string sparse(std::string_view name, std::uint64_t size) const;

    // A stretch of a file for writeRuns: text as it stands, or count copies
    // of byte.
    struct Run {
        std::string text;
        char byte = '\0';
        std::uint64_t count = 0;
    };
    // Writes the runs one after the other as the file name; runs of NUL bytes
    // are left as holes, so that a big file costs neither disk nor time.
    // Returns its path, or "" where the file system refuses.
    std::string writeRuns(std::string_view name, const std::vector<Run>& runs) const;

private:
    std::string path_;
};
