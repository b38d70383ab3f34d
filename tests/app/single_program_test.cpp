// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// A start beside each lock a data folder can hold: only a program that
// takes the connection and stays silent makes it give up; every other lock
// is taken and the start goes on as the program. The locks a live program
// holds come from this test run again as a child ("--hold FOLDER HOW").

#include "app/single_program.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>
#include <memory>

namespace tallowick::test {
namespace {

QString LockFile(const QString& folder) {
    return folder + QStringLiteral("/running.lock");
}

// The child: holds the folder's lock as `how` says, says "ready" and then
// waits to be ended.
int Hold(const QString& folder, const QString& how) {
    std::unique_ptr<SingleProgram> program;
    QLockFile bare(LockFile(folder));
    if (how == QLatin1String("lock-alone")) {
        if (!bare.tryLock(0)) {
            return 2;
        }
    } else {
        program = std::make_unique<SingleProgram>(folder);
        if (program->Begin([] {}) != SingleProgram::Start::First) {
            return 2;
        }
    }
    std::puts("ready");
    std::fflush(stdout);
    if (how == QLatin1String("answering")) {
        return QCoreApplication::exec();
    }
    // Silent: the connection is taken by the system, no answer ever comes.
    // It waits on its input, which ends when the test kills it or ends.
    while (std::getchar() != EOF) {
    }
    return 0;
}

} // namespace

class SingleProgramTest : public QObject {
    Q_OBJECT

private:
    QProcess holder_;

    // Starts the child holding the lock `how`, and waits for it to say it
    // holds it.
    bool StartHolder(const QString& folder, const QString& how) {
        holder_.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("--hold"), folder, how});
        while (!holder_.canReadLine()) {
            if (!holder_.waitForReadyRead(60000)) {
                return false;
            }
        }
        return holder_.readLine().trimmed() == "ready";
    }

    void EndHolder() {
        if (holder_.state() != QProcess::NotRunning) {
            holder_.kill();
            holder_.waitForFinished(60000);
        }
    }

private slots:
    void cleanup() { EndHolder(); }

    void beginsBesideEachLock_data() {
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<int>("wanted");
        const int first = static_cast<int>(SingleProgram::Start::First);
        QTest::newRow("none") << QString() << QByteArray() << first;
        QTest::newRow("killed") << QStringLiteral("killed") << QByteArray() << first;
        // A power cut between making the file and writing it.
        QTest::newRow("empty") << QString() << QByteArray("") << first;
        // A home folder on a network, or a roaming profile.
        QTest::newRow("another machine") << QString()
                                         << QByteArray::number(QCoreApplication::applicationPid()) +
                                                "\ntallowick\nnot-this-machine.example\n"
                                         << first;
        QTest::newRow("garbage") << QString() << QByteArray("\x01\xff\xfe lock\n\n\n\x7f", 13)
                                 << first;
        // A live program's lock is not removed under it, but the start
        // goes on, and says so.
        QTest::newRow("live, no one listening")
            << QStringLiteral("lock-alone") << QByteArray() << first;
        QTest::newRow("live and answering") << QStringLiteral("answering") << QByteArray()
                                            << static_cast<int>(SingleProgram::Start::HandedOver);
        QTest::newRow("live and silent") << QStringLiteral("silent") << QByteArray()
                                         << static_cast<int>(SingleProgram::Start::NotAnswering);
    }

    void beginsBesideEachLock() {
        QFETCH(QString, holder);
        QFETCH(QByteArray, written);
        QFETCH(int, wanted);
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        const QString lockFile = LockFile(folder.path());
        if (!holder.isEmpty()) {
            const bool killed = holder == QLatin1String("killed");
            QVERIFY(StartHolder(folder.path(), killed ? QStringLiteral("answering") : holder));
            if (killed) {
                EndHolder();
                QVERIFY(QFile::exists(lockFile));
            }
        } else if (!written.isNull()) {
            QFile file(lockFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(written), written.size());
        }
        // Closed before the start: Windows removes no open file.
        QByteArray lockBefore;
        if (QFile before(lockFile); before.open(QIODevice::ReadOnly)) {
            lockBefore = before.readAll();
        }

        QElapsedTimer took;
        took.start();
        SingleProgram start(folder.path());
        const SingleProgram::Start begun = start.Begin([] {});
        qInfo("%s: began in %lld ms%s%s", QTest::currentDataTag(), took.elapsed(),
              start.Trouble().isEmpty() ? "" : ", troubled: ", qUtf8Printable(start.Trouble()));
        QCOMPARE(static_cast<int>(begun), wanted);
        const bool heldByTheLiving = holder == QLatin1String("lock-alone");
        QCOMPARE(start.Trouble().isEmpty(), !heldByTheLiving);
        if (heldByTheLiving) {
            return;
        }
        if (begun == SingleProgram::Start::First) {
            // The lock is this start's now: a later start hands over to it.
            QLockFile later(lockFile);
            QVERIFY(!later.tryLock(0));
            qint64 pid = 0;
            QString host;
            QString application;
            QVERIFY(later.getLockInfo(&pid, &host, &application));
            QCOMPARE(pid, QCoreApplication::applicationPid());
        } else {
            // A start that gives up or hands over touches nothing.
            QFile after(lockFile);
            QVERIFY(after.open(QIODevice::ReadOnly));
            QCOMPARE(after.readAll(), lockBefore);
        }
    }

    // A start taken over from a stale lock is found by the next start.
    void aStartAfterATakenLockHandsOver() {
        QTemporaryDir folder;
        QVERIFY(folder.isValid());
        {
            QFile file(LockFile(folder.path()));
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(StartHolder(folder.path(), QStringLiteral("answering")));
        SingleProgram second(folder.path());
        QCOMPARE(second.Begin([] {}), SingleProgram::Start::HandedOver);
    }
};

} // namespace tallowick::test

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() == 4 && arguments.at(1) == QLatin1String("--hold")) {
        return tallowick::test::Hold(arguments.at(2), arguments.at(3));
    }
    tallowick::test::SingleProgramTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "single_program_test.moc"
