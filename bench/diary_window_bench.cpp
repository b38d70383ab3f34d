// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// How long writing one more evening takes on the GUI thread when the diary
// already holds 10 000 less one, the diary window shown offscreen with its
// picture; and how long the luck window takes to follow the diary's new
// sums. Medians of a few writes; the goal is one frame.

#include "store/kept_diary.h"
#include "store/kept_farm.h"
#include "ui/tfmdiary.h"
#include "ui/tfmluck.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication application(argc, argv);
    QTemporaryDir folder;
    const tallowick::store::KeptFarm farm(folder.filePath("farm.ini"));
    constexpr std::size_t Held = tallowick::luck::MostEvenings - 6;
    // The diary as the last run kept it.
    const tallowick::store::KeptDiary kept(farm.DiaryFile());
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

    // A farm of 10^12 mobs in one evening, its diary window open: after each
    // edit of the chance, the GUI thread's longest busy stretch until the
    // picture shows (made off it), and the time until it does.
    QTemporaryDir bigFolder;
    const tallowick::store::KeptFarm bigFarm(bigFolder.filePath("farm.ini"));
    if (tallowick::store::KeptDiary(bigFarm.DiaryFile())
            .Write(tallowick::luck::Diary{{"", std::nullopt, 1000000000000, 4600000000}})) {
        return 1;
    }
    tallowick::ui::TFmLuck big(nullptr, bigFarm);
    big.ShowFor(std::nullopt, QStringLiteral("41"));
    auto* chance = big.findChild<QLineEdit*>(QStringLiteral("EdChance"));
    chance->setText(QStringLiteral("0,46"));
    tallowick::ui::TFmDiary& bigDiary = big.DiaryWindow();
    bigDiary.ShowInFront();
    const auto settle = [&] {
        while (bigDiary.IsDrawing() || big.IsComputing()) {
            application.processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
    };
    settle();
    QElapsedTimer clock;
    clock.start();
    qint64 last = 0;
    qint64 longest = 0;
    QTimer tick;
    tick.setInterval(1);
    QObject::connect(&tick, &QTimer::timeout, [&] {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    });
    std::vector<double> busiest;
    std::vector<double> untilShown;
    for (const char* edited : {"0,47", "0,46", "1/3", "50", "99,99", "99,9999", "0,0001"}) {
        longest = 0;
        tick.start();
        clock.restart();
        last = 0;
        chance->setText(QString::fromLatin1(edited));
        longest = std::max(longest, clock.nsecsElapsed());
        last = clock.nsecsElapsed();
        settle();
        untilShown.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        tick.stop();
        busiest.push_back(static_cast<double>(std::max(longest, clock.nsecsElapsed() - last)) /
                          1e6);
    }
    std::sort(busiest.begin(), busiest.end());
    std::sort(untilShown.begin(), untilShown.end());
    std::printf("one evening of 10^12 mobs, the chance edited %zu times: the GUI thread busy at "
                "most %.1f ms at a stretch (median %.1f); the picture shown %.1f to %.1f ms "
                "after the edit; one frame is 16.7 ms\n",
                busiest.size(), busiest.back(), busiest[busiest.size() / 2], untilShown.front(),
                untilShown.back());
    return 0;
}
