#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Input files for the benchmarks, in a fresh directory under the system's
// temporary folder that goes with the object.
class BenchFiles {
public:
    BenchFiles();
    ~BenchFiles();
    BenchFiles(const BenchFiles&) = delete;
    BenchFiles& operator=(const BenchFiles&) = delete;

    // Writes bytes as the file name; returns its path.
    std::string write(std::string_view name, std::string_view bytes) const;
    // Writes count copies of byte, one MiB at a time; returns its path.
    std::string writeRepeated(std::string_view name, char byte, std::uint64_t count) const;
    // Makes a file of size bytes with no data (a hole); "" where the file
    // system refuses.
    std::string sparse(std::string_view name, std::uint64_t size) const;

private:
    std::string file(std::string_view name) const;
    std::string dir_;
};
