// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QMap>
#include <QString>
#include <memory>
#include <optional>

class QSettings;

namespace tallowick::ui {

// Where the luck window keeps a player's farm from one run to the next:
// the user's settings (Qt's standard place on Linux and Windows), or for a
// test or a benchmark a file of its own, never the player's by default.
// Fields are kept by name as typed; the window takes the names it knows.
class KeptFarm {
public:
    // The user's settings.
    static KeptFarm UserSettings();
    // An INI file of its own.
    explicit KeptFarm(QString file);

    // What was kept; a file that is missing, cut off, garbage or unreadable
    // gives what can be read of it, or nothing.
    QMap<QString, QString> Read() const;

    // Keeps the fields, on disk before it returns; a file that cannot be
    // read is replaced. Returns the file when they could not be written
    // (a full disk, a read-only folder), or nothing.
    std::optional<QString> Write(const QMap<QString, QString>& fields) const;

private:
    KeptFarm() = default;
    std::unique_ptr<QSettings> Open() const;

    // Empty for the user's settings.
    QString file_;
};

} // namespace tallowick::ui
