// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// Two copies of the program on one folder, each with its own store, driven
// through random interleavings of what a player does in either: evenings
// written, mended, removed and brought back, fields typed, farms made,
// renamed, chosen and removed. After each step what is kept is compared
// with a plain model of every farm and its evenings: no evening lost or
// doubled, no farm merged with another, lost or brought back.

#include "diary/diary.h"
#include "farms/farm_texts.h"
#include "pool/pool_text.h"
#include "store/farm_store.h"
#include "store/kept_diary.h"
#include "store/texts.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLockFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <cstdio>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace tallowick::store {
namespace {

using luck::FarmId;

// Drives FarmStore objects that share one settings file in a temporary folder, and checks what
// reaches the disk, mostly by reading it back through a fresh store. A change is made in memory,
// announced with DiaryChanged or FieldsChanged, and then written by KeepPending, so a test that
// skips a step of that order checks nothing. The mob count stands for the identity of an evening,
// which is why the tests give each evening its own number. WaitFor and FileHolds serve the tests
// where a keep is held up by a lock and has to finish later from a timer.
luck::DiaryEvening Evening(std::int64_t mobs) {
    return {"2027-01-02", 30, mobs, 0};
}

// Used for both sides of the comparison: the random test updates one set by hand, and ReadBack
// fills another from the files. An evening is held by its mob count alone.
struct ModelFarm {
    std::string name;
    std::set<std::int64_t> evenings;
    std::map<QString, QString> fields;
};

// What the folder holds, as a fresh start reads it.
struct Kept {
    // Keyed by identity and not by name, so a renamed farm is still the same farm, and two farms
    // merged into one leave an identity missing.
    std::map<FarmId, ModelFarm> farms;
};

Kept ReadBack(const QString& settings) {
    // A new store has nothing in memory from the copies under test, so a change they hold but did
    // not write is missing here.
    FarmStore fresh{KeptFarm(settings)};
    Kept kept;
    for (const luck::Farm& farm : fresh.Farms().Farms()) {
        // The index makes the entry even when the farm has no evenings and no fields, so an empty
        // farm still counts in the comparison of sizes.
        ModelFarm& shown = kept.farms[farm.id];
        shown.name = farm.name;
        const KeptFarm files = KeptFarm(settings).ForFarm(farm.id);
        for (const luck::DiaryEvening& evening : KeptDiary(files.DiaryFile()).Read().diary) {
            // A set would quietly swallow an evening kept twice, so the result of insert is
            // checked: it is false the second time the same mob count turns up.
            EXPECT_TRUE(shown.evenings.insert(evening.mobs).second)
                << "evening " << evening.mobs << " twice in " << farm.name;
        }
        const QMap<QString, QString> fields = files.Read();
        for (auto field = fields.begin(); field != fields.end(); ++field) {
            shown.fields[field.key()] = field.value();
        }
    }
    return kept;
}

// The parameter is the seed of the random steps.
class TwoCopies : public testing::TestWithParam<unsigned> {};

TEST_P(TwoCopies, LoseAndMergeNothingAgainstAPlainModel) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString settings = folder.filePath(QStringLiteral("farm.ini"));
    // The seed alone decides the draws, so a failing case can be run again by its number.
    std::mt19937 random(GetParam());
    std::vector<std::unique_ptr<FarmStore>> copies;
    copies.push_back(std::make_unique<FarmStore>(KeptFarm(settings)));
    copies.push_back(std::make_unique<FarmStore>(KeptFarm(settings)));
    std::map<FarmId, ModelFarm> model{{luck::FirstFarmId, {"Ферма 1", {}, {}}}};
    // Goes up with each evening written or mended and each field typed, so no value comes twice in
    // a run and a stale one can't pass for a newer one.
    std::int64_t nextEvening = 1;
    int nextName = 1;
    // Identities are added here but not taken out when a farm is removed, so an identity handed
    // out a second time is caught even if its first farm is long gone.
    std::set<FarmId> everGiven{luck::FirstFarmId};

