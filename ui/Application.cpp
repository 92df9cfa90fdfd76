#include "Application.h"

#include <QIcon>
#include <QImageReader>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QSettings>
#include <QTranslator>

namespace ui {

namespace {

constexpr const char* ApplicationId = "cz.autoautomobil.auto";

// What Qt is given as its command line; QApplication keeps a reference to
// both for its whole life.
int qtArgumentCount = 1;
char* qtArguments[] = {nullptr, nullptr};

char** programNameOnly(int argc, char* argv[])
{
    static char fallbackName[] = "auto";
    qtArguments[0] = argc > 0 && argv[0] != nullptr ? argv[0] : fallbackName;
    return qtArguments;
}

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

} // namespace

Application::Application(int argc, char* argv[]) : QApplication(qtArgumentCount, programNameOnly(argc, argv))
{
    setDesktopFileName(QLatin1String(ApplicationId));
    setWindowIcon(applicationIcon());
    // /dev/null is no folder: no settings file can be found or made under it.
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, QStringLiteral("/dev/null"));
    auto* translator = new QTranslator(this);
    if (translator->load(QLocale(), QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        installTranslator(translator);
    else
        delete translator;
}

QString applicationTitle(const QString& programFilePath)
{
    QString name = programFilePath.mid(programFilePath.lastIndexOf(u'/') + 1);
    const qsizetype dot = name.indexOf(u'.');
    if (dot >= 0)
        name.truncate(dot);
    if (name.size() > 1)
        name = name.left(1) + name.mid(1).toLower();
    return name;
}

} // namespace ui
