#include "single_instance.h"

#include "host/app_identity.h"

#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace fenn::shell {

namespace {

// Long enough for a running instance busy with a large workspace to get to its event loop.
constexpr int kAnswerTimeoutMs = 5000;
// Far above any path; a longer line is not a request of ours and ends the connection.
constexpr qint64 kMaxRequestBytes = 64 * 1024;
const QByteArray kAnswer = "ok\n";

} // namespace

SingleInstance::SingleInstance(QString socketPath, QObject* parent)
    : QObject(parent), m_socketPath(std::move(socketPath)), m_server(new QLocalServer(this))
{
    connect(m_server, &QLocalServer::newConnection, this, &SingleInstance::acceptConnections);
}

Result<bool> SingleInstance::handOverToRunningInstance(const QString& request)
{
    if (send(request))
        return true;
    if (m_server->listen(m_socketPath))
        return false;
    if (m_server->serverError() == QAbstractSocket::AddressInUseError) {
        // Either another launch began listening since the first attempt, or the file is left
        // over from an instance that ended without removing it.
        if (send(request))
            return true;
        QLocalServer::removeServer(m_socketPath);
        if (m_server->listen(m_socketPath))
            return false;
    }
    return fail(m_socketPath.toStdString() + ": " + m_server->errorString().toStdString());
}

bool SingleInstance::send(const QString& request) const
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(kAnswerTimeoutMs))
        return false;
    socket.write(request.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(kAnswerTimeoutMs))
        return false;
    QByteArray answer;
    while (answer.size() < kAnswer.size() && socket.waitForReadyRead(kAnswerTimeoutMs))
        answer += socket.read(kAnswer.size() - answer.size());
    return answer == kAnswer;
}

void SingleInstance::acceptConnections()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            if (socket->bytesAvailable() > kMaxRequestBytes) {
                socket->abort();
                return;
            }
            if (!socket->canReadLine())
                return;
            QByteArray line = socket->readLine();
            line.chop(1);
            socket->write(kAnswer);
            socket->disconnectFromServer(); // after the answer is written
            emit requestReceived(QString::fromUtf8(line));
        });
    }
}

QString defaultInstanceSocketPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + "/" +
           host::kApplicationId + ".socket";
}

} // namespace fenn::shell
