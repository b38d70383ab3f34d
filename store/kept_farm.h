// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "farms/farm_list.h"
#include "farms/keeping.h"

#include <QMap>
#include <QString>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QSettings;

namespace tallowick::store {

// Where the luck window keeps a player's farm from one run to the next:
// its fields in the user's settings (Qt's standard place on Linux and
// Windows) and its diary in a file of its own in the user's data folder;
// or for a test or a benchmark an INI file and a diary beside it, never the
// player's by default. Fields are kept by name as typed; the window takes
// the names it knows.
// Where a kept file that cannot be read is set aside: beside it, named by
// the date and time, never a file that is there already.
QString SetAsideName(const QString& file);

// This moment, in the player's own time, as copies set aside are named by.
luck::KeptMoment MomentNow();

// Sets aside a kept file that cannot be read: renamed, or, when a copy
// alike is set aside already, that copy is the one and the file goes.
// The copy's name, or nothing when the file stays where it is.
std::optional<QString> SetAside(const QString& file);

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
    // read is set aside first. Returns the file when they could not be
    // written (a full disk, a read-only folder), or nothing.
    std::optional<QString> Write(const QMap<QString, QString>& fields) const;
    // Keeps only the fields that differ from `known`, what this copy last
    // read or wrote: a field another copy kept meanwhile stays as it kept
    // it.
    std::optional<QString> WriteChanged(const QMap<QString, QString>& fields,
                                        const QMap<QString, QString>& known) const;

    // Leaves out a field kept before, once it is kept elsewhere.
    void Forget(const QString& name) const;

    // The settings' file, where the fields are.
    QString File() const;
    // The diary's own file.
    QString DiaryFile() const;

    // Another of the player's farms, kept in the same place: the first
    // farm's fields and diary are where a single farm's always were.
    KeptFarm ForFarm(luck::FarmId id) const;
    // Where the list of farms itself is kept, as fields of their own.
    KeptFarm ForTheFarmList() const;

    // The farms other than the first that something is kept of, fields or
    // a diary's file, whether a list names them or not.
    std::vector<luck::FarmId> OtherFarmsKept() const;
    // The identities something is kept under, a diary set aside included:
    // no new farm takes one.
    std::set<luck::FarmId> IdentitiesKept() const;

    // Held while a copy reads what is kept and writes over it, so that two
    // copies on one folder take turns.
    QString LockFile() const;
    // Forgets every field and removes the diary's file.
    void Remove() const;

private:
    KeptFarm() = default;
    std::unique_ptr<QSettings> Open() const;
    // Where a farm's things are kept: the diary files beside the first
    // farm's, and the groups of fields.
    std::vector<luck::KeptNames> PlacesKept() const;

    // Empty for the user's settings.
    QString file_;
    QString group_ = QStringLiteral("luck");
    luck::FarmId id_ = luck::FirstFarmId;
};

} // namespace tallowick::store
