#pragma once

#include "Board.h"
#include "OpenFileDialog.h"
#include "RaceState.h"

#include <QElapsedTimer>
#include <QPointer>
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
//
// To assistive technology the window is a frame named by its title. After
// every file dialog and error box it is the active window again, with the
// focus on the button that asked. A command's outcome is told as that
// button's accessible description until the focus leaves it; from Qt 6.8 it
// is also a polite announcement as it happens. Before Qt 6.8, a focus that
// moves on within two seconds of the outcome takes the outcome along as the
// next control's description until it moves again. The board's description
// says what the board shows.
class MainWindow : public QWidget {
public:
    explicit MainWindow(QWidget* parent = nullptr);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // Stops carryTold() first: ~QWidget moves the focus.
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;
#endif

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // "Načíst mapu": asks for a map file and loads it.
    void loadMap();
    // "Načíst trať": asks for a track file and replays it; afterwards the
    // move list shows its newest line.
    void loadTrack();
    // Runs the file dialog, named asking; true when a file was chosen.
    bool askForFile(const QString& asking);
    // After a dialog: tells told (if not empty) through opener's
    // description, gives opener the focus and makes the window active again.
    void comeBack(QPushButton* opener, const QString& told = {});
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // Moves the outcome told last from old to now (see the class comment).
    void carryTold(QWidget* old, QWidget* now);
#endif
    // Runs command; returns the message of the failure it threw, if any.
    static std::optional<QString> failureOf(const std::function<void()>& command);
    // Shows message in the error box; afterwards the window is active again
    // with the focus on opener.
    void showError(const QString& message, QPushButton* opener);
    // The board's accessible description from what it shows now.
    void describeBoard();
    // Sends the focus event of the list's current line while the list has
    // the focus.
    void tellCurrentLine();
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
    bool frameFitted_ = false;
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // The outcome told last, when, and the control that carries it now with
    // that control's own description.
    QString told_;
    QElapsedTimer toldAt_;
    QPointer<QWidget> carrier_;
    QString carrierOwn_;
#endif
    // Whether the board shows a map, and the car squares painted on it
    // since, the newest at the position the list wrote last.
    bool mapShown_ = false;
    int carSquares_ = 0;
    QString carPosition_;
};

} // namespace ui
