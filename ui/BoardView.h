#pragma once

#include <QWidget>

namespace race {
class Board;
}

namespace ui {

// The widget that shows a race::Board ("boardView", accessible name
// "Mapa"). Until the
// board has a bitmap it paints nothing, so the window's background shows;
// afterwards it shows the bitmap unscaled at its top-left corner. On a
// screen with a device pixel ratio above 1 the bitmap is scaled without
// smoothing, so every board pixel stays a crisp square.
class BoardView : public QWidget {
public:
    BoardView(const race::Board& board, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const race::Board& board_;
};

} // namespace ui
