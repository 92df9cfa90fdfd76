// The file dialog speaks the user's language: with a Czech locale its
// buttons read in Czech, with the C locale in English.
#include "QtTranslations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLocale>
#include <QPushButton>
#include <QtTest>

class TranslationTest : public QObject {
    Q_OBJECT

private slots:
    void fileDialogButtons_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QString>("open");
        QTest::addColumn<QString>("cancel");
        QTest::newRow("czech") << "cs_CZ" << true << "Otevřít"
                               << "Zrušit";
        QTest::newRow("c_locale") << "C" << false << "Open"
                                  << "Cancel";
    }

    void fileDialogButtons()
    {
        QFETCH(QString, locale);
        QFETCH(bool, installed);
        QFETCH(QString, open);
        QFETCH(QString, cancel);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(ui::installQtTranslations(*QCoreApplication::instance()), installed);

        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        const auto plain = [](QString text) { return text.remove(u'&'); };
        QCOMPARE(plain(buttons->button(QDialogButtonBox::Open)->text()), open);
        QCOMPARE(plain(buttons->button(QDialogButtonBox::Cancel)->text()), cancel);

        for (auto* translator : QCoreApplication::instance()->findChildren<QTranslator*>())
            QCoreApplication::removeTranslator(translator);
    }
};

QTEST_MAIN(TranslationTest)
#include "TranslationTest.moc"
