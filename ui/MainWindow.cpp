#include "MainWindow.h"

#include "BoardView.h"
#include "CommandError.h"
#include "ErrorBox.h"
#include "MapLoader.h"
#include "MoveList.h"
#include "TrackReplay.h"
#include "WaylandCompositor.h"

#include <QEvent>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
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

    void append(const std::string& line) override
    {
        list_->addItem(QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size())));
    }

private:
    QListWidget* list_;
};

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
    setObjectName(QStringLiteral("mainWindow"));
    setWindowTitle(QStringLiteral("Auto - automobil"));
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    font.setStyleHint(QFont::SansSerif);
    setFont(font);
    QPalette background = palette();
    background.setColor(QPalette::Window, background.color(QPalette::Button));
    setPalette(background);
    setAutoFillBackground(true);

    boardView_ = new BoardView(board_, this);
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

    setTabOrder(loadMapButton_, quitButton_);
    setTabOrder(quitButton_, loadTrackButton_);
    setTabOrder(loadTrackButton_, moveList_);

    connect(loadMapButton_, &QPushButton::clicked, this, &MainWindow::loadMap);
    connect(quitButton_, &QPushButton::clicked, this, &QWidget::close);
    connect(loadTrackButton_, &QPushButton::clicked, this, &MainWindow::loadTrack);

    // Without a window manager the outer size is the client size; with one,
    // fitFrame() corrects the size once the frame is known.
    move(200, 140);
    resize(WindowSize);
    setMinimumSize(ControlsSize);
}

bool MainWindow::askForFile(QPushButton* opener)
{
    const bool chosen = fileDialog_.execute() && !fileDialog_.fileName().isEmpty();
    // The keyboard goes back to the window and to the button that asked,
    // also with no window manager to hand it back.
    activateWindow();
    opener->setFocus(Qt::OtherFocusReason);
    return chosen;
}

void MainWindow::loadMap()
{
    if (!askForFile(loadMapButton_))
        return;
    const std::optional<QString> failure =
        failureOf([&] { race::loadMap(state_, board_, lineBuffer_, pathBytes(fileDialog_.fileName())); });
    // The board shows what was painted before the box, failed or not.
    boardView_->update();
    if (failure)
        showError(*failure);
}

void MainWindow::loadTrack()
{
    if (!askForFile(loadTrackButton_))
        return;
    ListWidgetMoveList moves(moveList_);
    const std::optional<QString> failure = failureOf(
        [&] { race::replayTrack(state_, board_, lineBuffer_, moves, pathBytes(fileDialog_.fileName())); });
    // The board and the list's newest line show behind the box, failed or not.
    boardView_->update();
    moveList_->scrollToBottom();
    if (failure)
        showError(*failure);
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

void MainWindow::showError(const QString& message)
{
    ErrorBox box(this, message);
    box.exec();
    // The keyboard goes back to the window, also with no window manager to
    // hand it back.
    activateWindow();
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
    QSize frame = frameGeometry().size() - geometry().size();
    if (frame.width() <= 0 && frame.height() <= 0) {
        if (!WaylandCompositor::drawsFrames())
            return;
        frame = AssumedFrame;
    }
    frameFitted_ = true;
    resize((WindowSize - frame).expandedTo(ControlsSize));
}

} // namespace ui
