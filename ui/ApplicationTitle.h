#pragma once

#include <QString>

namespace ui {

// The application title, the error box's caption: the program file's name
// without its folder and without everything from its first "." onward,
// with every letter after the first turned to lower case.
QString applicationTitle(const QString& programFilePath);

// applicationTitle of the running program's own file.
QString applicationTitle();

} // namespace ui
