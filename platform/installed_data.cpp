#include "platform/installed_data.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

std::string InstalledDataFolder() {
    if (!QCoreApplication::instance())
        return {};
    // The path from the program's folder to its data, from the install layout of the build.
    const QString folder = QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                           QLatin1Char('/') + QLatin1String(CARTELA_DATA_FROM_PROGRAM));
    return QFile::encodeName(folder).toStdString();
}
