#include "Announcement.h"

#include "RunningQt.h"

#include <QAccessible>

namespace ui::compat {

namespace {

// Qt 6.8's QAccessibleAnnouncementEvent as its public header lays it out (Qt
// keeps that layout through Qt 6), for a build against Qt 6.4 that runs on
// 6.8 or later: a Debian 12 build after the upgrade to 13. There Orca 48 may
// present a button with a description it read up to two seconds before.
class AnnouncementOfQt68 : public QAccessibleEvent {
public:
    AnnouncementOfQt68(QObject* object, const QString& message)
        : QAccessibleEvent(object, QAccessible::InvalidEvent), message_(message)
    {
        m_type = static_cast<QAccessible::Event>(0x80D0); // QAccessible::Announcement
    }

protected:
    QString message_;
    int politeness_ = 0; // QAccessible::AnnouncementPoliteness::Polite
};

} // namespace

bool announce(QObject* source, const QString& message)
{
    if (!runsQtFrom(6, 8))
        return false;
    AnnouncementOfQt68 announcement(source, message);
    QAccessible::updateAccessibility(&announcement);
    return true;
}

} // namespace ui::compat
