#include "MainWindow.h"
#include "ModalDriver.h"
#include "TestMain.h"

#include <QDialog>
#include <QFileDialog>
#include <QPushButton>
#include <QScreen>
#include <QTest>

// Run on a 1280 x 800 screen at QT_SCALE_FACTOR=2: the file dialog, which
// Qt would make taller than the 400 pixels such a screen has, fits within
// its available area with every control in view, and so does the window.
class DialogFitTest : public QObject {
    Q_OBJECT

private:
    // Where the controls of dialog that show lie outside it, by name.
    static QStringList controlsOutside(const QDialog* dialog)
    {
        QStringList outside;
        const QRect inside(QPoint(0, 0), dialog->size());
        for (const QWidget* control : dialog->findChildren<QWidget*>()) {
            if (!control->isVisibleTo(dialog) || control->isWindow())
                continue;
            const QRect place(control->mapTo(dialog, QPoint(0, 0)), control->size());
            if (!inside.contains(place))
                outside << QStringLiteral("%1 %2").arg(control->metaObject()->className(),
                                                       control->objectName());
        }
        return outside;
    }

private slots:
    void screenIsSmall()
    {
        QCOMPARE(qgetenv("QT_SCALE_FACTOR"), QByteArray("2"));
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(640, 400));
        // Qt's own dialog does not fit: what the window must mend.
        QFileDialog plain;
        plain.setOption(QFileDialog::DontUseNativeDialog);
        plain.show();
        QVERIFY(QTest::qWaitForWindowExposed(&plain));
        QVERIFY(plain.frameGeometry().height() > 400);
    }

    // At (200, 140) its bottom would stand at 420: it moves up, not over.
    void windowFits()
    {
        ui::MainWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(
            available.contains(form.frameGeometry()),
            qPrintable(QStringLiteral("%1,%2").arg(form.frameGeometry().x()).arg(form.frameGeometry().y())));
        QCOMPARE(form.frameGeometry().x(), 200);
        QCOMPARE(form.frameGeometry().bottom(), available.bottom());
    }

    // Opened first, and again after it was made larger than the screen.
    void fileDialogFits_data()
    {
        QTest::addColumn<QSize>("madeBefore");
        QTest::newRow("first opened") << QSize();
        QTest::newRow("made larger before") << QSize(900, 700);
    }

    void fileDialogFits()
    {
        QFETCH(QSize, madeBefore);
        ui::MainWindow form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QRect shown;
        QStringList outside;
        std::vector<ModalDriver::Step> steps;
        if (madeBefore.isValid())
            steps.push_back(steps::inspectFileDialog([&](QDialog* dialog) { dialog->resize(madeBefore); }));
        steps.push_back(steps::inspectFileDialog([&](QDialog* dialog) {
            shown = dialog->frameGeometry();
            outside = controlsOutside(dialog);
        }));
        ModalDriver driver(steps);
        for (std::size_t i = 0; i < steps.size(); ++i)
            form.findChild<QPushButton*>("loadMapButton")->click();
        driver.stop();
        QCOMPARE(driver.stepsRun(), static_cast<int>(steps.size()));
        QVERIFY(driver.unexpected().isEmpty());
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        QVERIFY2(available.contains(shown), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                           .arg(shown.x())
                                                           .arg(shown.y())
                                                           .arg(shown.width())
                                                           .arg(shown.height())));
        QVERIFY2(outside.isEmpty(), qPrintable(outside.join(u", ")));
    }
};

AUTO_TEST_MAIN(DialogFitTest)
#include "DialogFitTest.moc"
