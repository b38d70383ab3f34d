// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace tallowick {

// One program per player and data folder. The first start holds a lock in
// the data folder and listens on a local socket named for the user and the
// folder; a second start finds the lock held, asks the first to come to the
// front and ends, touching nothing else. A lock left by a run that was
// killed names a process that is gone: it is taken over.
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
        // A program holds the lock but did not answer in time.
        NotAnswering,
    };
    Start Begin(std::function<void()> bringToFront);

    // How long a second start waits for the first to answer.
    static constexpr int PatienceMilliseconds = 5000;

private:
    void Answer(QLocalSocket* socket);
    Start HandOver() const;

    QString name_;
    QLockFile lock_;
    QLocalServer server_;
    std::function<void()> bringToFront_;
};

// Said by a second start when the first does not answer.
inline constexpr const char* NotAnsweringText =
    "Tallowick уже запущен, но не отвечает. Подождите, пока он ответит, или закройте его, "
    "затем запустите Tallowick снова.";

} // namespace tallowick
