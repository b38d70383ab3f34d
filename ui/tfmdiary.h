// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "diary/diary.h"
#include "diary/diary_editing.h"
#include "diary/diary_picture.h"
#include "farms/farm_list.h"
#include "luck/standing.h"
#include "store/farm_store.h"
#include "ui/newest_wins.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QLineEdit;
class QTableWidgetItem;

namespace Ui {
class TFmDiary;
}

namespace tallowick::ui {

// The "Дневник" window: a farm's evenings, written one at a time, mended in
// their table and removed (and brought back); their sums, the player's own
// pace, and a picture of the way so far against every player's. Saved to
// and opened from CSV. The store holds each farm's diary and keeps it; this
// window shows and changes one farm's, named by its identity, through the
// diary's own rules, tells the store of each change and says it. Closing it
// only hides it.
class TFmDiary : public QWidget {
    Q_OBJECT

public:
    // Where files are chosen and a replacement is confirmed: a file dialog
    // and a question for the player, or a test's answers.
    struct Dialogs {
        std::function<QString(QWidget& parent)> fileToSave;
        std::function<QString(QWidget& parent)> fileToOpen;
        std::function<bool(QWidget& parent, const QString& question)> confirm;
    };

    // `store` outlives the window.
    TFmDiary(QWidget* parent, store::FarmStore& store, luck::FarmId farm);
    ~TFmDiary() override;

    void UseDialogs(Dialogs dialogs) { dialogs_ = std::move(dialogs); }

    // The farm's evenings; none for a farm that is gone.
    const luck::Diary& Evenings() const;

    // Shows and changes another farm's diary from now on. What the message
    // line says is the caller's.
    void ShowFarm(luck::FarmId farm);

    // Says on the window's message line what happened to the diary kept
    // from the last run, or that it could not be kept.
    void Say(const QString& message);

    // How the picture's numbers are made, off the GUI thread; a test may
    // put one in that waits.
    using MakePicture = std::function<std::optional<luck::DiaryPictureNumbers>(
        const luck::DropChance&, const luck::Diary&, std::optional<luck::DiaryBand>&)>;
    void UseMakePicture(MakePicture make) { makePicture_ = std::move(make); }

    // Whether a picture is on its way.
    bool IsDrawing() const { return picture_.IsBusy(); }

    // The chance the band is drawn at; none (a chance that cannot be used)
    // leaves no picture.
    void SetChance(std::optional<luck::DropChance> chance);

    // The mobs and materials already counted, which become the diary's
    // first evenings, with no date and no minutes, when one is written.
    void UseCountsSoFar(std::function<std::optional<luck::Progress>()> counts) {
        countsSoFar_ = std::move(counts);
    }

    void ShowInFront();

signals:
    // The diary was changed as `edit` says, and the store told.
    void diaryChanged(const luck::DiaryEdit& edit);
    // "Темп в расчёт": the pace as a kill rate.
    void paceChosen(qint64 rate);

private:
    luck::EveningTexts TypedEvening() const;
    void WriteEvening();
    void RemoveEvening();
    void UndoRemoval();
    void MendEvening(QTableWidgetItem* item);
    void ChoosePace();
    void SaveCsv();
    void OpenCsv();
    // Shows a change that was made, or says why it was not.
    void Apply(const luck::DiaryEdit& edit);
    // Shows the evenings of rows [firstRow, endRow) anew and the lines.
    void ShowRows(std::size_t firstRow, std::size_t endRow);
    void ShowLines();
    void DrawPicture();

    std::unique_ptr<Ui::TFmDiary> ui_;
    Dialogs dialogs_;
    luck::Diary& Diary();

    store::FarmStore& store_;
    luck::FarmId farm_;
    // Shown for a farm another copy removed, until the owner shows another.
    luck::Diary gone_;
    std::optional<luck::DropChance> chance_;
    // The band of the last picture: kept while evenings are written within
    // the same axis at the same chance.
    std::optional<luck::DiaryBand> band_;
    MakePicture makePicture_;
    std::function<std::optional<luck::Progress>()> countsSoFar_;
    // The table is being filled, not mended.
    bool filling_ = false;
    // Declared last: gone first, waiting for a picture still being made.
    NewestWins picture_{*this};
};

} // namespace tallowick::ui
