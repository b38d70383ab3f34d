// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// How long writing one more evening takes on the GUI thread when the diary
// already holds 10 000 less one, the diary window shown offscreen with its
// picture; and how long the luck window takes to follow the diary's new
// sums. Medians of a few writes; the goal is one frame.

#include "ui/kept_farm.h"
#include "ui/tfmdiary.h"
#include "ui/tfmluck.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    QTemporaryDir folder;
    tallowick::ui::TFmLuck luck(nullptr, tallowick::ui::KeptFarm(folder.filePath("farm.ini")));
    luck.ShowFor(std::nullopt, QStringLiteral("41"));
    luck.findChild<QLineEdit*>(QStringLiteral("EdChance"))->setText(QStringLiteral("0,46"));
    tallowick::ui::TFmDiary& diary = luck.Diary();
    diary.ShowInFront();
    constexpr std::size_t Held = tallowick::luck::MostEvenings - 6;
    diary.SetDiary(tallowick::luck::Diary(Held, {"2026-12-14", 120, 4800, 12}));
    application.processEvents();

    const auto field = [&diary](const char* name) {
        return diary.findChild<QLineEdit*>(QString::fromLatin1(name));
    };
    auto* write = diary.findChild<QPushButton*>(QStringLiteral("BtnWrite"));
    std::vector<double> milliseconds;
    for (int evening = 0; evening < 5; ++evening) {
        field("EdMinutes")->setText(QStringLiteral("120"));
        field("EdKilled")->setText(QStringLiteral("4800"));
        field("EdCollected")->setText(QStringLiteral("11"));
        QElapsedTimer timer;
        timer.start();
        write->click();
        application.processEvents(); // the repaint that follows
        milliseconds.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(milliseconds.begin(), milliseconds.end());
    std::printf("diary of %zu evenings: writing one more takes %.1f ms (median of %zu; "
                "%.1f to %.1f); one frame is 16.7 ms\n",
                Held, milliseconds[milliseconds.size() / 2], milliseconds.size(),
                milliseconds.front(), milliseconds.back());
    // The farm, diary and all, is kept a moment after the last write; hiding
    // the window keeps it at once.
    QElapsedTimer keeping;
    keeping.start();
    luck.hide();
    std::printf("keeping the farm with that diary takes %.1f ms\n",
                static_cast<double>(keeping.nsecsElapsed()) / 1e6);
    return 0;
}
