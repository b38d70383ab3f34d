// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "luck_view/picture.h"

#include <QWidget>

namespace tallowick::ui {

// The luck window's picture: the probability of having all the materials
// (0 to 100 %) against minutes of farming, with the mean as a dashed upright
// line and each luck of the table marked and labelled. What it shows and
// where everything goes come from the luck view, as the web page's do; this
// class measures the font and paints.
class LuckPicture : public QWidget {
    Q_OBJECT

public:
    explicit LuckPicture(QWidget* parent = nullptr);

    void Show(const luck::LuckPictureNumbers& numbers);

    // Leaves the picture empty: no curve, no marks, no axes.
    void Clear();

    // What it shows, in minutes and percent; empty when cleared.
    const luck::LuckPictureNumbers& Numbers() const { return numbers_; }

    // Where everything falls in the widget at its present size and font.
    luck::LaidOutLuckPicture LaidOut() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    chart::TextMeasure Measure() const;
    void PaintAxes(QPainter& painter, const luck::LaidOutLuckPicture& picture) const;
    void PaintMarks(QPainter& painter, const luck::LaidOutLuckPicture& picture) const;

    luck::LuckPictureNumbers numbers_;
};

} // namespace tallowick::ui
