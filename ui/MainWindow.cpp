#include "MainWindow.h"

#include "BoardGeometry.h"
#include "BoardView.h"
#include "CommandError.h"
#include "ErrorBox.h"
#include "MapLoader.h"
#include "MoveList.h"
#include "OutcomeTeller.h"
#include "ScreenFit.h"
#include "TrackReplay.h"
#include "WaylandShell.h"
#include "compat/WindowBack.h"

#include <QAccessibleWidget>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>

#include <new>

namespace ui {

namespace {

// The window's outer size, and the client size its controls need (the
// board's right edge and the move list's bottom edge).
constexpr QSize WindowSize(401, 280);
constexpr QSize ControlsSize(377, 250);
// The frame assumed where it is drawn but its size is unknown (a Wayland
// compositor that draws it, such as KWin, tells Qt nothing of it): openbox's
// default one, a pixel at each side, 20 pixels above and 5 below, so that
// the client area is the one the window has under openbox.
constexpr QSize AssumedFrame(2, 25);
constexpr int ListItemHeight = 13;

// The replay's moves as lines appended to the list; nothing is removed.
class ListWidgetMoveList : public race::MoveList {
public:
    explicit ListWidgetMoveList(QListWidget* list) : list_(list) {}

private:
    void append(const std::string& line, int move, bool wallStop) override
    {
        const QString shown = QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
        auto* item = new QListWidgetItem(shown);
        item->setData(Qt::AccessibleTextRole, OutcomeTeller::heardLine(shown, move, wallStop));
        list_->addItem(item);
    }

    QListWidget* list_;
};

// To assistive technology the window is a frame (a top-level window), not
// the filler that a plain QWidget is; its name is its title.
QAccessibleInterface* accessibleWindow(const QString&, QObject* object)
{
    if (auto* window = dynamic_cast<MainWindow*>(object))
        return new QAccessibleWidget(window, QAccessible::Window);
    return nullptr;
}

// Draws the list's items as usual, every one ListItemHeight pixels tall.
class FixedHeightDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return QSize(QStyledItemDelegate::sizeHint(option, index).width(), ListItemHeight);
    }
};

QPushButton* makeButton(const QString& name, const QString& caption, const QRect& geometry, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    // Enter presses a focused button as Space does (QPushButton takes Enter
    // only when it is an auto-default button, the default inside dialogs).
    button->setAutoDefault(true);
    return button;
}