    for (int step = 0; step < 120; ++step) {
        FarmStore& copy = *copies[random() % 2];
        copy.ChosenFields();
        const FarmId chosen = copy.Farms().ChosenId();
        // False when the other copy has removed the farm this one still has chosen. What is then
        // written here must not reach the disk, so the model is left as it is. For example, one
        // copy removes farm 2, the other appends evening 9 to it: the model gets neither the farm
        // nor the evening.
        const bool farmKept = model.count(chosen) > 0;
        luck::Diary& diary = copy.ChosenDiary().diary;
        // Picks an index from 0 to size - 1. The size must not be 0, or the subtraction wraps
        // round to a huge bound; callers check that the diary is not empty first.
        const auto any = [&](std::size_t size) {
            return std::uniform_int_distribution<std::size_t>(0, size - 1)(random);
        };
        std::string did;
        // Three draws in ten write an evening and each other action gets one, so diaries tend to
        // fill up and leave something to mend, remove and bring back.
        switch (random() % 10) {
        case 0:
        case 1:
        case 2: {
            const std::int64_t mobs = nextEvening++;
            diary.Append({Evening(mobs)});
            copy.DiaryChanged(copy.Farms().ChosenId());
            if (farmKept) {
                model[chosen].evenings.insert(mobs);
            }
            did = "wrote " + std::to_string(mobs);
            break;
        }
        case 3:
            if (!diary.empty()) {
                const std::size_t at = any(diary.size());
                // Read before the change, because afterwards the old count can no longer be found
                // in the diary, and the model needs it to drop the evening.
                const std::int64_t was = diary[at].mobs;
                // A mended evening gets a fresh number. If a merge with the other copy kept both
                // versions, the old number would show up as one evening too many.
                const std::int64_t mobs = nextEvening++;
                diary.Replace(diary.IdAt(at), Evening(mobs));
                copy.DiaryChanged(copy.Farms().ChosenId());
                if (farmKept) {
                    model[chosen].evenings.erase(was);
                    model[chosen].evenings.insert(mobs);
                }
                did = "mended " + std::to_string(was) + " to " + std::to_string(mobs);
            }
            break;
        case 4:
            if (!diary.empty()) {
                const std::size_t at = any(diary.size());
                const std::int64_t was = diary[at].mobs;
                diary.Remove(diary.IdAt(at));
                copy.DiaryChanged(copy.Farms().ChosenId());
                if (farmKept) {
                    model[chosen].evenings.erase(was);
                }
                did = "removed " + std::to_string(was);
            }
            break;
        case 5:
            if (diary.CanBringBack()) {
                // The diary doesn't say which evening came back, so the counts before are set
                // against those after. With {3, 5} before and {3, 4, 5} after, erasing 4 finds
                // nothing, so 4 is the one brought back.
                std::multiset<std::int64_t> before;
                for (const luck::DiaryEvening& evening : diary) {
                    before.insert(evening.mobs);
                }
                diary.BringBack();
                copy.DiaryChanged(copy.Farms().ChosenId());
                for (const luck::DiaryEvening& evening : diary) {
                    if (before.erase(evening.mobs) == 0) {
                        // The evening this copy removed comes back, whatever
                        // the other did meanwhile.
                        if (farmKept) {
                            model[chosen].evenings.insert(evening.mobs);
                        }
                        did = "brought back " + std::to_string(evening.mobs);
                    }
                }
            }
            break;
        case 6: {
            QMap<QString, QString> fields = copy.ChosenFields();
            // Just three names, so the two copies often type into the same field and the later
            // text has to win.
            const QString name = QStringLiteral("field%1").arg(random() % 3);
            const QString text = QString::number(nextEvening++);
            fields[name] = text;
            copy.FieldsChanged(fields);
            if (farmKept) {
                model[chosen].fields[name] = text;
            }
            did = "typed " + name.toStdString();
            break;
        }
        case 7: {
            const std::string name = "Шахта " + std::to_string(nextName++);
            const luck::FarmChange added = copy.Add(name);
            // At the limit the model stays as it is, and the comparison of sizes below fails if
            // the store made the farm all the same.
            if (model.size() < luck::MostFarms) {
                ASSERT_TRUE(added.Made()) << added.refusal;
                ASSERT_TRUE(everGiven.insert(added.id).second)
                    << "identity " << added.id << " given twice";
                model[added.id] = {name, {}, {}};
            }
            did = "made " + name;
            break;
        }
        case 8: {
            const std::string name = "Река " + std::to_string(nextName++);
            const luck::FarmChange renamed = copy.Rename(chosen, name);
            // A rename must succeed exactly when the farm still exists: a copy that has not yet
            // noticed the removal must be refused and not make the farm anew.
            EXPECT_EQ(renamed.Made(), farmKept) << renamed.refusal;
            if (renamed.Made()) {
                model[chosen].name = name;
            }
            did = "renamed to " + name;
            break;
        }
        default: {
            const luck::FarmChange removed = copy.Remove(chosen);
            // Two cases must be refused: the last farm left, and a farm the other copy has already
            // removed. With only farm 1 in the model, removing it fails; with farms 1 and 3, it
            // succeeds.
            if (farmKept && model.size() > 1) {
                EXPECT_TRUE(removed.Made()) << removed.refusal;
                model.erase(chosen);
            } else {
                EXPECT_FALSE(removed.Made());
            }
            did = "removed farm " + std::to_string(chosen);
        }
        }
        // Writes now instead of leaving it to the timers, so the files read next already hold this
        // step.
        copy.KeepPending();
        if (qEnvironmentVariableIsSet("TRACE")) {
            std::fprintf(stderr, "step %d farm %u: %s\n", step, chosen, did.c_str());
        }
        const Kept kept = ReadBack(settings);
        // Equal sizes, together with each model farm being found below, mean that the two sets of
        // farms are the same. It stops at the first difference, since later steps would only
        // repeat it.
        ASSERT_EQ(kept.farms.size(), model.size()) << "step " << step << ": " << did;
        for (const auto& [id, farm] : model) {
            const auto found = kept.farms.find(id);
            ASSERT_NE(found, kept.farms.end()) << "farm " << id << " lost at step " << step;
            EXPECT_EQ(found->second.name, farm.name) << "step " << step;
            EXPECT_EQ(found->second.evenings, farm.evenings)
                << "farm " << id << " at step " << step << ": " << did;
            // Goes through the fields of the model only, so other keys in the file do no harm. A
            // field that is missing makes at() throw, which fails the test.
            for (const auto& [name, text] : farm.fields) {
                EXPECT_EQ(found->second.fields.at(name), text) << "step " << step;
            }
        }
    }
}

