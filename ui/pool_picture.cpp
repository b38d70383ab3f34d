// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "pool_picture.h"

#include "store/texts.h"
#include "ui/chart_painting.h"

#include <QPainter>
#include <QResizeEvent>
#include <cmath>

namespace tallowick::ui {

// Paints the pooled intervals and keeps the widget's height in step with its rows. The height
// depends on the width, because names too wide to stand beside their bars go above them; Show and
// resizeEvent therefore remember which way the names went and tell the parent layout when its size
// hints may have changed. The vertical policy is fixed, so the height hinted is the height a
// layout gives.
PoolPicture::PoolPicture(QWidget* parent)
    : QWidget(parent) {
    setBackgroundRole(QPalette::Base);
    setAutoFillBackground(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

// Rounded up, so a height of 120.2 asks for 121 and the last row is not cut.
QSize PoolPicture::minimumSizeHint() const {
    const std::size_t bars = numbers_ ? numbers_->bars.size() : 0;
    const double height =
        luck::PoolPictureHeight(bars, QFontMetricsF(font()).height(), NamesAbove());
    return {PictureSizeHint().width() / 2, static_cast<int>(std::ceil(height))};
}

QSize PoolPicture::sizeHint() const {
    return {PictureSizeHint().width(), minimumSizeHint().height()};
}

bool PoolPicture::NamesAbove() const {
    return numbers_ && luck::PoolNamesAbove(*numbers_, width(), MeasureOf(QFontMetricsF(font())));
}

void PoolPicture::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The choice rests on the width, not the height, so the taller or shorter widget that follows
    // does not turn it back. While it stays the same, the layout is left alone.
    if (NamesAbove() != namesAbove_) {
        namesAbove_ = NamesAbove();
        updateGeometry();
    }
}

void PoolPicture::Show(const std::optional<luck::PoolPictureNumbers>& numbers) {
    numbers_ = numbers;
    // Remembered for the new numbers, so that the next resize compares with these and not with the
    // earlier ones.
    namesAbove_ = NamesAbove();
    setAccessibleDescription(numbers ? Text(numbers->textAlternative) : QString());
    updateGeometry();
    update();
}

void PoolPicture::paintEvent(QPaintEvent* /*event*/) {
    if (!numbers_) {
        return;
    }
    const QFontMetricsF metrics(font());
    const luck::LaidOutPoolPicture picture =
        luck::LayOutPoolPicture(*numbers_, WholeOf(*this), MeasureOf(metrics), DecimalSeparator());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor text = palette().color(QPalette::Text);
    const QColor accent = palette().color(QPalette::Highlight);
    const QRectF plot = AsQt(picture.plot);

    painter.setPen(palette().color(QPalette::Mid));
    for (const double x : picture.percentTicks) {
        painter.drawLine(QPointF(x, plot.top()), QPointF(x, plot.bottom()));
        painter.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + chart::TickLength));
    }
    QColor bandColour = accent;
    // 60 of 255 is about a quarter opaque: the grid lines painted before it show through.
    bandColour.setAlpha(60);
    painter.fillRect(AsQt(picture.band), bandColour);
    for (const luck::LaidOutPoolBar& bar : picture.bars) {
        painter.setPen(text);
        // Names above start at the left edge of their box; names beside end at its right.
        const Qt::Alignment side = picture.namesAbove ? Qt::AlignLeft : Qt::AlignRight;
        painter.drawText(AsQt(bar.nameBox), static_cast<int>(side | Qt::AlignVCenter),
                         Text(bar.name));
        painter.fillRect(AsQt(bar.bar), accent);
        // The player's own share: an upright stroke standing out of the bar.
        const QRectF shown = AsQt(bar.bar);
        painter.setPen(QPen(text, 2));
        // Half a bar's height is added at each end: a bar from 10 to 20 gets a stroke from 5 to
        // 25.
        painter.drawLine(QPointF(bar.ownAt, shown.top() - shown.height() / 2),
                         QPointF(bar.ownAt, shown.bottom() + shown.height() / 2));
    }
    painter.setPen(text);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(plot);
    PaintAxisTexts(painter, metrics, picture.axisTexts);
}

} // namespace tallowick::ui
