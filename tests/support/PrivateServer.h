#pragma once

#include <QString>
#include <QTemporaryDir>

// A Firebird server of one test's own, on a free port of 127.0.0.1, with a
// copy of the template database: a test may stop, start and freeze it
// without touching the server the other suites share.
class PrivateServer {
public:
    PrivateServer();
    ~PrivateServer();
    PrivateServer(const PrivateServer&) = delete;
    PrivateServer& operator=(const PrivateServer&) = delete;

    // The server runs and the database is in place.
    bool ready() const { return m_ready; }

    // "127.0.0.1/<port>": what TORVANEX.INI names as the server.
    QString address() const;
    QString databasePath() const { return m_database; }
    QString connectionString() const { return address() + QLatin1Char(':') + m_database; }

    bool start();
    // Stops the server as a shutdown of its machine does.
    bool stop();
    // The server stops answering while its connections stay open (SIGSTOP),
    // and answers again (SIGCONT).
    bool freeze();
    bool thaw();

private:
    bool script(const QString& steps) const;
    qint64 pid() const;

    QTemporaryDir m_root;
    int m_port = 0;
    QString m_database;
    bool m_ready = false;
};
