/*
 * Runs a private Firebird server for tests. start() writes a configuration into the temporary
 * folder, with a free loopback port, a local security database and Srp login. It then builds that
 * security database with isql-fb on the embedded engine, launches the server and polls the port
 * until connections succeed. The port is chosen once, in writeConfiguration; databaseName and
 * restart depend on it, and restart reuses the folder's files by calling only stop and launch.
 * Each step reports failure as non-empty German text, and an empty string means success.
 */
#include "FirebirdServer.h"
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <csignal>
#include <sys/prctl.h>

namespace {

// Plugins, messages and character sets of the installed package.
QString libraryFolder()
{
    // The pattern matches multiarch folders such as x86_64-linux-gnu. The first of them that holds
    // a Firebird 3.0 plugins folder is used.
    const QStringList arches = QDir(QStringLiteral("/usr/lib")).entryList({QStringLiteral("*-linux-gnu*")}, QDir::Dirs);
    for (const QString &arch : arches)
        if (QFileInfo::exists(QStringLiteral("/usr/lib/%1/firebird/3.0/plugins").arg(arch)))
            return QStringLiteral("/usr/lib/%1/firebird/3.0").arg(arch);
    // Used when no architecture folder has the plugins.
    return QStringLiteral("/usr/lib/x86_64-linux-gnu/firebird/3.0");
}

QString isql() { return QStringLiteral("/usr/bin/isql-fb"); }

int freeLoopbackPort()
{
    // Listening on port 0 lets the system pick an unused port. The probe closes when the function
    // returns, which frees the port for the server to bind.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// The engine's root for the server and its tools: configuration here,
// plugins, messages and character sets from the installed package.
QProcessEnvironment serverEnvironment(const QString &root)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // FIREBIRD makes the server and isql-fb read firebird.conf and security3.fdb from the
    // temporary root. FIREBIRD_LOCK keeps lock files in the root's lock folder, which
    // writeConfiguration creates.
    env.insert(QStringLiteral("FIREBIRD"), root);
    env.insert(QStringLiteral("FIREBIRD_LOCK"), root + QStringLiteral("/lock"));
    // File names arrive as UTF-8; the server turns them into its locale's
    // character set, so that locale must be UTF-8 (the test's may be missing).
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
    // Credentials from the test's own environment must not reach isql-fb or the server, so only
    // the names and passwords in the scripts count.
    env.remove(QStringLiteral("ISC_USER"));
    env.remove(QStringLiteral("ISC_PASSWORD"));
    return env;
}

bool writeFile(const QString &path, const QByteArray &text)
{
    QFile f(path);
    // Success needs both the open and a complete write. An empty text writes zero bytes and still
    // succeeds, which the empty databases.conf relies on.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(text) == text.size();
}

} // namespace

QString TFirebirdServer::binary() { return QStringLiteral("/usr/sbin/firebird"); }

bool TFirebirdServer::installed() { return QFileInfo(binary()).isExecutable() && QFileInfo(isql()).isExecutable(); }

TFirebirdServer::TFirebirdServer(const QStringList &users) : m_users(users) {}

TFirebirdServer::~TFirebirdServer() { stop(); }

QString TFirebirdServer::filePath(const QString &fileName) const { return m_dir.path() + QStringLiteral("/Prüfdaten/") + fileName; }

QString TFirebirdServer::databaseName(const QString &fileName) const
{
    // With port 40123 and root /tmp/x this gives "localhost/40123:/tmp/x/Prüfdaten/a.fdb". Before
    // start the port part is 0.
    return QStringLiteral("localhost/%1:%2").arg(m_port).arg(filePath(fileName));
}

QString TFirebirdServer::writeConfiguration()
{
    const QString root = m_dir.path();
    // Both folders must exist before the engine runs: lock for FIREBIRD_LOCK and Prüfdaten for the
    // test's databases.
    QDir(root).mkpath(QStringLiteral("lock"));
    QDir(root).mkpath(QStringLiteral("Prüfdaten"));
    // Each start picks a new port, and restart keeps this one.
    m_port = freeLoopbackPort();
    const QByteArray conf = QStringLiteral("RemoteServicePort = %1\n"
                                           "RemoteBindAddress = 127.0.0.1\n"
                                           "ServerMode = Super\n"
                                           "SecurityDatabase = %2/security3.fdb\n"
                                           "AuthServer = Srp\n"
                                           "UserManager = Srp\n")
                                .arg(m_port)
                                .arg(root)
                                .toUtf8();
    // An empty databases.conf defines no aliases, so clients reach files only by full path, as
    // databaseName gives them.
    if (!writeFile(root + QStringLiteral("/firebird.conf"), conf) || !writeFile(root + QStringLiteral("/databases.conf"), {}))
        return QStringLiteral("Konfiguration in %1 nicht geschrieben").arg(root);
    const QString library = libraryFolder();
    // The return values of these copies are not checked. Any failure surfaces later, when isql-fb
    // or the server fails.
    for (const char *name : {"plugins.conf", "firebird.msg"})
        QFile::copy(library + u'/' + QLatin1String(name), root + u'/' + QLatin1String(name));
    QFile::link(library + QStringLiteral("/plugins"), root + QStringLiteral("/plugins"));
    // The character sets' module is a copy: the engine finds it again by the
    // path it loaded, which a link would change.
    QDir(root).mkpath(QStringLiteral("intl"));
    QFile::copy(library + QStringLiteral("/intl/libfbintl.so"), root + QStringLiteral("/intl/libfbintl.so"));
    return {};
}

