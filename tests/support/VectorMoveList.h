#pragma once

#include "MoveList.h"

#include <string>
#include <vector>

// A move list that keeps its lines in a vector, in the order of appending,
// and beside each line its move number and whether it ended on a wall.
class VectorMoveList : public race::MoveList {
public:
    void append(const std::string& line, int move, bool wallStop) override
    {
        lines.push_back(line);
        numbers.push_back(move);
        stopped.push_back(wallStop);
    }

    std::vector<std::string> lines;
    std::vector<int> numbers;
    std::vector<bool> stopped;
};
