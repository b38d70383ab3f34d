// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "kept_farm.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QStandardPaths>
#include <algorithm>

namespace tallowick::ui {

QString SetAsideName(const QString& file) {
    const QFileInfo info(file);
    const QString stem = info.path() + QLatin1Char('/') + info.completeBaseName() +
                         QStringLiteral("-unread-") +
                         QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    QString name = stem + suffix;
    for (int second = 2; QFileInfo::exists(name); ++second) {
        name = stem + QLatin1Char('-') + QString::number(second) + suffix;
    }
    return name;
}

KeptFarm KeptFarm::UserSettings() {
    return {};
}

KeptFarm::KeptFarm(QString file)
    : file_(std::move(file)) {}

std::unique_ptr<QSettings> KeptFarm::Open() const {
    // No file name means the user's own settings in the platform's native place; otherwise the
    // given file is used in INI format.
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
    std::unique_ptr<QSettings> settings = Open();
    if (settings->status() != QSettings::NoError) {
        // Garbage or unreadable: QSettings would leave it as it is. Set
        // aside rather than removed, as an earlier run may have kept a
        // diary in it.
        const QString file = settings->fileName();
        settings.reset();
        if (QFileInfo(file).isFile() && !QFile::rename(file, SetAsideName(file))) {
            return file;
        }
        settings = Open();
    }
    settings->beginGroup(group_);
    for (auto field = fields.begin(); field != fields.end(); ++field) {
        settings->setValue(field.key(), field.value());
    }
    settings->endGroup();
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
    settings->remove(name);
    settings->endGroup();
    settings->sync();
}

QString KeptFarm::DiaryFile() const {
    const QString name = QStringLiteral("diary") + diarySuffix_ + QStringLiteral(".csv");
    if (file_.isEmpty()) {
        return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) +
               QLatin1Char('/') + name;
    }
    const QFileInfo settings(file_);
    return settings.path() + QLatin1Char('/') + settings.completeBaseName() + QLatin1Char('-') +
           name;
}

KeptFarm KeptFarm::ForFarm(luck::FarmId id) const {
    KeptFarm farm;
    farm.file_ = file_;
    if (id != luck::FirstFarmId) {
        farm.group_ = QStringLiteral("luck-%1").arg(id);
        farm.diarySuffix_ = QStringLiteral("-%1").arg(id);
    }
    return farm;
}

KeptFarm KeptFarm::ForTheFarmList() const {
    KeptFarm list;
    list.file_ = file_;
    list.group_ = QStringLiteral("farms");
    return list;
}

std::vector<luck::FarmId> KeptFarm::OtherFarmsKept() const {
    std::vector<luck::FarmId> ids;
    const auto take = [&ids](const QString& number) {
        bool read = false;
        const uint id = number.toUInt(&read);
        if (read && id > luck::FirstFarmId && std::find(ids.begin(), ids.end(), id) == ids.end()) {
            ids.push_back(static_cast<luck::FarmId>(id));
        }
    };
    // "diary-2.csv" beside "diary.csv"; a file set aside is not a farm's.
    const QFileInfo first(ForFarm(luck::FirstFarmId).DiaryFile());
    const QRegularExpression diaryName(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(first.completeBaseName()) + QStringLiteral("-(\\d+)\\.csv")));
    for (const QString& name : QDir(first.path()).entryList(QDir::Files)) {
        if (const QRegularExpressionMatch match = diaryName.match(name); match.hasMatch()) {
            take(match.captured(1));
        }
    }
    if (const std::unique_ptr<QSettings> settings = Open();
        settings->status() == QSettings::NoError) {
        const QRegularExpression group(
            QRegularExpression::anchoredPattern(QStringLiteral("luck-(\\d+)")));
        for (const QString& name : settings->childGroups()) {
            if (const QRegularExpressionMatch match = group.match(name); match.hasMatch()) {
                take(match.captured(1));
            }
        }
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

bool KeptFarm::IsEmpty() const {
    return Read().isEmpty() && !QFileInfo::exists(DiaryFile());
}

void KeptFarm::Remove() const {
    if (const std::unique_ptr<QSettings> settings = Open();
        settings->status() == QSettings::NoError) {
        settings->remove(group_);
        settings->sync();
    }
    QFile::remove(DiaryFile());
}

} // namespace tallowick::ui
