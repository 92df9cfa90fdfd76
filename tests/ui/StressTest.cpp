#include "Board.h"
#include "Fixtures.h"
#include "MainWindow.h"
#include "MapLoader.h"
#include "ModalDriver.h"
#include "MoveList.h"
#include "RaceState.h"
#include "TestMain.h"
#include "TrackReplay.h"

#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>
#include <string>

namespace {

// Lines the race library lists, appended to the window's list as its own
// replays append them.
class AppendToList : public race::MoveList {
public:
    explicit AppendToList(QListWidget* list) : list_(list) {}
    void append(const std::string& line, int, bool) override { list_->addItem(QString::fromStdString(line)); }

private:
    QListWidget* list_;
};

} // namespace

// 999 replays of a 99-move track, run by the race library into the
// window's list, then one more chosen in the file dialog: with 99 000 list
// lines the window must stay responsive.
class StressTest : public QObject {
    Q_OBJECT

private slots:
    void fullListStaysResponsive()
    {
        QTemporaryDir dir;
        auto write = [&](const QString& name, const QByteArray& bytes) {
            QFile file(dir.filePath(name));
            if (!file.open(QIODevice::WriteOnly))
                qFatal("cannot write");
            file.write(bytes);
            return file.fileName();
        };
        // Odd moves accelerate by (1, 1), even ones brake by (-1, -1): after
        // moves 2m - 1 and 2m the car stands at (2 + m, 1 + m).
        QByteArray track;
        for (int move = 1; move <= 99; ++move)
            track += move % 2 ? "1 , 1\n" : "-1 , -1\n";
        const QString mapPath = write("24x30.map", fixtures::file("start-and-wall-24x30.map"));
        const QString trackPath = write("99.trk", track);

        ui::MainWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const auto choose = [&](const char* button, const QString& path) {
            ModalDriver driver({steps::typeFileName(path)});
            QTest::mouseClick(form.findChild<QPushButton*>(button), Qt::LeftButton);
            driver.stop();
            return driver.stepsRun() == 1 && driver.unexpected().isEmpty();
        };
        QVERIFY(choose("loadMapButton", mapPath));

        auto* moveList = form.findChild<QListWidget*>("moveList");
        QElapsedTimer clock;
        clock.start();
        {
            auto state = std::make_unique<race::RaceState>(); // Map alone is 256 KiB
            race::Board board;
            AppendToList lines(moveList);
            race::loadMap(*state, board, QFile::encodeName(mapPath).toStdString());
            for (int replay = 1; replay < 1000; ++replay)
                race::replayTrack(*state, board, lines, QFile::encodeName(trackPath).toStdString());
        }
        const qint64 fillMs = clock.restart();
        QVERIFY(choose("loadTrackButton", trackPath));
        const qint64 dialogMs = clock.elapsed();

        QCOMPARE(moveList->count(), 99000);
        // Move 1: (3, 2), listed 24 - 2 = 22; move 99 (m = 50): (52, 51).
        QCOMPARE(moveList->item(0)->text(), QString("3 , 22"));
        QCOMPARE(moveList->item(98)->text(), QString("52 , -27"));
        QCOMPARE(moveList->item(98901)->text(), QString("3 , 22"));
        QCOMPARE(moveList->item(98999)->text(), QString("52 , -27"));

        clock.restart();
        moveList->scrollToBottom();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5000);
        form.repaint();
        bool timerFired = false;
        QTimer::singleShot(0, &form, [&] { timerFired = true; });
        QTRY_VERIFY_WITH_TIMEOUT(timerFired, 2000);
        const qint64 respondMs = clock.elapsed();
        qInfo("999 replays: %lld ms; one through the dialog: %lld ms; events and repaint afterwards: %lld ms",
              fillMs, dialogMs, respondMs);
        QVERIFY2(respondMs < 2000, "the window responds at once");
        QVERIFY(moveList->visualItemRect(moveList->item(98999)).intersects(moveList->viewport()->rect()));
    }
};

AUTO_TEST_MAIN(StressTest)
#include "StressTest.moc"
