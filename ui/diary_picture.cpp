// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "diary_picture.h"

#include "luck_view/picture.h"
#include "store/texts.h"
#include "ui/chart_painting.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace tallowick::ui {
namespace {

// Paints the diary's chart from numbers handed to Show, which stores them and requests a repaint.
// Each paint lays the chart out anew for the current size, font and locale, then draws from back
// to front: grid, band, mean line, the player's way, frame and texts. No layout is kept between
// paints, so resizing needs no extra handling.
QPolygonF Line(const std::vector<chart::Point>& points) {
    QPolygonF line;
    for (const chart::Point& point : points) {
        line << AsQt(point);
    }
    return line;
}

} // namespace

DiaryPicture::DiaryPicture(QWidget* parent)
    : QWidget(parent) {
    SetUpPicture(*this);
}

QSize DiaryPicture::sizeHint() const {
    return PictureSizeHint();
}

void DiaryPicture::Show(const std::optional<luck::DiaryPictureNumbers>& numbers) {
    numbers_ = numbers;
    // Without numbers the description is cleared too, so a screen reader does not read out an old
    // picture.
    setAccessibleDescription(numbers ? Text(numbers->textAlternative) : QString());
    update();
}

void DiaryPicture::paintEvent(QPaintEvent* /*event*/) {
    if (!numbers_) {
        return;
    }
    const QFontMetricsF metrics(font());
    const chart::TextMeasure measure = MeasureOf(metrics);
    const luck::LaidOutDiaryPicture picture =
        luck::LayOutDiaryPicture(*numbers_, WholeOf(*this), measure, DecimalSeparator());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor text = palette().color(QPalette::Text);
    const QColor accent = palette().color(QPalette::Highlight);
    const QRectF plot = AsQt(picture.plot);

    painter.setPen(palette().color(QPalette::Mid));
    for (const double y : picture.collectedTicks) {
        painter.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }
    for (const double x : picture.mobsTicks) {
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
    }
    // The band: its lower edge, then the upper edge back.
    QPolygonF band = Line(picture.bandLow);
    const QPolygonF upper = Line(picture.bandHigh);
    for (auto point = upper.crbegin(); point != upper.crend(); ++point) {
        band << *point;
    }
    QColor bandColour = accent;
    bandColour.setAlpha(60);
    painter.setPen(Qt::NoPen);
    painter.setBrush(bandColour);
    painter.save();
    painter.setClipRect(plot);
    painter.drawPolygon(band);
    painter.setPen(QPen(text, 1, Qt::DashLine));
    painter.drawPolyline(Line(picture.mean));
    painter.restore();

    painter.setPen(QPen(accent, 2));
    painter.drawPolyline(Line(picture.way));
    if (picture.wayDots) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(accent);
        for (const chart::Point& point : picture.way) {
            painter.drawEllipse(AsQt(point), chart::MarkRadius / 2, chart::MarkRadius / 2);
        }
    }
    painter.setPen(text);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);
    if (picture.lastLabelPlace.leader) {
        painter.drawLine(AsQt(picture.lastLabelPlace.from), AsQt(picture.lastLabelPlace.to));
    }
    painter.drawText(AsQt(picture.lastLabelPlace.box), Qt::AlignCenter, Text(picture.lastLabel));
    PaintAxisTexts(painter, metrics, picture.axisTexts);
}

} // namespace tallowick::ui
