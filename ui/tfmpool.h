// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "farms/farm_list.h"
#include "pool/pool.h"
#include "store/farm_store.h"
#include "ui/newest_wins.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Ui {
class TFmPool;
}

namespace tallowick::ui {

// "Общий шанс": the chosen farm's pool of players, a row each, its name and
// counts typed into the table's cells; what they say together under it,
// worked out off the GUI thread. Players come typed, from diaries' files or
// from the player's own farms; "Взять общий шанс" gives the pooled chance to
// the luck window. The store keeps each farm's pool; this window shows and
// changes one farm's, named by its identity. Closing it only hides it.
class TFmPool : public QWidget {
    Q_OBJECT

public:
    // `store` outlives the window.
    TFmPool(QWidget* parent, store::FarmStore& store, luck::FarmId farm);
    ~TFmPool() override;

    // The farm's pool as the store has it, and what was said of its
    // keeping; shown and kept from now on.
    void ShowFarm(luck::FarmId farm);
    const luck::Pool& Players() const { return pool_; }
    void ShowInFront();
    // Said on the window's message line until the next change.
    void Say(const QString& text);
    bool IsComputing() const { return computation_.IsBusy(); }

    // Where files and farms are chosen: the player's dialogs, or a test's.
    struct Choosers {
        std::function<QStringList(QWidget& parent)> diaryFiles;
        std::function<std::optional<int>(QWidget& parent, const QStringList& farms)> farm;
    };
    void UseChoosers(Choosers choosers) { choosers_ = std::move(choosers); }
    // The player's farms as players: each farm's name and counts.
    void UseFarms(std::function<std::vector<luck::PoolPlayer>()> farms) {
        farms_ = std::move(farms);
    }

signals:
    // "Взять общий шанс": all materials over all mobs, as "118/27000".
    void chanceTaken(const QString& fraction);

private:
    void ShowRows();
    // The pool as kept, with `said` or what the store says of it.
    void ShowKept(const QString& said);
    void Keep();
    void Recompute();
    void ShowReadout(const luck::PoolReadout& readout);
    void Edited(int row, int column);
    void Added(const luck::PoolPlayer& player, const QString& from);
    void AddPlayer();
    void AddFromDiaries();
    void AddFromFarm();
    void RemovePlayer();
    void TakeChance();

    std::unique_ptr<Ui::TFmPool> ui_;
    store::FarmStore& store_;
    luck::FarmId farm_;
    luck::Pool pool_;
    NewestWins computation_;
    // While the table is filled by the program, its edits are not the
    // player's.
    bool filling_ = false;
    Choosers choosers_;
    std::function<std::vector<luck::PoolPlayer>()> farms_;
};

} // namespace tallowick::ui
