#include "Application.h"
#include "MainWindow.h"
#include "TestMain.h"

#include <QApplication>
#include <QFileInfo>
#include <QImage>
#include <QTest>

// AUTO_PACKAGING_DIR: the source folder of the installed desktop entry and icons.

namespace {

QString packagingFile(const QString& name)
{
    return QStringLiteral(AUTO_PACKAGING_DIR "/") + name;
}

QImage rgba(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGBA8888);
}

} // namespace

// The application as the program sets it up (TestMain.h).
class ApplicationTest : public QObject {
    Q_OBJECT

private slots:

    // The id names the installed desktop entry, metadata and icon.
    void desktopFileNameIsTheInstalledEntry()
    {
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("cz.autoautomobil.auto"));
        for (const QString& file : {QStringLiteral("cz.autoautomobil.auto.desktop"),
                                    QStringLiteral("cz.autoautomobil.auto.metainfo.xml"),
                                    QStringLiteral("icons/cz.autoautomobil.auto.svg")})
            QVERIFY2(QFileInfo::exists(packagingFile(file)), qPrintable(file));
    }

    // The names stay Qt's, taken from the program file; the window keeps its
    // own title.
    void namesAndTitlesUnchanged()
    {
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("ApplicationTest"));
        QCOMPARE(QGuiApplication::applicationDisplayName(), QStringLiteral("ApplicationTest"));
        ui::MainWindow window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Auto - automobil"));
    }

    // The error box's caption, from the program file's path.
    void title_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("lower case stays") << "/usr/games/auto"
                                          << "auto";
        QTest::newRow("extension cut, rest lowered") << "/opt/AUTO.EXE"
                                                     << "Auto";
        QTest::newRow("cut at the first dot") << "/home/u/my.prog.bin"
                                              << "my";
        QTest::newRow("first letter kept as it is") << "/x/MY.prog"
                                                    << "My";
        QTest::newRow("mixed case") << "/x/AuToMoBiL"
                                    << "Automobil";
        QTest::newRow("non-ASCII letters lowered") << "/x/ÚLOHA.exe"
                                                   << "Úloha";
        QTest::newRow("digits and signs unchanged") << "/x/CAR-2X_B"
                                                    << "Car-2x_b";
        QTest::newRow("dots in the folder ignored") << "/a.b/c.d/PROG"
                                                    << "Prog";
        QTest::newRow("name starting with a dot") << "/x/.HIDDEN"
                                                  << "";
        QTest::newRow("one letter") << "/x/A.OUT"
                                    << "A";
        QTest::newRow("no folder") << "UiWindow.Test"
                                   << "Uiwindow";
    }

    void title()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(ui::applicationTitle(path), title);
    }

    // The window carries the small sizes only; larger ones come from the
    // installed theme icon.
    void iconSizes()
    {
        const QList<QSize> sizes = QGuiApplication::windowIcon().availableSizes();
        QList<QSize> expected;
        for (int size : {16, 22, 24, 32, 48, 64})
            expected << QSize(size, size);
        QCOMPARE(sizes, expected);
    }

    // The window's icon is, size for size, the installed PNG.
    void iconIsTheInstalledPicture_data()
    {
        QTest::addColumn<int>("size");
        for (int size : {16, 22, 24, 32, 48, 64})
            QTest::addRow("%dx%d", size, size) << size;
    }

    void iconIsTheInstalledPicture()
    {
        QFETCH(int, size);
        const QImage installed(
            packagingFile(QStringLiteral("icons/%1x%1/cz.autoautomobil.auto.png").arg(size)));
        QCOMPARE(installed.size(), QSize(size, size));
        ui::MainWindow window;
        const QImage shown = window.windowIcon().pixmap(QSize(size, size), 1.0).toImage();
        QCOMPARE(shown.size(), QSize(size, size));
        QCOMPARE(rgba(shown), rgba(installed));
    }
};

AUTO_TEST_MAIN(ApplicationTest)
#include "ApplicationTest.moc"
