#pragma once

#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

namespace race {
class Board;
class MapText;
} // namespace race

namespace ui {

// Shows a race::Board's bitmap at its top-left corner, nothing before there
// is one, every board pixel a crisp square at any device pixel ratio. To
// assistive technology it is also a read-only text: "<name>. <description>",
// then, while it shows a map, one line for each strip, top strip first, one
// character for each cell: the map's byte, a space for one outside printable
// ASCII. Text line k is then the strip the move list counts as k, and a
// character's place in its line the column.
class BoardView : public QWidget {
public:
    BoardView(const race::Board& board, const race::MapText& map, QWidget* parent);

    // Sets the description and whether the board shows the lines of map.
    void describe(const QString& description, bool mapShown);

    const QString& readText() const { return text_; }
    // The first and one past the last character of the text line at offset,
    // its "\n" left out and the "\n" before it taken in, or -1, -1 outside
    // 0 .. length.
    std::pair<int, int> lineAt(int offset) const;
    // The board pixels of the character at offset: a cell's strip, its line's
    // strip for the "\n" after it, the whole board for the first line; empty
    // outside the text.
    QRect characterPlace(int offset) const;
    // The offset of the cell shown at point (the widget's coordinates), 0 where
    // no cell shows, -1 outside the board.
    int offsetAt(const QPoint& point) const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Text line of offset, 0 .. lineStarts_.size() - 1, for 0 <= offset <= length.
    int lineOf(int offset) const;
    // The file line that text line k >= 1 shows.
    int fileLineOf(int k) const;

    const race::Board& board_;
    const race::MapText& map_;
    QString text_;
    // Offset of the first character of each text line.
    std::vector<int> lineStarts_;
};

} // namespace ui
