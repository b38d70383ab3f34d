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

QRectF AsQt(const chart::Box& box) {
    return {box.left, box.top, box.width, box.height};
}

QPointF AsQt(const chart::Point& point) {
    return {point.x, point.y};
}

chart::Box AsBox(const QRectF& rect) {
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
    for (const chart::Point& point : numbers_.curve) {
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

chart::TextMeasure LuckPicture::Measure() const {
    const QFontMetricsF metrics(font());
    return {metrics.height(), [metrics](std::string_view text) {
                return metrics.horizontalAdvance(
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
            }};
}

QRectF LuckPicture::PlotArea() const {
    return AsQt(luck::LuckPlotArea(AsBox(QRectF(rect())), Measure()));
}

QPointF LuckPicture::ToWidget(const QPointF& minutesAndPercent, const QRectF& plot) const {
    return AsQt(luck::ToLuckPlot({minutesAndPercent.x(), minutesAndPercent.y()}, numbers_.minutes,
                                 AsBox(plot)));
}

std::vector<QRectF> LuckPicture::LabelAreas() const {
    std::vector<QRectF> areas;
    for (const chart::PlacedLabel& label :
         luck::LuckLabelAreas(numbers_, AsBox(PlotArea()), Measure())) {
        areas.push_back(AsQt(label.box));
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
    const std::vector<chart::PlacedLabel> labels =
        luck::LuckLabelAreas(numbers_, AsBox(plot), Measure());
    for (std::size_t index = 0; index < marks_.size(); ++index) {
        const QPointF at = ToWidget(marks_[index].at, plot);
        if (index == 0) {
            painter.setPen(QPen(text, 1, Qt::DashLine));
            painter.drawLine(QPointF(at.x(), plot.bottom()), QPointF(at.x(), plot.top()));
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(palette().color(QPalette::Highlight));
            painter.drawEllipse(at, chart::MarkRadius, chart::MarkRadius);
        }
        painter.setPen(text);
        if (labels[index].leader) {
            painter.drawLine(AsQt(labels[index].from), AsQt(labels[index].to));
        }
        painter.drawText(AsQt(labels[index].box), Qt::AlignCenter, marks_[index].label);
    }
}

void LuckPicture::PaintAxes(QPainter& painter, const QRectF& plot) const {
    const QFontMetricsF metrics(font());
    const QColor text = palette().color(QPalette::Text);
    const QColor grid = palette().color(QPalette::Mid);
    const std::string separator = QLocale::system().decimalPoint().toStdString();
    const chart::AxesLayout ticks = luck::LayOutLuckAxes(numbers_.minutes, AsBox(QRectF(rect())),
                                                         AsBox(plot), Measure(), separator);
    painter.setPen(text);
    painter.drawRect(plot);
    for (const double y : ticks.upAt) {
        painter.setPen(grid);
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
        painter.setPen(text);
        painter.drawLine(QPointF(plot.left() - chart::TickLength, y), QPointF(plot.left(), y));
    }
    for (const double x : ticks.acrossAt) {
        painter.setPen(grid);
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.setPen(text);
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + chart::TickLength));
    }
    for (const chart::AxisText& axisText : ticks.texts) {
        const QString label = Text(axisText.text);
        const double width = metrics.horizontalAdvance(label);
        // Where the text starts along its line, from its anchored end.
        const double start = axisText.anchor == chart::TextAnchor::Start    ? 0
                             : axisText.anchor == chart::TextAnchor::Middle ? -width / 2
                                                                            : -width;
        painter.save();
        painter.translate(AsQt(axisText.at));
        if (axisText.turned) {
            painter.rotate(-90);
        }
        painter.drawText(QRectF(start, -metrics.height() / 2, width, metrics.height()),
                         Qt::AlignCenter, label);
        painter.restore();
    }
}

} // namespace tallowick::ui
