/*
 * Checks that ui::identifyApplication() sets the desktop file name and the window icon but leaves
 * the application's names and title alone. initTestCase() records the names first and only then
 * makes the call; the tests after it compare against that record, fixed values or the files in
 * AUTO_PACKAGING_DIR. The call is made once for the whole run, so the tests share its effect.
 */
#include "ApplicationIdentity.h"
#include "ApplicationTitle.h"
#include "MainWindow.h"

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

// QImage finds images of different formats unequal even where their colours agree, so both sides
// go through one format before they are compared.
QImage rgba(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGBA8888);
}

} // namespace

class ApplicationIdentityTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        nameBefore = QCoreApplication::applicationName();
        displayNameBefore = QGuiApplication::applicationDisplayName();
        titleBefore = ui::applicationTitle();
        // Were an id set already, the later check of it would prove nothing about the call below.
        QVERIFY(QGuiApplication::desktopFileName().isEmpty());
        ui::identifyApplication();
    }

    // The id names the installed desktop entry, metadata and icon.
    void desktopFileNameIsTheInstalledEntry()
    {
        QCOMPARE(QGuiApplication::desktopFileName(), QStringLiteral("cz.autoautomobil.auto"));
        for (const QString& file : {QStringLiteral("cz.autoautomobil.auto.desktop"),
                                    QStringLiteral("cz.autoautomobil.auto.metainfo.xml"),
                                    QStringLiteral("icons/cz.autoautomobil.auto.svg")})
            QVERIFY2(QFileInfo::exists(packagingFile(file)), qPrintable(file));
    }

    void namesAndTitlesUnchanged()
    {
        QCOMPARE(QCoreApplication::applicationName(), nameBefore);
        QCOMPARE(QGuiApplication::applicationDisplayName(), displayNameBefore);
        QCOMPARE(ui::applicationTitle(), titleBefore);
        QCOMPARE(ui::applicationTitle(), QStringLiteral("ui_identity_test"));
        ui::MainWindow window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Auto - automobil"));
    }

    // The window carries the small sizes only; larger ones come from the
    // installed theme icon.
    void iconSizes()
    {
        const QList<QSize> sizes = QGuiApplication::windowIcon().availableSizes();
        QList<QSize> expected;
        for (int size : {16, 22, 24, 32, 48, 64})
            expected << QSize(size, size);
        // Lists compare in order too, so the icon must report its sizes from 16 up to 64.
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
        // The ratio 1.0 asks for exactly size pixels, whatever the screen's scale: 16 must give a
        // 16 x 16 picture.
        const QImage shown = window.windowIcon().pixmap(QSize(size, size), 1.0).toImage();
        QCOMPARE(shown.size(), QSize(size, size));
        QCOMPARE(rgba(shown), rgba(installed));
    }

private:
    QString nameBefore;
    QString displayNameBefore;
    QString titleBefore;
};

QTEST_MAIN(ApplicationIdentityTest)
#include "ApplicationIdentityTest.moc"
