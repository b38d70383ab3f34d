// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// How the luck window's form and the luck fields' list meet: the form marks
// each field widget with a `luckField` property naming its entry in the
// list, and gives it a caption (a label whose buddy it is). Where the two
// disagree the window still opens, without that field, and the mismatch is
// said; a test checks that the shipped form has none.

#include "luck_view/luck_fields.h"

#include <QLabel>
#include <QStringList>
#include <QWidget>
#include <vector>

namespace tallowick::ui {

struct LuckFormField {
    QWidget* widget = nullptr;
    QLabel* caption = nullptr;
    const luck::LuckFieldInfo* info = nullptr;
};

struct LuckForm {
    // The marked widgets that name a field of the list and have a caption.
    std::vector<LuckFormField> fields;
    // In words, for a developer: a mark naming no field, a field without a
    // caption, a field of the list missing from the form or marked twice.
    QStringList mismatches;
};

LuckForm ReadLuckForm(const QWidget& form);

} // namespace tallowick::ui
