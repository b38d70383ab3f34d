// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "kept_farm.h"

#include "farms/keeping.h"
#include "farms/merging.h"
#include "store/texts.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace tallowick::store {
namespace {

// Keeps a farm's text fields in one group of a QSettings store and works out where its diary file
// lies: in the user's own settings and data folder, or beside a given INI file. An empty file_
// picks the former, while group_ and id_ pick the farm, and ForFarm and ForTheFarmList make
// handles that differ only in those two. No settings object outlives a call; whatever touches the
// fields opens one and checks its status first. A settings file in error is set aside before a
// write, and PlacesKept finds farms from the names on disk.
std::optional<QByteArray> HashOf(const QString& file) {
    QFile opened(file);
    if (!opened.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&opened);
    return hash.result();
}

std::vector<std::string> Utf8(const QStringList& names) {
    std::vector<std::string> utf8;
    for (const QString& name : names) {
        utf8.push_back(name.toStdString());
    }
    return utf8;
}

// ".csv" of "diary.csv"; nothing for a file named without a suffix.
luck::KeptFields FieldsOf(const QMap<QString, QString>& fields) {
    luck::KeptFields kept;
    for (auto field = fields.begin(); field != fields.end(); ++field) {
        kept.emplace(field.key().toStdString(), field.value().toStdString());
    }
    return kept;
}

// Pairs with completeBaseName, which cuts at the same last dot: "farm.old.ini" splits into
// "farm.old" and ".ini", so stem and ending together give the whole name back.
std::string EndingOf(const QFileInfo& file) {
    return file.suffix().isEmpty() ? std::string()
                                   : (QLatin1Char('.') + file.suffix()).toStdString();
}

// What the diaries' files of a store on an INI file of its own begin with.
QString DiaryPrefix(const QString& settingsFile) {
    return settingsFile.isEmpty() ? QString()
                                  : QFileInfo(settingsFile).completeBaseName() + QLatin1Char('-');
}

} // namespace

luck::KeptMoment MomentNow() {
    // The clock is read once, so date and time cannot fall on either side of midnight.
    const QDateTime now = QDateTime::currentDateTime();
    return {now.date().year(), now.date().month(),  now.date().day(),
            now.time().hour(), now.time().minute(), now.time().second()};
}

QString SetAsideName(const QString& file) {
    const QFileInfo info(file);
    const std::string stem =
        (info.path() + QLatin1Char('/') + info.completeBaseName()).toStdString();
    const std::string ending = EndingOf(info);
    const luck::KeptMoment now = MomentNow();
    QString name;
    // The empty name forces a first pass; after that the attempt number rises until no file has
    // the name. The moment stays the same throughout.
    for (int attempt = 1; name.isEmpty() || QFileInfo::exists(name); ++attempt) {
        name = Text(luck::SetAsideName(stem, "-", ending, now, attempt));
    }
    return name;
}

std::optional<QString> SetAside(const QString& file) {
    const QFileInfo info(file);
    const std::optional<QByteArray> hash = HashOf(file);
    const std::string stem = info.completeBaseName().toStdString();
    const std::string ending = EndingOf(info);
    for (const QString& name : info.dir().entryList(QDir::Files)) {
        const QString copy = info.dir().filePath(name);
        // Without a hash of the file itself nothing can be called alike, and the search falls
        // through to the rename. A copy that cannot be read has no hash and never matches.
        if (hash && luck::IsSetAsideOf(name.toStdString(), stem, "-", ending) &&
            HashOf(copy) == hash) {
            return QFile::remove(file) ? std::optional(copy) : std::nullopt;
        }
    }
    const QString aside = SetAsideName(file);
    // QFile::rename fails rather than replace an existing file, so a name taken since SetAsideName
    // looked is not overwritten.
    return QFile::rename(file, aside) ? std::optional(aside) : std::nullopt;
}

KeptFarm KeptFarm::UserSettings() {
    return {};
}

KeptFarm::KeptFarm(QString file)
    : file_(std::move(file)) {}

std::unique_ptr<QSettings> KeptFarm::Open() const {
    if (file_.isEmpty()) {
        return std::make_unique<QSettings>(QSettings::NativeFormat, QSettings::UserScope,
                                           QStringLiteral("Tallowick"),
                                           QStringLiteral("tallowick"));
    }
    return std::make_unique<QSettings>(file_, QSettings::IniFormat);
}

QMap<QString, QString> KeptFarm::Read() const {
    QMap<QString, QString> fields;
    const std::unique_ptr<QSettings> settings = Open();
    // A store in error gives an empty map, the same as one with nothing kept.
    if (settings->status() != QSettings::NoError) {
        return fields;
    }
    settings->beginGroup(group_);
    for (const QString& name : settings->childKeys()) {
        // Text only: a value that reads as a list or anything else was not
        // written here.
        const QVariant value = settings->value(name);
        if (value.typeId() == QMetaType::QString) {
            fields.insert(name, value.toString());
        }
    }
    return fields;
}

