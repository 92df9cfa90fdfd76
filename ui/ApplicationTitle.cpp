/*
 * Works on the path's text alone.
 */
#include "ApplicationTitle.h"

#include <QCoreApplication>

namespace ui {

QString applicationTitle(const QString& programFilePath)
{
    // Without a slash lastIndexOf gives -1, so mid(0) keeps everything; "/opt/AUTO.x.y" becomes
    // "AUTO", then "Auto".
    QString name = programFilePath.mid(programFilePath.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

QString applicationTitle()
{
    return applicationTitle(QCoreApplication::applicationFilePath());
}

} // namespace ui
