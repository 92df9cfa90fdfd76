#pragma once

#include <QWidget>

namespace race {
class Board;
}

namespace ui {

// Shows a race::Board's bitmap at its top-left corner, nothing before there
// is one; at a device pixel ratio above 1 every board pixel stays a crisp
// square.
class BoardView : public QWidget {
public:
    BoardView(const race::Board& board, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const race::Board& board_;
};

} // namespace ui
