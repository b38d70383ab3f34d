// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The page's pool of players, in the luck engine. The page holds the
// chosen farm's pool as the text it keeps; each call takes that text and
// answers with the text after the change, the players to show and what was
// said. The rules, the numbers and the picture are the pool library's, as
// the window's are. Every call answers, never throws.

#include "diary/diary_csv.h"
#include "farms/farm_texts.h"
#include "pool/pool.h"
#include "pool/pool_picture.h"
#include "pool/pool_text.h"
#include "report/error_text.h"
#include "web/engine_values.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>

namespace tallowick::web {
namespace {

val Players(const luck::Pool& pool) {
    val players = val::array();
    for (const luck::PoolPlayer& player : pool.Players()) {
        val shown = val::object();
        shown.set("name", player.name);
        shown.set("killed", std::to_string(player.killed));
        shown.set("collected", std::to_string(player.collected));
        players.call<void>("push", shown);
    }
    return players;
}

// { text, players, message, chance }: the pool after a change, or as it
// was with the refusal; the chance all materials over all mobs, or empty.
val Answer(const luck::Pool& pool, const std::string& message) {
    val answer = val::object();
    answer.set("text", luck::PoolText(pool));
    answer.set("players", Players(pool));
    answer.set("message", message);
    answer.set("chance", luck::PooledChanceFraction(pool.Players()).value_or(""));
    return answer;
}

// The pool a text holds; an unreadable one is empty, `unreadable` saying why.
luck::Pool PoolOf(const std::string& text, std::string* unreadable = nullptr) {
    std::variant<luck::Pool, std::string> read = luck::ReadPoolText(text);
    if (auto* why = std::get_if<std::string>(&read)) {
        if (unreadable != nullptr) {
            *unreadable = *why;
        }
        return {};
    }
    return std::get<luck::Pool>(std::move(read));
}

std::string TextOf(const val& value) {
    return value.isString() ? value.as<std::string>() : std::string();
}

// A kept pool or a link's: { text, players, message, unreadable }, the
// players none and `unreadable` why when the text cannot be read.
val ReadPool(const std::string& text) {
    std::string unreadable;
    const luck::Pool pool = PoolOf(text, &unreadable);
    val answer = Answer(pool, std::string());
    answer.set("unreadable", unreadable);
    return answer;
}

// A farm, { name, killed, collected } with its counts as the luck fields
// hold them, as a player; none when its counts cannot be read.
std::optional<luck::PoolPlayer> FarmPlayer(const val& farm) {
    return luck::PoolPlayerOfFarm(TextOf(farm["name"]), TextOf(farm["killed"]),
                                  TextOf(farm["collected"]));
}

// The farms that can be players, of [{ id, name, killed, collected }]:
// those whose counts can be read, as they are given.
val PoolFarms(const val& farms) {
    val offered = val::array();
    const auto count = farms.isArray() ? farms["length"].as<unsigned>() : 0U;
    for (unsigned index = 0; index < count; ++index) {
        if (FarmPlayer(farms[index])) {
            offered.call<void>("push", farms[index]);
        }
    }
    return offered;
}

// { add: true }, { mend: index, name, killed, collected } as typed,
// { remove: index }, or { player: { name, killed, collected } } from a farm
// as its luck fields hold its counts.
val ChangePool(const std::string& text, const val& change) {
    luck::Pool pool = PoolOf(text);
    std::string said;
    try {
        if (change["add"].isTrue()) {
            said = pool.Add({pool.FreeName(), 0, 0});
        } else if (change["mend"].isNumber()) {
            said = pool.MendTyped(change["mend"].as<std::size_t>(), TextOf(change["name"]),
                                  TextOf(change["killed"]), TextOf(change["collected"]));
        } else if (change["remove"].isNumber()) {
            pool.Remove(change["remove"].as<std::size_t>());
        } else if (!change["player"].isUndefined() && !change["player"].isNull()) {
            if (const std::optional<luck::PoolPlayer> player = FarmPlayer(change["player"])) {
                said = pool.Add(*player);
            }
        }
    } catch (const std::exception& error) {
        said = WithFullStop(error.what());
    }
    return Answer(pool, said);
}

// A diary's file as a player: its sums, named by the file's name; what
// cannot be used is said, named by the file.
val AddPoolDiary(const std::string& text, const std::string& fileName, const std::string& csv) {
    luck::Pool pool = PoolOf(text);
    std::string said;
    try {
        const luck::DiarySums sums = luck::ReadDiaryCsv(csv).Sums();
        said = pool.Add({luck::PoolNameOfDiaryFile(fileName), sums.mobs, sums.collected});
    } catch (const std::exception& error) {
        said = error.what();
    }
    return Answer(pool, said.empty() ? said : luck::PoolFileSaid(fileName, said));
}

val PoolPicture(const luck::PoolPictureNumbers& numbers, const val& frame,
                const std::string& decimalSeparator) {
    const chart::TextMeasure measure = MeasureOf(frame["font"]);
    chart::Box whole = WholeOf(frame);
    whole.height = luck::PoolPictureHeight(numbers.bars.size(), measure.lineHeight,
                                           luck::PoolNamesAbove(numbers, whole.width, measure));
    const luck::LaidOutPoolPicture laidOut =
        luck::LayOutPoolPicture(numbers, whole, measure, decimalSeparator);
    val picture = val::object();
    picture.set("height", whole.height);
    picture.set("namesAbove", laidOut.namesAbove);
    picture.set("plot", Box(laidOut.plot));
    picture.set("band", Box(laidOut.band));
    val bars = val::array();
    for (const luck::LaidOutPoolBar& laidOutBar : laidOut.bars) {
        val bar = val::object();
        bar.set("name", laidOutBar.name);
        bar.set("nameBox", Box(laidOutBar.nameBox));
        bar.set("bar", Box(laidOutBar.bar));
        bar.set("ownAt", laidOutBar.ownAt);
        bars.call<void>("push", bar);
    }
    picture.set("bars", bars);
    picture.set("percentTicks", ArrayOf(laidOut.percentTicks));
    picture.set("axisTexts", AxisTexts(laidOut.axisTexts));
    picture.set("tickLength", chart::TickLength);
    picture.set("textAlternative", numbers.textAlternative);
    return picture;
}

// What the pool says: { all, rows, oneChance, different, picture, message }.
val ReadOutPoolForPage(const std::string& text, const std::string& decimalSeparator,
                       const val& frame) {
    const luck::Pool pool = PoolOf(text);
    const luck::PoolReadout readout = luck::ReadOutPool(pool.Players(), decimalSeparator);
    val result = val::object();
    result.set("all", pool.size() > 0 ? readout.allSentence : std::string());
    val rows = val::array();
    for (const std::vector<std::string>& row : readout.rows) {
        rows.call<void>("push", ArrayOf(row));
    }
    result.set("rows", rows);
    result.set("oneChance", readout.oneChanceSentence);
    result.set("different", readout.differentSentence);
    result.set("message", std::string());
    result.set("picture", val::null());
    if (readout.picture) {
        try {
            result.set("picture", PoolPicture(*readout.picture, frame, decimalSeparator));
        } catch (const std::exception& error) {
            result.set("message", WithFullStop(error.what()));
        }
    }
    return result;
}

// The texts the pool's view needs: its columns, what its picture measures,
// and what is said when its keeping meets another tab or a full browser.
val PoolStart() {
    val start = val::object();
    start.set("columns", ArrayOf(luck::PoolTableColumns()));
    start.set("measuredTexts", ArrayOf(std::vector<std::string>{luck::PoolAxisTitle()}));
    start.set("mostPlayers", luck::MostPoolPlayers);
    start.set("changedElsewhere", luck::PoolChangedElsewhereText(luck::AnotherTab));
    start.set("notKept", std::string(luck::PoolNotKeptInBrowserText));
    return start;
}

// What is said of a farm's pool that cannot be read, and of a link's
// players, a copy set aside under `aside`: { setAside, notSetAside, linkQuestion,
// linkNotTaken } for the given texts.
val PoolTexts(const std::string& farmName, const std::string& why, const std::string& aside) {
    val texts = val::object();
    texts.set("setAside", luck::PoolSetAsideText(why, luck::UnderKey(aside)));
    texts.set("notSetAside", luck::PoolNotSetAsideText(why));
    texts.set("linkQuestion", luck::PoolLinkQuestion(farmName));
    texts.set("linkNotTaken", luck::PoolLinkNotTakenText(why));
    return texts;
}

} // namespace
} // namespace tallowick::web

EMSCRIPTEN_BINDINGS(tallowick_pool) {
    using namespace tallowick::web;
    emscripten::function("poolStart", &PoolStart);
    emscripten::function("readPool", &ReadPool);
    emscripten::function("changePool", &ChangePool);
    emscripten::function("poolFarms", &PoolFarms);
    emscripten::function("addPoolDiary", &AddPoolDiary);
    emscripten::function("readOutPool", &ReadOutPoolForPage);
    emscripten::function("poolTexts", &PoolTexts);
}
