#include "MainWindow.h"

#include "BoardView.h"
#include "CommandError.h"
#include "ErrorBox.h"
#include "MapLoader.h"
#include "MoveList.h"
#include "TrackReplay.h"
#include "WaylandShell.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QEvent>
#include <QFile>
#include <QLibraryInfo>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QVersionNumber>

#include <algorithm>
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
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// How long after a command's outcome a moving focus takes it along: Orca 43
// reads a control's description when it presents the control, and falls up
// to seconds behind after a dialog.
constexpr qint64 ToldCarriedFor = 2000; // ms
#endif

// The replay's moves as lines appended to the list; nothing is removed.
// Counts the lines it appended and keeps the last one.
class ListWidgetMoveList : public race::MoveList {
public:
    explicit ListWidgetMoveList(QListWidget* list) : list_(list) {}

    void append(const std::string& line) override
    {
        last_ = QString::fromLatin1(line.data(), static_cast<qsizetype>(line.size()));
        list_->addItem(last_);
        ++appended_;
    }

    int appended() const { return appended_; }
    const QString& last() const { return last_; }

private:
    QListWidget* list_;
    int appended_ = 0;
    QString last_;
};

// A position as the move list writes it: the column, " , ", the rows less
// the row.
QString listPosition(std::int32_t col, std::int32_t row, std::int32_t rows)
{
    return QStringLiteral("%1 , %2").arg(col).arg(static_cast<qint64>(rows) - row);
}

// How many of the replay's appended positions (PathX/PathY entries 2 up to
// appended + 1) are walls, where the car stopped.
int wallStops(const race::RaceState& state, int appended)
{
    int stops = 0;
    for (int k = 2; k <= appended + 1 && k < race::RaceState::PathSize; ++k)
        stops += state.isWall(state.PathX[k], state.PathY[k]) ? 1 : 0;
    return stops;
}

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

// Qt's accessibility bridge reaches the accessibility bus only after the
// event loop has started, and drops every event before that: a window
// already active by then is told again, once, as activated and with its
// focus, so that a screen reader says where the keyboard is.
// Owned by the window, so that it is gone with it.
class FocusRetold : public QObject, public QAccessible::ActivationObserver {
public:
    explicit FocusRetold(QWidget* window) : QObject(window), window_(window)
    {
        QAccessible::installActivationObserver(this);
    }
    ~FocusRetold() override { QAccessible::removeActivationObserver(this); }
    FocusRetold(const FocusRetold&) = delete;
    FocusRetold& operator=(const FocusRetold&) = delete;
    FocusRetold(FocusRetold&&) = delete;
    FocusRetold& operator=(FocusRetold&&) = delete;

    void accessibilityActiveChanged(bool active) override
    {
        if (!active || told_)
            return;
        told_ = true;
        // Queued: the bridge starts sending only after this call returns.
        QMetaObject::invokeMethod(
            window_,
            [window = window_] {
                QWidget* focus = QApplication::focusWidget();
                if (!window->isActiveWindow() || focus == nullptr)
                    return;
                QAccessible::State activated;
                activated.active = true;
                QAccessibleStateChangeEvent active(window, activated);
                QAccessible::updateAccessibility(&active);
                QAccessibleEvent told(focus, QAccessible::Focus);
                QAccessible::updateAccessibility(&told);
            },
            Qt::QueuedConnection);
    }

private:
    QWidget* window_;
    bool told_ = false;
};

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
// Qt 6.8's QAccessibleAnnouncementEvent, laid out as its public header has it
// (Qt keeps that layout through Qt 6): sent only where Qt 6.8 or later runs,
// whose accessibility bridge reads it. A Debian 12 build runs there after the
// upgrade to 13, where Orca 48 may present a button with a description it
// read up to two seconds before. Goes with the Debian 12 builds.
class AnnouncementOfQt68 : public QAccessibleEvent {
public:
    AnnouncementOfQt68(QObject* object, const QString& message)
        : QAccessibleEvent(object, QAccessible::InvalidEvent), message_(message)
    {
        m_type = static_cast<QAccessible::Event>(0x80D0); // QAccessible::Announcement
    }

protected:
    QString message_;
    int politeness_ = 0; // QAccessible::AnnouncementPoliteness::Polite
};

