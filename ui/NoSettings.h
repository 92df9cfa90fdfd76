#pragma once

namespace ui {

// Points every QSettings location (user and system scope, native and INI
// format) at /dev/null, under which no file can exist or be created, so
// that nothing in the program (Qt's file dialog keeps a history there)
// reads or writes a settings file. Affects QSettings objects created
// afterwards; safe to call more than once.
void disableSettingsFiles();

} // namespace ui
