// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "program_fixture.h"
#include "ui/actions.h"

#include <QTest>
#include <stdexcept>

namespace tallowick::test {

// Checks the helpers around the program's actions: the title made from a file path, the error box
// for a failed action and the wording of its text. The title and error box tests each take their
// cases from the _data function of the same name. The error box test runs a throwing action inside
// ReadErrorBoxDuring and inspects the reading afterwards.
class ActionsTest : public QObject {
    Q_OBJECT

private slots:
    void titleComesFromTheProgramFileName_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("title");
        QTest::newRow("plain") << QStringLiteral("/usr/bin/tallowick")
                               << QStringLiteral("tallowick");
        QTest::newRow("capitals") << QStringLiteral("/opt/TALLOWICK")
                                  << QStringLiteral("Tallowick");
        QTest::newRow("extension")
            << QStringLiteral("C:/Games/Tallowick.exe") << QStringLiteral("Tallowick");
        // The name is cut at its first dot, not its last, and letters after the first become lower
        // case: "TallowicK.v2.exe" gives "Tallowick". The first letter stays as it is, so
        // "tallowick" is not capitalised.
        QTest::newRow("first dot")
            << QStringLiteral("/x/TallowicK.v2.exe") << QStringLiteral("Tallowick");
        QTest::newRow("no folder") << QStringLiteral("tallowick") << QStringLiteral("tallowick");
        QTest::newRow("dot in folder")
            << QStringLiteral("/home/a.b/MyApp") << QStringLiteral("Myapp");
    }

    void titleComesFromTheProgramFileName() {
        QFETCH(QString, path);
        QFETCH(QString, title);
        QCOMPARE(ui::ApplicationTitle(path), title);
    }

    // Whatever an action throws reaches the error box, and the program goes on.
    void anyFailureOfAnActionIsShownInTheErrorBox_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("standard") << 0 << QStringLiteral("Error in function ibeta.");
        QTest::newRow("other") << 1 << QStringLiteral("Unknown error.");
    }

    void anyFailureOfAnActionIsShownInTheErrorBox() {
        QFETCH(int, kind);
        QFETCH(QString, text);
        bool wentOn = false;
        const ErrorBoxReading box = ReadErrorBoxDuring([&] {
            ui::RunAction([kind] {
                if (kind == 0) {
                    throw std::overflow_error("Error in function ibeta");
                }
                // An int is no std::exception and carries no message, so the box must fall back to
                // the general text.
                throw 42;
            });
            // Reached only when RunAction returns normally; an exception that escaped it would
            // skip this line.
            wentOn = true;
        });
        QVERIFY(box.shown);
        QCOMPARE(box.text, text);
        QVERIFY(wentOn);
    }

    void failureTextEndsWithAFullStop() {
        QCOMPARE(ui::FailureText(std::runtime_error("Floating point division by zero")),
                 QStringLiteral("Floating point division by zero."));
    }
};

} // namespace tallowick::test

QTEST_MAIN(tallowick::test::ActionsTest)
#include "actions_test.moc"
