#include "MainWindow.h"
#include "NoSettings.h"
#include "QtTranslations.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // The program reads and writes no settings file, Qt's own included.
    ui::disableSettingsFiles();
    // The file dialog speaks the user's language where Qt has it.
    ui::installQtTranslations(application);
    ui::MainWindow window;
    window.show();
    return QApplication::exec();
}
