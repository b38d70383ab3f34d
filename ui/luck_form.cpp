// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "luck_form.h"

#include <QSet>
#include <algorithm>

namespace tallowick::ui {
namespace {

// Pairs the widgets of a form with entries of the luck view's lists by the properties the widgets
// carry, collecting disagreements as text instead of failing. ReadLuckForm goes over the marked
// field widgets, then over the fields' list for names it did not accept, and last has ReadLines
// match the result labels. A field's caption is found by searching the form's labels for one whose
// buddy is that field. The result holds plain pointers to widgets and list entries and owns
// neither, so it must not be used after the form is gone.
QLabel* CaptionOf(const QWidget& form, const QWidget& field) {
    for (QLabel* label : form.findChildren<QLabel*>()) {
        if (label->buddy() == &field) {
            return label;
        }
    }
    return nullptr;
}

// The labels marked as result lines, in the lines' order.
void ReadLines(const QWidget& form, LuckForm& read) {
    for (const luck::ResultLine& line : luck::ResultLines()) {
        const QString key = QString::fromStdString(line.key);
        QList<QLabel*> marked;
        for (QLabel* label : form.findChildren<QLabel*>()) {
            if (label->property("resultLine").toString() == key) {
                marked.append(label);
            }
        }
        // No label and several labels are treated alike: with two labels under one key the count
        // is 2, neither is used, and the line stays out of read.lines.
        if (marked.size() != 1) {
            read.mismatches << QStringLiteral("the result line \"%1\" is marked %2 times")
                                   .arg(key)
                                   .arg(marked.size());
            continue;
        }
        read.lines.push_back({marked.front(), &line});
    }
    // The loop above starts from the list and so cannot notice a label whose key is not in it;
    // this one starts from the labels.
    for (QLabel* label : form.findChildren<QLabel*>()) {
        const QVariant mark = label->property("resultLine");
        const auto known = [&mark](const luck::ResultLine& line) {
            return QString::fromStdString(line.key) == mark.toString();
        };
        // An unmarked label gives an invalid QVariant; without this check plain labels such as
        // captions would be looked up under an empty key.
        if (mark.isValid() &&
            std::none_of(luck::ResultLines().begin(), luck::ResultLines().end(), known)) {
            read.mismatches << QStringLiteral(
                                   "%1 is marked as the result line \"%2\", which the list lacks")
                                   .arg(label->objectName(), mark.toString());
        }
    }
}

} // namespace

LuckForm ReadLuckForm(const QWidget& form) {
    LuckForm read;
    QSet<QString> marked;
    for (QWidget* widget : form.findChildren<QWidget*>()) {
        const QVariant mark = widget->property("luckField");
        if (!mark.isValid()) {
            continue;
        }
        const QString name = mark.toString();
        const luck::LuckFieldInfo* info = nullptr;
        try {
            info = &luck::LuckFieldNamed(name.toStdString());
        } catch (const luck::UnknownLuckField&) {
            read.mismatches << QStringLiteral(
                                   "%1 is marked as the field \"%2\", which the list lacks")
                                   .arg(widget->objectName(), name);
            continue;
        }
        QLabel* caption = CaptionOf(form, *widget);
        if (caption == nullptr) {
            read.mismatches << QStringLiteral("the field \"%1\" has no caption").arg(name);
            continue;
        }
        if (marked.contains(name)) {
            read.mismatches << QStringLiteral("the field \"%1\" is marked twice").arg(name);
            continue;
        }
        // A name counts as marked only once its widget has a caption, so a field refused for
        // lacking one is also reported as missing below, unless another widget with that name is
        // accepted.
        marked.insert(name);
        // Fields come in the order findChildren meets the widgets, not in the list's order.
        read.fields.push_back({widget, caption, info});
    }
    for (const luck::LuckFieldInfo& info : luck::LuckFields()) {
        if (!marked.contains(QString::fromStdString(info.name))) {
            read.mismatches << QStringLiteral("the form lacks the field \"%1\"")
                                   .arg(QString::fromStdString(info.name));
        }
    }
    ReadLines(form, read);
    return read;
}

} // namespace tallowick::ui
