#pragma once

#include "Board.h"
#include "OpenFileDialog.h"
#include "RaceState.h"

#include <QElapsedTimer>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class QListWidget;
class QPushButton;

namespace ui {

class BoardView;

// The program's one window: the board, the three command buttons, the move
// list and the race state the commands share. After every dialog it is the
// active window again, the focus on the button that asked, which tells the
// outcome to assistive technology.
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
    // "Načíst trať": asks for a track file and replays it.
    void loadTrack();
    // After a replay of appended moves, the last at last, failed or not: the
    // board, its description and the list's newest line.
    void showReplay(int appended, const QString& last);
    // The confirmation of a replay that ended well.
    QString replayReport(int appended, const QString& last) const;
    // Runs the file dialog, named asking; true when a file was chosen.
    bool askForFile(const QString& asking);
    // After a dialog: opener takes the focus and tells told (if not empty)
    // in its description, from Qt 6.8 also as a polite announcement.
    void comeBack(QPushButton* opener, const QString& told = {});
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    // Within two seconds of an outcome, a focus moving on takes it along as
    // the next control's description (Orca 43 may present it late).
    void carryTold(QWidget* old, QWidget* now);
#endif
    // Runs command; returns the message of the failure it threw, if any.
    static std::optional<QString> failureOf(const std::function<void()>& command);
    // Shows message in the error box; afterwards the window is active again
    // with the focus on opener.
    void showError(const QString& message, QPushButton* opener);
    // The board's accessible description from what it shows now.
    void describeBoard();
    // While the list has the focus: gives its current line the list's
    // description and sends that line's focus event, so that entering the
    // list reads the line and what the lines are.
    void tellCurrentLine();
    // Takes the list's description from the line that carries it.
    void forgetDescribedLine();
    // Once the frame is known, the outer size is 401 x 280, never below what
    // the controls need; a compositor's frame of unknown size counts 2 x 25.
    void fitFrame();

    BoardView* boardView_;
    QPushButton* loadMapButton_;
    QPushButton* quitButton_;
    QPushButton* loadTrackButton_;
    QListWidget* moveList_;
    OpenFileDialog fileDialog_;
    // The list's line that carries the list's description, if any.
    QPersistentModelIndex describedLine_;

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
