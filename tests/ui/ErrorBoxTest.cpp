// The error box on a 1024 x 768 screen (the offscreen platform's screen,
// from screen-1024x768.json): its text, at most 512 pixels wide, every
// character of its text in view however long a word, its keys.
#include "ErrorBox.h"
#include "ModalDriver.h"
#include "TestMain.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTest>
#include <QTimer>

namespace {

// Dark pixels of an image of text drawn dark on light.
int ink(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++count;
    return count;
}

// The text drawn on one line, as wide as it takes, in the label's colours.
QImage oneLine(const QString& text, const QFont& font, const QColor& foreground, const QColor& background)
{
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(text) + 20, metrics.height() + 10, QImage::Format_RGB32);
    image.fill(background);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(foreground);
    painter.drawText(10, 5 + metrics.ascent(), text);
    return image;
}

} // namespace

class ErrorBoxTest : public QObject {
    Q_OBJECT

private slots:
    void screen()
    {
        QCOMPARE(QGuiApplication::primaryScreen()->availableGeometry().size(), QSize(1024, 768));
    }

    // The message as the box shows it: "." added after a last character
    // that sorts after ".".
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
        QTest::newRow("'-' sorts before '.'") << "a-"
                                              << "a-";
        QTest::newRow("'!' sorts before '.'") << "Stop!"
                                              << "Stop!";
        QTest::newRow("space sorts before '.'") << "a "
                                                << "a ";
        QTest::newRow("'/' sorts after '.'") << "a/"
                                             << "a/.";
        QTest::newRow("quote sorts before '.'") << "'x'"
                                                << "'x'";
        QTest::newRow("ellipsis sorts after '.'") << "a…"
                                                  << "a….";
        QTest::newRow("Czech letter") << "nejvýše 256 řádků po 256 znacích"
                                      << "nejvýše 256 řádků po 256 znacích.";
        QTest::newRow("empty") << ""
                               << "";
    }

    void text()
    {
        QFETCH(QString, message);
        QFETCH(QString, text);
        const ui::ErrorBox box(nullptr, message);
        auto* label = box.findChild<QLabel*>(QStringLiteral("errorText"));
        QVERIFY(label);
        QCOMPARE(label->text(), text);
    }

    void everyCharacterInView_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("minimumLines");
        QTest::newRow("short") << "File not found" << 1;
        // A 300-character field as the replay reports it: its first 200
        // characters and "…".
        QTest::newRow("long field of digits")
            << "'" + QString(200, u'7') + "…' is not a valid integer value" << 3;
        QTest::newRow("long field of wide letters")
            << "'" + QString(200, u'W') + "…' is not a valid integer value" << 4;
        QTest::newRow("long field between words")
            << "Bad '" + QString(150, u'x') + "' and '" + QString(150, u'y') + "' here" << 3;
        QTest::newRow("many short words") << QString("slovo ").repeated(80).trimmed() << 3;
        QTest::newRow("Czech refusal") << "Mapa je příliš velká: nejvýše 256 řádků po 256 znacích" << 1;
        QTest::newRow("markup stays text")
            << "'<b>" + QString(120, u'b') + "</b>' is not a valid integer value" << 2;
        QTest::newRow("line end in a field") << "'a\nb' is not a valid integer value" << 2;
    }

    void everyCharacterInView()
    {
        QFETCH(QString, message);
        QFETCH(int, minimumLines);
        QWidget parent;
        parent.setGeometry(200, 140, 377, 250);
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));

        ErrorBoxSeen seen;
        QImage drawn;
        QFont font;
        QColor foreground, background;
        int lineHeight = 0;
        ModalDriver driver({[&](QDialog* modal) {
            auto* label = modal->findChild<QLabel*>(QStringLiteral("errorText"));
            QVERIFY(label);
            QVERIFY(QTest::qWaitForWindowExposed(modal));
            drawn = label->grab().toImage();
            font = label->font();
            foreground = label->palette().color(label->foregroundRole());
            background = label->palette().color(label->backgroundRole());
            lineHeight = QFontMetrics(font).lineSpacing();
            steps::readErrorBox (&seen)(modal);
        }});
        ui::ErrorBox box(&parent, message);
        box.exec();
        driver.stop();
        QCOMPARE(driver.stepsRun(), 1);
        QVERIFY(driver.unexpected().isEmpty());

        QCOMPARE(seen.text, message + ".");
        QCOMPARE(seen.labelFormat, Qt::PlainText);
        QVERIFY(seen.criticalIcon);
        QVERIFY(seen.okOnly);
        QVERIFY2(seen.size.width() <= 512, qPrintable(QString("box %1 pixels wide").arg(seen.size.width())));
        QVERIFY(seen.size.height() <= 768);
        QVERIFY(QRect(QPoint(0, 0), seen.size).contains(seen.textArea));
        // The label has the room it asks for ...
        QVERIFY2(seen.textWants.width() <= seen.textArea.width() &&
                     seen.textWants.height() <= seen.textArea.height(),
                 qPrintable(QString("wants %1 x %2, has %3 x %4")
                                .arg(seen.textWants.width())
                                .arg(seen.textWants.height())
                                .arg(seen.textArea.width())
                                .arg(seen.textArea.height())));
        QVERIFY2(
            seen.textArea.height() >= minimumLines * lineHeight,
            qPrintable(QString("%1 pixel rows for %2 lines").arg(seen.textArea.height()).arg(minimumLines)));
        // ... and the label shows as much ink as the text drawn on one line:
        // no character is cut off.
        const int shown = ink(drawn);
        const int all = ink(oneLine(seen.text, font, foreground, background));
        QVERIFY2(all > 0 && qAbs(shown - all) * 50 <= all,
                 qPrintable(QString("%1 dark pixels shown of %2").arg(shown).arg(all)));
    }

    // The box closes by Enter, by Space on its focused OK button and by
    // Escape; Ctrl+C copies its text and leaves it open.
    void keys_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Escape") << int(Qt::Key_Escape);
    }

    void keys()
    {
        QFETCH(int, key);
        QWidget parent;
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        QGuiApplication::clipboard()->clear();
        bool closed = false;
        QString copied;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            if (!QTest::qWaitForWindowActive(box))
                qWarning("the error box did not become active");
            QWidget* focus = QApplication::focusWidget();
            QTest::keyClick(focus, Qt::Key_C, Qt::ControlModifier);
            copied = QGuiApplication::clipboard()->text();
            QVERIFY(box->isVisible());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
            closed = QTest::qWaitFor([box] { return !box->isVisible(); }, 2000);
            if (!closed)
                box->reject();
        });
        ui::ErrorBox box(&parent, "File not found");
        box.exec();
        QVERIFY(closed);
        QCOMPARE(copied, QString("File not found."));
    }

    // To assistive technology the box is an alert named by its caption, as
    // a message box is; its icon is an image named "Chyba", its text a
    // label. (The offscreen platform has no accessibility bridge, so Qt
    // sends no accessibility events here, the box's alert event included.)
    void accessibleAlert()
    {
        QWidget parent;
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        ui::ErrorBox box(&parent, "File not found");
        QAccessibleInterface* alert = QAccessible::queryAccessibleInterface(&box);
        QVERIFY(alert != nullptr);
        QCOMPARE(alert->role(), QAccessible::AlertMessage);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QCOMPARE(alert->text(QAccessible::Name), box.windowTitle());
        QAccessibleInterface* icon =
            QAccessible::queryAccessibleInterface(box.findChild<QLabel*>("errorIcon"));
        QCOMPARE(icon->role(), QAccessible::Graphic);
        QCOMPARE(icon->text(QAccessible::Name), QString("Chyba"));
        QAccessibleInterface* text =
            QAccessible::queryAccessibleInterface(box.findChild<QLabel*>("errorText"));
        QCOMPARE(text->role(), QAccessible::StaticText);
        QCOMPARE(text->text(QAccessible::Name), QString("File not found."));
    }
};

AUTO_TEST_MAIN(ErrorBoxTest)
#include "ErrorBoxTest.moc"
