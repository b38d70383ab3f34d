// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "farm_store.h"

#include "farms/farm_texts.h"
#include "farms/keeping.h"
#include "farms/merging.h"
#include "luck_view/luck_fields.h"
#include "pool/pool_text.h"
#include "store/texts.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QThread>

namespace tallowick::store {
namespace {

// A keep holds the keeping lock for milliseconds: a lock older than this
// one was left by a run that stopped in the middle of a keep (or a power cut
// left it empty), and is taken unless a live program still holds it.
constexpr int KeepingLockStaleMilliseconds = 30000;
// How long the player's own act (choosing a farm, a pool's change) waits for
// the lock: a frame, never more.
constexpr int OneFrameMilliseconds = 16;
// How long the program, closing, waits for another copy's keep to end.
constexpr int ClosingPatienceMilliseconds = 5000;
// Between two tries at a lock another copy holds, and after a write that
// failed (a full disk).
constexpr int RetryLockMilliseconds = 100;
constexpr int RetryWriteMilliseconds = 5000;
// A wait for the lock longer than this is said on the message line.
constexpr int SayWaitingAfterMilliseconds = 2000;

// The folder's keeping lock, held while what is kept is read and written,
// if it could be had within the patience. Nothing is written without it.
class KeepingLock {
public:
    KeepingLock(const QString& file, int patienceMilliseconds)
        : file_(file)
        , lock_(file) {
        lock_.setStaleLockTime(KeepingLockStaleMilliseconds);
        QDir().mkpath(QFileInfo(file).path());
        // In short steps: QLockFile's own wait sleeps a tenth of a second
        // and more at a time.
        const QDeadlineTimer patience(patienceMilliseconds);
        while (!lock_.tryLock(0) && Busy() && !patience.hasExpired()) {
            QThread::msleep(1);
        }
    }

