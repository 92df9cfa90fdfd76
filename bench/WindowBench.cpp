// Window-level latencies of the real window on the xcb platform, set up as
// the program sets itself up (bench/StartupBench.cpp runs it in its private
// Xvfb). Nine rounds, each a click on "Načíst mapu", the dialog, and OK on a
// map file: a 256 x 256 map in the first round and every other round after
// it, a one-row map of 256 cells in the rest. Prints one line per figure:
//   open_first MS   the first click to the dialog's first frame on screen
//   open_later MS   a later click to the dialog's first frame on screen
//   ok_256x256 MS   OK to the board's frame on screen, 256 x 256 map
//   ok_1x256 MS     the same for the one-row map
// A frame is on screen when the paint of the window's expose or update
// request has been flushed and the X server has answered a round trip.
#include "ApplicationIdentity.h"
#include "BoardView.h"
#include "MainWindow.h"
#include "NoSettings.h"
#include "QtTranslations.h"
#include "ScratchDir.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <xcb/xcb.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr int Rounds = 9;

// Settling times: after start-up, before OK (the dialog has listed its
// folder), and between rounds.
constexpr int StartDelayMs = 500;
constexpr int OkDelayMs = 300;
constexpr int RoundDelayMs = 200;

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

// Waits until the X server has handled everything sent so far.
void syncWithServer()
{
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11)
        return;
    xcb_connection_t* connection = x11->connection();
    std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
}

// The application, watching for the frames the rounds wait for: notify()
// sees every event, nested dialog loops included.
class BenchApplication : public QApplication {
public:
    using QApplication::QApplication;

    ui::MainWindow* window = nullptr;
    QString bigMap, rowMap;

    void startRound()
    {
        const bool first = round_ == 0;
        waiting_ = Waiting::Dialog;
        clicked_ = Clock::now();
        firstOpen_ = first;
        // Returns once the dialog's run has ended.
        QTest::mouseClick(window->loadMapButton, Qt::LeftButton);
    }

    bool notify(QObject* receiver, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type == QEvent::Paint && receiver == watchedWidget())
            painted_ = true;
        // A frame is painted while the window handles an expose (sent to its
        // QWindow) or an update request (sent to the top-level widget).
        QWidget* const watched = watchedWidget();
        QWidget* const topLevel = watched ? watched->window() : nullptr;
        QWindow* const watchedWindow = topLevel ? topLevel->windowHandle() : nullptr;
        const bool frame = watchedWindow && (type == QEvent::Expose || type == QEvent::UpdateRequest) &&
                           (receiver == watchedWindow || receiver == topLevel);
        if (frame)
            painted_ = false;
        const bool handled = QApplication::notify(receiver, event);
        if (frame && painted_ && watchedWindow->isExposed())
            framePainted();
        return handled;
    }

private:
    enum class Waiting { Nothing, Dialog, Board };

    // The widget whose frame is waited for: the dialog's window, or the
    // board inside the main window.
    QWidget* watchedWidget() const
    {
        switch (waiting_) {
        case Waiting::Dialog: return window ? window->fileDialog.dialog() : nullptr;
        case Waiting::Board: return window ? window->boardView : nullptr;
        default: return nullptr;
        }
    }

    void framePainted()
    {
        syncWithServer();
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started()).count();
        if (waiting_ == Waiting::Dialog) {
            std::printf("%s %.3f\n", firstOpen_ ? "open_first" : "open_later", ms);
            waiting_ = Waiting::Nothing;
            QTimer::singleShot(OkDelayMs, this, [this] { pressOk(); });
        } else {
            std::printf("%s %.3f\n", bigRound() ? "ok_256x256" : "ok_1x256", ms);
            waiting_ = Waiting::Nothing;
            ++round_;
            if (round_ == Rounds)
                QTimer::singleShot(RoundDelayMs, this, [] { QApplication::quit(); });
            else
                QTimer::singleShot(RoundDelayMs, this, [this] { startRound(); });
        }
        std::fflush(stdout);
    }

    Clock::time_point started() const { return waiting_ == Waiting::Dialog ? clicked_ : ok_; }

    bool bigRound() const { return round_ % 2 == 0; }

    // Types the map's name into the dialog, waits until OK takes it, then
    // presses OK.
    void pressOk()
    {
        QFileDialog* dialog = window->fileDialog.dialog();
        auto* nameField = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        const QString name = bigRound() ? bigMap : rowMap;
        if (nameField->text() != name)
            nameField->setText(name);
        QPushButton* ok = dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open);
        if (!ok->isEnabled()) {
            QTimer::singleShot(10, this, [this] { pressOk(); });
            return;
        }
        waiting_ = Waiting::Board;
        ok_ = Clock::now();
        QTest::mouseClick(ok, Qt::LeftButton);
    }

    Waiting waiting_ = Waiting::Nothing;
    bool painted_ = false;
    bool firstOpen_ = false;
    int round_ = 0;
    Clock::time_point clicked_;
    Clock::time_point ok_;
};

} // namespace

int main(int argc, char* argv[])
{
    BenchApplication application(argc, argv);
    // The dialog starts in the current folder: a scratch one holding the two
    // maps alone.
    const ScratchDir files;
    files.write("map_256x256.txt", mapText(256, 256));
    files.write("map_1x256.txt", mapText(1, 256));
    QDir::setCurrent(QString::fromStdString(files.path()));
    application.bigMap = QStringLiteral("map_256x256.txt");
    application.rowMap = QStringLiteral("map_1x256.txt");

    ui::identifyApplication();
    ui::disableSettingsFiles();
    ui::installQtTranslations(application);
    ui::MainWindow window;
    window.show();
    window.activateWindow();

    application.window = &window;
    QTimer::singleShot(StartDelayMs, &application, [&] { application.startRound(); });
    const int status = QApplication::exec();
    QDir::setCurrent(QDir::rootPath());
    return status;
}
