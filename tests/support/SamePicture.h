#pragma once

#include "Board.h"
#include "Color.h"
#include "PictureDifference.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// GoogleTest's form of pictureDifference(): the board holds exactly the
// expected picture, given row by row at the board's width.
//   EXPECT_TRUE(samePicture(board, expected));
inline testing::AssertionResult samePicture(const race::Board& board,
                                            const std::vector<race::Color>& expected)
{
    if (!board.hasBitmap())
        return testing::AssertionFailure() << "no bitmap";
    const std::string difference = pictureDifference(board.pixels(), expected, board.width());
    if (difference.empty())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << difference;
}
