// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "single_program.h"

#include "platform/foreground.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalSocket>
#include <QThread>

namespace tallowick {
namespace {

const QByteArray Ask = "show\n";
const QByteArray Shown = "shown\n";

QString UserName() {
    const QString user = qEnvironmentVariable("USER");
    return user.isEmpty() ? qEnvironmentVariable("USERNAME") : user;
}

// The socket's name: the same for every start of one user on one data
// folder, and short, as a Unix socket's path must be.
QString ServerName(const QString& dataFolder) {
    const QByteArray who =
        (UserName() + QLatin1Char('\n') + QDir(dataFolder).absolutePath()).toUtf8();
    const QByteArray hash = QCryptographicHash::hash(who, QCryptographicHash::Sha256).toHex();
    return QStringLiteral("tallowick-") + QString::fromLatin1(hash.left(24));
}

} // namespace

SingleProgram::SingleProgram(const QString& dataFolder)
    : name_(ServerName(dataFolder))
    , lock_(dataFolder + QStringLiteral("/running.lock")) {
    // Only a lock whose process is gone is stale, however old it is.
    lock_.setStaleLockTime(0);
    QDir().mkpath(dataFolder);
}

SingleProgram::~SingleProgram() {
    server_.close();
}

SingleProgram::Start SingleProgram::Begin(std::function<void()> bringToFront) {
    if (!lock_.tryLock(0) && lock_.error() == QLockFile::LockFailedError) {
        return HandOver();
    }
    // Locked, or no lock can be made here (a read-only folder): this is
    // the program, as it was before there was a lock.
    bringToFront_ = std::move(bringToFront);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(name_)) {
        // A socket left by a killed run: the lock says no one listens on it.
        QLocalServer::removeServer(name_);
        server_.listen(name_);
    }
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection()) {
            Answer(socket);
        }
    });
    return Start::First;
}

void SingleProgram::Answer(QLocalSocket* socket) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
        if (!socket->canReadLine()) {
            return;
        }
        if (socket->readLine() == Ask && bringToFront_) {
            bringToFront_();
        }
        socket->write(Shown);
        socket->flush();
        socket->disconnectFromServer();
    });
}

// The first start may hold the lock a moment before it listens: the
// connection is tried again until the patience runs out.
SingleProgram::Start SingleProgram::HandOver() const {
    qint64 pid = 0;
    QString host;
    QString application;
    if (lock_.getLockInfo(&pid, &host, &application)) {
        // Windows lets a program take the foreground only when the one in
        // front allows it.
        AllowForegroundTo(pid);
    }
    const QDeadlineTimer deadline(PatienceMilliseconds);
    QLocalSocket socket;
    while (!deadline.hasExpired()) {
        socket.connectToServer(name_);
        if (socket.waitForConnected(static_cast<int>(deadline.remainingTime()))) {
            break;
        }
        socket.abort();
        QThread::msleep(50);
    }
    if (socket.state() != QLocalSocket::ConnectedState) {
        return Start::NotAnswering;
    }
    socket.write(Ask);
    socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()));
    while (!socket.canReadLine() &&
           socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
    }
    return socket.canReadLine() && socket.readLine() == Shown ? Start::HandedOver
                                                              : Start::NotAnswering;
}

} // namespace tallowick
