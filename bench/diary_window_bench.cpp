// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// How long writing one more evening takes on the GUI thread when the diary
// already holds 10 000 less one, the diary window shown offscreen with its
// picture; and how long the luck window takes to follow the diary's new
// sums. Medians of a few writes; the goal is one frame.

#include "ui/kept_diary.h"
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
    const tallowick::ui::KeptFarm farm(folder.filePath("farm.ini"));
    constexpr std::size_t Held = tallowick::luck::MostEvenings - 6;
    // The diary as the last run kept it.
    const tallowick::ui::KeptDiary kept(farm.DiaryFile());
    if (kept.Write(tallowick::luck::Diary(
            std::vector<tallowick::luck::DiaryEvening>(Held, {"2026-12-14", 120, 4800, 12})))) {
        std::fprintf(stderr, "cannot write the diary's file\n");
        return 1;
    }
    tallowick::ui::TFmLuck luck(nullptr, farm);
    luck.ShowFor(std::nullopt, QStringLiteral("41"));
    luck.findChild<QLineEdit*>(QStringLiteral("EdChance"))->setText(QStringLiteral("0,46"));
    tallowick::ui::TFmDiary& diary = luck.DiaryWindow();
    diary.ShowInFront();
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
    // The fields and the diary are kept a moment after the last write, each
    // in its own file; hiding the window keeps both at once.
    QElapsedTimer keeping;
    keeping.start();
    luck.hide();
    const double both = static_cast<double>(keeping.nsecsElapsed()) / 1e6;
    keeping.restart();
    if (kept.Write(luck.DiaryWindow().Evenings())) {
        return 1;
    }
    const double diaryAlone = static_cast<double>(keeping.nsecsElapsed()) / 1e6;
    // A price typed: the fields alone are written, not the diary.
    luck.show();
    application.processEvents();
    luck.findChild<QLineEdit*>(QStringLiteral("EdPrice"))->setText(QStringLiteral("15"));
    keeping.restart();
    luck.hide();
    const double fieldsAlone = static_cast<double>(keeping.nsecsElapsed()) / 1e6;
    std::printf("keeping the fields and that diary takes %.1f ms: the diary's own file %.1f ms, "
                "the fields alone (a price typed) %.1f ms\n",
                both, diaryAlone, fieldsAlone);
    return 0;
}
