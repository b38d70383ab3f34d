// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "link_label.h"

#include "ui/accessibility.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

namespace tallowick::ui {

LinkLabel::LinkLabel(QWidget* parent)
    : QLabel(parent) {
    InstallAccessibleInterfaces();
    setFocusPolicy(Qt::TabFocus);
}

void LinkLabel::MarkVisited() {
    QPalette visited = palette();
    visited.setColor(QPalette::WindowText, QColor(128, 0, 0));
    setPalette(visited);
}

void LinkLabel::Follow() {
    emit clicked();
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Follow();
    }
}

void LinkLabel::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
        if (!event->isAutoRepeat()) {
            Follow();
        }
        event->accept();
        return;
    default:
        QLabel::keyPressEvent(event);
    }
}

void LinkLabel::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (!hasFocus()) {
        return;
    }
    // The focus frame hugs the text, not the whole (possibly stretched) label.
    QStyleOptionFocusRect focus;
    focus.initFrom(this);
    // Only the keyboard gives a link the focus, so always show where it is.
    focus.state |= QStyle::State_KeyboardFocusChange;
    focus.rect = QStyle::alignedRect(layoutDirection(), alignment(),
                                     fontMetrics().size(Qt::TextSingleLine, text()), contentsRect())
                     .adjusted(-1, 0, 1, 0) &
                 rect();
    QStylePainter painter(this);
    painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
}

} // namespace tallowick::ui
