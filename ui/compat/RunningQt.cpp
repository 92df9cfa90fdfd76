/*
 * Compares the loaded library's version number by number, so 6.10 is later than 6.8.
 */
#include "RunningQt.h"

#include <QLibraryInfo>
#include <QVersionNumber>

namespace ui::compat {

bool runsQtFrom(int major, int minor)
{
    return QLibraryInfo::version() >= QVersionNumber(major, minor);
}

} // namespace ui::compat
