// The file dialog speaks the user's language: run with a Czech locale its
// buttons read in Czech, with the C locale in English (the test is run
// once with each, see CMakeLists.txt).
#include "TestMain.h"

#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLocale>
#include <QPushButton>

#include <map>
#include <utility>

class TranslationTest : public QObject {
    Q_OBJECT

private slots:
    void fileDialogButtons()
    {
        const std::map<QString, std::pair<QString, QString>> buttonsByLocale = {
            {"cs_CZ", {"Otevřít", "Zrušit"}},
            {"C", {"Open", "Cancel"}},
        };
        const QString locale = QLocale().name();
        QVERIFY2(buttonsByLocale.count(locale) == 1,
                 qPrintable("run with LANG=cs_CZ.UTF-8 or C, not " + locale));
        const auto& [open, cancel] = buttonsByLocale.at(locale);

        QFileDialog dialog;
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        QVERIFY(buttons);
        const auto plain = [](QString text) { return text.remove(u'&'); };
        QCOMPARE(plain(buttons->button(QDialogButtonBox::Open)->text()), open);
        QCOMPARE(plain(buttons->button(QDialogButtonBox::Cancel)->text()), cancel);
    }
};

AUTO_TEST_MAIN(TranslationTest)
#include "TranslationTest.moc"
