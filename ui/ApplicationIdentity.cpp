#include "ApplicationIdentity.h"

#include <QGuiApplication>
#include <QString>

namespace ui {

QIcon applicationIcon()
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/%2.png").arg(size).arg(QLatin1String(ApplicationId)),
                     QSize(size, size));
    return icon;
}

void identifyApplication()
{
    QGuiApplication::setDesktopFileName(QLatin1String(ApplicationId));
    QGuiApplication::setWindowIcon(applicationIcon());
}

} // namespace ui
