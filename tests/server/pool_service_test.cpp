// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The API in-process, over a real store of each engine: each refusal with
// its status and message and the store unchanged after it; a random run of
// players' writes against a plain model of the rules.

#include "server/pool_keys.h"
#include "server/pool_service.h"
#include "test_stores.h"

#include <gtest/gtest.h>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

namespace tallowick::server {
namespace {

using nlohmann::json;

// Sends requests straight to a PoolService over a store of each engine named at the bottom, with
// no network between. Every test starts from one pool made through the API itself, whose id and
// owner's key are taken from that first answer and carried into the later addresses and headers. A
// test checks the status and JSON of the answers, and where the answer can't prove what was kept,
// reads the storage beneath the service. A second service over the same TestStore plays another
// server. The random run repeats the rules in a plain vector and compares status by status, then
// the whole pool.
class Api : public testing::TestWithParam<std::string> {
protected:
    void SetUp() override {
        TALLOWICK_NEED_ENGINE(GetParam());
        store_ = std::make_unique<TestStore>(GetParam());
        storage_ = store_->Open();
        service_ = std::make_unique<PoolService>(*storage_);
        // Making a pool takes no key. The title goes in with two spaces on each side and must come
        // back without them.
        const ApiResponse made = Call("POST", "/api/pools", "", R"({"title": "  Шахта  "})");
        EXPECT_EQ(made.status, 201U) << made.body;
        const json body = json::parse(made.body);
        id_ = body["pool"];
        owner_ = body["owner"];
        EXPECT_EQ(body["title"], "Шахта");
    }
    void TearDown() override {
        // Taken down in the reverse of the order they were made: the service works on the storage,
        // and the storage was opened from the store. Resetting an empty pointer does nothing, so
        // this also holds when SetUp stopped early.
        service_.reset();
        storage_.reset();
        store_.reset();
    }

    // Sends one request through this fixture's own service. An empty key means an empty
    // Authorization value, not a "Bearer " with nothing after it, so the tests of a missing key
    // really send none.
    ApiResponse Call(std::string_view method, const std::string& target, const std::string& key,
                     const std::string& body = "", const std::string& ifNoneMatch = "") {
        const std::string authorization = key.empty() ? "" : "Bearer " + key;
        return service_->Answer({method, target, authorization, ifNoneMatch, body});
    }

    // Ends with a slash, so a test adds the player's name as it stands in an address, escapes
    // included.
    std::string Players() const { return "/api/pools/" + id_ + "/players/"; }

    // Everything the store holds of the pool, to see that a refusal left it.
    std::string Kept() {
        // One line a player, such as "anna 9000 30 DIGEST", then the number of history entries.
        // The count is there because a needless write of the same totals would leave the lines
        // equal and still add an entry.
        std::string kept;
        // The store knows a pool by the digest of its id, while addresses carry the id itself. The
        // result is used unchecked, so the pool must exist.
        const StoredPool pool = *storage_->ReadPool(DigestOf(id_));
        for (const StoredPlayer& player : pool.players) {
            kept += player.name + " " + std::to_string(player.mobs) + " " +
                    std::to_string(player.collected) + " " + player.keyDigest + "\n";
        }
        return kept + std::to_string(storage_->History(DigestOf(id_))->size());
    }

