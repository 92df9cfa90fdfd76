/*
 * Checks ui::ErrorBox::textFor(), which adds a full stop to a message only when its last character
 * sorts after the full stop. It is called without a box object, so no QApplication is needed.
 */
#include "ErrorBox.h"

#include <QTest>

class ErrorBoxTextTest : public QObject {
    Q_OBJECT

private slots:
    void text_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("text");
        QTest::newRow("letter") << "File not found"
                                << "File not found.";
        QTest::newRow("digit") << "I/O error 21"
                               << "I/O error 21.";
        QTest::newRow("already a dot") << "Done."
                                       << "Done.";
        // '-' is 0x2D, one below '.' at 0x2E, so nothing is added.
        QTest::newRow("'-' sorts before '.'") << "a-"
                                              << "a-";
        QTest::newRow("'!' sorts before '.'") << "Stop!"
                                              << "Stop!";
        QTest::newRow("space sorts before '.'") << "a "
                                                << "a ";
        // '/' is 0x2F, one above '.', the nearest character that gets a full stop.
        QTest::newRow("'/' sorts after '.'") << "a/"
                                             << "a/.";
        QTest::newRow("quote sorts before '.'") << "'x'"
                                                << "'x'";
        QTest::newRow("ellipsis sorts after '.'") << "a…"
                                                  << "a….";
        QTest::newRow("Czech letter") << "nejvýše 256 řádků po 256 znacích"
                                      << "nejvýše 256 řádků po 256 znacích.";
        // With no last character to compare, the text stays empty and does not become a lone full
        // stop.
        QTest::newRow("empty") << ""
                               << "";
    }

    void text()
    {
        QFETCH(QString, message);
        QFETCH(QString, text);
        QCOMPARE(ui::ErrorBox::textFor(message), text);
    }
};

QTEST_APPLESS_MAIN(ErrorBoxTextTest)
#include "ErrorBoxTextTest.moc"
