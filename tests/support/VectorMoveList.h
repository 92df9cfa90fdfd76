#pragma once

#include "MoveList.h"

#include <string>
#include <vector>

// A move list that keeps its lines in a vector, in the order of appending.
class VectorMoveList : public race::MoveList {
public:
    void append(const std::string& line) override { lines.push_back(line); }

    std::vector<std::string> lines;
};