    std::unique_ptr<TestStore> store_;
    std::unique_ptr<PoolStorage> storage_;
    std::unique_ptr<PoolService> service_;
    std::string id_;
    std::string owner_;
};

// Forty letters each, within the 32 to 128 that the service asks of a key, so a refusal of these
// two is never about their form.
const std::string Anna(40, 'a');
const std::string Boris(40, 'b');

// Gives an empty text when the answer has no "error"; a body that is not JSON makes the parse
// throw and fails the test.
std::string ErrorOf(const ApiResponse& response) {
    return json::parse(response.body).value("error", "");
}

TEST_P(Api, APlayersTotalsAreTheirsAndASendAgainNeverDoublesThem) {
    // 201 marks a player put for the first time; later changes of the same player answer 200.
    EXPECT_EQ(Call("PUT", Players() + "anna", Anna, R"({"mobs": 9000, "collected": 30})").status,
              201U);
    // The escapes are the UTF-8 bytes of "Олег", the name the pool shows further down.
    EXPECT_EQ(Call("PUT", Players() + "%D0%9E%D0%BB%D0%B5%D0%B3", Boris,
                   R"({"mobs": 9000, "collected": 50})")
                  .status,
              201U);
    // The same totals again: answered as kept, nothing new in the history.
    const std::string before = Kept();
    // An escaped space and a capital letter still lead to the same player: the name is trimmed and
    // compared without case, and the answer gives it as first written.
    const ApiResponse again =
        Call("PUT", Players() + "%20Anna", Anna, R"({"mobs": 9000, "collected": 30})");
    EXPECT_EQ(again.status, 200U);
    EXPECT_EQ(json::parse(again.body)["name"], "anna");
    EXPECT_EQ(Kept(), before);
    // Totals replace the old ones and are not added to them: anna ends with 10000 mobs, not 19000.
    EXPECT_EQ(Call("PUT", Players() + "ANNA", Anna, R"({"mobs": 10000, "collected": 31})").status,
              200U);

    const ApiResponse read = Call("GET", "/api/pools/" + id_, "");
    ASSERT_EQ(read.status, 200U);
    const json pool = json::parse(read.body);
    EXPECT_EQ(pool["title"], "Шахта");
    // Players stand in the order they were first put, and the name stays "anna" though the last
    // request wrote "ANNA".
    EXPECT_EQ(pool["players"], json::parse(R"([{"name": "anna", "mobs": 10000, "collected": 31},
                                               {"name": "Олег", "mobs": 9000, "collected": 50}])"));
    // The companion's lines for the same players: 81 of 19000 by mpmath's
    // Clopper–Pearson, 0.338696…% to 0.529597…%, widened to three digits.
    EXPECT_EQ(pool["lines"].size(), 4U);
    // The sums are 10000 + 9000 mobs and 31 + 50 collected. Each bound is rounded outwards:
    // 0.338696 down to 0,338 and 0.529597 up to 0,530.
    EXPECT_EQ(pool["lines"][2],
              "все игроки: 2 | мобов 19000 | собрано 81 | шанс от 0,338% до 0,530% (95%)");

    std::string etag;
    for (const auto& [name, value] : read.headers) {
        if (name == "ETag") {
            etag = value;
        }
    }
    // Without a tag the next request would be a plain GET, and the 304 would not be tested at all.
    ASSERT_FALSE(etag.empty());
    const ApiResponse unchanged = Call("GET", "/api/pools/" + id_, "", "", etag);
    EXPECT_EQ(unchanged.status, 304U);
    EXPECT_TRUE(unchanged.body.empty());
    // One mob more is enough to make the old tag stale, so the same conditional GET now gets the
    // full answer.
    Call("PUT", Players() + "anna", Anna, R"({"mobs": 10001, "collected": 31})");
    EXPECT_EQ(Call("GET", "/api/pools/" + id_, "", "", etag).status, 200U);
}

// Two servers on one store, as behind a proxy: what one writes, the other
// reads at once, and decides on, whatever it answered before.
TEST_P(Api, AnotherServerOnTheStoreReadsWhatThisOneWrote) {
    // Declared before the service that works on it, so it is destroyed after that service.
    const std::unique_ptr<PoolStorage> otherStore = store_->Open();
    PoolService other(*otherStore);
    const std::string pool = "/api/pools/" + id_;
    // This read matters beyond its check: the other server has now seen the pool empty, which is
    // the view it must not rely on later.
    EXPECT_EQ(json::parse(other.Answer({"GET", pool, "", "", ""}).body)["players"], json::array());
    Call("PUT", Players() + "anna", Anna, R"({"mobs": 100, "collected": 3})");
    EXPECT_EQ(json::parse(other.Answer({"GET", pool, "", "", ""}).body)["players"][0]["mobs"], 100);
    // Asked directly, because Call goes only to this fixture's service.
    other.Answer(
        {"PUT", Players() + "anna", "Bearer " + Anna, "", R"({"mobs": 120, "collected": 3})"});
    EXPECT_EQ(json::parse(Call("GET", pool, "").body)["players"][0]["mobs"], 120);
    // Boris put here after the other last saw the pool: there he is removed,
    // not answered as missing; and anna's new totals there are not taken
    // for the ones she had.
    Call("PUT", Players() + "boris", Boris, R"({"mobs": 7, "collected": 1})");
    EXPECT_EQ(other.Answer({"DELETE", Players() + "boris", "Bearer " + Boris, "", ""}).status,
              204U);
    // The other server itself last wrote 120, and here it becomes 130. When the other is sent 120
    // again, comparing with its own last view would find nothing to do and leave 130 in place.
    Call("PUT", Players() + "anna", Anna, R"({"mobs": 130, "collected": 3})");
    other.Answer(
        {"PUT", Players() + "anna", "Bearer " + Anna, "", R"({"mobs": 120, "collected": 3})"});
    EXPECT_EQ(json::parse(Call("GET", pool, "").body)["players"],
              json::parse(R"([{"name": "anna", "mobs": 120, "collected": 3}])"));
    // Six changes: anna 100, anna 120, boris put, boris removed, anna 130, anna 120. Had the last
    // been taken for a repeat, there would be five.
    EXPECT_EQ(storage_->History(DigestOf(id_))->size(), 6U);
}

// A GET answered on the connection's own thread is the answer made before,
// and only while the pool has not changed since, wherever it changed.
TEST_P(Api, AnAnswerGivenAtOnceIsNeverOlderThanThePool) {
    const std::unique_ptr<PoolStorage> otherStore = store_->Open();
    PoolService other(*otherStore);
    const std::string pool = "/api/pools/" + id_;
    const ApiRequest get{"GET", pool, "", "", ""};
    // An answer at once is only ever one that Answer made earlier; before the first there is
    // nothing to give.
    EXPECT_FALSE(service_->AnswerAtOnce(get)) << "nothing made yet";
    if (!storage_->ReadsAtOnce()) {
        // A store over the network is asked on the workers' threads only.
        service_->Answer(get);
        EXPECT_FALSE(service_->AnswerAtOnce(get));
        return;
    }
    // This call does the work that the next one gives back.
    const ApiResponse made = service_->Answer(get);
    const std::optional<ApiResponse> atOnce = service_->AnswerAtOnce(get);
    ASSERT_TRUE(atOnce);
    EXPECT_EQ(atOnce->body, made.body);
    // The change goes around this service entirely, so it can learn of it only from the store.
    other.Answer(
        {"PUT", Players() + "anna", "Bearer " + Anna, "", R"({"mobs": 100, "collected": 3})"});
    EXPECT_FALSE(service_->AnswerAtOnce(get)) << "changed through another server";
    // The full path reads the changed pool, and the answer it makes is ready to be given at once
    // on the next line.
    EXPECT_EQ(json::parse(service_->Answer(get).body)["players"][0]["mobs"], 100);
    EXPECT_TRUE(service_->AnswerAtOnce(get));
    // A write is never answered at once, even to a pool whose GET is ready.
    EXPECT_FALSE(service_->AnswerAtOnce({"PUT", Players() + "anna", "Bearer " + Anna, "", "{}"}));
    EXPECT_FALSE(service_->AnswerAtOnce({"GET", "/api/pools/" + std::string(32, '0'), "", "", ""}));
}

// One refused request and the answer it must get. The target is already escaped, an empty key
// sends no header, and `what` only names the row when a check fails.
struct Refusal {
    const char* what;
    std::string method;
    std::string target;
    std::string key;
    std::string body;
    unsigned status;
    std::string error;
};

TEST_P(Api, EachRefusalHasItsStatusAndMessageAndLeavesTheStore) {
    // Anna has to be in the pool first: the rows about another's name and another's removal need a
    // player to run into.
    ASSERT_EQ(Call("PUT", Players() + "anna", Anna, R"({"mobs": 100, "collected": 3})").status,
              201U);
    const std::string pool = "/api/pools/" + id_;
    // Valid counts, so the rows that use them can be refused only for their key, name or address.
    const std::string counts = R"({"mobs": 10, "collected": 1})";
    // Each row breaks one rule, often by the least that does: 1000000000001 mobs is one above the
    // limit, 11 collected is one more than 10 killed, 41 letters is one too many, and two spaces
    // trim to no name. A number beyond 64 bits must give the message about the range, not the one
    // about whole numbers. A request for "ANNA" is answered with the name as kept, "anna". Entry 7
    // is unknown because the pool has one entry.
    const std::vector<Refusal> refusals{
        {"no key", "PUT", Players() + "boris", "", counts, 401,
         "Нужен ключ: заголовок Authorization: Bearer КЛЮЧ."},
        {"a short key", "PUT", Players() + "boris", "short", counts, 401,
         "Ключ: от 32 до 128 латинских букв, цифр, знаков «-» и «_»."},
        {"another's name", "PUT", Players() + "ANNA", Boris, counts, 403,
         "Игрок «anna» уже есть в пуле."},
        {"not JSON", "PUT", Players() + "boris", Boris, "{mobs: 1", 400,
         "Тело запроса должно быть объектом JSON."},
        {"an array", "PUT", Players() + "boris", Boris, "[1, 2]", 400,
         "Тело запроса должно быть объектом JSON."},
        {"a text count", "PUT", Players() + "boris", Boris, R"({"mobs": "10", "collected": 1})",
         400, "Нужны целые числа: {\"mobs\": убито мобов, \"collected\": собрано}."},
        {"a fraction", "PUT", Players() + "boris", Boris, R"({"mobs": 10.5, "collected": 1})", 400,
         "Нужны целые числа: {\"mobs\": убито мобов, \"collected\": собрано}."},
        {"a count missing", "PUT", Players() + "boris", Boris, R"({"mobs": 10})", 400,
         "Нужны целые числа: {\"mobs\": убито мобов, \"collected\": собрано}."},
        {"true for a count", "PUT", Players() + "boris", Boris, R"({"mobs": true, "collected": 1})",
         400, "Нужны целые числа: {\"mobs\": убито мобов, \"collected\": собрано}."},
        {"too many mobs", "PUT", Players() + "boris", Boris,
         R"({"mobs": 1000000000001, "collected": 1})", 400,
         "Убито и собрано: целые числа от 0 до 1000000000000."},
        {"beyond 64 bits", "PUT", Players() + "boris", Boris,
         R"({"mobs": 99999999999999999999, "collected": 1})", 400,
         "Убито и собрано: целые числа от 0 до 1000000000000."},
        {"a negative count", "PUT", Players() + "boris", Boris, R"({"mobs": 10, "collected": -1})",
         400, "Убито и собрано: целые числа от 0 до 1000000000000."},
        {"more collected than killed", "PUT", Players() + "boris", Boris,
         R"({"mobs": 10, "collected": 11})", 400, "Собрано: не больше, чем убито мобов."},
        {"an overlong name", "PUT", Players() + std::string(41, 'x'), Boris, counts, 400,
         "Имя игрока: от 1 до 40 знаков."},
        {"a name of spaces", "PUT", Players() + "%20%20", Boris, counts, 400,
         "Имя игрока: от 1 до 40 знаков."},
        {"a tab in a name", "PUT", Players() + "a%09b", Boris, counts, 400,
         "Имя игрока: только буквы, цифры, пробелы и знаки препинания."},
        {"a name not UTF-8", "PUT", Players() + "%FF", Boris, counts, 400,
         "Адрес запроса — не текст UTF-8."},
        {"a broken escape", "PUT", Players() + "a%2", Boris, counts, 400,
         "Адрес запроса не читается."},
        {"an unknown pool", "PUT", "/api/pools/" + std::string(32, '0') + "/players/boris", Boris,
         counts, 404, "Такого пула нет: проверьте адрес."},
        {"no pool at all", "GET", "/api/pools/nonsense", "", "", 404,
         "Такого пула нет: проверьте адрес."},
        {"another's removal", "DELETE", Players() + "anna", Boris, "", 403,
         "Удалить игрока может только он сам или владелец пула."},
        {"no such player", "DELETE", Players() + "boris", Boris, "", 404,
         "Игрока «boris» нет в пуле."},
        {"history without a key", "GET", pool + "/history", "", "", 401,
         "Нужен ключ: заголовок Authorization: Bearer КЛЮЧ."},
        {"history by a player", "GET", pool + "/history", Anna, "", 403,
         "Историю пула видит и отменяет только его владелец."},
        {"an unknown entry undone", "POST", pool + "/history/7/undo", owner_, "", 404,
         "Такой записи в истории пула нет."},
        {"a method not taken", "POST", pool, "", "", 405, "Этот адрес не принимает запрос POST."},
        {"an unknown address", "GET", "/api/other", "", "", 404, "Такого адреса нет."},
        {"a pool of no title", "POST", "/api/pools", "", R"({"name": "Шахта"})", 400,
         "Нужно название пула: {\"title\": \"…\"}."},
        {"an overlong title", "POST", "/api/pools", "",
         json{{"title", std::string(41, 'x')}}.dump(), 400, "Название пула: от 1 до 40 знаков."},
    };
    // Taken once for the whole list: a row that wrote something would also fail the rows after it,
    // so the first failure is the one to look at.
    const std::string before = Kept();
    for (const Refusal& refusal : refusals) {
        const ApiResponse answer = Call(refusal.method, refusal.target, refusal.key, refusal.body);
        EXPECT_EQ(answer.status, refusal.status) << refusal.what << ": " << answer.body;
        EXPECT_EQ(ErrorOf(answer), refusal.error) << refusal.what;
        EXPECT_EQ(Kept(), before) << refusal.what;
    }
}

TEST_P(Api, FiftyPlayersAtMostAndTheFullPoolSaysSo) {
    // All fifty are put with one key, so a key is not bound to a single name and the limit counts
    // players, not keys.
    for (int player = 0; player < 50; ++player) {
        ASSERT_EQ(Call("PUT", Players() + "p" + std::to_string(player), Anna,
                       R"({"mobs": 1, "collected": 0})")
                      .status,
                  201U);
    }
    // A valid request from a key already known here; only the number of players stands against it.
    const ApiResponse full =
        Call("PUT", Players() + "late", Anna, R"({"mobs": 1, "collected": 0})");
    EXPECT_EQ(full.status, 409U);
    EXPECT_EQ(ErrorOf(full), "Игроков уже 50: нового не добавить.");
}

TEST_P(Api, TheOwnerSeesTheHistoryAndUndoesWhatAnIntruderDid) {
    // Two puts and the removal below make entries 1, 2 and 3, the numbers used in the undo
    // addresses.
    Call("PUT", Players() + "anna", Anna, R"({"mobs": 100, "collected": 3})");
    Call("PUT", Players() + "anna", Anna, R"({"mobs": 150, "collected": 4})");
    // The owner removes anna (say her key was stolen and misused).
    ASSERT_EQ(Call("DELETE", Players() + "anna", owner_).status, 204U);
    const ApiResponse history = Call("GET", "/api/pools/" + id_ + "/history", owner_);
    ASSERT_EQ(history.status, 200U);
    const json entries = json::parse(history.body)["history"];
    ASSERT_EQ(entries.size(), 3U);
    // A missing side is JSON null: no "before" for a first put, no "after" for a removal.
    EXPECT_EQ(entries[0]["before"], nullptr);
    EXPECT_EQ(entries[1]["before"], json::parse(R"({"mobs": 100, "collected": 3})"));
    EXPECT_EQ(entries[2]["by"], "owner");
    EXPECT_EQ(entries[2]["after"], nullptr);
    // The history never shows a key or its digest.
    EXPECT_EQ(history.body.find(DigestOf(Anna)), std::string::npos);

    // An entry older than the last of its player cannot be undone first.
    EXPECT_EQ(Call("POST", "/api/pools/" + id_ + "/history/2/undo", owner_).status, 409U);
    // Undone from the newest back: entry 3 brings anna back with 150 and 4, then entry 2, refused
    // a moment ago, returns her to 100 and 3.
    ASSERT_EQ(Call("POST", "/api/pools/" + id_ + "/history/3/undo", owner_).status, 200U);
    ASSERT_EQ(Call("POST", "/api/pools/" + id_ + "/history/2/undo", owner_).status, 200U);
    const json pool = json::parse(Call("GET", "/api/pools/" + id_, "").body);
    EXPECT_EQ(pool["players"], json::parse(R"([{"name": "anna", "mobs": 100, "collected": 3}])"));
    // Brought back with her own key: she changes her totals again, no one else does.
    EXPECT_EQ(Call("PUT", Players() + "anna", Anna, R"({"mobs": 200, "collected": 5})").status,
              200U);
    // The counts are valid, so 403 comes from the key alone: the undo restored the digest of her
    // key along with her totals.
    EXPECT_EQ(Call("PUT", Players() + "anna", Boris, R"({"mobs": 1, "collected": 0})").status,
              403U);
}

// A plain model of the rules beside the service, through random writes by
// three players and the owner.
TEST_P(Api, ARandomRunAgreesWithAPlainModel) {
    // The rows stay in the order of first put, which is also the order the service must show at
    // the end.
    struct Row {
        std::string name;
        std::int64_t mobs;
        std::int64_t collected;
        std::string key;
    };
    std::vector<Row> model;
    // The owner's key is among them: it may remove anyone, but it changes only the totals of
    // players first put with it.
    const std::vector<std::string> keys{Anna, Boris, std::string(40, 'c'), owner_};
    // A fixed seed, so a failed step can be met again.
    std::mt19937 random(20270104);
    // Gives 0 to count - 1; a count of zero would divide by zero.
    const auto pick = [&random](int count) {
        return static_cast<int>(random() % static_cast<unsigned>(count));
    };
    // Latin names only here: the model folds case as ASCII does.
    const auto fold = [](std::string name) {
        for (char& c : name) {
            // tolower is undefined for a negative char, hence the cast to unsigned first.
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        return name;
    };
    for (int step = 0; step < 600; ++step) {
        // Sixty numbers for fifty places, so the pool can fill up. "P7" and "p7" are one player,
        // shown as first written.
        const std::string name = (pick(2) ? "P" : "p") + std::to_string(pick(60));
        const std::string& key = keys[static_cast<std::size_t>(pick(4))];
        // Valid only until the erase or push_back below, and not used after either.
        auto found = std::find_if(model.begin(), model.end(),
                                  [&](const Row& row) { return fold(row.name) == fold(name); });
        if (pick(5) == 0) {
            const ApiResponse answer = Call("DELETE", Players() + name, key);
            unsigned expected = 204;
            // A missing player is 404 whoever asks; the key is looked at only for one who is
            // there.
            if (found == model.end()) {
                expected = 404;
            } else if (key != found->key && key != owner_) {
                expected = 403;
            } else {
                model.erase(found);
            }
            ASSERT_EQ(answer.status, expected)
                << "step " << step << ": DELETE " << name << " " << answer.body;
            continue;
        }
        // One write in ten is negative; the others are 0 to 999.
        const std::int64_t mobs = pick(10) == 0 ? -1 : pick(1000);
        // 0 to 10, so it exceeds the mobs only when those are few, as with 4 killed and 9
        // collected.
        const std::int64_t collected = pick(1100) / 100;
        const ApiResponse answer = Call("PUT", Players() + name, key,
                                        json{{"mobs", mobs}, {"collected", collected}}.dump());
        unsigned expected = 0;
        // The order of these branches is the order of the service's checks. A negative count is
        // refused before the name is looked up, so it is 400 even for another's player or in a
        // full pool.
        if (mobs < 0) {
            expected = 400;
        } else if (found != model.end()) {
            // The key comes before the comparison of counts: 4 killed and 9 collected is 403 with
            // another's key and 400 with the player's own.
            expected = key != found->key ? 403 : collected > mobs ? 400 : 200;
            if (expected == 200) {
                found->mobs = mobs;
                found->collected = collected;
            }
        } else if (model.size() >= 50) {
            // A full pool is told before the counts are compared, so 4 killed and 9 collected for
            // a new name is 409 here.
            expected = 409;
        } else if (collected > mobs) {
            expected = 400;
        } else {
            expected = 201;
            model.push_back({name, mobs, collected, key});
        }
        // Stops at the first disagreement, since from then on the model and the pool differ and
        // later steps would say nothing.
        ASSERT_EQ(answer.status, expected)
            << "step " << step << ": PUT " << name << " " << answer.body;
    }
    // Made as an array from the start, so an empty model would compare as [] and not as null.
    json shown = json::array();
    for (const Row& row : model) {
        shown.push_back({{"name", row.name}, {"mobs", row.mobs}, {"collected", row.collected}});
    }
    EXPECT_EQ(json::parse(Call("GET", "/api/pools/" + id_, "").body)["players"], shown);
}

// Runs every Api test once per engine, with the engine's name at the end of the test's name.
INSTANTIATE_TEST_SUITE_P(Engines, Api, testing::Values("sqlite", "postgres"),
                         [](const testing::TestParamInfo<std::string>& engine) {
                             return engine.param;
                         });

} // namespace
} // namespace tallowick::server
