#pragma once

#include <QApplication>
#include <QString>

namespace ui {

// The program's application object, set up as the program runs everywhere:
//  - Qt gets the program's name alone, so none of its command-line options
//    (-platform, -geometry, -style, ...) is taken; its environment settings
//    (QT_QPA_PLATFORM, ...) still apply;
//  - the platform is told the desktop entry (application id
//    "cz.autoautomobil.auto"), so a Wayland desktop shows its icon and name,
//    and every window carries the program's icon (16 to 64 px; larger icons
//    come from the installed theme);
//  - no settings file is read or written, Qt's own (the file dialog's
//    history) included;
//  - Qt's own texts (the file dialog's) are in the user's language where Qt
//    has a translation.
// One per process.
class Application : public QApplication {
public:
    Application(int argc, char* argv[]);
};

// The application title, the error box's caption: the program file's name
// without its folder and without everything from its first "." onward, with
// every letter after the first turned to lower case.
QString applicationTitle(const QString& programFilePath);

} // namespace ui
