#pragma once

class QWidget;

namespace ui::compat {

// Makes window the active window again after a dialog, with the keyboard,
// also where no window manager gives it back.
void giveWindowBack(QWidget* window);

} // namespace ui::compat