bool runsQt68()
{
    return QLibraryInfo::version() >= QVersionNumber(6, 8);
}
#endif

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
    new FocusRetold(this);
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
    moveList_->setAccessibleDescription(
        QStringLiteral("Místo auta po každém tahu: sloupec , řádek na desce počítaný shora."));

    loadMapButton_->installEventFilter(this);
    loadTrackButton_->installEventFilter(this);
    moveList_->installEventFilter(this);
    describeBoard();

    setTabOrder(loadMapButton_, quitButton_);
    setTabOrder(quitButton_, loadTrackButton_);
    setTabOrder(loadTrackButton_, moveList_);

    connect(loadMapButton_, &QPushButton::clicked, this, &MainWindow::loadMap);
    connect(quitButton_, &QPushButton::clicked, this, &QWidget::close);
    connect(loadTrackButton_, &QPushButton::clicked, this, &MainWindow::loadTrack);
    connect(moveList_->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &MainWindow::forgetDescribedLine);
#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
    connect(qApp, &QApplication::focusChanged, this, &MainWindow::carryTold);
#endif

    // At (200, 140), unless the screen is too small for it there (a laptop's
    // at scale 2): then it moves in just enough to show whole.
    const QRect available = screen()->availableGeometry();
    QRect outer(QPoint(200, 140), WindowSize);
    outer.moveRight(std::min(outer.right(), available.right()));
    outer.moveBottom(std::min(outer.bottom(), available.bottom()));
    outer.moveLeft(std::max(outer.left(), available.left()));
    outer.moveTop(std::max(outer.top(), available.top()));
    move(outer.topLeft());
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
    opener->setAccessibleDescription(told);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (!told.isEmpty()) {
        QAccessibleAnnouncementEvent announcement(opener, told);
        announcement.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
        QAccessible::updateAccessibility(&announcement);
    }
#else
    carrier_ = nullptr;
    if (runsQt68()) {
        // Announced, as by a build for Qt 6.8: nothing to carry along.
        told_.clear();
        if (!told.isEmpty()) {
            AnnouncementOfQt68 announcement(opener, told);
            QAccessible::updateAccessibility(&announcement);
        }
    } else {
        told_ = told;
        toldAt_.start();
    }
#endif
    opener->setFocus(Qt::OtherFocusReason);
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    // Qt 6.4 drops a window activation that arrives while a popup is open,
    // such as the file dialog's name completer, which closes only after the
    // dialog: the window keeps the platform's focus but is not active.
    if (QGuiApplication::focusWindow() == windowHandle() && QApplication::activeWindow() != this) {
        QApplication::setActiveWindow(this);
        return;
    }
