// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "pool_text.h"

#include <charconv>
#include <optional>
#include <vector>

namespace tallowick::luck {
namespace {

// Writes a pool as tab-separated lines, reads such text back, and words the messages around
// keeping and sharing it. ReadPoolText cuts the text into lines and then fields with Split, reads
// the counts with ReadPlayerCount, and hands each player to Pool::Add, so the pool's own rules
// decide what is accepted. The first refusal ends the reading, and no partly read pool is
// returned.
std::vector<std::string_view> Split(std::string_view text, char apart) {
    std::vector<std::string_view> parts;
    for (std::size_t start = 0;;) {
        const std::size_t end = text.find(apart, start);
        parts.push_back(text.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

} // namespace

std::optional<std::int64_t> ReadPlayerCount(std::string_view digits) {
    std::int64_t count = 0;
    // Takes a minus but no plus and no leading space, and fails on a number beyond 64 bits. It
    // stops at the first other character, so "12a" is caught only by comparing `end` with the
    // text's end.
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
    if (digits.empty() || error != std::errc{} || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return count;
}

std::string PoolText(const Pool& pool) {
    std::string text;
    for (const PoolPlayer& player : pool.Players()) {
        text += player.name + '\t' + std::to_string(player.killed) + '\t' +
                std::to_string(player.collected) + '\n';
    }
    return text;
}

std::variant<Pool, std::string> ReadPoolText(std::string_view text) {
    Pool pool;
    std::vector<std::string_view> lines = Split(text, '\n');
    // Split returns one empty part for an empty text, so dropping it gives an empty pool. Only one
    // is dropped: a further blank line is refused.
    if (!lines.empty() && lines.back().empty()) {
        lines.pop_back(); // the last line's own break
    }
    for (std::size_t index = 0; index < lines.size(); ++index) {
        const std::string where = "строка " + std::to_string(index + 1) + ": ";
        const std::vector<std::string_view> fields = Split(lines[index], '\t');
        // The size is checked before indexing; a missing or an extra tab leaves both counts
        // unread.
        const std::optional<std::int64_t> killed =
            fields.size() == 3 ? ReadPlayerCount(fields[1]) : std::nullopt;
        const std::optional<std::int64_t> collected =
            fields.size() == 3 ? ReadPlayerCount(fields[2]) : std::nullopt;
        if (!killed || !collected) {
            return where + "нужны имя, убито и собрано.";
        }
        if (const std::string refusal = pool.Add({std::string(fields[0]), *killed, *collected});
            !refusal.empty()) {
            return where + refusal;
        }
    }
    return pool;
}

std::string PoolSetAsideText(std::string_view why, std::string_view where) {
    return "Сохранённые игроки не прочитаны (" + std::string(why) + ") и отложены " +
           std::string(where) + "; список игроков начат пустым.";
}

std::string PoolNotSetAsideText(std::string_view why) {
    return "Сохранённые игроки не прочитаны (" + std::string(why) +
           "); они остаются как есть и не перезаписываются.";
}

std::string PoolChangedElsewhereText(std::string_view elsewhere) {
    return "Игроки изменены " + std::string(elsewhere) +
           "; изменение отсюда не сохранено, показаны игроки оттуда.";
}

std::string PoolLinkQuestion(std::string_view farmName) {
    return "Заменить игроков фермы «" + std::string(farmName) + "» игроками из ссылки?";
}

// Adds no full stop, so `why` must bring its own, as "нужны имя, убито и собрано." does.
std::string PoolLinkNotTakenText(std::string_view why) {
    return "Игроки из ссылки не взяты: " + std::string(why);
}

} // namespace tallowick::luck
