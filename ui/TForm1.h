#pragma once

#include "Board.h"
#include "LineBuffer.h"
#include "OpenFileDialog.h"
#include "RaceState.h"

#include <QWidget>

#include <functional>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace ui {

class BoardView;

// The program's one window: the board, the three command buttons, the
// hidden line field and the move list, and the race state the commands
// share. The controls are public, as the form designer lays them out.
class TForm1 : public QWidget {
public:
    explicit TForm1(QWidget* parent = nullptr);

    BoardView* Image1;
    QPushButton* Button1;
    OpenFileDialog OpenDialog1;
    // A hidden stand-in at Edit1's place; the lines themselves pass through
    // edit1Text(), which holds any byte and any length.
    QLineEdit* Edit1;
    QPushButton* Button3;
    QPushButton* Button4;
    QListWidget* ListBox1;

    // "Načíst mapu": asks for a map file and loads it.
    void Button1Click();
    // "Konec": closes the window, which ends the program.
    void Button3Click();
    // "Načíst trať": asks for a track file and replays it.
    void Button4Click();
    // Run once by the constructor: the start cell is (0, 0).
    void FormCreate();

    // The commands after their dialog, for the file at path. A failure is
    // shown in the error box; the window goes on either way.
    void loadMapFile(const QString& path);
    void replayTrackFile(const QString& path);

    const race::RaceState& state() const { return state_; }
    const race::Board& board() const { return board_; }
    const race::LineBuffer& edit1Text() const { return edit1Text_; }

protected:
    bool event(QEvent* event) override;

private:
    // Runs command; a failure it throws is shown in the error box. The board
    // is repainted afterwards (and behind the error box).
    void runCommand(const std::function<void()>& command);
    // Once a window manager's frame is known, resizes the window so that its
    // outer size is 401 x 280, keeping room for every visible control.
    void fitFrame();

    race::RaceState state_;
    race::Board board_;
    race::LineBuffer edit1Text_;
    bool frameFitted_ = false;
};

} // namespace ui
