#pragma once

#include "FileOpener.h"
#include "InOutError.h"
#include "TextFile.h"

#include <cstddef>
#include <map>
#include <string>

// Texts in memory by name, for a command's opener(): no text is "File not
// found", failOpen(n, code) fails the n-th opening (from 1) with that error,
// setReadSize(n) hands them over n bytes at a time, as reads of a file may.
class MemoryFiles {
public:
    void add(const std::string& path, std::string bytes) { files_[path] = std::move(bytes); }
    void failOpen(int nth, int code)
    {
        failAt_ = nth;
        failCode_ = code;
    }
    void setReadSize(std::size_t bytes) { readSize_ = bytes; }
    int opens() const { return opens_; }

    // Valid while this object lives.
    race::FileOpener opener()
    {
        return [this](const std::string& path) {
            ++opens_;
            if (opens_ == failAt_)
                throw race::InOutError::fromCode(failCode_);
            const auto found = files_.find(path);
            if (found == files_.end())
                throw race::InOutError::fromCode(race::InOutError::FileNotFound);
            return race::TextFile::fromBytes(found->second, readSize_);
        };
    }

private:
    std::map<std::string, std::string> files_;
    int opens_ = 0;
    int failAt_ = 0;
    int failCode_ = 0;
    std::size_t readSize_ = race::TextFile::BufferSize;
};
