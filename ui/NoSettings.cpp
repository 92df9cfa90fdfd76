/*
 * Gives each of the four pairs of format and scope the same path, since QSettings keeps one per
 * pair.
 */
#include "NoSettings.h"

#include <QSettings>

namespace ui {

void disableSettingsFiles()
{
    const QString nowhere = QStringLiteral("/dev/null");
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, nowhere);
}

} // namespace ui
