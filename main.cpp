#include "Application.h"
#include "CommandLineAnswer.h"
#include "MainWindow.h"

int main(int argc, char* argv[])
{
    // --help and --version are answered before Qt starts: no display needed.
    if (const ui::CommandLineAnswer answer(argc, argv); answer.asked())
        return answer.print(stdout);
    ui::Application application(argc, argv);
    ui::MainWindow window;
    window.show();
    // The new window takes the keyboard, also where no window manager hands
    // it over.
    window.activateWindow();
    return ui::Application::exec();
}
