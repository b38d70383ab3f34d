// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QLabel>

namespace tallowick::ui {

// A label that acts as a link: a left click on it, or Enter or Space while
// it has the keyboard focus, emits clicked(). Tab reaches it; a mouse click
// does not take the focus, so clicking looks as it always did.
class LinkLabel : public QLabel {
    Q_OBJECT

public:
    explicit LinkLabel(QWidget* parent = nullptr);

    // Shows the label in maroon, the colour of a link already followed.
    void MarkVisited();

    // Follows the link as a click would; screen readers call it too.
    void Follow();

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};

} // namespace tallowick::ui
