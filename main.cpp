#include "ApplicationIdentity.h"
#include "FontConfigWarmUp.h"
#include "MainWindow.h"
#include "NoSettings.h"
#include "QtTranslations.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    // The font configuration loads meanwhile, while the application starts
    // and the window is built and mapped; the window's first paint needs it.
    ui::FontConfigWarmUp fontConfig;
    // The program takes nothing from its command line: Qt gets the program's
    // name alone, so none of its options (-geometry, -platform, -style, ...)
    // is taken. Its environment settings (QT_QPA_PLATFORM, ...) still apply.
    static char fallbackName[] = "auto";
    char* qtArguments[] = {argc > 0 && argv[0] != nullptr ? argv[0] : fallbackName, nullptr};
    int qtArgumentCount = 1;
    QApplication application(qtArgumentCount, qtArguments);
    // The desktop entry and the icon the platform shows for the window.
    ui::identifyApplication();
    // The program reads and writes no settings file, Qt's own included.
    ui::disableSettingsFiles();
    // The file dialog speaks the user's language where Qt has it.
    ui::installQtTranslations(application);
    ui::MainWindow window;
    window.show();
    // The new window takes the keyboard, also where no window manager hands
    // it over.
    window.activateWindow();
    // The event loop's first work, the hidden line field and the first paint,
    // needs the fonts.
    fontConfig.wait();
    return QApplication::exec();
}