std::optional<QString> KeptFarm::Write(const QMap<QString, QString>& fields) const {
    // Nothing is given as known, so no field counts as unchanged.
    return WriteChanged(fields, {});
}

std::optional<QString> KeptFarm::WriteChanged(const QMap<QString, QString>& fields,
                                              const QMap<QString, QString>& known) const {
    std::unique_ptr<QSettings> settings = Open();
    if (settings->status() != QSettings::NoError) {
        // Garbage or unreadable: QSettings would leave it as it is. Set
        // aside rather than removed, as an earlier run may have kept a
        // diary in it.
        const QString file = settings->fileName();
        settings.reset();
        if (QFileInfo(file).isFile() && !SetAside(file)) {
            return file;
        }
        settings = Open();
    }
    // Only the fields changed here are written over: QSettings reads the
    // file again as it writes, so what another copy kept of the rest stays.
    settings->beginGroup(group_);
    for (const auto& [name, text] : luck::ChangedFields(FieldsOf(known), FieldsOf(fields))) {
        settings->setValue(Text(name), Text(text));
    }
    settings->endGroup();
    // Forces the write now, so that the status below tells whether it reached the disk.
    settings->sync();
    if (settings->status() != QSettings::NoError) {
        return settings->fileName();
    }
    return std::nullopt;
}

void KeptFarm::Forget(const QString& name) const {
    const std::unique_ptr<QSettings> settings = Open();
    if (settings->status() != QSettings::NoError) {
        return;
    }
    settings->beginGroup(group_);
    // The name must not be empty: within a group QSettings takes an empty key as the whole group.
    settings->remove(name);
    settings->endGroup();
    settings->sync();
}

QString KeptFarm::File() const {
    return Open()->fileName();
}

QString KeptFarm::DiaryFile() const {
    const QString name = DiaryPrefix(file_) + Text(luck::KeptName(luck::DiaryFiles, id_));
    if (file_.isEmpty()) {
        // Qt builds this folder from the application's and organization's names, so they must be
        // set before the first call.
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
               QLatin1Char('/') + name;
    }
    return QFileInfo(file_).path() + QLatin1Char('/') + name;
}

QString KeptFarm::LockFile() const {
    // Goes by the first farm whatever id_ is, so all farms of a store share one lock:
    // "/tmp/farm.ini" gives "/tmp/farm-keeping.lock".
    const QFileInfo firstDiary(ForFarm(luck::FirstFarmId).DiaryFile());
    return firstDiary.path() + QLatin1Char('/') + DiaryPrefix(file_) +
           QStringLiteral("keeping.lock");
}

KeptFarm KeptFarm::ForFarm(luck::FarmId id) const {
    KeptFarm farm;
    farm.file_ = file_;
    farm.id_ = id;
    farm.group_ = Text(luck::KeptName(luck::FieldGroups, id));
    return farm;
}

KeptFarm KeptFarm::ForTheFarmList() const {
    KeptFarm list;
    list.file_ = file_;
    // Only the group changes; id_ stays the first farm's. DiaryFile or Remove called on this
    // handle would therefore reach the first farm's diary.
    list.group_ = Text(luck::FarmListGroup);
    return list;
}

std::vector<luck::KeptNames> KeptFarm::PlacesKept() const {
    const QFileInfo first(ForFarm(luck::FirstFarmId).DiaryFile());
    const QString prefix = DiaryPrefix(file_);
    std::vector<std::string> files;
    for (const QString& name : QDir(first.path()).entryList(QDir::Files)) {
        if (name.startsWith(prefix)) {
            // The prefix is cut off so that names compare alike in either kind of store:
            // "farm-x.csv" is passed on as "x.csv".
            files.push_back(name.mid(prefix.size()).toStdString());
        }
    }
    const std::unique_ptr<QSettings> settings = Open();
    // Settings in error count as no groups, and farms are then found by their diary files alone.
    std::vector<std::string> groups = settings->status() == QSettings::NoError
                                          ? Utf8(settings->childGroups())
                                          : std::vector<std::string>();
    return {{luck::DiaryFiles, std::move(files)}, {luck::FieldGroups, std::move(groups)}};
}

std::vector<luck::FarmId> KeptFarm::OtherFarmsKept() const {
    return luck::OtherFarmsKept(PlacesKept());
}

std::set<luck::FarmId> KeptFarm::IdentitiesKept() const {
    return luck::IdentitiesKept(PlacesKept());
}

void KeptFarm::Remove() const {
    if (const std::unique_ptr<QSettings> settings = Open();
        settings->status() == QSettings::NoError) {
        // Called outside any group, so the key names the group itself and all fields in it go. The
        // diary is removed even when the settings are in error.
        settings->remove(group_);
        settings->sync();
    }
    QFile::remove(DiaryFile());
}

} // namespace tallowick::store
