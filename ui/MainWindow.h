#pragma once

#include "Board.h"
#include "LineBuffer.h"
#include "OpenFileDialog.h"
#include "RaceState.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLineEdit;
class QListWidget;
class QPushButton;

namespace ui {

class BoardView;

// The program's one window: the board, the three command buttons, the
// hidden line field and the move list, and the race state the commands
// share. The controls are public so that tests reach them by role. The
// buttons take Enter as well as Space; the client area is never smaller
// than the controls need (377 x 250), and larger leaves them in place.
class MainWindow : public QWidget {
    Q_OBJECT

public:
    explicit MainWindow(QWidget* parent = nullptr);

    BoardView* boardView;
    QPushButton* loadMapButton;
    OpenFileDialog fileDialog;
    // A hidden single-line field at the line buffer's place, second in the
    // tab order; the lines themselves pass through lineBuffer(), which holds
    // any byte: a map line whole, a track line only as far as its first
    // bytes. Null until the event loop has run once after construction.
    QLineEdit* lineField = nullptr;
    QPushButton* quitButton;
    QPushButton* loadTrackButton;
    QListWidget* moveList;

    // The commands after their dialog, for the file at path. A failure is
    // shown in the error box; the window goes on either way.
    void loadMapFile(const QString& path);
    void replayTrackFile(const QString& path);

    const race::RaceState& state() const { return state_; }
    const race::Board& board() const { return board_; }
    const race::LineBuffer& lineBuffer() const { return lineBuffer_; }

public slots:
    // "Načíst mapu": asks for a map file and loads it. Both commands hand the
    // keyboard focus back to their button once the dialog has closed.
    void loadMap();
    // "Načíst trať": asks for a track file and replays it; afterwards the
    // move list shows its newest line.
    void loadTrack();
    // "Konec": closes the window, which ends the program.
    void quit();

protected:
    bool event(QEvent* event) override;

private:
    // Run once by the constructor: the start cell is (0, 0).
    void resetStartCell();
    // Makes lineField; run once, from the event loop.
    void addLineField();
    // Runs the file dialog for the command of opener; true when a file was
    // chosen. Afterwards the window is active and opener has the focus.
    bool askForFile(QPushButton* opener);
    // Runs command; returns the message of the failure it threw, if any.
    // The commands repaint the board (and scroll the list) before they show
    // the message in the error box, so that both show behind it.
    static std::optional<QString> failureOf(const std::function<void()>& command);
    // Once a window manager's frame is known, resizes the window so that its
    // outer size is 401 x 280, keeping room for every visible control.
    void fitFrame();

    race::RaceState state_;
    race::Board board_;
    race::LineBuffer lineBuffer_;
    bool frameFitted_ = false;
};

} // namespace ui
