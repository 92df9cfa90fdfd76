#include "NoSettings.h"
#include "TForm1.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    // The program reads and writes no settings file, Qt's own included.
    ui::disableSettingsFiles();
    ui::TForm1 Form1;
    Form1.show();
    return application.exec();
}
