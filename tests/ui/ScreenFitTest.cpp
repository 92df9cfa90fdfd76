#include "ScreenFit.h"
#include "TestMain.h"

#include <QRect>
#include <QTest>

// A window's or dialog's outer rectangle kept on the screen's available area.
class ScreenFitTest : public QObject {
    Q_OBJECT

private slots:
    void keptOnScreen_data()
    {
        QTest::addColumn<QRect>("outer");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QRect>("kept");
        const QRect screen(0, 0, 1024, 768);
        QTest::newRow("inside stays") << QRect(200, 140, 401, 280) << screen << QRect(200, 140, 401, 280);
        QTest::newRow("off the right edge")
            << QRect(800, 140, 401, 280) << screen << QRect(623, 140, 401, 280);
        QTest::newRow("off the bottom edge")
            << QRect(200, 600, 401, 280) << screen << QRect(200, 488, 401, 280);
        QTest::newRow("above and left") << QRect(-50, -10, 401, 280) << screen << QRect(0, 0, 401, 280);
        // A panel at the top, a screen to the right of another.
        QTest::newRow("area not at the origin")
            << QRect(200, 140, 401, 280) << QRect(1024, 30, 1280, 770) << QRect(1024, 140, 401, 280);
        // Larger than the area: the top left edges show.
        QTest::newRow("wider and taller")
            << QRect(100, 100, 700, 500) << QRect(0, 0, 640, 400) << QRect(0, 0, 700, 500);
        QTest::newRow("just fits") << QRect(5, 5, 640, 400) << QRect(0, 0, 640, 400) << QRect(0, 0, 640, 400);
    }

    void keptOnScreen()
    {
        QFETCH(QRect, outer);
        QFETCH(QRect, available);
        QFETCH(QRect, kept);
        QCOMPARE(ui::keptOnScreen(outer, available), kept);
    }
};

AUTO_TEST_MAIN(ScreenFitTest)
#include "ScreenFitTest.moc"
