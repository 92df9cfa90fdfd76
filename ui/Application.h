#pragma once

#include <QApplication>
#include <QString>

namespace ui {

// The one application object: Qt gets no command-line option, only the
// program's name; the desktop entry and icon are set; no settings file is
// read or written; Qt's own texts are in the user's language.
class Application : public QApplication {
public:
    Application(int argc, char* argv[]);
};

// The application title, the error box's caption: the program file's name
// without its folder and without everything from its first "." onward, with
// every letter after the first turned to lower case.
QString applicationTitle(const QString& programFilePath);

} // namespace ui
