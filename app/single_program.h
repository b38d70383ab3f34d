// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>

class QLocalSocket;

namespace tallowick {

// One program per player and data folder. The first start holds a lock in
// the data folder and listens on a local socket named for the user and the
// folder; a second start finds the lock held, asks the first to come to the
// front and ends, touching nothing else.
//
// The socket, not the lock, says whether a first program runs: a lock that
// no program listens behind (left by a run that was killed or lost its
// power, written by another machine sharing the folder, empty or spoiled)
// is removed and taken, so the program always starts. Only a program that
// takes the connection and then stays silent makes a start give up.
class SingleProgram : public QObject {
    Q_OBJECT

public:
    explicit SingleProgram(const QString& dataFolder);
    ~SingleProgram() override;

    enum class Start {
        // This is the program; `BringToFront` is called on each later start.
        First,
        // The running program came to the front: this start ends.
        HandedOver,
        // A program took the connection but did not answer in time.
        NotAnswering,
    };
    Start Begin(std::function<void()> bringToFront);

    // How long a second start waits for the first to answer.
    static constexpr int PatienceMilliseconds = 5000;
    // How long a lock may stand with no program listening behind it before
    // it is taken: a first start listens a moment after it locks.
    static constexpr int ListeningMilliseconds = 1500;

    // What went wrong as the program began (a lock it could not take, a
    // socket it could not listen on), for the standard error; empty when
    // nothing did.
    const QString& Trouble() const { return trouble_; }

private:
    enum class Holder { Absent, Answered, Silent };
    Start BecomeFirst(std::function<void()> bringToFront);
    Holder AskHolder(qint64 patience) const;
    void Answer(QLocalSocket* socket);

    QString name_;
    QString lockFile_;
    QLockFile lock_;
    QLocalServer server_;
    std::function<void()> bringToFront_;
    QString trouble_;
};

// Said by a second start when the first does not answer.
inline constexpr const char* NotAnsweringText =
    "Tallowick уже запущен, но не отвечает. Подождите, пока он ответит, или закройте его, "
    "затем запустите Tallowick снова.";

} // namespace tallowick
