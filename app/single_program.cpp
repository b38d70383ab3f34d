// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "single_program.h"

#include "platform/foreground.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>
#include <algorithm>

namespace tallowick {
namespace {

const QByteArray Ask = "show\n";
const QByteArray Shown = "shown\n";

// Between two looks for a first program that is starting.
constexpr int LookAgainMilliseconds = 50;
// How long a connection may take to be made: on one machine it is made at
// once or refused at once, unless the first program's queue is full.
constexpr int ConnectingMilliseconds = 250;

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

QString LockTrouble(QLockFile::LockError error) {
    switch (error) {
    case QLockFile::NoError:
    case QLockFile::LockFailedError:
        break;
    case QLockFile::PermissionError:
        return QStringLiteral("the data folder's lock cannot be made there (no permission)");
    case QLockFile::UnknownError:
        return QStringLiteral("the data folder's lock cannot be made there");
    }
    return QStringLiteral("the data folder's lock is held, and no program answers behind it");
}

} // namespace

SingleProgram::SingleProgram(const QString& dataFolder)
    : name_(ServerName(dataFolder))
    , lockFile_(dataFolder + QStringLiteral("/running.lock"))
    , lock_(lockFile_) {
    // A lock is judged by whether a program listens behind it, not by its
    // age: a program may run for weeks.
    lock_.setStaleLockTime(0);
    QDir().mkpath(dataFolder);
}

SingleProgram::~SingleProgram() {
    server_.close();
}

SingleProgram::Start SingleProgram::Begin(std::function<void()> bringToFront) {
    const QDeadlineTimer patience(PatienceMilliseconds);
    QDeadlineTimer listening(ListeningMilliseconds);
    for (;;) {
        // A lock whose process is gone from this machine is taken here.
        if (lock_.tryLock(0)) {
            return BecomeFirst(std::move(bringToFront));
        }
        // Held, by the file: Windows may call another's lock a permission
        // error.
        if (lock_.error() != QLockFile::LockFailedError && !QFileInfo::exists(lockFile_)) {
            // No lock can be made here (a read-only folder): this is the
            // program, as it was before there was a lock.
            trouble_ = LockTrouble(lock_.error());
            return BecomeFirst(std::move(bringToFront));
        }
        qint64 pid = 0;
        QString host;
        QString application;
        if (lock_.getLockInfo(&pid, &host, &application)) {
            // Windows lets a program take the foreground only when the one
            // in front allows it.
            AllowForegroundTo(pid);
        }
        switch (AskHolder(patience.remainingTime())) {
        case Holder::Answered:
            return Start::HandedOver;
        case Holder::Silent:
            return Start::NotAnswering;
        case Holder::Absent:
            break;
        }
        if (listening.hasExpired()) {
            // No program behind the lock: empty or spoiled by a power cut,
            // another machine's, or a process's that is gone.
            lock_.removeStaleLockFile();
            if (lock_.tryLock(0)) {
                return BecomeFirst(std::move(bringToFront));
            }
            if (patience.hasExpired()) {
                trouble_ = LockTrouble(lock_.error());
                return BecomeFirst(std::move(bringToFront));
            }
            // Taken this moment by another start: it may listen yet.
            listening.setRemainingTime(ListeningMilliseconds);
        }
        QThread::msleep(LookAgainMilliseconds);
    }
}

SingleProgram::Start SingleProgram::BecomeFirst(std::function<void()> bringToFront) {
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_.listen(name_)) {
        // Another start that took a lock it thought no one's may be
        // listening already: the player asked for one program.
        if (AskHolder(ConnectingMilliseconds * 4) == Holder::Answered) {
            lock_.unlock();
            return Start::HandedOver;
        }
        // A socket left by a run that ended without closing it.
        QLocalServer::removeServer(name_);
        if (!server_.listen(name_)) {
            const QString listening =
                QStringLiteral("a second start will not find this one: ") + server_.errorString();
            trouble_ = trouble_.isEmpty() ? listening : trouble_ + QStringLiteral("; ") + listening;
        }
    }
    bringToFront_ = std::move(bringToFront);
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

// Absent when nothing takes the connection, or the program behind it goes
// before it answers (it is ending); silent when it takes it and says
// nothing within the patience.
SingleProgram::Holder SingleProgram::AskHolder(qint64 patience) const {
    const QDeadlineTimer deadline(std::max<qint64>(patience, ConnectingMilliseconds));
    QLocalSocket socket;
    socket.connectToServer(name_);
    if (!socket.waitForConnected(ConnectingMilliseconds)) {
        return Holder::Absent;
    }
    socket.write(Ask);
    socket.waitForBytesWritten(static_cast<int>(deadline.remainingTime()));
    while (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState &&
           socket.waitForReadyRead(static_cast<int>(deadline.remainingTime()))) {
    }
    if (socket.canReadLine()) {
        return socket.readLine() == Shown ? Holder::Answered : Holder::Silent;
    }
    return deadline.hasExpired() ? Holder::Silent : Holder::Absent;
}

} // namespace tallowick
