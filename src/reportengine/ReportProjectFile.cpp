/*
 * Lists the four places a report project may lie, in order of preference, and returns the first
 * that is an existing file, falling back to the copy in the program's resources.
 */
#include "ReportProjectFile.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QStringList reportProjectCandidates(const QString &userDataFolder, const QString &programFolder)
{
    const QString name = QStringLiteral("velmora.rav");
    const QDir program(programFolder);
    // cleanPath folds "bin/../share" into the plain share folder, and the ":/" prefix is a Qt
    // resource path.
    return {QDir(userDataFolder).filePath(QStringLiteral("velmora/") + name),
            QDir::cleanPath(program.filePath(QStringLiteral("../share/velmora/") + name)), program.filePath(name),
            QStringLiteral(":/velmora/report/") + name};
}

QString firstReportProject(const QStringList &candidates)
{
    for (const QString &path : candidates)
        if (QFileInfo(path).isFile())
            return path;
    // When none of the candidates is a file, the last one, the built-in path, is returned
    // unchecked.
    return candidates.last();
}

QString reportProjectPath()
{
    return firstReportProject(reportProjectCandidates(
        QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation), QCoreApplication::applicationDirPath()));
}