// The end of the range is left out, so the seeds are 1 to 40, each with 120 steps.
INSTANTIATE_TEST_SUITE_P(Seeds, TwoCopies, testing::Range(1U, 41U));

TEST(FarmStore, AFarmRemovedByAnotherCopyIsSaidAndNeverBroughtBack) {
    QTemporaryDir folder;
    const QString settings = folder.filePath(QStringLiteral("farm.ini"));
    FarmStore first{KeptFarm(settings)};
    first.ChosenFields();
    ASSERT_TRUE(first.Add("Шахта").Made());
    // Made after the farm was added, so it starts with that farm chosen and still holds it when
    // the first copy removes it.
    FarmStore second{KeptFarm(settings)};
    second.ChosenFields();
    ASSERT_EQ(second.Farms().Chosen().name, "Шахта");
    ASSERT_TRUE(first.Remove(first.Farms().ChosenId()).Made());

    QStringList said;
    // Connected just before the late evening is written, so the list must hold that one message
    // and nothing else.
    QObject::connect(&second, &FarmStore::said, [&said](const QString& text) { said << text; });
    second.ChosenDiary().diary.Append({Evening(5)});
    second.DiaryChanged(second.Farms().ChosenId());
    second.KeepPending();
    EXPECT_EQ(said,
              QStringList{Text(luck::FarmRemovedElsewhereText("Шахта", luck::AnotherProgram))});
    EXPECT_EQ(second.Farms().size(), 1U);
    EXPECT_EQ(ReadBack(settings).farms.size(), 1U);
    // The farm added above has identity 2. The late evening must not have made its diary file
    // again.
    EXPECT_FALSE(QFile::exists(KeptFarm(settings).ForFarm(2).DiaryFile()));
}

TEST(FarmStore, ANewFarmTakesNoIdentityADiarySetAsideHolds) {
    QTemporaryDir folder;
    const QString settings = folder.filePath(QStringLiteral("farm.ini"));
    // The file is empty, and its name alone keeps identity 2 taken. Without it the first added
    // farm would get 2, so the test expects 3.
    QFile aside(folder.filePath(QStringLiteral("farm-diary-2-unread-2027-01-01-100000.csv")));
    ASSERT_TRUE(aside.open(QIODevice::WriteOnly));
    aside.close();
    FarmStore store{KeptFarm(settings)};
    store.ChosenFields();
    EXPECT_EQ(store.Add("Шахта").id, 3U);
}

