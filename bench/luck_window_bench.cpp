// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// Times one keystroke in the "Удача" window (recompute, table, picture and
// the repaint) against a repaint of the same window with nothing recomputed,
// offscreen unless a platform is chosen, and prints the goals.

#include "bench/window_timing.h"
#include "ui/tfmluck.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Samples = 61;
constexpr double FrameAt60Hz = 1000.0 / 60.0;

using tallowick::bench::Median;
using tallowick::bench::Milliseconds;

void Type(QWidget& field, Qt::Key key, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(&field, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(&field, &release);
}

} // namespace

int main(int argc, char* argv[]) {
    tallowick::bench::UseOffscreenUnlessChosen();
    QApplication application(argc, argv);

    tallowick::ui::TFmLuck window;
    window.ShowFor(std::nullopt, QStringLiteral("41"));
    auto* chance = window.findChild<QLineEdit*>(QStringLiteral("EdChance"));
    auto* level = window.findChild<QComboBox*>(QStringLiteral("CbLevel"));
    level->setCurrentIndex(level->findText(QStringLiteral("995")));
    window.findChild<QLineEdit*>(QStringLiteral("EdMaterials"))->setText(QStringLiteral("50"));
    chance->setText(QStringLiteral("0,46"));
    chance->setFocus();
    QApplication::processEvents();

    // A digit typed, then taken back: each is one keystroke with its repaint.
    std::vector<double> keystroke;
    std::vector<double> repaint;
    for (int sample = 0; sample < Samples + 5; ++sample) {
        const bool typeDigit = sample % 2 == 0;
        const double typed = Milliseconds([&] {
            if (typeDigit) {
                Type(*chance, Qt::Key_7, QStringLiteral("7"));
            } else {
                Type(*chance, Qt::Key_Backspace, QString());
            }
            window.repaint();
        });
        const double bare = Milliseconds([&] { window.repaint(); });
        if (sample >= 5) { // the first ones warm caches and fonts
            keystroke.push_back(typed);
            repaint.push_back(bare);
        }
    }
    const double typed = Median(keystroke);
    const double bare = Median(repaint);
    std::printf("keystroke in the luck window:   %7.3f ms (median of %d)\n", typed, Samples);
    std::printf("repaint, nothing recomputed:    %7.3f ms (median of %d)\n", bare, Samples);
    std::printf("keystroke / repaint: %.2f (goal: at most 2)\n", typed / bare);
    std::printf("keystroke / 60 Hz frame: %.2f (goal: at most 1)\n", typed / FrameAt60Hz);
    return 0;
}
