#pragma once

#include <cstdint>
#include <string>

namespace race {

// A place as the move list writes it: the column x, " , ", then rows - y (the
// row counted from the board's bottom strip), subtracted as Int32.h does.
std::string listLine(std::int32_t x, std::int32_t y, std::int32_t rows);

// Where a replay lists the car's place after each move (the window's move
// list, or a plain container in tests), and what it has listed so far: the
// lines, of them the moves that ended on a wall, and the last line. Kept as
// the replay goes, so that a replay that fails part-way leaves what it did.
class MoveList {
public:
    MoveList() = default;
    virtual ~MoveList() = default;
    MoveList(const MoveList&) = delete;
    MoveList& operator=(const MoveList&) = delete;
    MoveList(MoveList&&) = delete;
    MoveList& operator=(MoveList&&) = delete;

    // Lists line (ASCII) for one move, which ended on a wall or not.
    void add(const std::string& line, bool wallStop);

    int moves() const { return moves_; }
    int wallStops() const { return wallStops_; }
    // The line listed last; empty before the first.
    const std::string& last() const { return last_; }

protected:
    // Lists line for move number move of this replay (the first is 1), which
    // ended on a wall or not.
    virtual void append(const std::string& line, int move, bool wallStop) = 0;

private:
    int moves_ = 0;
    int wallStops_ = 0;
    std::string last_;
};

} // namespace race
