// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// Times "Расчитать" in the real main window (offscreen unless a platform is
// chosen), each press including the repaint that follows it, and prints the
// ratios the program is held to.

#include "bench/window_timing.h"
#include "report/report.h"
#include "ui/tfmtallowick.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int Samples = 31;
constexpr int ReportsAlreadyThere = 100;

class LineJoiner : public tallowick::ILineSink {
public:
    void AddLine(std::string_view line) override {
        if (!text.isEmpty()) {
            text += u'\n';
        }
        text += QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    }
    QString text;
};

struct Window {
    Window() {
        window.show();
        QApplication::processEvents();
    }
    void Press() { window.findChild<QPushButton*>(QStringLiteral("BtnGenerate"))->click(); }
    QPlainTextEdit& Area() {
        return *window.findChild<QPlainTextEdit*>(QStringLiteral("MMobsCount"));
    }

    tallowick::ui::TFmTallowick window;
};

using tallowick::bench::Median;

double Milliseconds(const std::function<void()>& work) {
    return tallowick::bench::Milliseconds([&work] {
        work();
        QApplication::processEvents(); // the repaint belongs to the press
    });
}

struct Figures {
    double emptyPress;
    double busyPress;
    double oneCall;
};

// The three kinds of sample take turns, so that a slow spell of the machine
// falls on all of them alike.
Figures Measure() {
    LineJoiner joiner;
    tallowick::GenerateReport(41, joiner, ",");
    Window busy;
    for (int report = 0; report < ReportsAlreadyThere; ++report) {
        busy.Press();
    }
    QApplication::processEvents();

    std::vector<double> emptyPress;
    std::vector<double> busyPress;
    std::vector<double> oneCall;
    for (int sample = 0; sample < Samples; ++sample) {
        {
            Window fresh;
            emptyPress.push_back(Milliseconds([&] { fresh.Press(); }));
        }
        busyPress.push_back(Milliseconds([&] { busy.Press(); }));
        {
            Window fresh;
            oneCall.push_back(Milliseconds([&] { fresh.Area().appendPlainText(joiner.text); }));
        }
    }
    return {Median(emptyPress), Median(busyPress), Median(oneCall)};
}

} // namespace

int main(int argc, char* argv[]) {
    tallowick::bench::UseOffscreenUnlessChosen();
    QApplication application(argc, argv);
    Measure(); // warm-up: fonts, caches

    const auto [empty, busy, oneCall] = Measure();
    std::printf("press, empty area:                     %7.2f ms (median of %d)\n", empty, Samples);
    std::printf("press, %d reports already there:      %7.2f ms (median of %d)\n",
                ReportsAlreadyThere, busy, Samples);
    std::printf("563 lines put in with one call:        %7.2f ms (median of %d)\n", oneCall,
                Samples);
    std::printf("busy / empty:    %.2f (goal: at most 1.5)\n", busy / empty);
    std::printf("press / one call: %.2f (goal: at most 2)\n", empty / oneCall);
    return 0;
}
