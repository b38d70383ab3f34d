#pragma once

#include <QLabel>

namespace tallowick::ui {

// A label that acts as a link: a left click on it emits clicked().
class LinkLabel : public QLabel {
    Q_OBJECT

public:
    explicit LinkLabel(QWidget* parent = nullptr);

    // Shows the label in maroon, the colour of a link already followed.
    void MarkVisited();

signals:
    void clicked();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
};

} // namespace tallowick::ui
