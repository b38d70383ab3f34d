// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "pool/pool_picture.h"

#include <QWidget>
#include <optional>

namespace tallowick::ui {

// The pool window's picture: each player's interval as a bar with a mark
// at their own share, the pooled interval as a band across them. Where
// everything goes comes from the pool library; this class measures the
// font and paints. It is as tall as its rows need; its description is the
// picture's text alternative.
class PoolPicture : public QWidget {
    Q_OBJECT

public:
    explicit PoolPicture(QWidget* parent = nullptr);

    // None leaves the picture empty.
    void Show(const std::optional<luck::PoolPictureNumbers>& numbers);
    const std::optional<luck::PoolPictureNumbers>& Numbers() const { return numbers_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    // Names too wide beside their bars at the new width go above them, and
    // the picture grows to hold them.
    void resizeEvent(QResizeEvent* event) override;

private:
    bool NamesAbove() const;

    std::optional<luck::PoolPictureNumbers> numbers_;
    bool namesAbove_ = false;
};

} // namespace tallowick::ui
