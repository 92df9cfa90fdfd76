#pragma once

namespace ui::compat {

// Whether a closed file dialog is kept until the next one: on Qt 6.8 to 6.10
// (Debian 13, Orca 48) while a screen reader listens. Catching up with the
// dialog's events, Orca 48 asks the dialog again and again; destroyed, it
// answers each with an error and Orca falls seconds behind (destroyed on a
// timer instead, it stalled Orca as long again). Qt 6.11 answers in time.
bool keepsClosedDialog();

} // namespace ui::compat