// The security database, built by the embedded engine before the server
// runs: SYSDBA and every user with their passwords.
QString TFirebirdServer::createSecurityDatabase()
{
    const QString root = m_dir.path();
    // SYSDBA owns the new database and then gets its Srp password. Each name from m_users is
    // spliced in unquoted, so it must be a valid SQL identifier.
    QString script = QStringLiteral("CREATE DATABASE '%1/security3.fdb' USER SYSDBA;\n"
                                    "CREATE USER SYSDBA PASSWORD '%2' USING PLUGIN Srp;\n")
                         .arg(root, sysdbaPassword());
    for (const QString &user : m_users)
        script += QStringLiteral("CREATE USER %1 PASSWORD '%2' USING PLUGIN Srp;\n").arg(user, passwordOf(user));
    script += QStringLiteral("COMMIT;\n");
    QProcess tool;
    tool.setProcessEnvironment(serverEnvironment(root));
    // Merged channels let a failure message carry both the normal output and the error output of
    // isql-fb.
    tool.setProcessChannelMode(QProcess::MergedChannels);
    tool.start(isql(), {QStringLiteral("-q")});
    tool.write(script.toUtf8());
    // Closing stdin gives isql-fb end of input, so it exits after COMMIT instead of waiting.
    tool.closeWriteChannel();
    // Three checks must pass: the tool finished within 60 s, it exited with 0, and the database
    // file exists.
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0 || !QFileInfo::exists(root + QStringLiteral("/security3.fdb")))
        return QStringLiteral("Sicherheitsdatenbank nicht angelegt: ") + QString::fromLocal8Bit(tool.readAll());
    return {};
}

bool TFirebirdServer::waitUntilListening(int milliseconds)
{
    QElapsedTimer clock;
    clock.start();
    // Each round tries to connect for up to 200 ms and then sleeps 100 ms. A 20000 ms budget
    // therefore gives roughly 66 attempts, and a server that has exited ends the wait at once.
    while (clock.elapsed() < milliseconds) {
        if (m_server->state() != QProcess::Running)
            return false;
        QTcpSocket socket;
        socket.connectToHost(QHostAddress::LocalHost, static_cast<quint16>(m_port));
        if (socket.waitForConnected(200))
            return true;
        QThread::msleep(100);
    }
    return false;
}

QString TFirebirdServer::start()
{
    if (!m_dir.isValid())
        return QStringLiteral("Kein temporärer Ordner");
    // The security database needs the folders and the configuration written first.
    if (QString failure = writeConfiguration(); !failure.isEmpty())
        return failure;
    if (QString failure = createSecurityDatabase(); !failure.isEmpty())
        return failure;
    return launch();
}

QString TFirebirdServer::restart()
{
    // A port of 0 means writeConfiguration never ran, so there are no files to restart from.
    if (m_port == 0)
        return QStringLiteral("Der Server lief noch nie");
    stop();
    return launch();
}

QString TFirebirdServer::launch()
{
    // This replaces any earlier process object, so callers stop the old one first, as restart
    // does.
    m_server = std::make_unique<QProcess>();
    m_server->setProcessEnvironment(serverEnvironment(m_dir.path()));
    m_server->setProcessChannelMode(QProcess::MergedChannels);
    // The server must not outlive a test that crashes or is killed.
    m_server->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    m_server->start(binary(), {});
    if (!m_server->waitForStarted(10000) || !waitUntilListening(20000)) {
        // The log lies in the root because FIREBIRD points there. If it cannot be opened, readAll
        // adds nothing.
        QFile log(m_dir.path() + QStringLiteral("/firebird.log"));
        log.open(QIODevice::ReadOnly);
        const QString text = QString::fromLocal8Bit(m_server->readAll() + log.readAll());
        // Output is read before stop, because stop destroys m_server.
        stop();
        return QStringLiteral("Der Firebird-Server startet nicht: ") + text;
    }
    return {};
}

bool TFirebirdServer::running() const { return m_server && m_server->state() == QProcess::Running; }

void TFirebirdServer::stop()
{
    if (!m_server)
        return;
    if (m_server->state() != QProcess::NotRunning) {
        m_server->kill(); // the server ignores SIGTERM for long; its files are the test's own
        // Waits up to 10 s so that the port and files are released before a restart launches
        // again.
        m_server->waitForFinished(10000);
    }
    // With m_server null, running() returns false and launch can create a fresh process.
    m_server.reset();
}
