// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "diary/diary.h"
#include "farms/farm_list.h"
#include "pool/pool.h"
#include "store/kept_diary.h"
#include "store/kept_farm.h"
#include "store/kept_farms.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace tallowick::store {

// The player's farms while the desktop program runs: the list, each farm's
// fields and diary, what is set aside and when each is kept. The windows
// show and edit; this keeps.
//
// Nothing is written over what this copy has not read. Each write takes
// the folder's keeping lock and reads what is kept first: a list another
// copy changed is taken as it is and the change made on it; fields are
// written only where this copy changed them; a diary another copy changed
// is read again and this copy's evenings are made on top of it; a farm
// another copy removed is said, and nothing of it is written again.
class FarmStore : public QObject {
    Q_OBJECT

public:
    explicit FarmStore(KeptFarm where, QObject* parent = nullptr);
    // Keeps what is waiting to be kept.
    ~FarmStore() override;

    const luck::FarmList& Farms() const { return farms_; }
    // What was mended or left out of the kept list as the program started.
    const QStringList& StartNotes() const { return startNotes_; }

    // The chosen farm's fields as kept, read now; its diary is read with
    // them the first time.
    QMap<QString, QString> ChosenFields();
    // Another farm's fields as kept, for the table of all farms.
    QMap<QString, QString> KeptFields(luck::FarmId id) const;
    // The chosen farm's fields as shown: kept a moment later.
    void FieldsChanged(const QMap<QString, QString>& fields);

    // A farm's evenings, which the diary window changes in place.
    struct FarmDiary {
        luck::Diary diary;
        // False while the kept diary cannot be read nor set aside: it is
        // read again at each keep, and nothing is written over it until then.
        bool keepable = true;
        // What the player is told of the kept diary, until it changes.
        QString note;
        // The diary as last read or written, and that file's content.
        luck::Diary base;
        std::optional<QByteArray> content;
    };
    // The farm's diary, read with its fields when it was first chosen; none
    // for a farm not read yet, or gone.
    FarmDiary* DiaryOf(luck::FarmId id);
    // After ChosenFields.
    FarmDiary& ChosenDiary();
    // The farm's diary changed: kept a moment later.
    void DiaryChanged(luck::FarmId id);

    // Keeps now what was waiting for its moment, if the keeping lock is
    // free within a frame; what it cannot keep now is kept a moment later.
    void KeepPending();
    // Whether anything waits to be kept.
    bool HasPending() const;

    // The chosen farm's pool of players, kept among its fields; a kept pool
    // that cannot be read is set aside beside it, said in `note`.
    struct FarmPool {
        luck::Pool pool;
        QString note;
    };
    FarmPool PoolOf(luck::FarmId id);
    // Keeps the farm's pool, over the pool this copy read: one another copy
    // kept since is not written over, and said; read it again then. The
    // refusal, or empty: kept, or waiting to be kept (what waits and is
    // refused later is said by `poolRefused`).
    QString KeepPool(luck::FarmId id, const luck::Pool& pool);

    luck::FarmChange Add(std::string_view typed);
    luck::FarmChange Rename(luck::FarmId id, std::string_view typed);
    luck::FarmChange Remove(luck::FarmId id);
    luck::FarmChange Choose(luck::FarmId id);

signals:
    // Said on the luck window's message line: not kept, or changed by
    // another copy.
    void said(const QString& text);
    // The chosen farm's diary note changed.
    void diaryNoteChanged();
    // The chosen diary is another: read again after another copy changed
    // it.
    void diaryReplaced();
    // The list is another copy's now, and perhaps the chosen farm too.
    void farmsReplaced();
    // The chosen farm's fields are on the disk.
    void fieldsKept();
    // The farm's pool that waited to be kept was refused: read it again.
    void poolRefused(luck::FarmId id, const QString& refusal);

private:
    // Keeps what waits, if the keeping lock is had within `patience`;
    // false when it is not.
    bool KeepWaiting(int patienceMilliseconds);
    void KeepLater(int afterMilliseconds);
    void KeepOnTime();
    // Each with the keeping lock held and the kept list taken.
    void KeepFieldsInTurn(luck::FarmId id);
    void KeepDiaryInTurn(luck::FarmId id);
    QString KeepPoolInTurn(luck::FarmId id);
    // Written only with the keeping lock held; said as not kept otherwise.
    void KeepFarmList(bool locked);
    void SayNotKept();
    // Fields (or a pool among them) not written to `where`: said once until
    // a write goes through.
    void SayFieldsNotKept(const QString& where);
    // Reads the list kept now and takes it where another copy changed it.
    // False when the farm `id` is no longer in it: said, and forgotten here.
    bool TakeKeptList(luck::FarmId id);
    void TakeNewerList(luck::FarmList newer);
    void Forget(luck::FarmId id);

    KeptFarms kept_;
    luck::FarmList farms_;
    // The list as this copy last read or wrote it.
    std::optional<luck::FarmList::Kept> knownList_;
    QStringList startNotes_;
    std::map<luck::FarmId, FarmDiary> diaries_;
    // Each farm's fields as this copy last read or wrote them, and its
    // pool's text (none when none was kept).
    std::map<luck::FarmId, QMap<QString, QString>> knownFields_;
    std::map<luck::FarmId, std::optional<QString>> knownPool_;
    // Farms whose kept pool could not be read nor set aside, and why.
    std::map<luck::FarmId, std::string> poolUnkeepable_;
    // What waits to be kept, by farm: fields as shown, diaries changed,
    // pools changed. A farm's waits until the keeping lock is had and the
    // write goes through, whichever farm is shown meanwhile.
    std::map<luck::FarmId, QMap<QString, QString>> pendingFields_;
    std::set<luck::FarmId> pendingDiaries_;
    std::map<luck::FarmId, luck::Pool> pendingPools_;
    QTimer keepTimer_;
    // Since when the keeping lock has not been had, and whether that was
    // said.
    QElapsedTimer waitingForLock_;
    bool saidWaiting_ = false;
    // A failure to keep is said once, not at every keystroke.
    bool saidFieldsNotKept_ = false;
};

} // namespace tallowick::store