#endif
    // Also gives the keyboard back where no window manager does.
    activateWindow();
}

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)
MainWindow::~MainWindow()
{
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void MainWindow::carryTold(QWidget* old, QWidget* now)
{
    // Another window taking the keyboard (a dialog) moves nothing.
    if (now == nullptr || now->window() != this)
        return;
    if (carrier_ != nullptr && old == carrier_)
        carrier_->setAccessibleDescription(carrierOwn_);
    carrier_ = nullptr;
    if (told_.isEmpty() || toldAt_.elapsed() > ToldCarriedFor || old == nullptr || old->window() != this)
        return;
    carrierOwn_ = now->accessibleDescription();
    now->setAccessibleDescription(told_);
    carrier_ = now;
}
#endif

void MainWindow::loadMap()
{
    if (!askForFile(QStringLiteral("Otevřít mapu"))) {
        comeBack(loadMapButton_);
        return;
    }
    const std::optional<QString> failure =
        failureOf([&] { race::loadMap(state_, board_, pathBytes(fileDialog_.fileName())); });
    mapShown_ = !failure;
    carSquares_ = 0;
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
    showReplay(moves.appended(), moves.last());
    if (failure) {
        showError(*failure, loadTrackButton_);
        return;
    }
    comeBack(loadTrackButton_, replayReport(moves.appended(), moves.last()));
}

void MainWindow::showReplay(int appended, const QString& last)
{
    carSquares_ += appended;
    if (appended > 0)
        carPosition_ = last;
    describeBoard();
    boardView_->update();
    // The newest line is the list's current one, which the list reads first
    // when it takes the focus; not selected, so the screen shows no change.
    if (moveList_->count() > 0)
        moveList_->selectionModel()->setCurrentIndex(moveList_->model()->index(moveList_->count() - 1, 0),
                                                     QItemSelectionModel::NoUpdate);
    moveList_->scrollToBottom();
}

QString MainWindow::replayReport(int appended, const QString& last) const
{
    QString told = QStringLiteral("Trať přehrána. Přidáno tahů: %1").arg(appended);
    if (appended > 0)
        told += QStringLiteral(", auto skončilo na %1, zastavení na zdi: %2")
                    .arg(last)
                    .arg(wallStops(state_, appended));
    return told + u'.';
}

void MainWindow::describeBoard()
{
    if (!mapShown_) {
        boardView_->setAccessibleDescription(QStringLiteral("Zatím není načtena žádná mapa."));
        return;
    }
    QString description = QStringLiteral("Řádků: %1, sloupců: %2, start: %3.")
                              .arg(state_.Rows)
                              .arg(state_.Cols)
                              .arg(listPosition(state_.StartX, state_.StartY, state_.Rows));
    if (carSquares_ > 0)
        description += QStringLiteral(" Auto: %1, čtverců: %2.").arg(carPosition_).arg(carSquares_);
    boardView_->setAccessibleDescription(description);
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

void MainWindow::showError(const QString& message, QPushButton* opener)
{
    ErrorBox box(this, message);
    box.exec();
    comeBack(opener);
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

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // The list tells assistive technology of its current line once it has
    // taken the focus (after its own focus event), as it does when the
    // current line changes while it has the focus (QListView::
    // currentChanged), so that entering the list reads that line.
    if (watched == moveList_ && event->type() == QEvent::FocusIn)
        QMetaObject::invokeMethod(this, &MainWindow::tellCurrentLine, Qt::QueuedConnection);
    if (watched == moveList_ && event->type() == QEvent::FocusOut)
        forgetDescribedLine();
    // A command's outcome is told once: it goes when the focus moves from its
    // button to another control; not when another window takes the keyboard.
    if (event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button != nullptr && reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            button->setAccessibleDescription({});
    }
    return QWidget::eventFilter(watched, event);
}

void MainWindow::tellCurrentLine()
{
    if (!moveList_->hasFocus() || !moveList_->currentIndex().isValid())
        return;
    forgetDescribedLine();
    describedLine_ = moveList_->currentIndex();
    moveList_->model()->setData(describedLine_, moveList_->accessibleDescription(),
                                Qt::AccessibleDescriptionRole);
    QAccessibleEvent focus(moveList_, QAccessible::Focus);
    focus.setChild(moveList_->currentIndex().row());
    QAccessible::updateAccessibility(&focus);
}

void MainWindow::forgetDescribedLine()
{
    if (describedLine_.isValid())
        moveList_->model()->setData(describedLine_, QVariant(), Qt::AccessibleDescriptionRole);
    describedLine_ = QPersistentModelIndex();
}

void MainWindow::fitFrame()
{
    QSize frame = frameGeometry().size() - geometry().size();
    if (frame.width() <= 0 && frame.height() <= 0) {
        if (!compositorDrawsFrames())
            return;
        frame = AssumedFrame;
    }
    frameFitted_ = true;
    resize((WindowSize - frame).expandedTo(ControlsSize));
}

} // namespace ui
