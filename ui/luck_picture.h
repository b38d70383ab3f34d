// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "luck/luck_table.h"
#include "luck_view/picture.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>
#include <vector>

namespace tallowick::ui {

// The luck window's picture: the probability of having all the materials
// (0 to 100 %) against minutes of farming, with the mean as a dashed upright
// line and each luck of the table marked and labelled. What it shows and
// where the labels go come from the luck view library, as the web page's do; this
// class measures the font and paints.
class LuckPicture : public QWidget {
    Q_OBJECT

public:
    explicit LuckPicture(QWidget* parent = nullptr);

    void Show(const luck::LuckPictureNumbers& numbers);

    // Leaves the picture empty: no curve, no marks, no axes.
    void Clear();

    // A labelled place on the picture, in minutes and percent.
    struct Mark {
        QString label;
        QPointF at;
    };
    using MinutesAxis = chart::AxisRange;

    // What is drawn, in minutes and percent: the curve, the mean (at its
    // top) and the lucks in the table's order.
    const QList<QPointF>& Curve() const { return curve_; }
    const std::vector<Mark>& Marks() const { return marks_; }
    const MinutesAxis& Minutes() const { return numbers_.minutes; }

    // Where the plot and the marks' labels fall in the widget at its
    // present size, in the order of Marks().
    QRectF PlotArea() const;
    std::vector<QRectF> LabelAreas() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    chart::TextMeasure Measure() const;
    QPointF ToWidget(const QPointF& minutesAndPercent, const QRectF& plot) const;
    void PaintAxes(QPainter& painter, const QRectF& plot) const;

    luck::LuckPictureNumbers numbers_;
    // The same numbers as Qt's types, for painting and for the tests.
    QList<QPointF> curve_;
    std::vector<Mark> marks_;
};

} // namespace tallowick::ui
