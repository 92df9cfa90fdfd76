// Latencies of the real window, started as the program starts it, on the
// xcb platform (tools/run-benchmarks.sh runs it under its private Xvfb).
// Nine rounds, each a click on "Načíst mapu", the dialog, and OK on a map
// file: a 256 x 256 map in the first round and every other round after it,
// a one-row map of 256 cells in the rest. Prints one line per figure:
//   open_first MS   the first click to the dialog's first frame on screen
//   open_later MS   a later click to the dialog's first frame on screen
//   ok_256x256 MS   OK to the board's frame on screen, 256 x 256 map
//   ok_1x256 MS     the same for the one-row map
// A frame is on screen once the widget has been painted, the event that
// painted it (which flushes the window) has returned, and the X server has
// answered a round trip.
#include "Application.h"
#include "MainWindow.h"
#include "ScratchDir.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Rounds = 9;

std::string mapText(int rows, int cols)
{
    static const std::string cells = "..X:C. S..:X";
    std::string text;
    for (int r = 0; r < rows; ++r) {
        for (int i = 0; i < cols; ++i)
            text += cells[static_cast<std::size_t>(i + r) % cells.size()];
        text += '\n';
    }
    return text;
}

// Drives the rounds; as the application's event filter it sees every
// paint, the dialog's nested event loop included.
class RoundDriver : public QObject {
public:
    explicit RoundDriver(QWidget& window) : window_(window) {}

    void startRound()
    {
        waitedFor_ = QStringLiteral("fileDialog");
        started_ = Clock::now();
        // Returns once the dialog's run has ended.
        QTest::mouseClick(window_.findChild<QPushButton*>(QStringLiteral("loadMapButton")), Qt::LeftButton);
    }

    bool eventFilter(QObject* receiver, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !waitedFor_.isEmpty() && receiver->objectName() == waitedFor_) {
            waitedFor_.clear();
            QMetaObject::invokeMethod(this, &RoundDriver::framePainted, Qt::QueuedConnection);
        }
        return false;
    }

private:
    bool bigRound() const { return round_ % 2 == 0; }

    void framePainted()
    {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        std::free(
            xcb_get_input_focus_reply(x11->connection(), xcb_get_input_focus(x11->connection()), nullptr));
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started_).count();
        if (!okPressed_) {
            std::printf("%s %.3f\n", round_ == 0 ? "open_first" : "open_later", ms);
            // The dialog lists its folder meanwhile.
            QTimer::singleShot(300, this, [this] { pressOk(); });
        } else {
            std::printf("%s %.3f\n", bigRound() ? "ok_256x256" : "ok_1x256", ms);
            okPressed_ = false;
            ++round_;
            QTimer::singleShot(200, this, [this] { round_ == Rounds ? QApplication::quit() : startRound(); });
        }
        std::fflush(stdout);
    }

    // Types the map's name into the dialog, waits until OK takes it, then
    // presses OK.
    void pressOk()
    {
        auto* dialog = window_.findChild<QFileDialog*>(QStringLiteral("fileDialog"));
        auto* nameField = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString name = bigRound() ? QStringLiteral("map_256x256.txt") : QStringLiteral("map_1x256.txt");
        if (nameField->text() != name)
            nameField->setText(name);
        QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open);
        if (!ok->isEnabled()) {
            QTimer::singleShot(10, this, [this] { pressOk(); });
            return;
        }
        waitedFor_ = QStringLiteral("boardView");
        okPressed_ = true;
        started_ = Clock::now();
        QTest::mouseClick(ok, Qt::LeftButton);
    }

    QWidget& window_;
    QString waitedFor_; // the object name of the widget whose frame is awaited
    bool okPressed_ = false;
    int round_ = 0;
    Clock::time_point started_;
};

} // namespace

int main(int argc, char* argv[])
{
    ui::Application application(argc, argv);
    // The dialog starts in the current folder: a scratch one holding the two
    // maps alone.
    const ScratchDir files;
    files.write("map_256x256.txt", mapText(256, 256));
    files.write("map_1x256.txt", mapText(1, 256));
    QDir::setCurrent(QString::fromStdString(files.path()));

    ui::MainWindow window;
    window.show();
    window.activateWindow();
    RoundDriver driver(window);
    application.installEventFilter(&driver);
    QTimer::singleShot(500, &driver, [&] { driver.startRound(); });
    const int status = ui::Application::exec();
    QDir::setCurrent(QDir::rootPath());
    return status;
}
