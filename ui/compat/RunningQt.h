#pragma once

namespace ui::compat {

// Whether the Qt that runs is major.minor or later, whichever Qt the program
// was built with: apt may bring a later one.
bool runsQtFrom(int major, int minor);

} // namespace ui::compat
