// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "design_fonts.h"

#include <QFont>
#include <QStringList>

namespace tallowick::ui {

// Tells Qt which faces to try, in this order, when "MS Sans Serif" is requested but not installed;
// names already on the list are not added twice.
void UseDesignFonts() {
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"),
                               {QStringLiteral("Microsoft Sans Serif"),
                                QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                                QStringLiteral("Arial")});
}

} // namespace tallowick::ui
