// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// How long the GUI thread is blocked while the slowest valid inputs we know
// are typed into the "Удача" window, a key at a time with a player's pauses,
// until the window shows their table; offscreen unless a platform is chosen.
// A timer that ticks every millisecond finds the longest time the event
// loop could not run. Prints a table of inputs; the goal is one frame.

#include "bench/window_timing.h"
#include "ui/tfmluck.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <vector>

namespace {

constexpr double FrameAt60Hz = 1000.0 / 60.0;
constexpr int PauseBetweenKeysMs = 30;

struct SlowInputs {
    const char* name;
    const char* chance;
    const char* materials;
    const char* rate;
    const char* killed;
    const char* collected;
};

// Each takes the luck library 100 ms or so natively, or runs to 50 digits.
const std::vector<SlowInputs> Cases{
    {"1/2 x 100000, 4e9 killed, 1999999959 collected", "1/2", "100000", "41", "4000000000",
     "1999999959"},
    {"1/10^12 x 100000 materials", "1/1000000000000", "100000", "2147483647", "", ""},
    {"0,46 % x 100000 materials", "0,46", "100000", "41", "", ""},
    {"0,0001 % x 100000, 10^13 killed", "0,0001", "100000", "41", "10000000000000", "99000"},
    {"1/3 x 99999, 299997 killed, all collected", "1/3", "99999", "41", "299997", "99999"},
};

// The longest time between two ticks of a 1 ms timer.
class StallMeter {
public:
    StallMeter() {
        ticker_.setInterval(1);
        QObject::connect(&ticker_, &QTimer::timeout, [this] { Tick(); });
    }
    void Start() {
        longest_ = 0;
        clock_.start();
        last_ = 0;
        ticker_.start();
    }
    double Stop() {
        ticker_.stop();
        Tick();
        return longest_;
    }

private:
    void Tick() {
        const double now = static_cast<double>(clock_.nsecsElapsed()) / 1e6;
        longest_ = std::max(longest_, now - last_);
        last_ = now;
    }

    QTimer ticker_;
    QElapsedTimer clock_;
    double last_ = 0;
    double longest_ = 0;
};

void Wait(int milliseconds) {
    QElapsedTimer waited;
    waited.start();
    while (waited.elapsed() < milliseconds) {
        QApplication::processEvents(QEventLoop::AllEvents, 1);
    }
}

void TypeKeys(QLineEdit& field, const char* text) {
    field.clear();
    field.setFocus();
    for (const char* key = text; *key != '\0'; ++key) {
        const QString typed = QString::fromLatin1(key, 1);
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, typed);
        QApplication::sendEvent(&field, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, typed);
        QApplication::sendEvent(&field, &release);
        Wait(PauseBetweenKeysMs);
    }
}

} // namespace

int main(int argc, char* argv[]) {
    tallowick::bench::UseOffscreenUnlessChosen();
    QApplication application(argc, argv);

    // The window keeps what is typed: into a folder of its own, never the
    // developer's settings.
    const QTemporaryDir keptFolder;
    tallowick::ui::TFmLuck window(
        nullptr, tallowick::store::KeptFarm(keptFolder.filePath(QStringLiteral("tallowick.ini"))));
    window.ShowFor(std::nullopt, QStringLiteral("41"));
    const auto field = [&window](const char* name) {
        return window.findChild<QLineEdit*>(QString::fromLatin1(name));
    };
    Wait(200);

    StallMeter stalls;
    const auto measure = [&](const SlowInputs& inputs) {
        field("EdChance")->setText(QStringLiteral("1"));
        Wait(300);
        stalls.Start();
        TypeKeys(*field("EdMaterials"), inputs.materials);
        TypeKeys(*field("EdRate"), inputs.rate);
        TypeKeys(*field("EdKilled"), inputs.killed);
        TypeKeys(*field("EdCollected"), inputs.collected);
        TypeKeys(*field("EdChance"), inputs.chance);
        QElapsedTimer answer;
        answer.start();
        while (window.IsComputing()) {
            QApplication::processEvents(QEventLoop::AllEvents, 1);
        }
        const qint64 shownAfter = answer.elapsed();
        Wait(50); // the repaint after the last view
        return std::pair{stalls.Stop(), shownAfter};
    };
    std::printf("%-50s %16s %14s\n", "inputs, typed a key every 30 ms", "longest block",
                "shown after");
    double worst = 0;
    for (const SlowInputs& inputs : Cases) {
        const auto [longest, shownAfter] = measure(inputs);
        worst = std::max(worst, longest);
        std::printf("%-50s %13.1f ms %11lld ms\n", inputs.name, longest,
                    static_cast<long long>(shownAfter));
    }
    // The same typing with a computation that returns at once: what the
    // window itself costs the GUI thread, keys and repaints.
    window.UseComputation([](const tallowick::luck::LuckFieldTexts&, const std::string&) {
        return tallowick::luck::LuckReadout{};
    });
    const auto [bare, bareShown] = measure(Cases.front());
    std::printf("%-50s %13.1f ms %11lld ms\n", "(the first, computing nothing)", bare,
                static_cast<long long>(bareShown));
    std::printf("longest block / 60 Hz frame: %.2f (goal: at most 1)\n", worst / FrameAt60Hz);
    return 0;
}
