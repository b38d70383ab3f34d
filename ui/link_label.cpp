#include "link_label.h"

#include <QMouseEvent>

namespace tallowick::ui {

LinkLabel::LinkLabel(QWidget* parent)
    : QLabel(parent) {}

void LinkLabel::MarkVisited() {
    QPalette visited = palette();
    visited.setColor(QPalette::WindowText, QColor(128, 0, 0));
    setPalette(visited);
}

void LinkLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        emit clicked();
    }
}

} // namespace tallowick::ui
