#include "Application.h"
#include "ModalDriver.h"
#include "OpenFileDialog.h"

#include <QApplication>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// The program reads and writes no settings file, although Qt's file dialog
// keeps its history in QtProject.conf. HOME and XDG_CONFIG_HOME point into
// a private folder (set by main below, before Qt reads them) that holds a
// seeded QtProject.conf naming another folder as the history, the last one
// visited and the only side-bar entry.
namespace {

QTemporaryDir* root = nullptr;

const QByteArray SeededConf = "[FileDialog]\n"
                              "history=file://%1\n"
                              "lastVisited=file://%1\n"
                              "shortcuts=file://%1\n";

QStringList filesUnder(const QString& path)
{
    QStringList files;
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    return files;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class SettingsTest : public QObject {
    Q_OBJECT

private slots:
    void dialogLeavesNoTrace()
    {
        const QString config = root->filePath("config");
        const QString elsewhere = root->filePath("elsewhere");
        const QString work = root->filePath("work");
        QVERIFY(QDir().mkpath(config) && QDir().mkpath(elsewhere) && QDir().mkpath(work) &&
                QDir().mkpath(root->filePath("home/.config")));
        const QByteArray conf = QString::fromLatin1(SeededConf).arg(elsewhere).toUtf8();
        for (const QString& path :
             {config + "/QtProject.conf", root->filePath("home/.config/QtProject.conf")}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(conf);
        }
        QVERIFY(QDir::setCurrent(work));
        const QStringList before = filesUnder(root->path());

        QString startDirectory;
        QStringList history;
        QList<QUrl> sidebar;
        {
            QWidget parent;
            auto dialog = std::make_unique<ui::OpenFileDialog>(&parent);
            // Read as the dialog comes up; a dialog that never comes fails below.
            ModalDriver driver({[&](QDialog* modal) {
                auto* fileDialog = qobject_cast<QFileDialog*>(modal);
                QVERIFY(fileDialog);
                startDirectory = fileDialog->directory().absolutePath();
                history = fileDialog->history();
                sidebar = fileDialog->sidebarUrls();
                auto* edit = fileDialog->findChild<QLineEdit*>("fileNameEdit");
                QVERIFY(edit);
                edit->setText("chosen.txt");
                QTest::keyClick(edit, Qt::Key_Return);
            }});
            QVERIFY(dialog->execute(QStringLiteral("Otevřít mapu")));
            driver.stop();
            QCOMPARE(driver.stepsRun(), 1);
            QVERIFY2(driver.unexpected().isEmpty(), qPrintable(driver.unexpected().join("; ")));
            QCOMPARE(dialog->fileName(), QDir(work).absoluteFilePath("chosen.txt"));
            dialog.reset(); // the dialog's destructor is where Qt saves its history
        }
        QCoreApplication::processEvents();

        // Nothing read: the seeded folder is nowhere, the dialog starts in
        // the current folder.
        QCOMPARE(startDirectory, QDir(work).absolutePath());
        QVERIFY2(!history.contains(elsewhere), qPrintable(history.join(' ')));
        QVERIFY(!sidebar.contains(QUrl::fromLocalFile(elsewhere)));
        QCOMPARE(filesUnder(root->path()), before);
        QCOMPARE(contents(config + "/QtProject.conf"), conf);
        QCOMPARE(contents(root->filePath("home/.config/QtProject.conf")), conf);
    }
};

int main(int argc, char* argv[])
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    root = &dir;
    qputenv("HOME", QFile::encodeName(dir.filePath("home")));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(dir.filePath("config")));
    ui::Application application(argc, argv);
    SettingsTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SettingsTest.moc"
