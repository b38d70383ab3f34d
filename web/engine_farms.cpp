// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The page's farms. The engine holds the list and its rules between calls,
// as it holds the diaries; the page keeps what each answer gives it to keep
// and shows the list. Every call answers, never throws: a refusal or a
// failure is the answer's message, the list as it was.

#include "diary/diary_text.h"
#include "farms/farm_list.h"
#include "farms/farm_table.h"
#include "farms/farm_texts.h"
#include "farms/keeping.h"
#include "farms/merging.h"
#include "report/error_text.h"
#include "web/engine_diary.h"
#include "web/engine_values.h"

#include <algorithm>
#include <emscripten/bind.h>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tallowick::web {
namespace {

luck::FarmList farms;

luck::FarmId IdOf(const val& id) {
    return id.isNumber() ? id.as<luck::FarmId>() : 0;
}

val FarmsOf(const std::vector<luck::Farm>& list) {
    val shown = val::array();
    for (const luck::Farm& farm : list) {
        val one = val::object();
        one.set("id", farm.id);
        one.set("name", farm.name);
        shown.call<void>("push", one);
    }
    return shown;
}

// The keys of the browser's storage, as the page gives them.
std::vector<std::string> KeysOf(const val& keys) {
    std::vector<std::string> read;
    const auto count = keys.isArray() ? keys["length"].as<unsigned>() : 0U;
    for (unsigned index = 0; index < count; ++index) {
        if (const val key = keys[index]; key.isString()) {
            read.push_back(key.as<std::string>());
        }
    }
    return read;
}

// The browser's keys as the places a farm's fields, diary and pool are kept.
std::vector<luck::KeptNames> KeptByPage(const std::vector<std::string>& keys) {
    return {{luck::PageFieldKeys, keys}, {luck::PageDiaryKeys, keys}, {luck::PagePoolKeys, keys}};
}

// Where each farm's fields, diary and pool are kept: { id: { fields, diary, pool } }.
val KeptKeysOf(const std::vector<luck::Farm>& list) {
    val keys = val::object();
    for (const luck::Farm& farm : list) {
        val farmKeys = val::object();
        farmKeys.set("fields", luck::KeptName(luck::PageFieldKeys, farm.id));
        farmKeys.set("diary", luck::KeptName(luck::PageDiaryKeys, farm.id));
        farmKeys.set("pool", luck::KeptName(luck::PagePoolKeys, farm.id));
        keys.set(farm.id, farmKeys);
    }
    return keys;
}

// The list as it is now: what the page shows and what it keeps.
val Answer(const std::string& message) {
    const luck::FarmList::Kept kept = farms.ToKeep();
    const val shown = FarmsOf(kept.farms);
    val answer = val::object();
    answer.set("message", message);
    answer.set("farms", shown);
    answer.set("chosen", kept.chosen);
    answer.set("chosenName", farms.Chosen().name);
    answer.set("canRemove", farms.size() > 1);
    answer.set("freeName", farms.FreeName());
    val toKeep = val::object();
    toKeep.set("farms", shown);
    toKeep.set("chosen", kept.chosen);
    toKeep.set("next", kept.nextId);
    answer.set("toKeep", toKeep);
    answer.set("keys", KeptKeysOf(kept.farms));
    return answer;
}

template <typename Call> val Answered(Call&& call) {
    try {
        return call();
    } catch (const std::exception& error) {
        return Answer(WithFullStop(error.what()));
    }
}

val AnswerTo(const luck::FarmChange& change) {
    val answer = Answer(change.refusal);
    answer.set("id", change.id);
    return answer;
}

// The list the browser kept, { farms: [{ id, name }], chosen, next }, or
// anything else; `keys`, every key the browser keeps, by which identities
// something is kept under (no new farm takes one) and which farms are kept
// without a list to name them (shown when there is none); `listSetAside`,
// where a list the page could not read was set aside: a key, null when it
// could not be, undefined when there was none. What the list mends is said
// in `notes`.
val StartFarms(const val& kept, const val& keys, const val& listSetAside) {
    return Answered([&] {
        std::optional<luck::FarmList::Kept> list;
        if (!kept.isNull() && !kept.isUndefined() && kept["farms"].isArray()) {
            list.emplace();
            const val keptFarms = kept["farms"];
            const auto count = keptFarms["length"].as<unsigned>();
            for (unsigned index = 0; index < count; ++index) {
                const val farm = keptFarms[index];
                const val name = farm["name"];
                list->farms.push_back(
                    {IdOf(farm["id"]), name.isString() ? name.as<std::string>() : ""});
            }
            list->chosen = IdOf(kept["chosen"]);
            list->nextId = IdOf(kept["next"]);
        }
        const std::vector<luck::KeptNames> keptNames = KeptByPage(KeysOf(keys));
        std::vector<std::string> notes;
        if (listSetAside.isString()) {
            notes.push_back(luck::FarmListSetAsideText(listSetAside.as<std::string>()));
        } else if (listSetAside.isNull()) {
            notes.emplace_back(luck::FarmListNotSetAsideText);
        }
        farms = luck::OpenFarmList(list, luck::IdentitiesKept(keptNames),
                                   luck::OtherFarmsKept(keptNames), notes);
        val answer = Answer({});
        answer.set("notes", ArrayOf(notes));
        return answer;
    });
}

// A new farm never takes an identity the browser keeps something under,
// `keys` as they are at the moment it is made.
val AddFarm(const std::string& name, const val& keys) {
    return Answered([&] {
        const std::set<luck::FarmId> taken = luck::IdentitiesKept(KeptByPage(KeysOf(keys)));
        return AnswerTo(
            farms.Add(name, [&taken](luck::FarmId id) { return taken.count(id) == 0; }));
    });
}

val RenameFarm(const val& id, const std::string& name) {
    return Answered([&] { return AnswerTo(farms.Rename(IdOf(id), name)); });
}

val RemoveFarm(const val& id) {
    return Answered([&] {
        const luck::FarmId removed = IdOf(id);
        const luck::FarmChange change = farms.Remove(removed);
        if (change.Made()) {
            ForgetDiary(removed);
        }
        val answer = AnswerTo(change);
        answer.set("removed", change.Made() ? val(removed) : val::null());
        return answer;
    });
}

val ChooseFarm(const val& id) {
    return Answered([&] { return AnswerTo(farms.Choose(IdOf(id))); });
}

// The farm's identity by a link's name, or null.
val FarmNamed(const std::string& name) {
    const luck::Farm* farm = farms.Named(name);
    return farm == nullptr ? val::null() : val(farm->id);
}

val FarmTexts(const std::string& name) {
    val texts = val::object();
    texts.set("removeQuestion", luck::RemoveFarmQuestion({0, name}, EveningsOf(farms.Chosen().id)));
    texts.set("addedByLink", luck::FarmAddedByLinkSentence(name));
    texts.set("linkQuestion", luck::LinkReplacesFieldsQuestion(name));
    texts.set("removedElsewhere", luck::FarmRemovedElsewhereText(name, luck::AnotherTab));
    return texts;
}

// A copy set aside of what was kept under `key`, named by the moment
// [year, month, day, hour, minute, second]; `attempt` numbers another in
// the same second.
std::string SetAsideKey(const std::string& key, const val& moment, int attempt) {
    const auto part = [&moment](unsigned index) {
        return moment.isArray() && moment[index].isNumber() ? moment[index].as<int>() : 0;
    };
    return luck::SetAsideName(key, ".", "", {part(0), part(1), part(2), part(3), part(4), part(5)},
                              attempt);
}

// Fields by name as the page keeps them: an object of texts.
luck::KeptFields FieldsOf(const val& fields) {
    luck::KeptFields read;
    if (!fields.isNull() && !fields.isUndefined() &&
        fields.typeOf().as<std::string>() == "object") {
        const val names = val::global("Object").call<val>("keys", fields);
        const auto count = names["length"].as<unsigned>();
        for (unsigned index = 0; index < count; ++index) {
            const std::string name = names[index].as<std::string>();
            if (const val text = fields[name]; text.isString()) {
                read.emplace(name, text.as<std::string>());
            }
        }
    }
    return read;
}

// The fields this tab changed since it read `base`, which it writes over
// what another tab kept meanwhile.
val ChangedFields(const val& base, const val& ours) {
    val changed = val::object();
    for (const auto& [name, text] : luck::ChangedFields(FieldsOf(base), FieldsOf(ours))) {
        changed.set(name, text);
    }
    return changed;
}

// What a tab of an older page kept that differs from this page's, set
// aside under `aside`, as the farms' note says it.
std::string KeptByOlderPage(const std::string& aside) {
    return luck::KeptByOlderPageText(aside);
}

// Those of `keys` that are copies set aside of what was kept under `key`.
val SetAsideCopiesOf(const std::string& key, const val& keys) {
    std::vector<std::string> copies;
    for (const std::string& each : KeysOf(keys)) {
        if (luck::IsSetAsideOf(each, key, ".", "")) {
            copies.push_back(each);
        }
    }
    return ArrayOf(copies);
}

// "Все фермы": [{ id, fields }] in the list's order, each farm's fields as
// kept, gives { columns, rows: [{ id, cells }] }.
val FarmTable(const val& fieldsOfFarms, const std::string& decimalSeparator) {
    val table = val::object();
    table.set("columns", ArrayOf(luck::FarmTableColumns()));
    val rows = val::array();
    const auto count = fieldsOfFarms.isArray() ? fieldsOfFarms["length"].as<unsigned>() : 0U;
    for (unsigned index = 0; index < count; ++index) {
        const val farm = fieldsOfFarms[index];
        const luck::Farm* listed = farms.Find(IdOf(farm["id"]));
        if (listed == nullptr) {
            continue;
        }
        luck::LuckFieldTexts fields;
        try {
            fields = FieldTexts(farm["fields"]);
        } catch (const std::exception&) {
            fields = {}; // a row of dashes rather than none
        }
        val row = val::object();
        row.set("id", listed->id);
        row.set("cells", ArrayOf(luck::FarmTableRow(listed->name, fields, decimalSeparator)));
        rows.call<void>("push", row);
    }
    table.set("rows", rows);
    return table;
}

} // namespace

} // namespace tallowick::web

EMSCRIPTEN_BINDINGS(tallowick_farms) {
    using namespace tallowick::web;
    emscripten::function("startFarms", &StartFarms);
    emscripten::function("addFarm", &AddFarm);
    emscripten::function("renameFarm", &RenameFarm);
    emscripten::function("removeFarm", &RemoveFarm);
    emscripten::function("chooseFarm", &ChooseFarm);
    emscripten::function("farmNamed", &FarmNamed);
    emscripten::function("farmTexts", &FarmTexts);
    emscripten::function("farmTable", &FarmTable);
    emscripten::function("setAsideKey", &SetAsideKey);
    emscripten::function("keptByOlderPage", &KeptByOlderPage);
    emscripten::function("changedFields", &ChangedFields);
    emscripten::function("setAsideCopiesOf", &SetAsideCopiesOf);
}
