// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "farms/farm_list.h"
#include "luck_view/readout.h"
#include "luck_view/report_row.h"
#include "store/farm_store.h"
#include "ui/luck_computation.h"
#include "ui/luck_form.h"
#include "ui/tfmdiary.h"
#include "ui/tfmfarms.h"
#include "ui/tfmpool.h"

#include <QMap>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class QLabel;
class QLineEdit;

namespace Ui {
class TFmLuck;
}

namespace tallowick::ui {

// The "Удача" window: how many mobs, minutes and kk collecting the
// materials takes on average and with 50, 90 and 99 % luck, as a table and
// a picture; for a player halfway through, how many would have more by now,
// where the chance really lies, and the same for what is left; with a price
// and an evening's minutes, whether to farm or buy and what an evening
// brings. It recomputes as the user types, off the GUI thread; closing it
// only hides it. It shows one of the player's farms at a time, each with
// its fields and its diary, chosen above the fields; they come back as the
// player left them, from `store`, which keeps them and outlives the window.
class TFmLuck : public QWidget {
    Q_OBJECT

public:
    TFmLuck(QWidget* parent, store::FarmStore& store);
    ~TFmLuck() override;

    // Shows the window in front. A report row fills the fields from itself;
    // without one the fields keep their values, and the first time the rate
    // is `mainRateText`, the main window's, unless a rate was kept.
    void ShowFor(const std::optional<luck::ReportRow>& row, const QString& mainRateText);

    // At its first show the window is centred over `mainWindow`; from then
    // on it stays where the player puts it.
    void CentreOverAtFirstShow(const QWidget& mainWindow) { centredOver_ = &mainWindow; }

    // Whether the view of the fields as they are is still on its way: the
    // computation runs off the GUI thread.
    bool IsComputing() const { return computation_->IsBusy(); }

    // The chosen farm's diary window, built when first asked for.
    TFmDiary& DiaryWindow();

    // "Все фермы", built when first asked for.
    TFmFarms& FarmsWindow();

    // "Общий шанс", the chosen farm's pool, built when first asked for.
    TFmPool& PoolWindow();

    const luck::FarmList& Farms() const { return store_.Farms(); }

    // Keeps what waits to be kept, as the window does on hiding.
    void KeepPending() { store_.KeepPending(); }

    // Shows the farm's fields, readout and diary; its fields kept first.
    void ChooseFarm(luck::FarmId id);

    // Where a farm's name is asked for and a removal confirmed: the
    // player's dialogs, or a test's answers. A name not given is none.
    struct FarmDialogs {
        std::function<std::optional<QString>(QWidget& parent, const QString& title,
                                             const QString& label, const QString& name)>
            askName;
        std::function<bool(QWidget& parent, const QString& question)> confirm;
    };
    void UseFarmDialogs(FarmDialogs dialogs) { farmDialogs_ = std::move(dialogs); }

    // For tests: the computation to run in place of the luck view's.
    void UseComputation(LuckComputation::Compute compute) {
        computation_->UseCompute(std::move(compute));
    }

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void FillFrom(const luck::ReportRow& row);
    void PickLevel(int index);
    void ResetField(const QString& name);
    void Recompute();
    void ShowView(const luck::LuckReadout& view);
    void ShowRow(int row, const luck::LuckRow& values, const std::string& separator);
    void ClearTable();
    void TakeFieldsFromTheList();
    void Restore(const QMap<QString, QString>& kept);
    // The fields as shown, to keep a moment from now.
    void FieldsTyped();
    void OpenDiaryWindow();
    void DiaryChanged(const luck::DiaryEdit& edit);
    void ShowCounts(const luck::LuckCounts& counts);
    void AddFarm();
    void RenameFarm();
    void RemoveFarm();
    void OpenFarmsWindow();
    void ShowAllFarms();
    void OpenPoolWindow();
    // The chosen farm's pool, in its window when that is open.
    void ShowChosenPool();
    // The chosen farm's fields, counts, readout and diary, in place of the
    // farm shown before.
    void ShowChosenFarm();
    // The chosen farm's diary as the store has it now, in the diary window
    // and the two counts.
    void ShowChosenDiary();
    // Another copy changed the list: the chosen farm shown, if it is
    // another now.
    void ShowFarmsReplaced();
    // Every field as it starts, before anything kept is put in.
    void ShowStartingTexts();
    // "Все фермы", when it is open, shows what is now.
    void RefreshFarmsWindow();
    // The fields as typed, by their names in the luck fields' list.
    luck::LuckFieldTexts TypedFields() const;
    void ListFarms();
    // Says `text` on the message line until the fields change.
    void SayOnMessageLine(const QString& text);
    std::optional<luck::Progress> CountsSoFar() const;
    // The typed field of the list's entry; none where the form lacks it.
    QLineEdit* Field(luck::LuckField field) const;

    std::unique_ptr<Ui::TFmLuck> ui_;
    LuckComputation* computation_;
    // The typed fields by their names in the luck fields' list, as the
    // form marks them; the level list is kept beside them.
    QMap<QString, QLineEdit*> fields_;
    // The labels that show the result lines, in the lines' order.
    std::vector<LuckFormLine> lines_;
    QLabel* messageLine_ = nullptr;
    // The rules between fields, from the list: the field a level fills,
    // the field each typed field sets back, the field the main rate fills.
    QString levelFills_;
    QMap<QString, QString> resetsOnEdit_;
    QLineEdit* mainRateField_ = nullptr;
    QString levelName_;
    // The rate was set (kept, from a row, or from the main window's): the
    // main window's no longer fills it.
    bool rateSet_ = false;
    const QWidget* centredOver_ = nullptr;
    bool shownOnce_ = false;
    // The farms, their fields and diaries, and when each is kept.
    store::FarmStore& store_;
    // The farm whose fields the window shows.
    luck::FarmId shownFarm_ = 0;
    FarmDialogs farmDialogs_;
    // What the player just did (a name refused, a farm not kept) is said
    // until the next change, whatever view comes in between.
    QString lineNote_;
    std::unique_ptr<TFmDiary> diaryWindow_;
    std::unique_ptr<TFmFarms> farmsWindow_;
    std::unique_ptr<TFmPool> poolWindow_;
};

} // namespace tallowick::ui
