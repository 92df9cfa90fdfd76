/*
 * Builds a window of controls at fixed pixel positions and runs the two load commands from their
 * buttons. Each command asks OpenDialog1 for a file, then passes its path with the shared state_,
 * board_ and edit1Text_ to the race code through runCommand(), which turns exceptions into an
 * error box and repaints the board. Separately, event() watches the window being shown, moved and
 * resized until fitFrame() has once allowed for the frame.
 */
#include "TForm1.h"

#include "BoardView.h"
#include "CommandError.h"
#include "ErrorBox.h"
#include "ItemHeightDelegate.h"
#include "ListBoxMoveList.h"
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
// Image1 covers x 136 to 375 and ListBox1 y 104 to 248, so this leaves one pixel beyond each;
// moving either control means changing it.
constexpr QSize ControlsSize(377, 250);

QPushButton* makeButton(const QString& name, const QString& caption, const QRect& geometry, QWidget* parent)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(geometry);
    return button;
}

// Converts to the bytes the file system uses for names, which need not be UTF-8.
std::string pathBytes(const QString& path)
{
    const QByteArray bytes = QFile::encodeName(path);
    return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

} // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent), OpenDialog1(this)
{
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("Auto - automobil"));
    QFont font(QStringLiteral("MS Sans Serif"), 8);
    font.setStyleHint(QFont::SansSerif);
    setFont(font);
    QPalette background = palette();
    background.setColor(QPalette::Window, background.color(QPalette::Button));
    setPalette(background);
    setAutoFillBackground(true);

    Image1 = new BoardView(board_, this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setGeometry(136, 7, 240, 240);

    Button1 =
        makeButton(QStringLiteral("Button1"), QStringLiteral("Načíst mapu"), QRect(24, 8, 75, 25), this);

    Edit1 = new QLineEdit(QStringLiteral("Edit1"), this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    Edit1->setGeometry(152, 264, 9, 21);
    Edit1->hide();

    Button3 = makeButton(QStringLiteral("Button3"), QStringLiteral("Konec"), QRect(24, 72, 75, 25), this);
    Button4 =
        makeButton(QStringLiteral("Button4"), QStringLiteral("Načíst trať"), QRect(24, 40, 75, 25), this);

    OpenDialog1.dialog()->setObjectName(QStringLiteral("OpenDialog1"));

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    ListBox1->setGeometry(8, 104, 121, 145);
    ListBox1->setSortingEnabled(false);
    // The list may measure one row and reuse its height for the rest, so the delegate must not
    // vary it.
    ListBox1->setUniformItemSizes(true);
    ListBox1->setItemDelegate(new ItemHeightDelegate(13, ListBox1));
    ListBox1->setAccessibleName(QStringLiteral("Seznam tahů"));

    // The chain sets the keyboard order, which is not the order on screen: Button3 comes before
    // Button4 although it sits below it. Edit1 is hidden, so Tab passes over it.
    setTabOrder(Button1, Edit1);
    setTabOrder(Edit1, Button3);
    setTabOrder(Button3, Button4);
    setTabOrder(Button4, ListBox1);

    connect(Button1, &QPushButton::clicked, this, &TForm1::Button1Click);
    connect(Button3, &QPushButton::clicked, this, &TForm1::Button3Click);
    connect(Button4, &QPushButton::clicked, this, &TForm1::Button4Click);

    // Without a window manager the outer size is the client size; with one,
    // fitFrame() corrects the size once the frame is known.
    move(200, 140);
    resize(WindowSize);

    FormCreate();
}

void TForm1::FormCreate()
{
    state_.StartX = 0;
    state_.StartY = 0;
}

void TForm1::Button1Click()
{
    // Cancelling, or accepting without a name, leaves the race state and board untouched.
    if (!OpenDialog1.execute() || OpenDialog1.fileName().isEmpty())
        return;
    loadMapFile(OpenDialog1.fileName());
}

void TForm1::Button3Click()
{
    close();
}

void TForm1::Button4Click()
{
    if (!OpenDialog1.execute() || OpenDialog1.fileName().isEmpty())
        return;
    replayTrackFile(OpenDialog1.fileName());
}

void TForm1::loadMapFile(const QString& path)
{
    runCommand([&] { race::loadMap(state_, board_, edit1Text_, pathBytes(path)); });
}

void TForm1::replayTrackFile(const QString& path)
{
    // The adapter can live on the stack because runCommand() finishes the command before it
    // returns.
    ListBoxMoveList moves(ListBox1);
    runCommand([&] { race::replayTrack(state_, board_, edit1Text_, moves, pathBytes(path)); });
}

void TForm1::runCommand(const std::function<void()>& command)
{
    // Stays true until the command returns normally, so a failure with an empty message still
    // brings up the error box.
    bool failed = true;
    QString failure;
    try {
        command();
        failed = false;
    } catch (const race::CommandError& error) {
        failure = QString::fromUtf8(QByteArray::fromStdString(error.message()));
    } catch (const std::bad_alloc&) {
        failure = QStringLiteral("Out of memory");
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    }
    // This only queues a repaint. It runs after failures too, as a command may have changed the
    // board before it threw.
    Image1->update();
    if (failed)
        ErrorBox::show(this, failure);
}

bool TForm1::event(QEvent* event)
{
    // The base class handles the event first, and its result is returned whatever the fitting
    // does.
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

void TForm1::fitFrame()
{
    // The difference is what the frame adds on both sides together. While it is zero the flag
    // stays unset, so a later event tries again.
    const QSize frame = frameGeometry().size() - geometry().size();
    if (frame.width() <= 0 && frame.height() <= 0)
        return;
    // Set before resize(), which can send a Resize event straight back into event() and would
    // otherwise start the fitting again.
    frameFitted_ = true;
    // A frame adding 2 x 30 gives a client size of 399 x 250. One adding 10 x 40 would give 391 x
    // 240, which is raised to 391 x 250, so the outer height becomes 290.
    resize((WindowSize - frame).expandedTo(ControlsSize));
}

} // namespace ui
