#include "Application.h"
#include "MainWindow.h"

int main(int argc, char* argv[])
{
    ui::Application application(argc, argv);
    ui::MainWindow window;
    window.show();
    // The new window takes the keyboard, also where no window manager hands
    // it over.
    window.activateWindow();
    return ui::Application::exec();
}
