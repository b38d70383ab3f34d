// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "luck_picture.h"

#include "luck/luck_text.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace tallowick::ui {
namespace {

// Enough points for a smooth curve; each costs one incomplete beta.
constexpr int CurvePoints = 120;
constexpr int PercentStep = 20;
constexpr int TickLength = 4;
constexpr int Gap = 4;
constexpr double MarkRadius = 4;

double MinutesOf(std::int64_t mobs, const luck::LuckInputs& inputs) {
    return static_cast<double>(mobs) / static_cast<double>(inputs.killRate);
}

// The picture spans the minutes where the curve rises: before this share
// it is a flat line at 0, after 1 minus it one at 100 %.
constexpr double FlatShare = 0.001;

// Round ends for the minutes axis around `first` and `last`, and a step of
// 1, 2 or 5 times a power of ten that divides it into at most six parts.
LuckPicture::MinutesAxis RoundAxis(double first, double last) {
    constexpr int MostSteps = 6;
    for (double power = std::pow(10.0, std::floor(std::log10(std::max(last - first, 1e-9) / 10)));;
         power *= 10) {
        for (const double factor : {1.0, 2.0, 5.0}) {
            const double step = power * factor;
            const double from = std::floor(first / step) * step;
            const double to = std::max(std::ceil(last / step), std::floor(first / step) + 1) * step;
            if ((to - from) / step <= MostSteps + 1e-9) {
                return {from, to, step};
            }
        }
    }
}

// The fewest mobs after which all the materials have dropped with at least
// the given probability, found by halving; `known` is a count that reaches it.
std::int64_t MobsReaching(double probability, double chance, std::int64_t materials,
                          std::int64_t known) {
    std::int64_t high = std::max<std::int64_t>(known, 1);
    while (luck::ProbabilityOfAllMaterials(chance, materials, high) < probability &&
           high <= INT64_MAX / 2) {
        high *= 2;
    }
    std::int64_t low = 0;
    while (low < high) {
        const std::int64_t middle = low + (high - low) / 2;
        if (luck::ProbabilityOfAllMaterials(chance, materials, middle) >= probability) {
            high = middle;
        } else {
            low = middle + 1;
        }
    }
    return high;
}

// As many decimals as the step needs, in the user's own notation.
QString TickText(double value, double step) {
    const int decimals = std::max(0, static_cast<int>(-std::floor(std::log10(step) + 1e-9)));
    QLocale locale = QLocale::system();
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(value, 'f', decimals);
}

QString PercentText(int percent) {
    return QString::number(percent);
}

QString MinutesTitle() {
    return QStringLiteral("Минуты фарма");
}

QString PercentTitle() {
    return QStringLiteral("Собрано всё, %");
}

} // namespace

LuckPicture::LuckPicture(QWidget* parent)
    : QWidget(parent) {
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
}

QSize LuckPicture::sizeHint() const {
    return {480, 260};
}

void LuckPicture::Draw(const luck::LuckInputs& inputs, const luck::LuckTable& table) {
    const double chance = luck::ChanceAsDouble(inputs.chance);
    const auto percentAfter = [&inputs, chance](std::int64_t mobs) {
        return 100 * luck::ProbabilityOfAllMaterials(chance, inputs.materials, mobs);
    };
    const std::int64_t last = table.lucky.back().mobs;
    const std::int64_t rises = MobsReaching(FlatShare, chance, inputs.materials, last);
    const std::int64_t flattens = MobsReaching(1 - FlatShare, chance, inputs.materials, last);
    minutes_ = RoundAxis(MinutesOf(rises, inputs), MinutesOf(flattens, inputs));

    const double rate = static_cast<double>(inputs.killRate);
    curve_.clear();
    curve_.reserve(CurvePoints + 1);
    for (int point = 0; point <= CurvePoints; ++point) {
        const double minutes = minutes_.from + (minutes_.to - minutes_.from) * point / CurvePoints;
        // Far beyond what any table reaches, and still a 64-bit count.
        constexpr double Farthest = 0x1p62;
        const auto mobs = static_cast<std::int64_t>(std::min(minutes * rate, Farthest));
        curve_.append({MinutesOf(mobs, inputs), percentAfter(mobs)});
    }

    marks_.clear();
    marks_.push_back(
        {QString::fromStdString(luck::MeanLabel()), {MinutesOf(table.mean.mobs, inputs), 100}});
    for (std::size_t index = 0; index < table.lucky.size(); ++index) {
        const std::int64_t mobs = table.lucky[index].mobs;
        marks_.push_back({QString::fromStdString(luck::LuckLabel(luck::LuckPercents[index])),
                          {MinutesOf(mobs, inputs), percentAfter(mobs)}});
    }
    update();
}

void LuckPicture::Clear() {
    curve_.clear();
    marks_.clear();
    minutes_ = {};
    update();
}

QRectF LuckPicture::PlotArea() const {
    const QFontMetricsF metrics(font());
    const double left =
        Gap + metrics.height() + Gap + metrics.horizontalAdvance(PercentText(100)) + TickLength;
    const double bottom = TickLength + metrics.height() + Gap + metrics.height() + Gap;
    const double top = Gap + metrics.height() / 2;
    const double right = Gap + metrics.horizontalAdvance(QStringLiteral("00000")) / 2;
    return QRectF(rect()).adjusted(left, top, -right, -bottom);
}

