#include "PrivateServer.h"

#include "TestDatabase.h"

#include <QFile>
#include <QProcess>

#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A port of 127.0.0.1 nobody listens on now.
int freePort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    if (probe < 0)
        return 0;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    int port = 0;
    if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
        ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) == 0)
        port = ntohs(address.sin_port);
    ::close(probe);
    return port;
}

} // namespace

PrivateServer::PrivateServer() : m_root(TestDatabase::fbRoot() + QStringLiteral("/private-XXXXXX"))
{
    m_port = freePort();
    if (!m_root.isValid() || m_port == 0)
        return;
    m_database = m_root.filePath(QStringLiteral("central.fdb"));
    if (!QFile::copy(TestDatabase::fbRoot() + QStringLiteral("/template.fdb"), m_database))
        return;
    QFile::setPermissions(m_database, QFile::ReadOwner | QFile::WriteOwner);
    m_ready = script(QStringLiteral("fb_setup \"$ROOT\" %1").arg(m_port)) && start();
}

PrivateServer::~PrivateServer()
{
    thaw();
    stop();
}

QString PrivateServer::address() const
{
    return QStringLiteral("127.0.0.1/%1").arg(m_port);
}

bool PrivateServer::script(const QString& steps) const
{
    QProcess bash;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ROOT"), m_root.path());
    bash.setProcessEnvironment(env);
    bash.start(
        QStringLiteral("bash"),
        {QStringLiteral("-c"),
         QStringLiteral("source \"%1/scripts/lib.sh\"; %2").arg(QStringLiteral(TVX_SOURCE_DIR), steps)});
    if (!bash.waitForFinished(60000)) {
        bash.kill();
        bash.waitForFinished();
        return false;
    }
    if (bash.exitStatus() != QProcess::NormalExit || bash.exitCode() != 0) {
        qWarning("%s: %s", qPrintable(steps), bash.readAllStandardError().constData());
        return false;
    }
    return true;
}

qint64 PrivateServer::pid() const
{
    QFile f(m_root.filePath(QStringLiteral("server.pid")));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    return f.readAll().trimmed().toLongLong();
}

bool PrivateServer::start()
{
    return script(QStringLiteral("fb_start \"$ROOT\""));
}

bool PrivateServer::stop()
{
    return script(QStringLiteral("fb_stop \"$ROOT\""));
}

bool PrivateServer::freeze()
{
    const qint64 p = pid();
    return p > 0 && ::kill(pid_t(p), SIGSTOP) == 0;
}

bool PrivateServer::thaw()
{
    const qint64 p = pid();
    return p > 0 && ::kill(pid_t(p), SIGCONT) == 0;
}
