#pragma once

#include "Board.h"
#include "OpenFileDialog.h"
#include "RaceState.h"
#include "ShownSquares.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QListWidget;
class QPushButton;

namespace ui {

class BoardView;
class OutcomeTeller;

// The program's one window: the board, the three command buttons, the move
// list and the race state the commands share. After every dialog it is the
// active window again, the focus on the button that asked, which tells the
// outcome to assistive technology.
class MainWindow : public QWidget {
public:
    explicit MainWindow(QWidget* parent = nullptr);
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;
    MainWindow(MainWindow&&) = delete;
    MainWindow& operator=(MainWindow&&) = delete;

protected:
    bool event(QEvent* event) override;

private:
    void createControls();
    void connectCommands();
    // At (200, 140), unless the screen is too small for it there (a laptop's
    // at scale 2): then it moves in just enough to show whole.
    void placeOnScreen();

    // "Načíst mapu": asks for a map file and loads it.
    void loadMap();
    // "Načíst trať": asks for a track file and replays it.
    void loadTrack();
    // After a replay that listed moves, failed or not: the board, its
    // description and the list's newest line.
    void showReplay(int moves, const QString& last);
    // Runs the file dialog, named asking; true when a file was chosen.
    bool askForFile(const QString& asking);
    // After a dialog: opener takes the focus and tells told (if not empty).
    void comeBack(QPushButton* opener, const QString& told = {});
    // Runs command; returns the message of the failure it threw, if any.
    static std::optional<QString> failureOf(const std::function<void()>& command);
    // Shows message in the error box; afterwards the window is active again
    // with the focus on opener, which tells told (if not empty).
    void showError(const QString& message, QPushButton* opener, const QString& told = {});
    // The board's accessible description and text from what it shows now.
    void describeBoard();
    // The car's place as the list writes it, saying when it is off the map's grid.
    QString carPlace() const;
    // Once the frame is known, the outer size is 401 x 280, never below what
    // the controls need; a compositor's frame of unknown size counts 2 x 25.
    void fitFrame();

    BoardView* boardView_ = nullptr;
    QPushButton* loadMapButton_ = nullptr;
    QPushButton* quitButton_ = nullptr;
    QPushButton* loadTrackButton_ = nullptr;
    QListWidget* moveList_ = nullptr;
    OpenFileDialog fileDialog_;

    race::RaceState state_;
    race::Board board_;
    bool frameFitted_ = false;
    // Whether the board shows a map, and the car squares painted on it
    // since, the newest at the position the list wrote last (empty before
    // the first move), which is on the map's grid or not.
    bool mapShown_ = false;
    race::ShownSquares carSquares_{board_};
    QString carPosition_;
    bool carOffBoard_ = false;
    // Last, so that it goes first, before ~QWidget moves the focus.
    std::unique_ptr<OutcomeTeller> teller_;
};

} // namespace ui
