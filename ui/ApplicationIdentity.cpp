#include "ApplicationIdentity.h"

#include <QGuiApplication>
#include <QImageReader>
#include <QPixmap>
#include <QString>

namespace ui {

QIcon applicationIcon()
{
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64}) {
        // Read as PNG outright: guessing the format would load every image
        // format plugin first.
        QImageReader reader(
            QStringLiteral(":/icons/%1x%1/%2.png").arg(size).arg(QLatin1String(ApplicationId)), "png");
        reader.setAutoDetectImageFormat(false);
        icon.addPixmap(QPixmap::fromImage(reader.read()));
    }
    return icon;
}

void identifyApplication()
{
    QGuiApplication::setDesktopFileName(QLatin1String(ApplicationId));
    QGuiApplication::setWindowIcon(applicationIcon());
}

} // namespace ui
