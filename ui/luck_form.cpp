// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "luck_form.h"

#include <QSet>
#include <stdexcept>

namespace tallowick::ui {
namespace {

QLabel* CaptionOf(const QWidget& form, const QWidget& field) {
    for (QLabel* label : form.findChildren<QLabel*>()) {
        if (label->buddy() == &field) {
            return label;
        }
    }
    return nullptr;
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
        marked.insert(name);
        read.fields.push_back({widget, caption, info});
    }
    for (const luck::LuckFieldInfo& info : luck::LuckFields()) {
        if (!marked.contains(QString::fromStdString(info.name))) {
            read.mismatches << QStringLiteral("the form lacks the field \"%1\"")
                                   .arg(QString::fromStdString(info.name));
        }
    }
    return read;
}

} // namespace tallowick::ui
