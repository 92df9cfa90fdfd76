#include "Color.h"
#include "Fixtures.h"
#include "MainWindow.h"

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
        file.write(fixtures::twoLineMap());
        file.close();

        ui::MainWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QCOMPARE(form.devicePixelRatioF(), 2.0);
        form.loadMapFile(path);
        QVERIFY(form.board().hasBitmap());

        const QImage area =
            form.grab(QRect(136, 7, 240, 240)).toImage().convertToFormat(QImage::Format_RGB32);
        QCOMPARE(area.size(), QSize(480, 480));
        const race::Board& board = form.board();
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 240; ++x) {
                const race::Color c = board.pixel(x, y);
                const QRgb expected = qRgb(race::redOf(c), race::greenOf(c), race::blueOf(c));
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        QVERIFY2(area.pixel(2 * x + dx, 2 * y + dy) == expected,
                                 qPrintable(QString("board pixel %1,%2").arg(x).arg(y)));
            }
        // The colour edges worked out by hand stay sharp: "S" ends at board
        // column 79 and "C" begins at 80 (device columns 159 | 160).
        QCOMPARE(area.pixel(159, 0), qRgb(0, 255, 255));
        QCOMPARE(area.pixel(160, 0), qRgb(255, 0, 0));
    }
};

QTEST_MAIN(BoardScaleTest)
#include "BoardScaleTest.moc"
