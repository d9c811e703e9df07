/*
 * Opens a database for reading without changing it. openOrRefuse opens a server database in place.
 * For a local file, copyOrRefuse checks it, copies it into a temporary folder and connects to the
 * copy. Either way the connection is made read-only before it opens.
 */
#include "UntouchedDatabase.h"
#include "CommandLine.h"
#include "FileCopy.h"
#include "HeldFiles.h"
#include "OpenFailure.h"
#include "ReadOnlyConnection.h"
#include "TerminalProgress.h"
#include "WriteProtection.h"
#include <QFile>
#include <QFileInfo>

UntouchedDatabase::UntouchedDatabase(QString path) : m_path(std::move(path)) {}

int UntouchedDatabase::copyOrRefuse()
{
    if (missing(m_path))
        return refuseMissing(m_path);
    // A copy of a file an engine has open may miss what it has not written yet.
    if (isLockedByAnEngine(m_path))
        return cli::refuse(kDatabaseInUse);
    // Read from the original before copying, since the copy's mode is changed below.
    m_writeProtected = isWriteProtected(m_path);
    m_folder.emplace();
    if (!m_folder->isValid())
        return cli::refuse(QStringLiteral("Für die Kopie der Datenbank gibt es keinen temporären Ordner: %1")
                               .arg(m_folder->errorString()));
    const QString copy = m_folder->filePath(QFileInfo(m_path).fileName());
    m_folderMark.emplace(m_folder->path());
    m_copyMark.emplace(copy);
    if (const TFileCopyResult done = copyFileCompletely(m_path, copy); !done.ok())
        return cli::refuse(done.failure);
    // The copy takes the file's mode; the engine must be able to write it.
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    m_connection = std::make_unique<TToolConnection>(copy);
    return cli::Ok;
}

int UntouchedDatabase::openOrRefuse()
{
    if (onServer(m_path)) {
        m_connection = std::make_unique<TToolConnection>(m_path);
    } else if (const int failed = copyOrRefuse(); failed != cli::Ok) {
        return failed;
    }
    // Applied before opening, so even the first transaction only reads.
    makeReadOnly(m_connection->db);
    return m_connection->openOrRefuse();
}

int UntouchedDatabase::openForChecking()
{
    const int opened = openOrRefuse();
    // The note is printed only after a successful open.
    if (opened == cli::Ok && m_writeProtected && !cli::quiet())
        cli::err() << QStringLiteral("Die Datei ist schreibgeschützt; geprüft wird eine Kopie.") << Qt::endl;
    return opened;
}

QString notUpgradedNote()
{
    return QStringLiteral("Die Datei wurde noch nicht auf diese Programmversion aktualisiert; geprüft wurde, was sie enthält.");
}
