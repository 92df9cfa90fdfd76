#pragma once

#include <QByteArray>

// Small map and track files for the window tests.
namespace fixtures {

// Two rows: row 0 "X." lands in the bottom strip, row 1 "SC:" in the top
// one. R = 2, so each strip is 255 div 2 + 1 = 128 pixel rows tall: row 0 at
// top (1 x 240) div 2 = 120 covers pixel rows 120..239 (clipped), row 1 at
// top 0 covers 0..127 and, painted later, wins on rows 120..127.
// Row 0 (L = 2): "X" columns 0..120, "." from 120 (covers column 120).
// Row 1 (L = 3): "S" 0..80, "C" from 80, ":" from 160.
inline QByteArray twoLineMap()
{
    return "X.\nSC:\n";
}

// 24 lines of 30 cells: the start "S" at column 2 of row 1, a wall "X" at
// column 0 of the last line, spaces elsewhere. R = 24, Cols = 30.
inline QByteArray map24x30()
{
    QByteArray map;
    for (int row = 0; row < 24; ++row) {
        QByteArray line(30, ' ');
        if (row == 1)
            line[2] = 'S';
        if (row == 23)
            line[0] = 'X';
        map += line + '\n';
    }
    return map;
}

// From the start (2, 1) of map24x30 the move (3, 2) reaches (5, 3): listed
// as "5 , 21" (24 - 3), painted on pixel columns 40..48 and rows 20..30.
inline QByteArray workedTrack()
{
    return "3 , 2\n";
}

} // namespace fixtures
