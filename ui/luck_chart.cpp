// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "luck_chart.h"

#include "luck/luck_text.h"

#include <QChart>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

namespace tallowick::ui {
namespace {

// Enough points for a smooth curve; each costs one incomplete beta.
constexpr int CurvePoints = 120;

double Minutes(std::int64_t mobs, const luck::LuckInputs& inputs) {
    return static_cast<double>(mobs) / static_cast<double>(inputs.killRate);
}

// A round end for the minutes axis and the ticks that divide it into steps
// of 1, 2 or 5 times a power of ten.
struct MinutesScale {
    double end;
    int ticks;
};

MinutesScale RoundScale(double minutes) {
    constexpr int MostSteps = 6;
    const double rough = std::max(minutes, 1e-9) / MostSteps;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    double step = power * 10;
    for (const double factor : {1.0, 2.0, 5.0}) {
        if (power * factor >= rough) {
            step = power * factor;
            break;
        }
    }
    const double steps = std::ceil(minutes / step);
    return {steps * step, static_cast<int>(steps) + 1};
}

// A format without placeholders labels each point with the text itself.
void Label(QXYSeries& series, const std::string& text) {
    series.setName(QString::fromStdString(text));
    series.setPointLabelsFormat(series.name());
    series.setPointLabelsVisible(true);
    series.setPointLabelsClipping(false);
}

// Past the 99 % point by as much again as it lies past the median, where
// the curve has all but reached 100 %.
std::int64_t CurveEnd(const luck::LuckTable& table) {
    const std::int64_t median = table.lucky.front().mobs;
    const std::int64_t last = table.lucky.back().mobs;
    return last + std::max<std::int64_t>(std::min(last - median, INT64_MAX - last), 1);
}

} // namespace

LuckChart::LuckChart(QChart& chart)
    : curve_(new QLineSeries(&chart))
    , meanLine_(new QLineSeries(&chart))
    , luckMarks_{}
    , minutes_(new QValueAxis(&chart))
    , percent_(new QValueAxis(&chart)) {
    chart.legend()->hide();
    curve_->setName(QStringLiteral("Вероятность собрать все материалы"));
    // The mean is no point of the curve's: a dashed upright line, labelled
    // at its top, clear of the median's label in the middle.
    Label(*meanLine_, luck::MeanLabel());
    QPen dashed = meanLine_->pen();
    dashed.setStyle(Qt::DashLine);
    meanLine_->setPen(dashed);
    for (std::size_t index = 0; index < luckMarks_.size(); ++index) {
        luckMarks_[index] = new QScatterSeries(&chart);
        luckMarks_[index]->setMarkerSize(8);
        Label(*luckMarks_[index], luck::LuckLabel(luck::LuckPercents[index]));
    }

    minutes_->setTitleText(QStringLiteral("Минуты фарма"));
    minutes_->setLabelFormat(QStringLiteral("%.4g"));
    percent_->setTitleText(QStringLiteral("Собрано всё, %"));
    percent_->setRange(0, 100);
    percent_->setLabelFormat(QStringLiteral("%d"));
    chart.addAxis(minutes_, Qt::AlignBottom);
    chart.addAxis(percent_, Qt::AlignLeft);
    chart.addSeries(curve_);
    chart.addSeries(meanLine_);
    for (QScatterSeries* mark : luckMarks_) {
        chart.addSeries(mark);
    }
    for (QAbstractSeries* series : chart.series()) {
        series->attachAxis(minutes_);
        series->attachAxis(percent_);
    }
    Clear();
}

void LuckChart::Draw(const luck::LuckInputs& inputs, const luck::LuckTable& table) {
    const double chance = luck::ChanceAsDouble(inputs.chance);
    const auto percentAfter = [&inputs, chance](std::int64_t mobs) {
        return 100 * luck::ProbabilityOfAllMaterials(chance, inputs.materials, mobs);
    };
    const std::int64_t end = CurveEnd(table);
    QList<QPointF> points;
    points.reserve(CurvePoints + 1);
    for (int point = 0; point <= CurvePoints; ++point) {
        const auto mobs = static_cast<std::int64_t>(static_cast<double>(end) * point / CurvePoints);
        points.append({Minutes(mobs, inputs), percentAfter(mobs)});
    }
    curve_->replace(points);

    const double mean = Minutes(table.mean.mobs, inputs);
    meanLine_->replace({{mean, 0}, {mean, 100}});
    meanLine_->setPointConfiguration(0, QXYSeries::PointConfiguration::LabelVisibility, false);
    for (std::size_t index = 0; index < luckMarks_.size(); ++index) {
        const std::int64_t mobs = table.lucky[index].mobs;
        luckMarks_[index]->replace({{Minutes(mobs, inputs), percentAfter(mobs)}});
    }

    // Relabelling an axis is the dearest part of a redraw: only when it changes.
    const MinutesScale scale = RoundScale(Minutes(end, inputs));
    if (minutes_->max() != scale.end || minutes_->tickCount() != scale.ticks) {
        minutes_->setRange(0, scale.end);
        minutes_->setTickCount(scale.ticks);
    }
    minutes_->setVisible(true);
    percent_->setVisible(true);
}

void LuckChart::Clear() {
    curve_->clear();
    meanLine_->clear();
    for (QScatterSeries* mark : luckMarks_) {
        mark->clear();
    }
    minutes_->setVisible(false);
    percent_->setVisible(false);
}

} // namespace tallowick::ui