QPointF LuckPicture::ToWidget(const QPointF& minutesAndPercent, const QRectF& plot) const {
    const double span = minutes_.to - minutes_.from;
    const double x = span > 0 ? (minutesAndPercent.x() - minutes_.from) / span : 0;
    return {plot.left() + x * plot.width(),
            plot.bottom() - minutesAndPercent.y() / 100 * plot.height()};
}

// Each label takes the first of its places that lies inside the plot and
// clear of the labels placed before it: beside its mark to the right, to
// the left, then the same a line lower or higher at a time.
std::vector<QRectF> LuckPicture::LabelAreas() const {
    const QRectF plot = PlotArea();
    const QFontMetricsF metrics(font());
    std::vector<QRectF> placed;
    for (const Mark& mark : marks_) {
        const QPointF at = ToWidget(mark.at, plot);
        const QSizeF size(metrics.horizontalAdvance(mark.label), metrics.height());
        const bool isMean = placed.empty();
        // The mean's label hangs from the top of its line; the others sit
        // level with their marks.
        const double level = isMean ? plot.top() + size.height() / 2 : at.y();
        std::vector<QRectF> candidates;
        const int lines = static_cast<int>(plot.height() / size.height()) + 1;
        for (int shift = 0; shift <= lines; ++shift) {
            for (const int sign : {1, -1}) {
                const double y = level - size.height() / 2 + sign * shift * size.height();
                candidates.emplace_back(QPointF(at.x() + MarkRadius + Gap, y), size);
                candidates.emplace_back(QPointF(at.x() - MarkRadius - Gap - size.width(), y), size);
                if (shift == 0) {
                    break;
                }
            }
        }
        const auto fits = [&plot, &placed](const QRectF& candidate) {
            return plot.contains(candidate) &&
                   std::none_of(placed.begin(), placed.end(), [&candidate](const QRectF& other) {
                       return other.intersects(candidate);
                   });
        };
        const auto found = std::find_if(candidates.begin(), candidates.end(), fits);
        placed.push_back(found != candidates.end() ? *found : candidates.front());
    }
    return placed;
}

void LuckPicture::paintEvent(QPaintEvent* /*event*/) {
    if (curve_.isEmpty()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plot = PlotArea();
    PaintAxes(painter, plot);

    painter.save();
    painter.setClipRect(plot.adjusted(-1, -1, 1, 1));
    QPainterPath path(ToWidget(curve_.front(), plot));
    for (const QPointF& point : curve_) {
        path.lineTo(ToWidget(point, plot));
    }
    painter.setPen(QPen(palette().color(QPalette::Highlight), 2));
    painter.drawPath(path);
    painter.restore();

    const QColor text = palette().color(QPalette::Text);
    const std::vector<QRectF> labels = LabelAreas();
    for (std::size_t index = 0; index < marks_.size(); ++index) {
        const QPointF at = ToWidget(marks_[index].at, plot);
        if (index == 0) {
            painter.setPen(QPen(text, 1, Qt::DashLine));
            painter.drawLine(QPointF(at.x(), plot.bottom()), QPointF(at.x(), plot.top()));
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette().color(QPalette::Highlight));
            painter.drawEllipse(at, MarkRadius, MarkRadius);
        }
        painter.setPen(text);
        painter.drawText(labels[index], Qt::AlignCenter, marks_[index].label);
    }
}

void LuckPicture::PaintAxes(QPainter& painter, const QRectF& plot) const {
    const QFontMetricsF metrics(font());
    const QColor text = palette().color(QPalette::Text);
    const QColor grid = palette().color(QPalette::Mid);
    painter.setPen(text);
    painter.drawRect(plot);

    for (int percent = 0; percent <= 100; percent += PercentStep) {
        const double y = ToWidget({minutes_.from, static_cast<double>(percent)}, plot).y();
        painter.setPen(grid);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(text);
        painter.drawLine(QPointF(plot.left() - TickLength, y), QPointF(plot.left(), y));
        const QString label = PercentText(percent);
        const QRectF area(plot.left() - TickLength - Gap - metrics.horizontalAdvance(label),
                          y - metrics.height() / 2, metrics.horizontalAdvance(label),
                          metrics.height());
        painter.drawText(area, Qt::AlignRight | Qt::AlignVCenter, label);
    }

    const auto steps = static_cast<int>(std::lround((minutes_.to - minutes_.from) / minutes_.step));
    for (int step = 0; step <= steps; ++step) {
        const double minutes = minutes_.from + step * minutes_.step;
        const double x = ToWidget({minutes, 0}, plot).x();
        painter.setPen(grid);
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.setPen(text);
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + TickLength));
        const QString label = TickText(minutes, minutes_.step);
        const double width = metrics.horizontalAdvance(label);
        painter.drawText(QRectF(x - width / 2, plot.bottom() + TickLength, width, metrics.height()),
                         Qt::AlignCenter, label);
    }

    const QRectF minutesTitle(plot.left(), rect().bottom() - Gap - metrics.height(), plot.width(),
                              metrics.height());
    painter.drawText(minutesTitle, Qt::AlignCenter, MinutesTitle());
    painter.save();
    painter.translate(Gap, plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-plot.height() / 2, 0, plot.height(), metrics.height()),
                     Qt::AlignCenter, PercentTitle());
    painter.restore();
}

} // namespace tallowick::ui
