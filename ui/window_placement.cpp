#include "window_placement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace tallowick::ui {

void CentreOnPrimaryScreen(QWidget& window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect screenArea = screen->geometry();
    const QSize outerSize = window.frameGeometry().size();
    window.move(screenArea.left() + screenArea.width() / 2 - outerSize.width() / 2,
                screenArea.top() + screenArea.height() / 2 - outerSize.height() / 2);
}

} // namespace tallowick::ui
