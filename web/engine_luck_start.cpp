// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// What the luck view, the diary and the farms need to start: texts and
// tables, from the luck engine.

#include "web/engine_luck_start.h"

#include "diary/diary_csv.h"
#include "diary/diary_editing.h"
#include "diary/diary_picture.h"
#include "diary/diary_text.h"
#include "farms/farm_texts.h"
#include "farms/keeping.h"
#include "luck_view/luck_fields.h"
#include "luck_view/luck_text.h"
#include "luck_view/picture.h"
#include "luck_view/readout.h"
#include "luck_view/readout_parts.h"
#include "web/engine_values.h"

#include <string>

namespace tallowick::web {
namespace {

// The result lines in their order: [{ key, id, isMessage }].
val ResultLines() {
    val lines = val::array();
    for (const luck::ResultLine& line : luck::ResultLines()) {
        val described = val::object();
        described.set("key", line.key);
        described.set("id", line.pageId);
        described.set("isMessage", line.isMessage);
        lines.call<void>("push", described);
    }
    return lines;
}

// As HTML's inputmode names them.
std::string InputModeName(luck::FieldKeyboard keyboard) {
    switch (keyboard) {
    case luck::FieldKeyboard::Numeric:
        return "numeric";
    case luck::FieldKeyboard::Decimal:
        return "decimal";
    case luck::FieldKeyboard::Text:
        break;
    }
    return "text";
}

// The luck fields in their order: [{ name, caption, startingText,
// inputMode, levelChoice, fills, resets, followsMainRate }].
val LuckFields() {
    val fields = val::array();
    for (const luck::LuckFieldInfo& info : luck::LuckFields()) {
        val field = val::object();
        field.set("name", info.name);
        field.set("caption", info.caption);
        field.set("startingText", info.startingText);
        field.set("inputMode", InputModeName(info.keyboard));
        field.set("levelChoice", info.isLevelChoice);
        field.set("fills", info.fills);
        field.set("resets", info.resets);
        field.set("followsMainRate", info.followsMainRate);
        fields.call<void>("push", field);
    }
    return fields;
}

// As HTML's inputmode names a field's keyboard: the date has its own field.
val DiaryFieldsForPage() {
    val fields = val::array();
    for (const luck::DiaryFieldInfo& info : luck::DiaryFields()) {
        val field = val::object();
        field.set("name", info.name);
        field.set("caption", info.caption);
        field.set("isDate", info.field == luck::DiaryField::Date);
        fields.call<void>("push", field);
    }
    return fields;
}

val DiaryStart() {
    val start = val::object();
    start.set("fields", DiaryFieldsForPage());
    start.set("columns", ArrayOf(luck::DiaryTableColumns()));
    start.set("measuredTexts", ArrayOf(luck::DiaryPictureTitles()));
    start.set("killedField", luck::InfoOf(luck::LuckField::Killed).name);
    start.set("collectedField", luck::InfoOf(luck::LuckField::Collected).name);
    start.set("countsNote", std::string(luck::CountsFromDiaryNote));
    start.set("replaceQuestion", std::string(luck::ReplaceDiaryQuestion));
    start.set("chanceField", luck::InfoOf(luck::LuckField::Chance).name);
    start.set("mostCsvBytes", luck::MostDiaryCsvBytes);
    start.set("csvFileName", std::string(luck::DiaryCsvFileName));
    return start;
}

val KeepingStart() {
    val keeping = val::object();
    keeping.set("listKey", std::string(luck::PageFarmListKey));
    keeping.set("diaryNotKept", std::string(luck::DiaryNotKeptInBrowserText));
    keeping.set("diaryDoesNotFit", std::string(luck::DiaryDoesNotFitText));
    keeping.set("farmsDoNotFit", std::string(luck::FarmsDoNotFitText));
    keeping.set("fieldsDoNotFit", std::string(luck::FieldsDoNotFitText));
    keeping.set("withoutDatabase", std::string(luck::KeptWithoutDatabaseText));
    keeping.set("changeRefused", luck::ChangeRefusedText(luck::AnotherTab));
    keeping.set("listChangedElsewhere", luck::FarmsChangedText(luck::AnotherTab));
    keeping.set("newFarmTitle", std::string(luck::NewFarmTitle));
    keeping.set("renameFarmTitle", std::string(luck::RenameFarmTitle));
    keeping.set("diaryTitle", std::string(luck::DiaryTitle));
    return keeping;
}

} // namespace

// What the luck view, the diary and the farms need before anything is
// typed: the luck fields, the result lines, the table's rows and columns,
// the texts the pictures' layouts measure, how soon after a change the
// fields are kept, and the diary's and the keeping's texts.
val LuckStart() {
    val start = val::object();
    start.set("luckFields", LuckFields());
    start.set("ownCountChoice", std::string(luck::OwnCountChoice));
    start.set("resultLines", ResultLines());
    start.set("rowNames", ArrayOf(luck::LuckRowNames()));
    start.set("tableColumns", ArrayOf(luck::LuckTableColumns()));
    start.set("measuredTexts", ArrayOf(luck::MeasuredTexts()));
    val pictureSize = val::object();
    pictureSize.set("width", luck::LuckPictureWidth);
    pictureSize.set("height", luck::LuckPictureHeight);
    start.set("pictureSize", pictureSize);
    start.set("keepAfterMilliseconds", luck::KeepFieldsAfterMilliseconds);
    start.set("diary", DiaryStart());
    start.set("keeping", KeepingStart());
    return start;
}

} // namespace tallowick::web
