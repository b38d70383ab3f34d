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

#include <QDir>
#include <QFileInfo>
#include <QLockFile>

namespace tallowick::store {
namespace {

// How long a write waits for another copy's to end. A copy that holds the
// lock longer (stopped in a debugger, say) is not waited for: what is
// kept is still read before anything is written over it.
constexpr int TurnPatienceMilliseconds = 5000;

// The folder's keeping lock, held while what is kept is read and written.
class Turn {
public:
    explicit Turn(const QString& file)
        : lock_(file) {
        // A lock whose process is gone is taken over, however young.
        lock_.setStaleLockTime(0);
        QDir().mkpath(QFileInfo(file).path());
        lock_.tryLock(TurnPatienceMilliseconds);
    }

private:
    QLockFile lock_;
};

std::string Utf8(const QString& text) {
    return text.toStdString();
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
    for (QTimer* timer : {&fieldsTimer_, &diaryTimer_}) {
        timer->setSingleShot(true);
        timer->setInterval(luck::KeepFieldsAfterMilliseconds);
    }
    connect(&fieldsTimer_, &QTimer::timeout, this, &FarmStore::KeepFields);
    connect(&diaryTimer_, &QTimer::timeout, this, &FarmStore::KeepDiary);
}

FarmStore::~FarmStore() {
    KeepPending();
}

QMap<QString, QString> FarmStore::ChosenFields() {
    const luck::FarmId id = farms_.ChosenId();
    const KeptFarm farm = kept_.Farm(id);
    QMap<QString, QString> fields = farm.Read();
    knownFields_[id] = fields;
    if (diaries_.find(id) == diaries_.end()) {
        const KeptDiary file(farm.DiaryFile());
        KeptDiary::Opened opened = OpenKeptDiary(farm, file, fields);
        FarmDiary& diary = diaries_[id];
        diary.base = opened.diary;
        diary.diary = std::move(opened.diary);
        diary.keepable = opened.keepable;
        diary.note = std::move(opened.note);
        diary.content = std::move(opened.content);
    }
    return fields;
}

QMap<QString, QString> FarmStore::KeptFields(luck::FarmId id) const {
    return kept_.Farm(id).Read();
}

FarmStore::FarmDiary& FarmStore::ChosenDiary() {
    return diaries_.at(farms_.ChosenId());
}

void FarmStore::FieldsChanged(const QMap<QString, QString>& fields) {
    fieldsFarm_ = farms_.ChosenId();
    shownFields_ = fields;
    fieldsTimer_.start();
}

void FarmStore::DiaryChanged() {
    diaryFarm_ = farms_.ChosenId();
    ChosenDiary().note.clear();
    diaryTimer_.start();
}

FarmStore::FarmPool FarmStore::ChosenPool() {
    const luck::FarmId id = farms_.ChosenId();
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
    const Turn turn(kept_.Store().LockFile());
    const QString aside = SetAsidePoolField(fields);
    if (farm.Write({{aside, *text}})) {
        poolUnkeepable_[id] = why;
        return {{}, Text(luck::PoolNotSetAsideText(why))};
    }
    return {{}, Text(luck::PoolSetAsideText(why, "под ключом " + Utf8(aside)))};
}

QString FarmStore::KeepPool(const luck::Pool& pool) {
    const luck::FarmId id = farms_.ChosenId();
    const std::string name = farms_.Chosen().name;
    const Turn turn(kept_.Store().LockFile());
    if (!StillKept(id)) {
        return Text(luck::FarmRemovedElsewhereText(name, luck::AnotherProgram));
    }
    if (const auto unread = poolUnkeepable_.find(id); unread != poolUnkeepable_.end()) {
        return Text(luck::PoolNotSetAsideText(unread->second));
    }
    const KeptFarm farm = kept_.Farm(id);
    if (PoolTextOf(farm.Read()) != knownPool_[id]) {
        return Text(luck::PoolChangedElsewhereText(luck::AnotherProgram));
    }
    const QString text = Text(luck::PoolText(pool));
    if (const std::optional<QString> notWritten = farm.Write({{PoolField, text}})) {
        return Text(luck::FieldsNotKeptText(Utf8(*notWritten)));
    }
    knownPool_[id] = text;
    return {};
}

void FarmStore::KeepPending() {
    if (!fieldsTimer_.isActive() && !diaryTimer_.isActive()) {
        return;
    }
    // One turn for both: each takes a file's sync.
    const Turn turn(kept_.Store().LockFile());
    if (fieldsTimer_.isActive()) {
        KeepFieldsInTurn();
    }
    if (diaryTimer_.isActive()) {
        KeepDiaryInTurn();
    }
}

void FarmStore::KeepFields() {
    const Turn turn(kept_.Store().LockFile());
    KeepFieldsInTurn();
}

void FarmStore::KeepDiary() {
    const Turn turn(kept_.Store().LockFile());
    KeepDiaryInTurn();
}

void FarmStore::KeepFieldsInTurn() {
    fieldsTimer_.stop();
    const luck::FarmId id = fieldsFarm_;
    if (!StillKept(id)) {
        return;
    }
    const std::optional<QString> notWritten =
        kept_.Farm(id).WriteChanged(shownFields_, knownFields_[id]);
    if (notWritten && !saidFieldsNotKept_) {
        emit said(Text(luck::FieldsNotKeptText(Utf8(*notWritten))));
    }
    saidFieldsNotKept_ = notWritten.has_value();
    if (!notWritten) {
        knownFields_[id] = shownFields_;
    }
    emit fieldsKept();
}

// Only what the diary changed, only once an unreadable kept diary is out
// of the way.
void FarmStore::KeepDiaryInTurn() {
    diaryTimer_.stop();
    const luck::FarmId id = diaryFarm_;
    if (!StillKept(id)) {
        return;
    }
    const auto found = diaries_.find(id);
    if (found == diaries_.end() || !found->second.keepable) {
        return;
    }
    FarmDiary& diary = found->second;
    const KeptDiary file(kept_.Farm(id).DiaryFile());
    if (file.Content() != diary.content) {
        // Another copy kept this diary since: its evenings, and this
        // copy's changes on top of them.
        KeptDiary::Opened newer = file.Read();
        if (!newer.keepable) {
            // Spoiled there and not to be set aside: left as it is.
            diary.keepable = false;
            diary.note = newer.note;
            if (id == farms_.ChosenId()) {
                emit diaryNoteChanged();
            }
            return;
        }
        const std::optional<luck::Diary> merged =
            luck::MergeDiaries(diary.base, diary.diary, newer.diary);
        const QString merging = Text(merged ? luck::DiaryMergedText(luck::AnotherProgram)
                                            : luck::DiaryTooLongToMergeText(luck::AnotherProgram));
        diary.diary.ReplaceWith(merged ? *merged : newer.diary);
        diary.base = newer.diary;
        diary.content = newer.content;
        diary.note = (newer.note + QLatin1Char(' ') + merging).trimmed();
        if (id == farms_.ChosenId()) {
            emit diaryReplaced();
        }
        if (!merged) {
            return;
        }
    }
    const KeptDiary::Written written = file.WriteWithBytes(diary.diary);
    if (written.error) {
        // Said where the diary is shown.
        diary.note = Text(luck::DiaryNotKeptText(Utf8(*written.error)));
    } else {
        diary.base = diary.diary;
        diary.content = written.content;
    }
    if (id == farms_.ChosenId()) {
        emit diaryNoteChanged();
    }
}

bool FarmStore::StillKept(luck::FarmId id) {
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
    if (fieldsFarm_ == id) {
        fieldsTimer_.stop();
    }
    if (diaryFarm_ == id) {
        diaryTimer_.stop();
    }
}

void FarmStore::KeepFarmList() {
    if (const std::optional<QString> notWritten = kept_.Write(farms_)) {
        emit said(Text(luck::FarmsNotKeptText(Utf8(*notWritten))));
        return;
    }
    knownList_ = farms_.ToKeep();
}

luck::FarmChange FarmStore::Add(std::string_view typed) {
    KeepPending();
    const Turn turn(kept_.Store().LockFile());
    StillKept(farms_.ChosenId());
    // Never an identity something is kept under, a diary set aside
    // included, as the folder holds it now.
    const std::set<luck::FarmId> taken = kept_.Store().IdentitiesKept();
    const luck::FarmChange added =
        farms_.Add(typed, [&taken](luck::FarmId id) { return taken.count(id) == 0; });
    if (added.Made()) {
        KeepFarmList();
    }
    return added;
}

luck::FarmChange FarmStore::Rename(luck::FarmId id, std::string_view typed) {
    const Turn turn(kept_.Store().LockFile());
    StillKept(id);
    const luck::FarmChange renamed = farms_.Rename(id, typed);
    if (renamed.Made()) {
        KeepFarmList();
    }
    return renamed;
}

luck::FarmChange FarmStore::Remove(luck::FarmId id) {
    const Turn turn(kept_.Store().LockFile());
    StillKept(id);
    const luck::FarmChange removed = farms_.Remove(id);
    if (!removed.Made()) {
        return removed;
    }
    // Nothing of it is kept after it is gone.
    Forget(id);
    // The list first: a run stopped before the files are gone leaves files
    // that no farm names and no new farm takes.
    KeepFarmList();
    kept_.Farm(id).Remove();
    return removed;
}

luck::FarmChange FarmStore::Choose(luck::FarmId id) {
    KeepPending();
    const Turn turn(kept_.Store().LockFile());
    StillKept(id);
    const luck::FarmChange chosen = farms_.Choose(id);
    if (chosen.Made()) {
        KeepFarmList();
    }
    return chosen;
}

} // namespace tallowick::store