std::string pathBytes(const QString& path)
{
    const QByteArray bytes = QFile::encodeName(path);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace

MainWindow::MainWindow(QWidget* parent) : QWidget(parent), fileDialog_(this)
{
    QAccessible::installFactory(accessibleWindow);
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Auto - automobil"));
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    font.setStyleHint(QFont::SansSerif);
    setFont(font);
    QPalette background = palette();
    background.setColor(QPalette::Window, background.color(QPalette::Button));
    setPalette(background);
    setAutoFillBackground(true);

    createControls();
    teller_ = std::make_unique<OutcomeTeller>(this, moveList_);
    connectCommands();
    placeOnScreen();
}

MainWindow::~MainWindow() = default;

void MainWindow::createControls()
{
    boardView_ = new BoardView(board_, state_.Text, this);
    boardView_->setGeometry(136, 7, 240, 240);
    loadMapButton_ = makeButton(QStringLiteral("loadMapButton"), QStringLiteral("Načíst mapu"),
                                QRect(24, 8, 75, 25), this);
    quitButton_ =
        makeButton(QStringLiteral("quitButton"), QStringLiteral("Konec"), QRect(24, 72, 75, 25), this);
    loadTrackButton_ = makeButton(QStringLiteral("loadTrackButton"), QStringLiteral("Načíst trať"),
                                  QRect(24, 40, 75, 25), this);
    moveList_ = new QListWidget(this);
    moveList_->setObjectName(QStringLiteral("moveList"));
    moveList_->setGeometry(8, 104, 121, 145);
    moveList_->setUniformItemSizes(true);
    moveList_->setItemDelegate(new FixedHeightDelegate(moveList_));
    moveList_->setAccessibleName(QStringLiteral("Seznam tahů"));
    moveList_->setAccessibleDescription(
        QStringLiteral("Místo auta po každém tahu: sloupec , řádek na desce počítaný shora."));
    describeBoard();

    setTabOrder(loadMapButton_, quitButton_);
    setTabOrder(quitButton_, loadTrackButton_);
    setTabOrder(loadTrackButton_, moveList_);
}

void MainWindow::connectCommands()
{
    connect(loadMapButton_, &QPushButton::clicked, this, &MainWindow::loadMap);
    connect(quitButton_, &QPushButton::clicked, this, &QWidget::close);
    connect(loadTrackButton_, &QPushButton::clicked, this, &MainWindow::loadTrack);
}

void MainWindow::placeOnScreen()
{
    move(keptOnScreen(QRect(QPoint(200, 140), WindowSize), screen()->availableGeometry()).topLeft());
    // Without a window manager the outer size is the client size; with one,
    // fitFrame() corrects the size once the frame is known.
    resize(WindowSize);
    setMinimumSize(ControlsSize);
}

bool MainWindow::askForFile(const QString& asking)
{
    return fileDialog_.execute(asking) && !fileDialog_.fileName().isEmpty();
}

void MainWindow::comeBack(QPushButton* opener, const QString& told)
{
    teller_->tell(opener, told);
    opener->setFocus(Qt::OtherFocusReason);
    compat::giveWindowBack(this);
}

void MainWindow::loadMap()
{
    if (!askForFile(QStringLiteral("Otevřít mapu"))) {
        comeBack(loadMapButton_);
        return;
    }
    const std::optional<QString> failure =
        failureOf([&] { race::loadMap(state_, board_, pathBytes(fileDialog_.fileName())); });
    mapShown_ = !failure;
    carSquares_.clear();
    carPosition_.clear();
    describeBoard();
    // The board shows what was painted before the box, failed or not.
    boardView_->update();
    if (failure) {
        showError(*failure, loadMapButton_);
        return;
    }
    comeBack(loadMapButton_,
             QStringLiteral("Mapa načtena. Řádků: %1, sloupců: %2.").arg(state_.Rows).arg(state_.Cols));
}

void MainWindow::loadTrack()
{
    if (!askForFile(QStringLiteral("Otevřít trať"))) {
        comeBack(loadTrackButton_);
        return;
    }
    ListWidgetMoveList moves(moveList_);
    const std::optional<QString> failure =
        failureOf([&] { race::replayTrack(state_, board_, moves, pathBytes(fileDialog_.fileName())); });
    const QString last = QString::fromStdString(moves.last());
    showReplay(moves.moves(), last);
    QString told = QStringLiteral("Přidáno tahů: %1").arg(moves.moves());
    if (moves.moves() > 0)
        told += QStringLiteral(", auto skončilo na %1, zastavení na zdi: %2")
                    .arg(carPlace())
                    .arg(moves.wallStops());
    told += u'.';
    if (failure) {
        // After the box, what the replay did before it failed.
        showError(*failure, loadTrackButton_,
                  moves.moves() > 0 ? QStringLiteral("Trať přehrána jen zčásti. ") + told : QString());
        return;
    }
    comeBack(loadTrackButton_, QStringLiteral("Trať přehrána. ") + told);
}

void MainWindow::showReplay(int moves, const QString& last)
{
    for (int k = 2; k <= moves + 1; ++k)
        carSquares_.add(race::carSquare(board_.width(), board_.height(), state_.PathX[k], state_.PathY[k],
                                        state_.Rows, state_.Cols));
    if (moves > 0) {
        carPosition_ = last;
        carOffBoard_ = !state_.isOnMap(state_.PathX[moves + 1], state_.PathY[moves + 1]);
    }
    describeBoard();
    boardView_->update();
    // The newest line is the list's current one, which the list reads first
    // when it takes the focus; not selected, so the screen shows no change.
    if (moveList_->count() > 0)
        moveList_->selectionModel()->setCurrentIndex(moveList_->model()->index(moveList_->count() - 1, 0),
                                                     QItemSelectionModel::NoUpdate);
    moveList_->scrollToBottom();
}

void MainWindow::describeBoard()
{
    if (!mapShown_) {
        boardView_->describe(QStringLiteral("Zatím není načtena žádná mapa."), false);
        return;
    }
    QString description =
        QStringLiteral("Řádků: %1, sloupců: %2, start: %3.")
            .arg(state_.Rows)
            .arg(state_.Cols)
            .arg(QString::fromStdString(race::listLine(state_.StartX, state_.StartY, state_.Rows)));
    if (!carPosition_.isEmpty())
        description += QStringLiteral(" Auto: %1, čtverců: %2.").arg(carPlace()).arg(carSquares_.count());
    boardView_->describe(description, true);
}

QString MainWindow::carPlace() const
{
    return carOffBoard_ ? carPosition_ + QStringLiteral(" mimo desku") : carPosition_;
}

std::optional<QString> MainWindow::failureOf(const std::function<void()>& command)
{
    try {
        command();
    } catch (const race::CommandError& error) {
        return QString::fromUtf8(QByteArray::fromStdString(error.message()));
    } catch (const std::bad_alloc&) {
        return QStringLiteral("Out of memory");
    } catch (const std::exception& error) {
        return QString::fromUtf8(error.what());
    }
    return std::nullopt;
}

void MainWindow::showError(const QString& message, QPushButton* opener, const QString& told)
{
    ErrorBox box(this, message);
    box.exec();
    comeBack(opener, told);
}

bool MainWindow::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    switch (event->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
        if (!frameFitted_ && isVisible())
            fitFrame();
        break;
    default: break;
    }
    return handled;
}

void MainWindow::fitFrame()
{
    QSize frame = frameOf(this);
    if (frame.width() <= 0 && frame.height() <= 0) {
        if (!compositorDrawsFrames())
            return;
        frame = AssumedFrame;
    }
    frameFitted_ = true;
    resize((WindowSize - frame).expandedTo(ControlsSize));
}

} // namespace ui
