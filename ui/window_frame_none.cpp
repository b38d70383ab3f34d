/*
 * Supplies no frame margins, so centring falls back on Qt's.
 */
#include "window_frame.h"

namespace tallowick::ui {

// Zero margins instead of nullopt would suppress that fallback.
std::optional<QMargins> FrameFromWindowManager(QWidget& /*window*/) {
    return std::nullopt;
}

} // namespace tallowick::ui
