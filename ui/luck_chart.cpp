#include "luck_chart.h"

#include "luck/luck_text.h"

#include <QChart>
#include <QLineSeries>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>

namespace tallowick::ui {
namespace {

// Enough points for a smooth curve; each costs one incomplete beta.
constexpr int CurvePoints = 120;

double Minutes(std::int64_t mobs, const luck::LuckInputs& inputs) {
    return static_cast<double>(mobs) / static_cast<double>(inputs.killRate);
}

double PercentAfter(std::int64_t mobs, const luck::LuckInputs& inputs) {
    return 100 * luck::ProbabilityOfAllMaterials(inputs.chance, inputs.materials, mobs);
}

QLineSeries* Curve(const luck::LuckInputs& inputs, std::int64_t lastMobs) {
    auto* curve = new QLineSeries;
    curve->setName(QStringLiteral("Вероятность собрать все материалы"));
    for (int point = 0; point <= CurvePoints; ++point) {
        const auto mobs =
            static_cast<std::int64_t>(static_cast<double>(lastMobs) * point / CurvePoints);
        curve->append(Minutes(mobs, inputs), PercentAfter(mobs, inputs));
    }
    return curve;
}

QScatterSeries* Mark(const std::string& label, std::int64_t mobs, const luck::LuckInputs& inputs) {
    auto* mark = new QScatterSeries;
    const QString text = QString::fromStdString(label);
    mark->setName(text);
    mark->setMarkerSize(8);
    mark->append(Minutes(mobs, inputs), PercentAfter(mobs, inputs));
    // A format without placeholders labels the point with the text itself.
    mark->setPointLabelsFormat(text);
    mark->setPointLabelsVisible(true);
    mark->setPointLabelsClipping(false);
    return mark;
}

// The mean is no point of the curve's: a dashed upright line, labelled at
// its top, clear of the median's label in the middle.
QLineSeries* MeanLine(std::int64_t mobs, const luck::LuckInputs& inputs) {
    auto* line = new QLineSeries;
    const QString text = QString::fromStdString(luck::MeanLabel());
    line->setName(text);
    line->append(Minutes(mobs, inputs), 0);
    line->append(Minutes(mobs, inputs), 100);
    QPen dashed = line->pen();
    dashed.setStyle(Qt::DashLine);
    line->setPen(dashed);
    line->setPointLabelsFormat(text);
    line->setPointLabelsVisible(true);
    line->setPointLabelsClipping(false);
    line->setPointConfiguration(0, QXYSeries::PointConfiguration::LabelVisibility, false);
    return line;
}

} // namespace

void ClearLuckChart(QChart& chart) {
    chart.removeAllSeries();
    for (QAbstractAxis* axis : chart.axes()) {
        chart.removeAxis(axis);
        delete axis;
    }
}

void DrawLuckChart(QChart& chart, const luck::LuckInputs& inputs, const luck::LuckTable& table) {
    ClearLuckChart(chart);
    chart.legend()->hide();
    // Past the 99 % point by as much again as it lies past the median, where
    // the curve has all but reached 100 %.
    const std::int64_t median = table.lucky.front().mobs;
    const std::int64_t last = table.lucky.back().mobs;
    const std::int64_t end =
        last + std::max<std::int64_t>(std::min(last - median, INT64_MAX - last), 1);
    chart.addSeries(Curve(inputs, end));
    chart.addSeries(MeanLine(table.mean.mobs, inputs));
    for (std::size_t index = 0; index < luck::LuckPercents.size(); ++index) {
        chart.addSeries(
            Mark(luck::LuckLabel(luck::LuckPercents[index]), table.lucky[index].mobs, inputs));
    }

    auto* minutes = new QValueAxis;
    minutes->setTitleText(QStringLiteral("Минуты фарма"));
    minutes->setRange(0, Minutes(end, inputs));
    minutes->applyNiceNumbers();
    minutes->setLabelFormat(QStringLiteral("%.4g"));
    auto* percent = new QValueAxis;
    percent->setTitleText(QStringLiteral("Собрано всё, %"));
    percent->setRange(0, 100);
    percent->setLabelFormat(QStringLiteral("%d"));
    chart.addAxis(minutes, Qt::AlignBottom);
    chart.addAxis(percent, Qt::AlignLeft);
    for (QAbstractSeries* series : chart.series()) {
        series->attachAxis(minutes);
        series->attachAxis(percent);
    }
}

} // namespace tallowick::ui
