#include "NoSettings.h"
#include "QtTranslations.h"
#include "TForm1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // The program reads and writes no settings file, Qt's own included.
    ui::disableSettingsFiles();
    // The file dialog speaks the user's language where Qt has it.
    ui::installQtTranslations(application);
    ui::TForm1 Form1;
    Form1.show();
    return application.exec();
}
