// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "farms/farm_list.h"
#include "store/kept_farm.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tallowick::store {

// The list of a player's farms, kept beside their fields: their identities
// in order, their names, the chosen farm and the next identity to give. A
// player who never made a second farm has none kept, and their one farm is
// "Ферма 1" where a single farm always was.
class KeptFarms {
public:
    explicit KeptFarms(KeptFarm store);

    struct Opened {
        luck::FarmList farms;
        // What was mended or left out of the kept list, in Russian.
        QStringList notes;
        // Whether a list was kept: a player who never made a second farm
        // has none.
        bool listed = false;
    };
    Opened Read() const;

    // The file when it could not be written, or nothing.
    std::optional<QString> Write(const luck::FarmList& farms) const;

    KeptFarm Farm(luck::FarmId id) const { return store_.ForFarm(id); }
    const KeptFarm& Store() const { return store_; }

private:
    KeptFarm store_;
};

} // namespace tallowick::store
