// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// Switching farms in the luck window: two farms, each with a diary of
// nearly 10 000 evenings, the diary window shown offscreen; how long the
// GUI thread takes from the choice to the other farm's fields, table and
// diary painted, and until its readout (made off the thread) is shown.
// Then the luck window's start with one farm kept against fifty, each
// with such a diary. The goal is one frame, and fifty farms as fast as one.

#include "store/kept_diary.h"
#include "store/kept_farm.h"
#include "store/kept_farms.h"
#include "ui/tfmdiary.h"
#include "ui/tfmluck.h"
#include "window_timing.h"

#include <QApplication>
#include <QLineEdit>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using namespace tallowick;

constexpr std::size_t Held = luck::MostEvenings - 6;

// `count` farms kept in `folder`, each with a full diary and a chance.
store::KeptFarm KeepFarms(const QTemporaryDir& folder, std::size_t count) {
    const store::KeptFarm store(folder.filePath("farm.ini"));
    luck::FarmList farms;
    for (std::size_t farm = 1; farm <= count; ++farm) {
        // Each farm's evenings its own, so that no cell shows what it did.
        const auto mobs = static_cast<std::int64_t>(4800 + farm);
        const luck::Diary diary(
            std::vector<luck::DiaryEvening>(Held, {"2026-12-14", 120, mobs, 12}));
        if (farm > 1 && !farms.Add(farms.FreeName()).Made()) {
            std::exit(1);
        }
        const store::KeptFarm kept = store.ForFarm(farms.ChosenId());
        if (store::KeptDiary(kept.DiaryFile()).Write(diary) ||
            kept.Write({{"chance", farm % 2 == 0 ? "1/250" : "0,46"},
                        {"killed", QString::number(static_cast<std::int64_t>(Held) * mobs)},
                        {"collected", QString::number(Held * 12)}})) {
            std::exit(1);
        }
    }
    farms.Choose(farms.Farms().front().id);
    if (store::KeptFarms(store).Write(farms)) {
        std::exit(1);
    }
    return store;
}

} // namespace

int main(int argc, char* argv[]) {
    bench::UseOffscreenUnlessChosen();
    QApplication application(argc, argv);
    {
        QTemporaryDir folder;
        ui::TFmLuck window(nullptr, KeepFarms(folder, 2));
        window.ShowFor(std::nullopt, QStringLiteral("41"));
        window.DiaryWindow().ShowInFront();
        application.processEvents();
        const luck::FarmId first = window.Farms().Farms().at(0).id;
        const luck::FarmId second = window.Farms().Farms().at(1).id;
        // The first visit reads the other farm's diary from its file.
        const double firstVisit = bench::Milliseconds([&] {
            window.ChooseFarm(second);
            application.processEvents();
        });
        while (window.IsComputing()) {
            application.processEvents(QEventLoop::WaitForMoreEvents, 5);
        }
        std::vector<double> painted;
        std::vector<double> readout;
        for (int choice = 0; choice < 9; ++choice) {
            QElapsedTimer clock;
            clock.start();
            window.ChooseFarm(choice % 2 == 0 ? first : second);
            application.processEvents(); // the repaint that follows
            painted.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
            while (window.IsComputing()) {
                application.processEvents(QEventLoop::WaitForMoreEvents, 5);
            }
            application.processEvents();
            readout.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        }
        std::printf("two farms of %zu evenings each, the diary window shown: the other farm "
                    "painted %.1f ms after the choice (median of %zu; %.1f to %.1f), its readout "
                    "%.1f ms; the first visit, its diary read from its file, %.1f ms; one frame "
                    "is 16.7 ms\n",
                    Held, bench::Median(painted), painted.size(),
                    *std::min_element(painted.begin(), painted.end()),
                    *std::max_element(painted.begin(), painted.end()), bench::Median(readout),
                    firstVisit);
    }
    std::vector<double> start[2];
    const std::size_t counts[2] = {1, luck::MostFarms};
    for (int which = 0; which < 2; ++which) {
        QTemporaryDir folder;
        const store::KeptFarm store = KeepFarms(folder, counts[which]);
        for (int run = 0; run < 5; ++run) {
            start[which].push_back(bench::Milliseconds([&] {
                ui::TFmLuck window(nullptr, store);
                window.ShowFor(std::nullopt, QStringLiteral("41"));
                application.processEvents();
            }));
        }
    }
    std::printf("the luck window opened with 1 farm kept: %.1f ms; with %zu farms: %.1f ms "
                "(medians of 5; ratio %.2f)\n",
                bench::Median(start[0]), counts[1], bench::Median(start[1]),
                bench::Median(start[1]) / bench::Median(start[0]));
    return 0;
}
