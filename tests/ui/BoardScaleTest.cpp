#include "Board.h"
#include "Color.h"
#include "Fixtures.h"
#include "MainWindow.h"
#include "MapLoader.h"
#include "ModalDriver.h"
#include "PictureDifference.h"
#include "RaceState.h"
#include "ReferencePicture.h"
#include "TestMain.h"

#include <QPushButton>

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Run with QT_SCALE_FACTOR=2: every board pixel must be a crisp 2 x 2 block.
class BoardScaleTest : public QObject {
    Q_OBJECT

private slots:
    void boardPixelsAreCrispSquares()
    {
        QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("2"));
        QTemporaryDir dir;
        const QString path = dir.filePath("two.map");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(fixtures::file("two-lines.map"));
        file.close();

        ui::MainWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.devicePixelRatioF(), 2.0);
        ModalDriver driver({steps::typeFileName(path)});
        QTest::mouseClick(form.findChild<QPushButton*>("loadMapButton"), Qt::LeftButton);
        driver.stop();
        QCOMPARE(driver.stepsRun(), 1);
        QVERIFY(driver.unexpected().isEmpty());

        const QImage area =
            form.grab(QRect(136, 7, 240, 240)).toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(area.size(), QSize(480, 480));
        // Each pixel of the board as the race library paints it, twice along
        // and twice down.
        race::RaceState state;
        race::Board board;
        race::loadMap(state, board, QFile::encodeName(path).toStdString());
        std::vector<race::Color> doubled;
        for (int y = 0; y < 480; ++y)
            for (int x = 0; x < 480; ++x)
                doubled.push_back(board.pixel(x / 2, y / 2));
        const std::string difference = pictureDifference(fixtures::picture(area), doubled, 480);
        QVERIFY2(difference.empty(), difference.c_str());
        // The colour edges worked out by hand stay sharp: "S" ends at board
        // column 79 and "C" begins at 80 (device columns 159 | 160).
        QCOMPARE(area.pixel(159, 0), fixtures::qtRgb(reference::Aqua));
        QCOMPARE(area.pixel(160, 0), fixtures::qtRgb(reference::Red));
    }
};

AUTO_TEST_MAIN(BoardScaleTest)
#include "BoardScaleTest.moc"
