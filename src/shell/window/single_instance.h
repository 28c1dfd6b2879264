#pragma once

#include "host/result.h"

#include <QObject>
#include <QString>

class QLocalServer;

namespace fenn::shell {

// One app per user. The first launch listens on a local socket; a later launch hands its
// request over to it and ends. A request is the absolute path of a workspace file to open, or
// the empty text to bring the window forward; it travels as one line of UTF-8 and the running
// instance answers "ok" once it has read it.
class SingleInstance : public QObject
{
    Q_OBJECT
public:
    // `socketPath` names the socket file; defaultInstanceSocketPath() outside tests.
    explicit SingleInstance(QString socketPath, QObject* parent = nullptr);

    // True: a running instance took `request` and this process is done. False: this process
    // is the one instance and now listens (a socket file left by an instance that ended without
    // removing it is replaced). Fails when it can neither hand over nor listen: the process
    // then runs on its own and later launches do not reach it.
    [[nodiscard]] Result<bool> handOverToRunningInstance(const QString& request);

signals:
    void requestReceived(const QString& request);

private:
    bool send(const QString& request) const;
    void acceptConnections();

    QString m_socketPath;
    QLocalServer* m_server;
};

// The socket in the per-user runtime folder ($XDG_RUNTIME_DIR on Linux), named after the app.
QString defaultInstanceSocketPath();

} // namespace fenn::shell
