#include "RunningQt.h"

#include <QLibraryInfo>
#include <QVersionNumber>
#include <QtGlobal>

#include <cstring>

namespace ui::compat {

bool runsQtFrom(int major, int minor)
{
    return QLibraryInfo::version() >= QVersionNumber(major, minor);
}

bool runsBuiltQt()
{
    return std::strcmp(qVersion(), QT_VERSION_STR) == 0;
}

} // namespace ui::compat
