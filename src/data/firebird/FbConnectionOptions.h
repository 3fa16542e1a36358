#pragma once

#include <QString>

// How an attachment reaches its database. The defaults are the system's fixed
// parameters: only the database changes from one connection to another.
struct FbConnectionOptions {
    // "server:path" or "server/port:path" for a server, a plain file path
    // for the embedded engine.
    QString database;
    QString user = QStringLiteral("sysdba");
    QString password = QStringLiteral("qorvendil");
    QString role = QStringLiteral("RoleName");
    // Texts travel as UTF-8; the server transliterates them to and from the
    // database's WIN1252, so stored bytes stay single-byte Windows-1252.
    QString characterSet = QStringLiteral("UTF8");
    int dialect = 3;

    // Seconds an attach may take, the handshake included (0: the client's
    // own default, 180 s).
    int connectTimeoutSeconds = 15;
    // Seconds one call may wait for the server before it is cancelled (0:
    // no limit). A server that does not even take the cancel has the
    // connection closed after the grace below; the call then fails as a lost
    // connection.
    int requestTimeoutSeconds = 0;
    int requestAbortGraceSeconds = 5;
    // Seconds a write transaction waits for a row another transaction holds
    // before it fails with a lock conflict.
    int lockTimeoutSeconds = 5;
};
