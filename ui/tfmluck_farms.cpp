// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The luck window's farms: choosing one, making, renaming and removing
// them, and the table of all of them. The list's rules are the farms
// library's and the store keeps them; here they are shown.

#include "farms/farm_table.h"
#include "farms/farm_texts.h"
#include "luck_view/luck_fields.h"
#include "store/texts.h"
#include "tfmluck.h"
#include "ui_tfmluck.h"

#include <QSignalBlocker>

namespace tallowick::ui {
namespace {

// Changes go to the store first, and the widgets are then redrawn from what the store holds.
// ShowChosenFarm is the full redraw, used when another farm may be chosen; ListFarms and
// RefreshFarmsWindow are enough when only the list or a name changed. The farms and pool windows
// are built on first use and read the chosen farm from the typed fields, the others from kept
// texts, which this function brings into the same form; a name not kept gives an empty text.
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
    for (const luck::Farm& farm : Farms().Farms()) {
        // The id travels with the entry, and a pick is read back from it, not from the name or
        // position.
        ui_->CbFarm->addItem(Text(farm.name), QVariant::fromValue(farm.id));
        if (farm.id == Farms().ChosenId()) {
            ui_->CbFarm->setCurrentIndex(ui_->CbFarm->count() - 1);
        }
    }
    // The last farm stays: there is nothing to remove it for.
    ui_->BtnRemoveFarm->setEnabled(Farms().size() > 1);
}

void TFmLuck::ChooseFarm(luck::FarmId id) {
    // The list box may already show the entry just picked, so it is listed again to match the
    // store's choice; the typed fields stay untouched.
    if (id == Farms().ChosenId() || Farms().Find(id) == nullptr) {
        ListFarms();
        return;
    }
    store_.Choose(id);
    ShowChosenFarm();
}

void TFmLuck::ShowFarmsReplaced() {
    // While the shown farm is still the chosen one its fields are not refilled, so text being
    // typed survives.
    if (Farms().ChosenId() != shownFarm_) {
        ShowChosenFarm();
        return;
    }
    ListFarms();
    RefreshFarmsWindow();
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
    shownFarm_ = Farms().ChosenId();
    {
        // One computation for the farm, not one for each field.
        std::vector<QSignalBlocker> held;
        held.reserve(static_cast<std::size_t>(fields_.size()) + 1);
        // The level list is not in fields_, hence the extra place reserved. Unblocked, its change
        // would run FieldsTyped and hand the store a half-filled mix of two farms' texts.
        held.emplace_back(ui_->CbLevel);
        for (QLineEdit* field : std::as_const(fields_)) {
            held.emplace_back(field);
        }
        // Restore skips fields with nothing usable kept, so without the starting texts first they
        // would still show the previous farm's values.
        ShowStartingTexts();
        Restore(store_.ChosenFields());
    }
    // Must come after the signal blockers are gone and the fields filled: it ends in the one
    // Recompute for the new farm.
    ShowChosenDiary();
    ListFarms();
    RefreshFarmsWindow();
    ShowChosenPool();
}

void TFmLuck::ShowChosenDiary() {
    const store::FarmStore::FarmDiary& diary = store_.ChosenDiary();
    if (diaryWindow_) {
        diaryWindow_->ShowFarm(Farms().ChosenId());
        diaryWindow_->Say(diary.note);
    }
    // Counts go in before Recompute, which reads them from the fields; ShowCounts sets them with
    // their signals blocked.
    ShowCounts(luck::CountsAtStart(diary.diary));
    Recompute();
}

void TFmLuck::RefreshFarmsWindow() {
    // ShowAllFarms builds the window if there is none, so a mere refresh checks first. A hidden
    // window can stay stale, as OpenFarmsWindow fills it before showing it.
    if (farmsWindow_ && farmsWindow_->isVisible()) {
        ShowAllFarms();
    }
}

void TFmLuck::AddFarm() {
    const std::optional<QString> typed = farmDialogs_.askName(
        *this, Text(luck::NewFarmTitle), Text(luck::FarmNameLabel), Text(Farms().FreeName()));
    // Only a cancelled dialog stops here; an empty name still goes to the store, which accepts or
    // refuses it.
    if (!typed) {
        return;
    }
    const luck::FarmChange added = store_.Add(typed->toStdString());
    if (!added.Made()) {
        SayOnMessageLine(Text(added.refusal));
        return;
    }
    ShowChosenFarm();
}

void TFmLuck::RenameFarm() {
    // A copy, because the player's dialog runs its own event loop, in which the list may be
    // replaced; the rename still goes to the farm that was asked about.
    const luck::Farm chosen = Farms().Chosen();
    const std::optional<QString> typed = farmDialogs_.askName(
        *this, Text(luck::RenameFarmTitle), Text(luck::NewFarmNameLabel), Text(chosen.name));
    if (!typed) {
        return;
    }
    const luck::FarmChange renamed = store_.Rename(chosen.id, typed->toStdString());
    if (!renamed.Made()) {
        SayOnMessageLine(Text(renamed.refusal));
        return;
    }
    ListFarms();
    RefreshFarmsWindow();
}

void TFmLuck::RemoveFarm() {
    const luck::Farm removed = Farms().Chosen();
    // With a single farm no question is asked, and the store's answer alone decides.
    if (Farms().size() > 1 &&
        !farmDialogs_.confirm(
            *this, Text(luck::RemoveFarmQuestion(removed, store_.ChosenDiary().diary.size())))) {
        return;
    }
    const luck::FarmChange change = store_.Remove(removed.id);
    if (!change.Made()) {
        SayOnMessageLine(Text(change.refusal));
        return;
    }
    ShowChosenFarm();
}

TFmFarms& TFmLuck::FarmsWindow() {
    if (!farmsWindow_) {
        farmsWindow_ = std::make_unique<TFmFarms>(this);
        connect(farmsWindow_.get(), &TFmFarms::farmChosen, this, [this](luck::FarmId id) {
            // Chosen before show(): while this window is hidden, Recompute makes the view at once,
            // so it appears already filled.
            ChooseFarm(id);
            farmsWindow_->hide();
            show();
            raise();
            activateWindow();
        });
    }
    return *farmsWindow_;
}

TFmPool& TFmLuck::PoolWindow() {
    if (!poolWindow_) {
        poolWindow_ = std::make_unique<TFmPool>(this, store_, Farms().ChosenId());
        poolWindow_->UseFarms([this] {
            // Each farm's counts as the luck fields hold them: typed here
            // for the chosen farm, as kept for the others.
            std::vector<luck::PoolPlayer> players;
            for (const luck::Farm& farm : Farms().Farms()) {
                const luck::LuckFieldTexts fields = farm.id == Farms().ChosenId()
                                                        ? TypedFields()
                                                        : FieldTextsOf(store_.KeptFields(farm.id));
                // The try is inside the loop, so an unreadable farm drops out alone and the rest
                // are still offered.
                try {
                    if (std::optional<luck::PoolPlayer> player =
                            luck::PoolPlayerOfFarm(farm.name, fields[luck::LuckField::Killed],
                                                   fields[luck::LuckField::Collected])) {
                        players.push_back(std::move(*player));
                    }
                } catch (const std::exception&) {
                    // A farm whose counts cannot be read is not offered.
                }
            }
            return players;
        });
        connect(poolWindow_.get(), &TFmPool::chanceTaken, this, [this](const QString& fraction) {
            if (QLineEdit* chance = Field(luck::LuckField::Chance)) {
                // setText emits textChanged but not textEdited, so the chance is recomputed and
                // kept, while the resets tied to typing do not run.
                chance->setText(fraction);
            }
        });
    }
    return *poolWindow_;
}

void TFmLuck::ShowChosenPool() {
    if (poolWindow_) {
        poolWindow_->ShowFarm(Farms().ChosenId());
    }
}

void TFmLuck::OpenPoolWindow() {
    // Called for its effect: it makes sure poolWindow_ exists before it is used below.
    PoolWindow();
    ShowChosenPool();
    poolWindow_->ShowInFront();
}

void TFmLuck::OpenFarmsWindow() {
    // Filled before it is shown, so the columns are already sized to the current rows.
    ShowAllFarms();
    FarmsWindow().ShowInFront();
}

// The chosen farm's row from its fields as they are, the others' from
// what is kept of them.
void TFmLuck::ShowAllFarms() {
    const std::string separator = DecimalSeparator();
    std::vector<TFmFarms::Row> rows;
    for (const luck::Farm& farm : Farms().Farms()) {
        const luck::LuckFieldTexts fields = farm.id == Farms().ChosenId()
                                                ? TypedFields()
                                                : FieldTextsOf(store_.KeptFields(farm.id));
        rows.push_back({farm.id, Texts(luck::FarmTableRow(farm.name, fields, separator))});
    }
    FarmsWindow().ShowRows(rows, Farms().ChosenId());
}

} // namespace tallowick::ui