TEST(FarmStore, ADiaryChangedByAnotherCopyGetsThisCopysEveningOnTop) {
    QTemporaryDir folder;
    const QString settings = folder.filePath(QStringLiteral("farm.ini"));
    FarmStore first{KeptFarm(settings)};
    FarmStore second{KeptFarm(settings)};
    first.ChosenFields();
    // Both copies have read the farm before either writes, so each later works from a state the
    // other has changed.
    second.ChosenFields();
    int replaced = 0;
    QObject::connect(&second, &FarmStore::diaryReplaced, [&replaced] { ++replaced; });
    first.ChosenDiary().diary.Append({Evening(1)});
    first.DiaryChanged(first.Farms().ChosenId());
    first.KeepPending();
    second.ChosenDiary().diary.Append({Evening(2)});
    second.DiaryChanged(second.Farms().ChosenId());
    second.KeepPending();
    // The first copy still has only evening 1 in memory while the file holds 1 and 2, so this keep
    // has to merge the other way round.
    first.ChosenDiary().diary.Append({Evening(3)});
    first.DiaryChanged(first.Farms().ChosenId());
    first.KeepPending();
    // Counts the second copy's signals only: its own keep took in evening 1, and the first copy's
    // later keep does not reach it.
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(second.ChosenDiary().note, Text(luck::DiaryMergedText(luck::AnotherProgram)));
    EXPECT_EQ(ReadBack(settings).farms.at(1).evenings, (std::set<std::int64_t>{1, 2, 3}));
}

TEST(FarmStore, KeepsTheFarmsPoolAndNeverOverAnotherCopysOrOneUnread) {
    QTemporaryDir folder;
    const QString settings = folder.filePath(QStringLiteral("farm.ini"));
    FarmStore first{KeptFarm(settings)};
    FarmStore second{KeptFarm(settings)};
    first.ChosenFields();
    second.ChosenFields();
    EXPECT_TRUE(first.PoolOf(luck::FirstFarmId).pool.Players().empty());
    // Reading the pool here matters: the second copy now knows it as empty, which is what makes
    // its later write out of date.
    EXPECT_TRUE(second.PoolOf(luck::FirstFarmId).pool.Players().empty());
    luck::Pool pool;
    ASSERT_EQ(pool.Add({"anna", 9000, 30}), "");
    // An empty string means the pool was kept; otherwise the result is the text to show.
    EXPECT_EQ(first.KeepPool(luck::FirstFarmId, pool), QString());
    {
        // On the disk by the time the change returns: a program killed
        // then has it on its next start.
        QFile onDisk(settings);
        // Read as a plain file, because QSettings objects on one file in the same process share
        // their values and could show what is not yet written.
        ASSERT_TRUE(onDisk.open(QIODevice::ReadOnly));
        EXPECT_TRUE(onDisk.readAll().contains("anna")) << "the pool is not on the disk yet";
    }
    // The fields typed stay apart from the pool, and leave it.
    first.FieldsChanged({{QStringLiteral("chance"), QStringLiteral("1/250")}});
    first.KeepPending();
    // The second copy read no pool: it does not write over the first's.
    luck::Pool other;
    ASSERT_EQ(other.Add({"boris", 10000, 48}), "");
    EXPECT_EQ(second.KeepPool(luck::FirstFarmId, other),
              Text(luck::PoolChangedElsewhereText(luck::AnotherProgram)));
    // Reading the pool again brings the second copy up to date, so the same KeepPool that was
    // refused above is now accepted. It replaces the pool whole: "boris" stands in place of
    // "anna".
    const FarmStore::FarmPool seen = second.PoolOf(luck::FirstFarmId);
    ASSERT_EQ(seen.pool.Players().size(), 1U);
    EXPECT_EQ(seen.pool.Players()[0].name, "anna");
    EXPECT_EQ(second.KeepPool(luck::FirstFarmId, other), QString());
    EXPECT_EQ(FarmStore{KeptFarm(settings)}.PoolOf(luck::FirstFarmId).pool.Players()[0].name,
              "boris");

    // A pool that cannot be read is set aside beside it and said.
    QSettings spoiled(settings, QSettings::IniFormat);
    // One player with 5 killed and 6 collected, which the pool's rules refuse, so the text can't
    // be read at its first line.
    spoiled.setValue(QStringLiteral("luck/pool"), QStringLiteral("anna\t5\t6\n"));
    // Writes the spoiled value to the file before the third store reads it.
    spoiled.sync();
    FarmStore third{KeptFarm(settings)};
    third.ChosenFields();
    const FarmStore::FarmPool unread = third.PoolOf(luck::FirstFarmId);
    EXPECT_TRUE(unread.pool.Players().empty());
    EXPECT_TRUE(unread.note.startsWith(QStringLiteral(
        "Сохранённые игроки не прочитаны (строка 1: Собрано: не больше, чем убито мобов.) и "
        "отложены под ключом pool-unread-")))
        << unread.note.toStdString();
    const QMap<QString, QString> kept = KeptFarm(settings).Read();
    const auto aside = std::find_if(kept.keyBegin(), kept.keyEnd(), [](const QString& key) {
        return key.startsWith(QStringLiteral("pool-unread-"));
    });
    ASSERT_NE(aside, kept.keyEnd());
    // The text set aside must be the same as what was stored, so nothing of the unreadable pool is
    // lost.
    EXPECT_EQ(kept.value(*aside), QStringLiteral("anna\t5\t6\n"));
}

