// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// The libraries' texts are UTF-8; the windows show them as Qt's.

#include <QLocale>
#include <QString>
#include <QStringList>
#include <string>
#include <string_view>
#include <vector>

namespace tallowick {

inline QString Text(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

inline QStringList Texts(const std::vector<std::string>& texts) {
    QStringList list;
    for (const std::string& text : texts) {
        list.append(Text(text));
    }
    return list;
}

// The decimal separator of the player's own settings, as the libraries
// take it.
inline std::string DecimalSeparator() {
    return QLocale::system().decimalPoint().toStdString();
}

} // namespace tallowick