    bool Held() const { return lock_.isLocked(); }
    // Held by another copy: its file is there. One that cannot be made at
    // all (a folder that cannot be written) is not. By the file, not the
    // error: Windows may call another's lock a permission error.
    bool Busy() const { return !Held() && QFileInfo::exists(file_); }

private:
    QString file_;
    QLockFile lock_;
};

std::string Utf8(const QString& text) {
    return text.toStdString();
}

// A file as the player's system writes it, for what is said of it.
std::string Native(const QString& file) {
    return Utf8(QDir::toNativeSeparators(file));
}

// Where a farm's pool is kept among its fields.
const QString PoolField = QStringLiteral("pool");

std::optional<QString> PoolTextOf(const QMap<QString, QString>& fields) {
    const auto text = fields.find(PoolField);
    return text == fields.end() ? std::nullopt : std::optional(*text);
}

// A field name for a copy of the pool set aside, by the moment.
QString SetAsidePoolField(const QMap<QString, QString>& fields) {
    const luck::KeptMoment moment = MomentNow();
    QString name;
    for (int attempt = 1; name.isEmpty() || fields.contains(name); ++attempt) {
        name = Text(luck::SetAsideName(Utf8(PoolField), "-", "", moment, attempt));
    }
    return name;
}

} // namespace

FarmStore::FarmStore(KeptFarm where, QObject* parent)
    : QObject(parent)
    , kept_(std::move(where)) {
    KeptFarms::Opened opened = kept_.Read();
    farms_ = std::move(opened.farms);
    startNotes_ = std::move(opened.notes);
    if (opened.listed) {
        knownList_ = farms_.ToKeep();
    }
    keepTimer_.setSingleShot(true);
    connect(&keepTimer_, &QTimer::timeout, this, &FarmStore::KeepOnTime);
}

FarmStore::~FarmStore() {
    // Whoever listened may be gone already: nothing is said now.
    blockSignals(true);
    KeepWaiting(ClosingPatienceMilliseconds);
}

QMap<QString, QString> FarmStore::ChosenFields() {
    const luck::FarmId id = farms_.ChosenId();
    const KeptFarm farm = kept_.Farm(id);
    QMap<QString, QString> fields = farm.Read();
    if (const auto pending = pendingFields_.find(id); pending != pendingFields_.end()) {
        // Typed and not kept yet: shown as typed, and kept over what this
        // copy read before.
        fields = pending->second;
    } else {
        knownFields_[id] = fields;
    }
    if (diaries_.find(id) == diaries_.end()) {
        const KeptDiary file(farm.DiaryFile());
        KeptDiary::Opened opened = OpenKeptDiary(farm, file, fields);
        FarmDiary& diary = diaries_[id];
        // A diary not read from its file (unreadable, or still among the
        // fields) has nothing in the file to merge against: all of it is
        // this copy's to write.
        diary.base = opened.keepable ? opened.diary : luck::Diary{};
        diary.diary = std::move(opened.diary);
        diary.keepable = opened.keepable;
        diary.note = std::move(opened.note);
        diary.content = std::move(opened.content);
    }
    return fields;
}

QMap<QString, QString> FarmStore::KeptFields(luck::FarmId id) const {
    if (const auto pending = pendingFields_.find(id); pending != pendingFields_.end()) {
        return pending->second;
    }
    return kept_.Farm(id).Read();
}

FarmStore::FarmDiary* FarmStore::DiaryOf(luck::FarmId id) {
    const auto found = diaries_.find(id);
    return found == diaries_.end() ? nullptr : &found->second;
}

FarmStore::FarmDiary& FarmStore::ChosenDiary() {
    return diaries_.at(farms_.ChosenId());
}

void FarmStore::FieldsChanged(const QMap<QString, QString>& fields) {
    pendingFields_[farms_.ChosenId()] = fields;
    KeepLater(luck::KeepFieldsAfterMilliseconds);
}

void FarmStore::DiaryChanged(luck::FarmId id) {
    FarmDiary* diary = DiaryOf(id);
    if (diary == nullptr) {
        return;
    }
    pendingDiaries_.insert(id);
    diary->note.clear();
    KeepLater(luck::KeepFieldsAfterMilliseconds);
}

bool FarmStore::HasPending() const {
    return !pendingFields_.empty() || !pendingDiaries_.empty() || !pendingPools_.empty();
}

void FarmStore::KeepLater(int afterMilliseconds) {
    keepTimer_.start(afterMilliseconds);
}

void FarmStore::KeepPending() {
    if (!KeepWaiting(OneFrameMilliseconds)) {
        KeepLater(RetryLockMilliseconds);
    }
}

void FarmStore::KeepOnTime() {
    if (KeepWaiting(0)) {
        return;
    }
    KeepLater(RetryLockMilliseconds);
    if (!waitingForLock_.isValid()) {
        waitingForLock_.start();
    } else if (!saidWaiting_ && waitingForLock_.elapsed() >= SayWaitingAfterMilliseconds) {
        saidWaiting_ = true;
        emit said(Text(luck::KeepingWaitsText(Native(kept_.Store().LockFile()))));
    }
}

bool FarmStore::KeepWaiting(int patienceMilliseconds) {
    if (!HasPending()) {
        return true;
    }
    const KeepingLock lock(kept_.Store().LockFile(), patienceMilliseconds);
    if (lock.Busy()) {
        return false;
    }
    waitingForLock_.invalidate();
    if (!lock.Held()) {
        SayNotKept();
        KeepLater(RetryWriteMilliseconds);
        return true;
    }
    // The list as kept now, read once: a farm another copy removed is said
    // and forgotten with all it waited to keep.
    TakeKeptList(farms_.ChosenId());
    std::set<luck::FarmId> farms(pendingDiaries_);
    for (const auto& [id, fields] : pendingFields_) {
        farms.insert(id);
    }
    for (const auto& [id, pool] : pendingPools_) {
        farms.insert(id);
    }
    for (const luck::FarmId id : farms) {
        if (pendingFields_.count(id) != 0) {
            KeepFieldsInTurn(id);
        }
        if (pendingDiaries_.count(id) != 0) {
            KeepDiaryInTurn(id);
        }
        if (pendingPools_.count(id) != 0) {
            if (const QString refusal = KeepPoolInTurn(id); !refusal.isEmpty()) {
                emit poolRefused(id, refusal);
            }
        }
    }
    if (saidWaiting_) {
        saidWaiting_ = false;
        emit said(Text(luck::KeptAfterWaitingText));
    }
    if (HasPending()) {
        // A write failed: tried again later, and at every change.
        KeepLater(RetryWriteMilliseconds);
    }
    return true;
}

// The keeping lock cannot be made where the farms are kept: nothing waiting
// is written, each said as a write that failed, and kept here.
void FarmStore::SayNotKept() {
    if (!pendingFields_.empty() || !pendingPools_.empty()) {
        // Named as a failed write names it.
        SayFieldsNotKept(kept_.Store().File());
    }
    for (const luck::FarmId id : pendingDiaries_) {
        if (const auto diary = diaries_.find(id); diary != diaries_.end()) {
            diary->second.note = Text(luck::DiaryNotKeptText(Native(kept_.Farm(id).DiaryFile())));
            if (id == farms_.ChosenId()) {
                emit diaryNoteChanged();
            }
        }
    }
}

void FarmStore::SayFieldsNotKept(const QString& where) {
    if (!saidFieldsNotKept_) {
        emit said(Text(luck::FieldsNotKeptText(Utf8(where))));
    }
    saidFieldsNotKept_ = true;
}

FarmStore::FarmPool FarmStore::PoolOf(luck::FarmId id) {
    if (const auto pending = pendingPools_.find(id); pending != pendingPools_.end()) {
        return {pending->second, {}};
    }
    const KeptFarm farm = kept_.Farm(id);
    const QMap<QString, QString> fields = farm.Read();
    const std::optional<QString> text = PoolTextOf(fields);
    knownPool_[id] = text;
    std::variant<luck::Pool, std::string> read = luck::ReadPoolText(Utf8(text.value_or(QString())));
    poolUnkeepable_.erase(id);
    if (std::holds_alternative<luck::Pool>(read)) {
        return {std::move(std::get<luck::Pool>(read)), {}};
    }
    // Never written over unread: a copy beside it first.
    const std::string why = std::get<std::string>(read);
    const KeepingLock lock(kept_.Store().LockFile(), OneFrameMilliseconds);
    if (lock.Held()) {
        const QString aside = SetAsidePoolField(fields);
        if (!farm.Write({{aside, *text}})) {
            return {{}, Text(luck::PoolSetAsideText(why, luck::UnderKey(Utf8(aside))))};
        }
    }
    poolUnkeepable_[id] = why;
    return {{}, Text(luck::PoolNotSetAsideText(why))};
}

QString FarmStore::KeepPool(luck::FarmId id, const luck::Pool& pool) {
    const luck::Farm* farm = farms_.Find(id);
    if (farm == nullptr) {
        return {};
    }
    const std::string name = farm->name;
    pendingPools_[id] = pool;
    const KeepingLock lock(kept_.Store().LockFile(), OneFrameMilliseconds);
    if (lock.Busy()) {
        KeepLater(RetryLockMilliseconds);
        return {};
    }
    if (!lock.Held()) {
        SayNotKept();
        KeepLater(RetryWriteMilliseconds);
        return {};
    }
    if (!TakeKeptList(id)) {
        return Text(luck::FarmRemovedElsewhereText(name, luck::AnotherProgram));
    }
    const QString refusal = KeepPoolInTurn(id);
    if (pendingPools_.count(id) != 0) {
        KeepLater(RetryWriteMilliseconds);
    }
    return refusal;
}

// With the list taken. Refused (and no longer waiting) where the kept pool
// is not the one this copy read; left waiting where the write failed.
QString FarmStore::KeepPoolInTurn(luck::FarmId id) {
    const auto pending = pendingPools_.find(id);
    const luck::Pool pool = pending->second;
    pendingPools_.erase(pending);
    if (const auto unread = poolUnkeepable_.find(id); unread != poolUnkeepable_.end()) {
        return Text(luck::PoolNotSetAsideText(unread->second));
    }
    const KeptFarm kept = kept_.Farm(id);
    if (PoolTextOf(kept.Read()) != knownPool_[id]) {
        return Text(luck::PoolChangedElsewhereText(luck::AnotherProgram));
    }
    const QString text = Text(luck::PoolText(pool));
    if (const std::optional<QString> notWritten = kept.Write({{PoolField, text}})) {
        pendingPools_[id] = pool;
        SayFieldsNotKept(*notWritten);
        return {};
    }
    knownPool_[id] = text;
    return {};
}

// With the list taken, as the next two.
void FarmStore::KeepFieldsInTurn(luck::FarmId id) {
    const QMap<QString, QString> fields = pendingFields_.at(id);
    const std::optional<QString> notWritten = kept_.Farm(id).WriteChanged(fields, knownFields_[id]);
    if (notWritten) {
        // Kept here until it can be written.
        SayFieldsNotKept(*notWritten);
        return;
    }
    saidFieldsNotKept_ = false;
    knownFields_[id] = fields;
    pendingFields_.erase(id);
    if (id == farms_.ChosenId()) {
        emit fieldsKept();
    }
}

// Never over a file this copy has not read: a diary kept since by another
// copy is read first and this copy's changes made on top of it, and one
// that could not be read is read again now.
void FarmStore::KeepDiaryInTurn(luck::FarmId id) {
    const auto found = diaries_.find(id);
    if (found == diaries_.end()) {
        pendingDiaries_.erase(id);
        return;
    }
    FarmDiary& diary = found->second;
    const KeptDiary file(kept_.Farm(id).DiaryFile());
    const std::optional<QByteArray> now = file.Content();
    const bool readAsItIs =
        diary.keepable && now == diary.content && now.has_value() == QFileInfo::exists(file.File());
    if (!readAsItIs) {
        KeptDiary::Opened newer = file.Read();
        if (!newer.keepable) {
            // Still unreadable, and not to be set aside: left as it is,
            // this copy's evenings kept here until it can be.
            diary.keepable = false;
            diary.note = newer.note;
            if (id == farms_.ChosenId()) {
                emit diaryNoteChanged();
            }
            return;
        }
        const bool firstRead = !diary.keepable;
        diary.keepable = true;
        const std::optional<luck::Diary> merged =
            luck::MergeDiaries(diary.base, diary.diary, newer.diary);
        QString merging;
        if (!merged) {
            merging = Text(luck::DiaryTooLongToMergeText(luck::AnotherProgram));
        } else if (!firstRead) {
            merging = Text(luck::DiaryMergedText(luck::AnotherProgram));
        }
        // After another copy's keep the diary shown is another; after a
        // first read, only if the file held evenings.
        const bool replaced = !firstRead || !merged || !newer.diary.empty();
        diary.diary.ReplaceWith(merged ? *merged : newer.diary);
        diary.base = newer.diary;
        diary.content = newer.content;
        diary.note = (newer.note + QLatin1Char(' ') + merging).trimmed();
        if (id == farms_.ChosenId() && replaced) {
            emit diaryReplaced();
        }
        if (!merged) {
            pendingDiaries_.erase(id);
            return;
        }
    }
    const KeptDiary::Written written = file.WriteWithBytes(diary.diary);
    if (written.error) {
        // Said where the diary is shown, and kept here until it can be.
        diary.note = Text(luck::DiaryNotKeptText(Utf8(*written.error)));
    } else {
        diary.base = diary.diary;
        diary.content = written.content;
        pendingDiaries_.erase(id);
    }
    if (id == farms_.ChosenId()) {
        emit diaryNoteChanged();
    }
}

bool FarmStore::TakeKeptList(luck::FarmId id) {
    KeptFarms::Opened now = kept_.Read();
    if (now.listed && now.farms.ToKeep() != knownList_) {
        TakeNewerList(std::move(now.farms));
    }
    return farms_.Find(id) != nullptr;
}

// The list another copy kept, with this copy's chosen farm where it is
// still there. A farm it no longer has is said, and nothing of it is
// written again.
void FarmStore::TakeNewerList(luck::FarmList newer) {
    knownList_ = newer.ToKeep();
    const luck::FarmId chosen = farms_.ChosenId();
    for (const luck::Farm& farm : farms_.Farms()) {
        if (newer.Find(farm.id) == nullptr) {
            emit said(Text(luck::FarmRemovedElsewhereText(farm.name, luck::AnotherProgram)));
            Forget(farm.id);
        }
    }
    newer.Choose(chosen);
    farms_ = std::move(newer);
    emit farmsReplaced();
}

void FarmStore::Forget(luck::FarmId id) {
    diaries_.erase(id);
    knownFields_.erase(id);
    knownPool_.erase(id);
    poolUnkeepable_.erase(id);
    pendingFields_.erase(id);
    pendingDiaries_.erase(id);
    pendingPools_.erase(id);
}

void FarmStore::KeepFarmList(bool locked) {
    if (!locked) {
        emit said(Text(luck::FarmsNotKeptText(Utf8(kept_.Store().File()))));
        return;
    }
    if (const std::optional<QString> notWritten = kept_.Write(farms_)) {
        emit said(Text(luck::FarmsNotKeptText(Utf8(*notWritten))));
        return;
    }
    knownList_ = farms_.ToKeep();
}

namespace {

luck::FarmChange Busy(const KeptFarms& kept) {
    return {luck::KeepingBusyText(Native(kept.Store().LockFile()))};
}

} // namespace

luck::FarmChange FarmStore::Add(std::string_view typed) {
    KeepPending();
    const KeepingLock lock(kept_.Store().LockFile(), OneFrameMilliseconds);
    if (lock.Busy()) {
        return Busy(kept_);
    }
    TakeKeptList(farms_.ChosenId());
    // Never an identity something is kept under, a diary set aside
    // included, as the folder holds it now.
    const std::set<luck::FarmId> taken = kept_.Store().IdentitiesKept();
    const luck::FarmChange added =
        farms_.Add(typed, [&taken](luck::FarmId id) { return taken.count(id) == 0; });
    if (added.Made()) {
        KeepFarmList(lock.Held());
    }
    return added;
}

luck::FarmChange FarmStore::Rename(luck::FarmId id, std::string_view typed) {
    const KeepingLock lock(kept_.Store().LockFile(), OneFrameMilliseconds);
    if (lock.Busy()) {
        return Busy(kept_);
    }
    TakeKeptList(id);
    const luck::FarmChange renamed = farms_.Rename(id, typed);
    if (renamed.Made()) {
        KeepFarmList(lock.Held());
    }
    return renamed;
}

luck::FarmChange FarmStore::Remove(luck::FarmId id) {
    const KeepingLock lock(kept_.Store().LockFile(), OneFrameMilliseconds);
    if (lock.Busy()) {
        return Busy(kept_);
    }
    TakeKeptList(id);
    const luck::FarmChange removed = farms_.Remove(id);
    if (!removed.Made()) {
        return removed;
    }
    // Nothing of it is kept after it is gone.
    Forget(id);
    // The list first: a run stopped before the files are gone leaves files
    // that no farm names and no new farm takes.
    KeepFarmList(lock.Held());
    if (lock.Held()) {
        kept_.Farm(id).Remove();
    }
    return removed;
}

luck::FarmChange FarmStore::Choose(luck::FarmId id) {
    // What the farm shown waits to keep stays its own, kept now or later.
    KeepPending();
    const KeepingLock lock(kept_.Store().LockFile(), OneFrameMilliseconds);
    if (lock.Busy()) {
        return Busy(kept_);
    }
    TakeKeptList(id);
    const luck::FarmChange chosen = farms_.Choose(id);
    if (chosen.Made()) {
        KeepFarmList(lock.Held());
    }
    return chosen;
}

} // namespace tallowick::store
