// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The luck window's farms: choosing one, making, renaming and removing
// them, and the table of all of them. The list's rules are the farms
// library's; here they are shown and kept.

#include "farms/farm_table.h"
#include "luck_view/luck_fields.h"
#include "tfmluck.h"
#include "ui/texts.h"
#include "ui_tfmluck.h"

#include <QSignalBlocker>

namespace tallowick::ui {
namespace {

luck::LuckFieldTexts FieldTextsOf(const QMap<QString, QString>& kept) {
    luck::LuckFieldTexts texts;
    for (const luck::LuckFieldInfo& info : luck::LuckFields()) {
        texts.Set(info.field, kept.value(Text(info.name)).toStdString());
    }
    return texts;
}

} // namespace

void TFmLuck::ListFarms() {
    const QSignalBlocker hold(ui_->CbFarm);
    ui_->CbFarm->clear();
    for (const luck::Farm& farm : farms_.Farms()) {
        ui_->CbFarm->addItem(Text(farm.name), QVariant::fromValue(farm.id));
        if (farm.id == farms_.ChosenId()) {
            ui_->CbFarm->setCurrentIndex(ui_->CbFarm->count() - 1);
        }
    }
    // The last farm stays: there is nothing to remove it for.
    ui_->BtnRemoveFarm->setEnabled(farms_.size() > 1);
}

void TFmLuck::KeepFarmList() {
    if (const std::optional<QString> notWritten = keptFarms_.Write(farms_)) {
        SayOnMessageLine(
            QStringLiteral("Фермы не сохранены: не удалось записать %1.").arg(*notWritten));
    }
}

void TFmLuck::ChooseFarm(luck::FarmId id) {
    if (id == farms_.ChosenId() || farms_.Find(id) == nullptr) {
        ListFarms();
        return;
    }
    KeepWhatIsPending();
    farms_.Choose(id);
    KeepFarmList();
    ShowChosenFarm();
}

void TFmLuck::UseChosenFarmsFiles() {
    farm_ = keptFarms_.Farm(farms_.ChosenId());
    keptDiary_ = KeptDiary(farm_.DiaryFile());
}

void TFmLuck::ShowStartingTexts() {
    for (const luck::LuckFieldInfo& info : luck::LuckFields()) {
        if (QLineEdit* field = fields_.value(Text(info.name))) {
            field->setText(Text(info.startingText));
        }
    }
    ui_->CbLevel->setCurrentText(Text(luck::InfoOf(luck::LuckField::Level).startingText));
}

void TFmLuck::ShowChosenFarm() {
    UseChosenFarmsFiles();
    {
        // One computation for the farm, not one for each field.
        std::vector<QSignalBlocker> held;
        held.reserve(static_cast<std::size_t>(fields_.size()) + 1);
        held.emplace_back(ui_->CbLevel);
        for (QLineEdit* field : std::as_const(fields_)) {
            held.emplace_back(field);
        }
        ShowStartingTexts();
        Restore(farm_.Read());
    }
    if (diaryWindow_) {
        diaryWindow_->ShowDiary(shown_->diary);
        diaryWindow_->Say(shown_->note);
    }
    ShowCounts(luck::CountsAtStart(shown_->diary));
    ListFarms();
    Recompute();
    RefreshFarmsWindow();
}

void TFmLuck::RefreshFarmsWindow() {
    if (farmsWindow_ && farmsWindow_->isVisible()) {
        ShowAllFarms();
    }
}

void TFmLuck::AddFarm() {
    const std::optional<QString> typed =
        farmDialogs_.askName(*this, QStringLiteral("Новая ферма"), QStringLiteral("Имя фермы:"),
                             Text(farms_.FreeName()));
    if (!typed) {
        return;
    }
    KeepWhatIsPending();
    const luck::FarmChange added =
        farms_.Add(typed->toStdString(), [this](luck::FarmId id) { return keptFarms_.IsFree(id); });
    if (!added.Made()) {
        SayOnMessageLine(Text(added.refusal));
        return;
    }
    KeepFarmList();
    ShowChosenFarm();
}

void TFmLuck::RenameFarm() {
    const luck::Farm& chosen = farms_.Chosen();
    const std::optional<QString> typed =
        farmDialogs_.askName(*this, QStringLiteral("Переименовать ферму"),
                             QStringLiteral("Новое имя фермы:"), Text(chosen.name));
    if (!typed) {
        return;
    }
    const luck::FarmChange renamed = farms_.Rename(chosen.id, typed->toStdString());
    if (!renamed.Made()) {
        SayOnMessageLine(Text(renamed.refusal));
        return;
    }
    KeepFarmList();
    ListFarms();
    RefreshFarmsWindow();
}

void TFmLuck::RemoveFarm() {
    const luck::Farm removed = farms_.Chosen();
    if (farms_.size() > 1 && !farmDialogs_.confirm(*this, Text(luck::RemoveFarmQuestion(
                                                              removed, shown_->diary.size())))) {
        return;
    }
    // Nothing of it is kept after it is gone.
    keepTimer_.stop();
    diaryKeepTimer_.stop();
    const luck::FarmChange change = farms_.Remove(removed.id);
    if (!change.Made()) {
        SayOnMessageLine(Text(change.refusal));
        return;
    }
    // The list first: a run stopped before the files are gone leaves files
    // that no farm names and no new farm takes.
    KeepFarmList();
    keptFarms_.Farm(removed.id).Remove();
    ShowChosenFarm();
    diaries_.erase(removed.id);
}

TFmFarms& TFmLuck::FarmsWindow() {
    if (!farmsWindow_) {
        farmsWindow_ = std::make_unique<TFmFarms>(this);
        connect(farmsWindow_.get(), &TFmFarms::farmChosen, this, [this](luck::FarmId id) {
            ChooseFarm(id);
            farmsWindow_->hide();
            show();
            raise();
            activateWindow();
        });
    }
    return *farmsWindow_;
}

void TFmLuck::OpenFarmsWindow() {
    ShowAllFarms();
    FarmsWindow().ShowInFront();
}

// The chosen farm's row from its fields as they are, the others' from
// what is kept of them.
void TFmLuck::ShowAllFarms() {
    const std::string separator = DecimalSeparator();
    std::vector<TFmFarms::Row> rows;
    for (const luck::Farm& farm : farms_.Farms()) {
        const luck::LuckFieldTexts fields = farm.id == farms_.ChosenId()
                                                ? TypedFields()
                                                : FieldTextsOf(keptFarms_.Farm(farm.id).Read());
        rows.push_back({farm.id, Texts(luck::FarmTableRow(farm.name, fields, separator))});
    }
    FarmsWindow().ShowRows(rows, farms_.ChosenId());
}

} // namespace tallowick::ui
