#pragma once

class QObject;
class QString;

namespace ui::compat {

// Tells message to assistive technology as a polite announcement from
// source, where the Qt that runs has announcements (6.8 and later); false
// where it has none, and the caller must tell it another way.
bool announce(QObject* source, const QString& message);

} // namespace ui::compat
