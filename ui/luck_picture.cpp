// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "luck_picture.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>

namespace tallowick::ui {
namespace {

QString Text(const std::string& text) {
    return QString::fromStdString(text);
}

QPointF AsQt(const luck::PicturePoint& point) {
    return {point.minutes, point.percent};
}

QRectF AsQt(const luck::PictureBox& box) {
    return {box.left, box.top, box.width, box.height};
}

luck::PictureBox AsBox(const QRectF& rect) {
    return {rect.left(), rect.top(), rect.width(), rect.height()};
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

void LuckPicture::Show(const luck::LuckPictureNumbers& numbers) {
    numbers_ = numbers;
    curve_.clear();
    curve_.reserve(static_cast<qsizetype>(numbers_.curve.size()));
    for (const luck::PicturePoint& point : numbers_.curve) {
        curve_.append(AsQt(point));
    }
    marks_.clear();
    for (const luck::PictureMark& mark : numbers_.marks) {
        marks_.push_back({Text(mark.label), AsQt(mark.at)});
    }
    update();
}

void LuckPicture::Clear() {
    numbers_ = {};
    curve_.clear();
    marks_.clear();
    update();
}

luck::TextMeasure LuckPicture::Measure() const {
    const QFontMetricsF metrics(font());
    return {metrics.height(), [metrics](std::string_view text) {
                return metrics.horizontalAdvance(
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
            }};
}

QRectF LuckPicture::PlotArea() const {
    return AsQt(luck::PlotArea(AsBox(QRectF(rect())), Measure()));
}

QPointF LuckPicture::ToWidget(const QPointF& minutesAndPercent, const QRectF& plot) const {
    const luck::DrawnPoint point =
        luck::ToPlot({minutesAndPercent.x(), minutesAndPercent.y()}, numbers_.minutes, AsBox(plot));
    return {point.x, point.y};
}

std::vector<QRectF> LuckPicture::LabelAreas() const {
    std::vector<QRectF> areas;
    for (const luck::PictureBox& box : luck::LabelAreas(numbers_, AsBox(PlotArea()), Measure())) {
        areas.push_back(AsQt(box));
    }
    return areas;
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
            painter.drawEllipse(at, luck::MarkRadius, luck::MarkRadius);
        }
        painter.setPen(text);
        painter.drawText(labels[index], Qt::AlignCenter, marks_[index].label);
    }
}

void LuckPicture::PaintAxes(QPainter& painter, const QRectF& plot) const {
    using luck::PictureGap;
    using luck::TickLength;
    const QFontMetricsF metrics(font());
    const QColor text = palette().color(QPalette::Text);
    const QColor grid = palette().color(QPalette::Mid);
    painter.setPen(text);
    painter.drawRect(plot);

    for (int percent = 0; percent <= 100; percent += luck::PercentStep) {
        const double y = ToWidget({numbers_.minutes.from, static_cast<double>(percent)}, plot).y();
        painter.setPen(grid);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(text);
        painter.drawLine(QPointF(plot.left() - TickLength, y), QPointF(plot.left(), y));
        const QString label = Text(luck::PercentTickText(percent));
        const QRectF area(plot.left() - TickLength - PictureGap - metrics.horizontalAdvance(label),
                          y - metrics.height() / 2, metrics.horizontalAdvance(label),
                          metrics.height());
        painter.drawText(area, Qt::AlignRight | Qt::AlignVCenter, label);
    }

    const std::string separator = QLocale::system().decimalPoint().toStdString();
    for (const double minutes : luck::MinuteTicks(numbers_.minutes)) {
        const double x = ToWidget({minutes, 0}, plot).x();
        painter.setPen(grid);
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.setPen(text);
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + TickLength));
        const QString label = Text(luck::TickText(minutes, numbers_.minutes.step, separator));
        const double width = metrics.horizontalAdvance(label);
        painter.drawText(QRectF(x - width / 2, plot.bottom() + TickLength, width, metrics.height()),
                         Qt::AlignCenter, label);
    }

    const QRectF minutesTitle(plot.left(), rect().bottom() - PictureGap - metrics.height(),
                              plot.width(), metrics.height());
    painter.drawText(minutesTitle, Qt::AlignCenter, Text(luck::MinutesTitle()));
    painter.save();
    painter.translate(PictureGap, plot.center().y());
    painter.rotate(-90);
    painter.drawText(QRectF(-plot.height() / 2, 0, plot.height(), metrics.height()),
                     Qt::AlignCenter, Text(luck::PercentTitle()));
    painter.restore();
}

} // namespace tallowick::ui