// Waits, running the store's timers, until `done` holds: at most a minute.
template <typename Condition> bool WaitFor(Condition done) {
    QDeadlineTimer deadline(60000);
    // The condition is asked before the deadline, so one that already holds returns at once.
    // Events are run in between because the store's timers fire on this thread; sleeping alone
    // would leave the condition unchanged.
    while (!done()) {
        if (deadline.hasExpired()) {
            return false;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    return true;
}

// Looks at the raw bytes on the disk, past any store. A file that can't be opened gives false, the
// same as one without the text.
bool FileHolds(const QString& file, const QByteArray& text) {
    QFile kept(file);
    return kept.open(QIODevice::ReadOnly) && kept.readAll().contains(text);
}

TEST(FarmStore, AKeepingLockHeldElsewhereIsWaitedForOffTheThreadAndNeverWrittenPast) {
    QTemporaryDir folder;
    const QString settings = folder.filePath(QStringLiteral("farm.ini"));
    FarmStore store{KeptFarm(settings)};
    store.ChosenFields();
    ASSERT_TRUE(store.Add("Шахта").Made());
    // Adding a farm also chooses it, so the test goes back to the first; the other remains as a
    // target for the refused choice below.
    ASSERT_TRUE(store.Choose(luck::FirstFarmId).Made());
    QStringList said;
    QObject::connect(&store, &FarmStore::said, [&said](const QString& text) { said << text; });
    int fieldsKept = 0;
    QObject::connect(&store, &FarmStore::fieldsKept, [&fieldsKept] { ++fieldsKept; });

    // Another copy in the middle of a keep that does not end.
    QLockFile elsewhere(KeptFarm(settings).LockFile());
    // A second lock object stands in for the other copy. With a timeout of 0 it takes the lock at
    // once or fails.
    ASSERT_TRUE(elsewhere.tryLock(0));
    store.FieldsChanged({{QStringLiteral("chance"), QStringLiteral("1/250")}});
    QElapsedTimer took;
    took.start();
    store.KeepPending();
    std::printf("a keep beside a held lock returned in %lld ms\n",
                static_cast<long long>(took.elapsed()));
    // The bound is the store's own delay before it keeps typed fields. A keep that waited on the
    // lock would stop the window's thread for as long.
    EXPECT_LT(took.elapsed(), luck::KeepFieldsAfterMilliseconds) << "the keep waited for the lock";
    EXPECT_TRUE(store.HasPending());
    EXPECT_FALSE(FileHolds(settings, "1/250"));
    EXPECT_EQ(fieldsKept, 0);
    // Choosing a farm is not made now, and the fields typed stay this farm's.
    const luck::FarmChange refused = store.Choose(2);
    EXPECT_EQ(refused.refusal,
              luck::KeepingBusyText(
                  QDir::toNativeSeparators(KeptFarm(settings).LockFile()).toStdString()));
    EXPECT_EQ(store.Farms().ChosenId(), luck::FirstFarmId);
    const QString waits = Text(luck::KeepingWaitsText(
        QDir::toNativeSeparators(KeptFarm(settings).LockFile()).toStdString()));
    // Nothing here asks for another keep, so the message has to come from the store's own timers
    // while WaitFor runs them.
    ASSERT_TRUE(WaitFor([&said, &waits] { return said.contains(waits); }));
    EXPECT_FALSE(FileHolds(settings, "1/250"));

    elsewhere.unlock();
    // The store must try again by itself once the lock is free, as KeepPending is not called a
    // second time.
    ASSERT_TRUE(WaitFor([&store] { return !store.HasPending(); }));
    EXPECT_TRUE(FileHolds(settings, "chance=1/250"));
    // One signal in all: the blocked attempt gave none, and the later one that wrote the fields
    // gave one.
    EXPECT_EQ(fieldsKept, 1);
    EXPECT_EQ(said.last(), Text(luck::KeptAfterWaitingText));
}

// A lock a keep left as its program died, or a power cut left empty: no
// keep holds one that long, and it is taken.
TEST(FarmStore, AKeepingLockOlderThanAnyKeepIsTaken) {
    QTemporaryDir folder;
    const QString settings = folder.filePath(QStringLiteral("farm.ini"));
    const QString lockFile = KeptFarm(settings).LockFile();
    for (const QByteArray& left : {QByteArray(""), QByteArray("\x01garbage\xff\n\n")}) {
        {
            QFile lock(lockFile);
            ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
            ASSERT_EQ(lock.write(left), left.size());
            lock.close();
            // An hour old: opened again to be dated, nothing written after.
            ASSERT_TRUE(lock.open(QIODevice::Append));
            ASSERT_TRUE(lock.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                         QFileDevice::FileModificationTime));
        }
        FarmStore store{KeptFarm(settings)};
        store.ChosenFields();
        // The length of the leftover goes into the value, so each pass writes a different text,
        // and the second can't pass on what the first left in the same file.
        store.FieldsChanged(
            {{QStringLiteral("chance"), QStringLiteral("1/") + QString::number(left.size())}});
        store.KeepPending();
        // Checked straight after KeepPending, without WaitFor: an old lock must be taken in the
        // same call and not after a wait.
        EXPECT_FALSE(store.HasPending());
        EXPECT_TRUE(FileHolds(settings, "chance=1/" + QByteArray::number(left.size())));
    }
}

// A kept diary that could not be read is read again at each keep; the
// evenings written meanwhile wait here, and go in once it can be read.
TEST(FarmStore, AnUnreadableKeptDiaryIsReadAgainAndItsEveningsWait) {
    QTemporaryDir folder;
    const QString settings = folder.filePath(QStringLiteral("farm.ini"));
    const QString diaryFile = KeptFarm(settings).DiaryFile();
    // Nothing opens a folder as a file, whoever runs the test.
    ASSERT_TRUE(QDir().mkpath(diaryFile));
    FarmStore store{KeptFarm(settings)};
    store.ChosenFields();
    EXPECT_FALSE(store.ChosenDiary().keepable);
    store.ChosenDiary().diary.Append({Evening(7)});
    store.DiaryChanged(store.Farms().ChosenId());
    store.KeepPending();
    EXPECT_TRUE(store.HasPending());
    EXPECT_TRUE(QFileInfo(diaryFile).isDir()) << "written over a diary it could not read";

    ASSERT_TRUE(QDir(diaryFile).removeRecursively());
    // Evening 7 is still only in memory. This second change starts a new keep, which reads the
    // diary again, now absent, and must write 7 along with 8.
    store.ChosenDiary().diary.Append({Evening(8)});
    store.DiaryChanged(store.Farms().ChosenId());
    store.KeepPending();
    EXPECT_FALSE(store.HasPending());
    EXPECT_TRUE(store.ChosenDiary().keepable);
    EXPECT_EQ(ReadBack(settings).farms.at(1).evenings, (std::set<std::int64_t>{7, 8}));
}

} // namespace
} // namespace tallowick::store

// The application is built before the tests run and outlives them, since WaitFor needs it to run
// timers. It keeps a reference to argc, which therefore has to last as long.
int main(int argc, char* argv[]) {
    // Timers and QSettings want an application, never the player's own
    // settings: every store here is on a folder of its own.
    QCoreApplication application(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
