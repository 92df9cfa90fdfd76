#pragma once

#include <string>

namespace race {

// Where a replay appends its list lines (the window's move list, or a plain
// container in tests). Lines are ASCII.
class MoveList {
public:
    virtual ~MoveList() = default;
    virtual void append(const std::string& line) = 0;
};

} // namespace race
