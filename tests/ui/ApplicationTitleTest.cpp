/*
 * Checks how ui::applicationTitle() turns a program path into a title, with one row of
 * title_data() for each path and its expected result. No QApplication is made, as the path is
 * passed in rather than asked of Qt.
 */
#include "ApplicationTitle.h"

#include <QTest>

class ApplicationTitleTest : public QObject {
    Q_OBJECT

private slots:
    void title_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("lower case stays") << "/usr/bin/auto"
                                          << "auto";
        // The folder goes, AUTO.EXE is cut to AUTO, and the letters after the first are lowered:
        // Auto.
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
        // The first dot is the first character here, so nothing is left before it and the title is
        // empty.
        QTest::newRow("name starting with a dot") << "/x/.HIDDEN"
                                                  << "";
        QTest::newRow("one letter") << "/x/A.OUT"
                                    << "A";
        // Without a slash the whole path is the name: UiWindow, then Uiwindow.
        QTest::newRow("no folder") << "UiWindow.Test"
                                   << "Uiwindow";
    }

    void title()
    {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(ui::applicationTitle(path), title);
    }
};

QTEST_APPLESS_MAIN(ApplicationTitleTest)
#include "ApplicationTitleTest.moc"
