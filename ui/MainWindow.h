#pragma once

#include "Board.h"
#include "LineBuffer.h"
#include "OpenFileDialog.h"
#include "RaceState.h"

#include <QWidget>

#include <functional>
#include <optional>

class QListWidget;
class QPushButton;

namespace ui {

class BoardView;

// The program's one window ("mainWindow"): the board ("boardView"), the
// three command buttons ("loadMapButton", "quitButton", "loadTrackButton")
// and the move list ("moveList"), and the race state the commands share.
// The buttons take Enter as well as Space. The client area is never smaller
// than the controls need (377 x 250), and larger leaves them in place.
class MainWindow : public QWidget {
public:
    explicit MainWindow(QWidget* parent = nullptr);

protected:
    bool event(QEvent* event) override;

private:
    // "Načíst mapu": asks for a map file and loads it.
    void loadMap();
    // "Načíst trať": asks for a track file and replays it; afterwards the
    // move list shows its newest line.
    void loadTrack();
    // Runs the file dialog for the command of opener; true when a file was
    // chosen. Afterwards the window is active and opener has the focus.
    bool askForFile(QPushButton* opener);
    // Runs command; returns the message of the failure it threw, if any.
    static std::optional<QString> failureOf(const std::function<void()>& command);
    // Shows message in the error box; afterwards the window is active again.
    void showError(const QString& message);
    // Once a window manager's frame is known, resizes the window so that its
    // outer size is 401 x 280, keeping room for every control; where a
    // compositor draws a frame of unknown size, the client area is 399 x 255.
    void fitFrame();

    BoardView* boardView_;
    QPushButton* loadMapButton_;
    QPushButton* quitButton_;
    QPushButton* loadTrackButton_;
    QListWidget* moveList_;
    OpenFileDialog fileDialog_;

    race::RaceState state_;
    race::Board board_;
    race::LineBuffer lineBuffer_;
    bool frameFitted_ = false;
};

} // namespace ui
