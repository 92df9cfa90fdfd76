/*
 * Sends Qt's own announcement event, which can live on the stack because updateAccessibility()
 * delivers it before returning.
 */
#include "Announcement.h"

#include <QAccessible>

namespace ui::compat {

bool announce(QObject* source, const QString& message)
{
    QAccessibleAnnouncementEvent announcement(source, message);
    announcement.setPoliteness(QAccessible::AnnouncementPoliteness::Polite);
    QAccessible::updateAccessibility(&announcement);
    return true;
}

} // namespace ui::compat
