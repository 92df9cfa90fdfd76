#pragma once

#include <QWidget>

namespace race {
class Board;
}

namespace ui {

// Shows a race::Board's bitmap at its top-left corner, nothing before there
// is one, every board pixel a crisp square at any device pixel ratio. A
// screen reader's review of the screen reads its name and description.
class BoardView : public QWidget {
public:
    BoardView(const race::Board& board, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const race::Board& board_;
};

} // namespace ui
