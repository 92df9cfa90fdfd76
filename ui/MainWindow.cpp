#include "MainWindow.h"

#include "BoardView.h"
#include "CommandError.h"
#include "ErrorBox.h"
#include "ItemHeightDelegate.h"
#include "ListWidgetMoveList.h"
#include "MapLoader.h"
#include "TrackReplay.h"

#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <new>

namespace ui {

namespace {

// The window's outer size, and the client size its visible controls need
// (the board's right edge and the move list's bottom edge).
constexpr QSize WindowSize(401, 280);
constexpr QSize ControlsSize(377, 250);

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

MainWindow::MainWindow(QWidget* parent) : QWidget(parent), fileDialog(this)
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

    boardView = new BoardView(board_, this);
    boardView->setObjectName(QStringLiteral("boardView"));
    boardView->setGeometry(136, 7, 240, 240);

    loadMapButton = makeButton(QStringLiteral("loadMapButton"), QStringLiteral("Načíst mapu"),
                               QRect(24, 8, 75, 25), this);

    quitButton =
        makeButton(QStringLiteral("quitButton"), QStringLiteral("Konec"), QRect(24, 72, 75, 25), this);
    loadTrackButton = makeButton(QStringLiteral("loadTrackButton"), QStringLiteral("Načíst trať"),
                                 QRect(24, 40, 75, 25), this);

    moveList = new QListWidget(this);
    moveList->setObjectName(QStringLiteral("moveList"));
    moveList->setGeometry(8, 104, 121, 145);
    moveList->setSortingEnabled(false);
    moveList->setUniformItemSizes(true);
    moveList->setItemDelegate(new ItemHeightDelegate(13, moveList));
    moveList->setAccessibleName(QStringLiteral("Seznam tahů"));

    setTabOrder(loadMapButton, quitButton);
    setTabOrder(quitButton, loadTrackButton);
    setTabOrder(loadTrackButton, moveList);

    connect(loadMapButton, &QPushButton::clicked, this, &MainWindow::loadMap);
    connect(quitButton, &QPushButton::clicked, this, &MainWindow::quit);
    connect(loadTrackButton, &QPushButton::clicked, this, &MainWindow::loadTrack);

    // Without a window manager the outer size is the client size; with one,
    // fitFrame() corrects the size once the frame is known.
    move(200, 140);
    resize(WindowSize);
    // Smaller would cut controls off; larger keeps them in their places.
    setMinimumSize(ControlsSize);

    resetStartCell();
    // A line field lays out its text as it is made, which loads the window's
    // font; made from the event loop, it leaves that to the first paint, and
    // the window is created and mapped meanwhile.
    QMetaObject::invokeMethod(this, &MainWindow::addLineField, Qt::QueuedConnection);
}

void MainWindow::addLineField()
{
    lineField = new QLineEdit(this);
    lineField->setObjectName(QStringLiteral("lineField"));
    lineField->setGeometry(152, 264, 9, 21);
    lineField->hide();
    setTabOrder(loadMapButton, lineField);
    setTabOrder(lineField, quitButton);
}

void MainWindow::resetStartCell()
{
    state_.StartX = 0;
    state_.StartY = 0;
}

bool MainWindow::askForFile(QPushButton* opener)
{
    const bool chosen = fileDialog.execute() && !fileDialog.fileName().isEmpty();
    // The keyboard goes back to the window and to the button that asked,
    // also with no window manager to hand it back.
    activateWindow();
    opener->setFocus(Qt::OtherFocusReason);
    return chosen;
}

void MainWindow::loadMap()
{
    if (askForFile(loadMapButton))
        loadMapFile(fileDialog.fileName());
}

void MainWindow::quit()
{
    close();
}

void MainWindow::loadTrack()
{
    if (askForFile(loadTrackButton))
        replayTrackFile(fileDialog.fileName());
}

void MainWindow::loadMapFile(const QString& path)
{
    const std::optional<QString> failure =
        failureOf([&] { race::loadMap(state_, board_, lineBuffer_, pathBytes(path)); });
    boardView->update();
    if (failure)
        ErrorBox::show(this, *failure);
}

void MainWindow::replayTrackFile(const QString& path)
{
    ListWidgetMoveList moves(moveList);
    const std::optional<QString> failure =
        failureOf([&] { race::replayTrack(state_, board_, lineBuffer_, moves, pathBytes(path)); });
    boardView->update();
    moveList->scrollToBottom();
    if (failure)
        ErrorBox::show(this, *failure);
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
    const QSize frame = frameGeometry().size() - geometry().size();
    if (frame.width() <= 0 && frame.height() <= 0)
        return;
    frameFitted_ = true;
    resize((WindowSize - frame).expandedTo(ControlsSize));
}

} // namespace ui
