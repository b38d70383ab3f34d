// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "pool_service.h"

#include "diary/text_encoding.h"
#include "farms/farm_list.h"
#include "pool/pool.h"
#include "pool_keys.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>

namespace tallowick::server {
namespace {

using luck::CheckName;
using luck::FarmName;
using luck::FirstNotUtf8;
using luck::SameFarmName;
using nlohmann::json;

// Answers the HTTP API of the pools with JSON. Answer wraps Route, which splits the path, checks
// the address, key and body, and then reads or changes the store; exceptions become 503 or 500.
// Changes are decided in callbacks given to storage_.Change, which look at the pool as it stands
// and leave their refusal or answer in a variable outside. Finished reads are kept in reads_ under
// readsMutex_ and served while the store's last change is still the one they were made at;
// AnswerAtOnce uses these alone and leaves the rest to Answer.
std::string InQuotes(std::string_view name) {
    return "«" + std::string(name) + "»";
}

ApiResponse Answered(unsigned status, const json& body) {
    return {status, body.dump(), {}};
}

ApiResponse Refused(unsigned status, std::string_view text) {
    return {status, ErrorBody(text), {}};
}

// A path's segments, each percent-decoded; none when one cannot be.
std::optional<std::vector<std::string>> SegmentsOf(std::string_view path) {
    std::vector<std::string> segments;
    // Starts past the leading slash, which the check below requires.
    std::size_t start = 1;
    if (path.empty() || path.front() != '/') {
        return std::nullopt;
    }
    // With <= rather than <, a trailing slash gives one more, empty segment: "/api/pools/" becomes
    // "api", "pools" and "". Route counts on this to take both spellings.
    while (start <= path.size()) {
        // The path is split before it is decoded, so %2F becomes a slash inside a segment and does
        // not start a new one.
        const std::size_t end = std::min(path.find('/', start), path.size());
        std::string segment;
        for (std::size_t at = start; at < end; ++at) {
            if (path[at] != '%') {
                segment += path[at];
                continue;
            }
            unsigned value = 0;
            // Both digits must lie in this segment: for "%4" at its end, at + 2 equals end and the
            // path is refused, while "%41" passes.
            if (at + 2 >= end) {
                return std::nullopt;
            }
            const auto [stop, failure] =
                std::from_chars(path.data() + at + 1, path.data() + at + 3, value, 16);
            // from_chars stops at the first character that is no hex digit and still reports
            // success, so "%4z" is caught by where it stopped.
            if (failure != std::errc() || stop != path.data() + at + 3) {
                return std::nullopt;
            }
            segment += static_cast<char>(value);
            // Steps over the two digits; the loop itself steps over the percent sign.
            at += 2;
        }
        segments.push_back(std::move(segment));
        start = end + 1;
    }
    return segments;
}

// The key after "Bearer ", as the header gives it; empty for none.
std::string_view BearerKey(std::string_view authorization) {
    // In lower case, because the comparison below sets bit 0x20 of each given character: "B"
    // (0x42) becomes "b" (0x62). The space belongs to the scheme, so "Bearerabc" does not match.
    constexpr std::string_view Scheme = "bearer ";
    if (authorization.size() < Scheme.size() ||
        !std::equal(Scheme.begin(), Scheme.end(), authorization.begin(),
                    [](char scheme, char given) { return scheme == (given | 0x20); })) {
        return {};
    }
    std::string_view key = authorization.substr(Scheme.size());
    while (!key.empty() && key.front() == ' ') {
        key.remove_prefix(1);
    }
    while (!key.empty() && key.back() == ' ') {
        key.remove_suffix(1);
    }
    // A view into the header's text, valid as long as that text is.
    return key;
}

// The key's digest, or the refusal of a key missing or malformed.
struct KeyOrRefusal {
    // Empty when refusal is set, so callers look at refusal before they use it.
    std::string digest;
    std::optional<ApiResponse> refusal;
};

KeyOrRefusal KeyOf(const ApiRequest& request) {
    const std::string_view key = BearerKey(request.authorization);
    // A missing header, another scheme and "Bearer" with nothing but spaces after it all end here.
    if (key.empty()) {
        return {{}, Refused(401, "Нужен ключ: заголовок Authorization: Bearer КЛЮЧ.")};
    }
    if (!IsWellFormedKey(key)) {
        return {{},
                Refused(401, "Ключ: от " + std::to_string(FewestKeyCharacters) + " до " +
                                 std::to_string(MostKeyCharacters) +
                                 " латинских букв, цифр, знаков «-» и «_».")};
    }
    return {DigestOf(key), std::nullopt};
}

// The body as a JSON object, or its refusal.
std::variant<json, ApiResponse> ObjectOf(std::string_view body) {
    // With false as the third argument a syntax error gives a discarded value instead of an
    // exception, which Answer would turn into a 500 rather than the 400 below.
    json parsed = json::parse(body, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return Refused(400, "Тело запроса должно быть объектом JSON.");
    }
    return parsed;
}

// A count as the API takes it: a whole number; one beyond 64 bits, which
// JSON gives as a floating number, is beyond the limit too.
std::optional<std::int64_t> CountOf(const json& object, const char* name) {
    // One above the limit stands for every larger number, so the range check in Route refuses it
    // with the message that names the limits.
    constexpr std::int64_t Beyond = MostServerMobs + 1;
    const auto found = object.find(name);
    if (found == object.end()) {
        return std::nullopt;
    }
    // Asked before is_number_integer, which is true of unsigned numbers too. The comparison is
    // made unsigned: a value above the signed range would turn negative if it were cast first.
    if (found->is_number_unsigned()) {
        const auto value = found->get<std::uint64_t>();
        return value <= static_cast<std::uint64_t>(MostServerMobs)
                   ? static_cast<std::int64_t>(value)
                   : Beyond;
    }
    if (found->is_number_integer()) {
        // Negative numbers come here and are passed on as they are, for the caller's range check
        // to refuse.
        return found->get<std::int64_t>();
    }
    if (found->is_number_float()) {
        const double value = found->get<double>();
        // A whole number beyond the limit, such as 1e30, becomes Beyond, and -1e30 becomes -1, so
        // both get the range message. 1.5 and 5.0 fall through to nullopt and count as no whole
        // number.
        if (std::isfinite(value) && std::abs(value) > static_cast<double>(MostServerMobs) &&
            std::floor(value) == value) {
            return value > 0 ? Beyond : -1;
        }
    }
    return std::nullopt;
}

json PlayerJson(const StoredPlayer& player) {
    return {{"name", player.name}, {"mobs", player.mobs}, {"collected", player.collected}};
}

// Null stands for a player who was not there: before an addition or after a removal. The name is
// left out because the history entry carries it beside these two.
json PlayerOrNull(const std::optional<StoredPlayer>& player) {
    return player ? json{{"mobs", player->mobs}, {"collected", player->collected}} : json(nullptr);
}

// The pool's rules, over the players kept.
luck::Pool RulesOver(const StoredPool& pool) {
    luck::Pool rules;
    for (const StoredPlayer& player : pool.players) {
        rules.Add({player.name, player.mobs, player.collected});
    }
    return rules;
}

// Names are matched by SameFarmName, not by ==, so the name asked for may be spelled otherwise
// than the stored one. Callers go on with the stored player's name.
std::optional<std::size_t> IndexNamed(const StoredPool& pool, std::string_view name) {
    for (std::size_t index = 0; index < pool.players.size(); ++index) {
        if (SameFarmName(pool.players[index].name, name)) {
            return index;
        }
    }
    return std::nullopt;
}

const char* const NoSuchPool = "Такого пула нет: проверьте адрес.";

std::string NoSuchPlayer(std::string_view name) {
    return "Игрока " + InQuotes(name) + " нет в пуле.";
}

ApiResponse NotAllowed(std::string_view method, std::string allow) {
    ApiResponse refused =
        Refused(405, "Этот адрес не принимает запрос " + std::string(method) + ".");
    refused.headers.emplace_back("Allow", std::move(allow));
    return refused;
}

// A list of tags, weak or strong, or "*": a GET compares them weakly.
bool MatchesEtag(std::string_view ifNoneMatch, std::string_view etag) {
    return ifNoneMatch.find('*') != std::string_view::npos ||
           ifNoneMatch.find(etag) != std::string_view::npos;
}

} // namespace

ApiResponse PoolService::ReadAnswer(const MadeRead& made, std::string_view ifNoneMatch) {
    // no-cache lets a client keep the body but makes it ask again before each use; the ETag makes
    // that question cheap, since an unchanged pool is answered with 304 and no body.
    ApiResponse read{200, made.body, {{"ETag", made.etag}, {"Cache-Control", "no-cache"}}};
    if (MatchesEtag(ifNoneMatch, made.etag)) {
        read.status = 304;
        read.body.clear();
    }
    return read;
}

std::string ErrorBody(std::string_view text) {
    return json{{"error", text}}.dump();
}

// The slash, the question mark or the end must follow "/api", so "/apix" is not taken for the API.
bool IsApiTarget(std::string_view target) {
    return target.starts_with("/api/") || target == "/api" || target.starts_with("/api?") ||
           target == "/healthz" || target.starts_with("/healthz?");
}

// Sorts a request by method and target alone, before it is routed. Any method but GET and HEAD on
// an API target counts as a write, even one that Route will refuse with 405; targets outside the
// API count as reads whatever the method.
RequestKind KindOf(std::string_view method, std::string_view target) {
    if (method == "GET" || method == "HEAD" || !IsApiTarget(target)) {
        return RequestKind::Read;
    }
    const std::string_view path = target.substr(0, target.find('?'));
    // Both spellings, since Route creates a pool for either.
    return method == "POST" && (path == "/api/pools" || path == "/api/pools/")
               ? RequestKind::CreatePool
               : RequestKind::Write;
}

// The lock covers the lookup alone. The shared pointer returned keeps the read alive if another
// thread then replaces it or clears reads_.
std::shared_ptr<const PoolService::MadeRead> PoolService::MadeBefore(const std::string& idDigest) {
    std::lock_guard lock(readsMutex_);
    const auto found = reads_.find(idDigest);
    return found == reads_.end() ? nullptr : found->second;
}

// Gives an answer if one is already made and still true; nullopt is no refusal but means that the
// request has to go through Answer.
std::optional<ApiResponse> PoolService::AnswerAtOnce(const ApiRequest& request) {
    constexpr std::string_view Pools = "/api/pools/";
    const std::string_view path = request.target.substr(0, request.target.find('?'));
    // What follows the prefix must be a bare pool address, tested without decoding; longer paths
    // such as /history are left to Route.
    if (!storage_.ReadsAtOnce() || (request.method != "GET" && request.method != "HEAD") ||
        !path.starts_with(Pools) || !IsPoolId(path.substr(Pools.size()))) {
        return std::nullopt;
    }
    const std::string idDigest = DigestOf(path.substr(Pools.size()));
    try {
        if (const std::shared_ptr<const MadeRead> made = StillTrue(idDigest)) {
            return ReadAnswer(*made, request.ifNoneMatch);
        }
    } catch (const StorageUnavailable&) {
        // Answer says so, counted.
    }
    return std::nullopt;
}

std::shared_ptr<const PoolService::MadeRead> PoolService::StillTrue(const std::string& idDigest) {
    std::shared_ptr<const MadeRead> made = MadeBefore(idDigest);
    // The store is asked for its last change only if a read is kept. A stale read stays in reads_
    // until ReadOf writes over it or the map is cleared.
    return made && storage_.LastChange(idDigest) == made->lastChange ? made : nullptr;
}

// Gives the kept read if it still holds, else makes one from the store and keeps it; null means
// there is no such pool, and that is not remembered. Two threads may make the same read at once:
// the later one to finish stays, and StillTrue tests it against the store before it is used again.
std::shared_ptr<const PoolService::MadeRead> PoolService::ReadOf(const std::string& idDigest) {
    if (std::shared_ptr<const MadeRead> made = StillTrue(idDigest)) {
        return made;
    }
    const std::optional<StoredPool> pool = storage_.ReadPool(idDigest);
    if (!pool) {
        return nullptr;
    }
    std::vector<luck::PoolPlayer> players;
    json listed = json::array();
    for (const StoredPlayer& player : pool->players) {
        players.push_back({player.name, player.mobs, player.collected});
        listed.push_back(PlayerJson(player));
    }
    // The pool and the change it was read at come from one snapshot.
    auto fresh = std::make_shared<MadeRead>();
    fresh->lastChange = pool->lastChange;
    fresh->body = json{{"title", pool->title},
                       {"players", listed},
                       {"lines", luck::PoolCompanionLines(players, ",")}}
                      .dump();
    // Made from the body, so equal contents have equal tags: a change that is undone brings the
    // former tag back if the body is again the same.
    fresh->etag = "\"" + DigestOf(fresh->body).substr(0, 32) + "\"";
    // Taken only now, so that reading the store and building the JSON do not hold up other
    // threads.
    std::lock_guard lock(readsMutex_);
    // Kept for the pools read lately; many more are made again as asked.
    if (reads_.size() >= 4096) {
        reads_.clear();
    }
    reads_[idDigest] = fresh;
    return fresh;
}

// Turns what Route throws into a response, so that a failing store or a library error does not
// reach the caller as an exception.
ApiResponse PoolService::Answer(const ApiRequest& request) {
    try {
        return Route(request);
    } catch (const StorageUnavailable&) {
        // Counts requests that ended in this exception. The 503 of /healthz for a store that
        // reports itself down is returned, not thrown, and is not counted.
        ++storageFailures_;
        ApiResponse unavailable =
            Refused(503, "Хранилище пулов сейчас недоступно; повторите запрос позже.");
        unavailable.headers.emplace_back("Retry-After", "1");
        return unavailable;
    } catch (const std::exception&) {
        return Refused(500, "Ошибка сервера; запрос не выполнен.");
    }
}

// Checks run from the cheap to the costly: the form of the path, then the method, key and body,
// and the store last. Each branch on the number of segments returns, which is what makes the later
// at[2], at[3] and at[4] valid.
ApiResponse PoolService::Route(const ApiRequest& request) {
    const std::string_view path = request.target.substr(0, request.target.find('?'));
    const std::string_view method = request.method;
    if (path == "/healthz") {
        if (method != "GET" && method != "HEAD") {
            return NotAllowed(method, "GET, HEAD");
        }
        return storage_.Answers() ? Answered(200, {{"status", "ok"}})
                                  : Refused(503, "Хранилище пулов сейчас недоступно.");
    }
    const std::optional<std::vector<std::string>> segments = SegmentsOf(path);
    if (!segments) {
        return Refused(400, "Адрес запроса не читается.");
    }
    const std::vector<std::string>& at = *segments;
    // Decoding can yield any byte, as %FF does. Names from the path are put into JSON, and dump
    // throws on text that is not UTF-8, so it is refused here with a 400.
    if (std::any_of(at.begin(), at.end(),
                    [](const std::string& segment) { return FirstNotUtf8(segment); })) {
        return Refused(400, "Адрес запроса — не текст UTF-8.");
    }
    // The size is tested first because at may hold a single segment: "/" gives one empty string.
    if (at.size() < 2 || at[0] != "api" || at[1] != "pools") {
        return Refused(404, "Такого адреса нет.");
    }
    if (FirstNotUtf8(request.body)) {
        return Refused(400, "Тело запроса — не текст UTF-8.");
    }

    // POST /api/pools
    if (at.size() == 2 || (at.size() == 3 && at[2].empty())) {
        if (method != "POST") {
            return NotAllowed(method, "POST");
        }
        auto body = ObjectOf(request.body);
        if (auto* refusal = std::get_if<ApiResponse>(&body)) {
            return *refusal;
        }
        const json& object = std::get<json>(body);
        const auto title = object.find("title");
        if (title == object.end() || !title->is_string()) {
            return Refused(400, "Нужно название пула: {\"title\": \"…\"}.");
        }
        // From here on checked.name is used, not the title as sent; the answer shows the client
        // what was stored.
        const FarmName checked = CheckName(title->get<std::string>(), "Название пула");
        if (!checked.refusal.empty()) {
            return Refused(400, checked.refusal);
        }
        // The address and the owner's key exist in plain form only in this answer: the store gets
        // their digests, so neither can be told again later. If CreatePool throws, neither is
        // sent.
        const std::string id = NewPoolId();
        const std::string owner = NewKey();
        storage_.CreatePool(DigestOf(id), checked.name, DigestOf(owner));
        ApiResponse made =
            Answered(201, json{{"pool", id}, {"owner", owner}, {"title", checked.name}});
        made.headers.emplace_back("Location", "/api/pools/" + id);
        return made;
    }

    const std::string& id = at[2];
    // A malformed address gets the same 404 as an unknown one, and the store is not asked.
    if (!IsPoolId(id)) {
        return Refused(404, NoSuchPool);
    }
    const std::string idDigest = DigestOf(id);

    // GET /api/pools/ID
    if (at.size() == 3) {
        if (method != "GET" && method != "HEAD") {
            return NotAllowed(method, "GET, HEAD");
        }
        // No key is asked for: whoever has the pool's address may read it.
        const std::shared_ptr<const MadeRead> made = ReadOf(idDigest);
        if (!made) {
            return Refused(404, NoSuchPool);
        }
        return ReadAnswer(*made, request.ifNoneMatch);
    }

    // GET /api/pools/ID/history, POST /api/pools/ID/history/N/undo
    if (at[3] == "history") {
        // Six segments: api, pools, ID, history, N, undo.
        const bool undo = at.size() == 6 && at[5] == "undo";
        if (at.size() != 4 && !undo) {
            return Refused(404, "Такого адреса нет.");
        }
        if (undo ? method != "POST" : (method != "GET" && method != "HEAD")) {
            return NotAllowed(method, undo ? "POST" : "GET, HEAD");
        }
        KeyOrRefusal key = KeyOf(request);
        if (key.refusal) {
            return *key.refusal;
        }
        // The owner first: another key never has the history read.
        const std::optional<StoredPool> pool = storage_.ReadPool(idDigest);
        if (!pool) {
            return Refused(404, NoSuchPool);
        }
        if (!SameDigest(pool->ownerDigest, key.digest)) {
            return Refused(403, "Историю пула видит и отменяет только его владелец.");
        }
        const std::optional<std::vector<HistoryEntry>> history = storage_.History(idDigest);
        // The pool was read a moment ago but may be gone by now, so this second look has its own
        // 404.
        if (!history) {
            return Refused(404, NoSuchPool);
        }
        if (!undo) {
            json entries = json::array();
            for (const HistoryEntry& entry : *history) {
                entries.push_back({{"number", entry.number},
                                   {"at", entry.at},
                                   {"by", ChangedByName(entry.change.by)},
                                   {"name", entry.change.name},
                                   {"before", PlayerOrNull(entry.change.before)},
                                   {"after", PlayerOrNull(entry.change.after)}});
            }
            return Answered(200, {{"history", entries}});
        }
        // Stays 0 if from_chars fails; the check after the search refuses that case whatever the
        // search found.
        std::int64_t number = 0;
        const auto [end, failure] =
            std::from_chars(at[4].data(), at[4].data() + at[4].size(), number);
        const auto entry =
            std::find_if(history->begin(), history->end(),
                         [number](const HistoryEntry& kept) { return kept.number == number; });
        // The end is compared too: "12x" parses as 12 but stops early, and must not undo entry 12.
        if (failure != std::errc() || end != at[4].data() + at[4].size() ||
            entry == history->end()) {
            return Refused(404, "Такой записи в истории пула нет.");
        }
        // Carries a refusal out of the callback, which itself can only return a change or nothing.
        std::optional<ApiResponse> refusal;
        const ChangeOutcome outcome =
            storage_.Change(idDigest, [&](const StoredPool& now) -> std::optional<PlayerChange> {
                // Decided again if the pool moved: only the last decision stands.
                refusal.reset();
                const std::optional<std::size_t> index = IndexNamed(now, entry->change.name);
                const std::optional<StoredPlayer> current =
                    index ? std::optional(now.players[*index]) : std::nullopt;
                // An entry can be undone only while the player is as that entry left them. If
                // entry 5 took mobs from 10 to 20 and entry 6 from 20 to 30, undoing 5 finds 30
                // instead of 20 and is refused; undoing 6 first brings back 20, and then 5 can go.
                // For a removal, after is empty, so the player must be absent.
                if (current != entry->change.after) {
                    refusal = Refused(
                        409, "Игрок " + InQuotes(entry->change.name) +
                                 " изменён после этой записи: сначала отмените более поздние.");
                    return std::nullopt;
                }
                // Undoing a removal puts a player in again, so the pool's rules are asked as for a
                // newcomer: the pool may have filled up since.
                if (!current && entry->change.before) {
                    luck::Pool rules = RulesOver(now);
                    if (std::string refused =
                            rules.Add({entry->change.name, entry->change.before->mobs,
                                       entry->change.before->collected});
                        !refused.empty()) {
                        refusal = Refused(409, refused);
                        return std::nullopt;
                    }
                }
                // An undo is itself a change, from the present state to the entry's before. Where
                // before is empty, the entry had added the player and the undo removes them.
                return PlayerChange{entry->change.name, current, entry->change.before,
                                    ChangedBy::Owner};
            });
        // Tested ahead of refusal, which the callback may not have set when there is no pool.
        if (outcome == ChangeOutcome::NoPool) {
            return Refused(404, NoSuchPool);
        }
        if (refusal) {
            return *refusal;
        }
        return Answered(200, {{"undone", number}});
    }

    // PUT and DELETE /api/pools/ID/players/NAME
    if (at[3] != "players" || at.size() != 5) {
        return Refused(404, "Такого адреса нет.");
    }
    const std::string& name = at[4];
    if (method != "PUT" && method != "DELETE") {
        return NotAllowed(method, "PUT, DELETE");
    }
    KeyOrRefusal key = KeyOf(request);
    if (key.refusal) {
        return *key.refusal;
    }
    // Set by the callbacks below and reset at the start of each run, so that nothing from an
    // earlier decision is sent.
    std::optional<ApiResponse> answer;

    if (method == "DELETE") {
        const ChangeOutcome outcome =
            storage_.Change(idDigest, [&](const StoredPool& pool) -> std::optional<PlayerChange> {
                answer.reset();
                const std::optional<std::size_t> index = IndexNamed(pool, name);
                if (!index) {
                    answer = Refused(404, NoSuchPlayer(name));
                    return std::nullopt;
                }
                const StoredPlayer& player = pool.players[*index];
                // The player's own key is tried first; it also decides whose change this is
                // recorded as, even if the same key is the owner's.
                const bool own = SameDigest(player.keyDigest, key.digest);
                if (!own && !SameDigest(pool.ownerDigest, key.digest)) {
                    answer = Refused(403, "Удалить игрока может только он сам или владелец пула.");
                    return std::nullopt;
                }
                return PlayerChange{player.name, player, std::nullopt,
                                    own ? ChangedBy::Player : ChangedBy::Owner};
            });
        if (outcome == ChangeOutcome::NoPool) {
            return Refused(404, NoSuchPool);
        }
        // In a DELETE the callback sets answer for refusals only, so an empty one means the player
        // was removed.
        return answer ? *answer : ApiResponse{204, {}, {}};
    }

    auto body = ObjectOf(request.body);
    if (auto* refusal = std::get_if<ApiResponse>(&body)) {
        return *refusal;
    }
    const json& object = std::get<json>(body);
    const std::optional<std::int64_t> mobs = CountOf(object, "mobs");
    const std::optional<std::int64_t> collected = CountOf(object, "collected");
    // A field that is missing, a string or a fraction ends here; whole numbers out of range go on
    // to the next check.
    if (!mobs || !collected) {
        return Refused(400, "Нужны целые числа: {\"mobs\": убито мобов, \"collected\": собрано}.");
    }
    // Done before the store is touched. Beyond and -1 from CountOf are caught here as well.
    if (*mobs < 0 || *collected < 0 || *mobs > MostServerMobs || *collected > MostServerMobs) {
        return Refused(400, "Убито и собрано: целые числа от 0 до " +
                                std::to_string(MostServerMobs) + ".");
    }
    const ChangeOutcome outcome =
        storage_.Change(idDigest, [&](const StoredPool& pool) -> std::optional<PlayerChange> {
            answer.reset();
            luck::Pool rules = RulesOver(pool);
            const std::optional<std::size_t> index = IndexNamed(pool, name);
            // An unknown name is an addition, and the key sent with it becomes that player's key:
            // later PUTs to the name must carry the same one.
            if (!index) {
                if (std::string refused = rules.Add({name, *mobs, *collected}); !refused.empty()) {
                    // A full pool is a conflict with its present state, 409; any other refusal by
                    // the rules is laid to the request, 400.
                    answer =
                        Refused(pool.players.size() >= luck::MostPoolPlayers ? 409 : 400, refused);
                    return std::nullopt;
                }
                // Add has put the newcomer last, so back() gives the name as the rules keep it,
                // which may differ from the one in the path.
                const StoredPlayer added{rules.Players().back().name, *mobs, *collected,
                                         key.digest};
                answer = Answered(201, PlayerJson(added));
                return PlayerChange{added.name, std::nullopt, added, ChangedBy::Player};
            }
            const StoredPlayer& player = pool.players[*index];
            // The owner's key does not help here: an owner may remove a player or undo a change,
            // but not set another player's totals.
            if (!SameDigest(player.keyDigest, key.digest)) {
                answer = Refused(403, "Игрок " + InQuotes(player.name) + " уже есть в пуле.");
                return std::nullopt;
            }
            StoredPlayer mended{player.name, *mobs, *collected, player.keyDigest};
            // Set before the comparison, so that a resend of the same totals also gets 200 with
            // the player, though nothing is stored.
            answer = Answered(200, PlayerJson(mended));
            // The same totals again change nothing: a resend never doubles.
            if (mended == player) {
                return std::nullopt;
            }
            // Tried on the copy to learn whether the rules allow the new totals; what gets stored
            // is the change returned below. A refusal replaces the 200 set above.
            if (std::string refused = rules.Mend(*index, {player.name, *mobs, *collected});
                !refused.empty()) {
                answer = Refused(400, refused);
                return std::nullopt;
            }
            return PlayerChange{player.name, player, mended, ChangedBy::Player};
        });
    if (outcome == ChangeOutcome::NoPool) {
        return Refused(404, NoSuchPool);
    }
    // Every way through the callback sets answer, and the case of no pool has returned already, so
    // there is a value to take.
    return *answer;
}

} // namespace tallowick::server
