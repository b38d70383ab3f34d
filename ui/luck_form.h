// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// How the luck window's form and the luck view's lists meet: the form marks
// each field widget with a `luckField` property naming its entry in the
// fields' list, and gives it a caption (a label whose buddy it is); it marks
// each label under the fields with a `resultLine` property naming a result
// line. Where the two disagree the window still opens, without that field
// or line, and the mismatch is said; a test checks that the shipped form
// has none.

#include "luck_view/luck_fields.h"
#include "luck_view/readout_parts.h"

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

struct LuckFormLine {
    QLabel* label = nullptr;
    const luck::ResultLine* line = nullptr;
};

struct LuckForm {
    // The marked widgets that name a field of the list and have a caption.
    std::vector<LuckFormField> fields;
    // The marked labels, in the result lines' order.
    std::vector<LuckFormLine> lines;
    // In words, for a developer: a mark naming no field or line, a field
    // without a caption, a field or line of the lists missing from the form
    // or marked twice.
    QStringList mismatches;
};

LuckForm ReadLuckForm(const QWidget& form);

} // namespace tallowick::ui
