#include "Fixtures.h"
#include "MainWindow.h"
#include "ModalDriver.h"
#include "TestMain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

// A thousand replays of a 99-move track, each chosen in the file dialog,
// pile up 99 000 list lines; the window must stay responsive.
class StressTest : public QObject {
    Q_OBJECT

private slots:
    void thousandReplays()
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
        const QString trackPath = write("99.trk", track);

        ui::MainWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const auto choose = [&](const char* button, const ModalDriver::Step& answer) {
            ModalDriver driver({answer});
            QTest::mouseClick(form.findChild<QPushButton*>(button), Qt::LeftButton);
            driver.stop();
            return driver.stepsRun() == 1 && driver.unexpected().isEmpty();
        };
        QVERIFY(choose("loadMapButton",
                       steps::typeFileName(write("24x30.map", fixtures::file("start-and-wall-24x30.map")))));

        QElapsedTimer clock;
        clock.start();
        // The track typed once; then the dialog opens on it, and Return takes it.
        QVERIFY(choose("loadTrackButton", steps::typeFileName(trackPath)));
        for (int replay = 1; replay < 1000; ++replay)
            QVERIFY(choose("loadTrackButton", steps::acceptFileDialog()));
        const qint64 replaysMs = clock.elapsed();

        auto* moveList = form.findChild<QListWidget*>("moveList");
        QCOMPARE(moveList->count(), 99000);
        // Move 1: (3, 2), listed 24 - 2 = 22; move 99 (m = 50): (52, 51).
        QCOMPARE(moveList->item(0)->text(), QString("3 , 22"));
        QCOMPARE(moveList->item(98)->text(), QString("52 , -27"));
        QCOMPARE(moveList->item(99)->text(), QString("3 , 22"));
        QCOMPARE(moveList->item(98999)->text(), QString("52 , -27"));

        clock.restart();
        moveList->scrollToBottom();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5000);
        form.repaint();
        bool timerFired = false;
        QTimer::singleShot(0, &form, [&] { timerFired = true; });
        QTRY_VERIFY_WITH_TIMEOUT(timerFired, 2000);
        const qint64 respondMs = clock.elapsed();
        qInfo("1000 replays: %lld ms; events and repaint afterwards: %lld ms", replaysMs, respondMs);
        QVERIFY2(respondMs < 2000, "the window responds at once");
        QVERIFY(moveList->visualItemRect(moveList->item(98999)).intersects(moveList->viewport()->rect()));
    }
};

AUTO_TEST_MAIN(StressTest)
#include "StressTest.moc"
