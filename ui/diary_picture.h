// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "diary/diary_picture.h"

#include <QWidget>
#include <optional>

namespace tallowick::ui {

// The diary window's picture of the way so far against every player's:
// the band where 90 % of players are, the mean line and the player's own
// totals. What it shows and where everything goes come from the luck view;
// this class measures the font and paints. Its description is the
// picture's text alternative.
class DiaryPicture : public QWidget {
    Q_OBJECT

public:
    explicit DiaryPicture(QWidget* parent = nullptr);

    // None leaves the picture empty.
    void Show(const std::optional<luck::DiaryPictureNumbers>& numbers);
    const std::optional<luck::DiaryPictureNumbers>& Numbers() const { return numbers_; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::optional<luck::DiaryPictureNumbers> numbers_;
};

} // namespace tallowick::ui
