// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "merging.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <tuple>
#include <vector>

namespace tallowick::luck {
namespace {

using Evenings = std::vector<DiaryEvening>;

auto Key(const DiaryEvening& evening) {
    return std::tie(evening.date, evening.minutes, evening.mobs, evening.collected);
}

struct ByKey {
    bool operator()(const DiaryEvening* one, const DiaryEvening* other) const {
        return Key(*one) < Key(*other);
    }
};

// The evenings of `from` that `than` lacks, counted as a multiset (two
// alike evenings are two), each by its place in `from`.
std::vector<std::size_t> Beyond(const Evenings& from, std::size_t begin, std::size_t end,
                                const Evenings& than, std::size_t thanBegin, std::size_t thanEnd) {
    std::map<const DiaryEvening*, std::size_t, ByKey> unmatched;
    for (std::size_t other = thanBegin; other < thanEnd; ++other) {
        ++unmatched[&than[other]];
    }
    std::vector<std::size_t> beyond;
    for (std::size_t index = begin; index < end; ++index) {
        const auto alike = unmatched.find(&from[index]);
        if (alike != unmatched.end() && alike->second > 0) {
            --alike->second;
        } else {
            beyond.push_back(index);
        }
    }
    return beyond;
}

// The place in `evenings` of the one alike `evening` nearest `near`.
std::optional<std::size_t> NearestAlike(const Evenings& evenings, const DiaryEvening& evening,
                                        std::size_t near) {
    std::optional<std::size_t> best;
    for (std::size_t index = 0; index < evenings.size(); ++index) {
        const auto distance = [near](std::size_t at) { return at > near ? at - near : near - at; };
        if (evenings[index] == evening && (!best || distance(index) < distance(*best))) {
            best = index;
        }
    }
    return best;
}

} // namespace

std::optional<Diary> MergeDiaries(const Diary& base, const Diary& ours, const Diary& newer) {
    const Evenings& was = base.Evenings();
    const Evenings& now = ours.Evenings();
    // What this copy changed lies between what it left alike at either end.
    std::size_t prefix = 0;
    while (prefix < was.size() && prefix < now.size() && was[prefix] == now[prefix]) {
        ++prefix;
    }
    std::size_t suffix = 0;
    while (suffix < was.size() - prefix && suffix < now.size() - prefix &&
           was[was.size() - 1 - suffix] == now[now.size() - 1 - suffix]) {
        ++suffix;
    }
    const std::size_t wasEnd = was.size() - suffix;
    const std::size_t nowEnd = now.size() - suffix;
    const std::vector<std::size_t> removed = Beyond(was, prefix, wasEnd, now, prefix, nowEnd);
    const std::vector<std::size_t> written = Beyond(now, prefix, nowEnd, was, prefix, wasEnd);

    Evenings merged = newer.Evenings();
    for (const std::size_t index : removed) {
        // Gone already where the other copy removed it too.
        if (const auto at = NearestAlike(merged, was[index], index)) {
            merged.erase(merged.begin() + static_cast<std::ptrdiff_t>(*at));
        }
    }
    // Each evening written goes before the evening that followed it here,
    // where that one still is; with none after it, at the end.
    std::vector<bool> isWritten(now.size(), false);
    for (const std::size_t index : written) {
        isWritten[index] = true;
    }
    for (const std::size_t index : written) {
        std::optional<std::size_t> before;
        for (std::size_t next = index + 1; next < now.size() && !before; ++next) {
            if (!isWritten[next]) {
                before = NearestAlike(merged, now[next], next);
            }
        }
        // Those written before it are in already, so it goes after them.
        merged.insert(before ? merged.begin() + static_cast<std::ptrdiff_t>(*before) : merged.end(),
                      now[index]);
    }
    try {
        return Diary(std::move(merged));
    } catch (const DiaryLimitError&) {
        return std::nullopt;
    }
}

KeptFields ChangedFields(const KeptFields& base, const KeptFields& ours) {
    KeptFields changed;
    for (const auto& [name, text] : ours) {
        const auto was = base.find(name);
        if (was == base.end() || was->second != text) {
            changed[name] = text;
        }
    }
    return changed;
}

} // namespace tallowick::luck
