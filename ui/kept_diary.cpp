// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "kept_diary.h"

#include "diary/diary_csv.h"
#include "diary/diary_editing.h"
#include "ui/texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tallowick::ui {
namespace {

// Where an earlier run kept the diary among the fields.
const QString DiaryField = QStringLiteral("diary");

QString NotSetAside(const QString& file, const QString& why) {
    return QStringLiteral("Сохранённый дневник не прочитан (%1); он остаётся в файле %2 и не "
                          "перезаписывается, дневник начат пустым.")
        .arg(why, QDir::toNativeSeparators(file));
}

bool WriteWhole(const QString& file, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(file).path());
    QSaveFile saving(file);
    return saving.open(QIODevice::WriteOnly) && saving.write(bytes) == bytes.size() &&
           saving.commit();
}

} // namespace

bool WriteDiaryFile(const QString& file, const luck::Diary& diary) {
    const std::string csv = luck::WriteDiaryCsv(diary);
    return WriteWhole(file, QByteArray(csv.data(), static_cast<qsizetype>(csv.size())));
}

luck::Diary ReadDiaryFile(QFile& opened) {
    const QByteArray bytes = opened.read(static_cast<qint64>(luck::MostDiaryCsvBytes) + 1);
    return luck::ReadDiaryCsv(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

QString DiaryNotKeptText(const QString& file) {
    return QStringLiteral("Дневник не сохранён: не удалось записать %1.")
        .arg(QDir::toNativeSeparators(file));
}

KeptDiary::KeptDiary(QString file)
    : file_(std::move(file)) {}

KeptDiary::Opened KeptDiary::Read() const {
    QFile file(file_);
    if (!file.exists()) {
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return {{}, NotSetAside(file_, file.errorString()), false};
    }
    luck::Diary diary;
    QString why;
    try {
        diary = ReadDiaryFile(file);
    } catch (const luck::DiaryFileError& error) {
        why = QString::fromUtf8(error.what());
    } catch (const luck::DiaryLimitError& error) {
        why = QString::fromUtf8(error.what());
    }
    // Closed first: Windows renames no open file.
    file.close();
    if (!why.isEmpty()) {
        return SetAside(why);
    }
    return {std::move(diary), {}, true};
}

KeptDiary::Opened KeptDiary::SetAside(const QString& why) const {
    const QString aside = SetAsideName(file_);
    if (!QFile::rename(file_, aside)) {
        return {{}, NotSetAside(file_, why), false};
    }
    const std::string where = "в файл " + QDir::toNativeSeparators(aside).toStdString();
    return {{}, Text(luck::SetAsideMessage(why.toStdString(), where)), true};
}

std::optional<QString> KeptDiary::Write(const luck::Diary& diary) const {
    if (!WriteDiaryFile(file_, diary)) {
        return QDir::toNativeSeparators(file_);
    }
    return std::nullopt;
}

KeptDiary::Opened OpenKeptDiary(const KeptFarm& farm, const KeptDiary& kept,
                                const QMap<QString, QString>& fields) {
    const auto earlier = fields.find(DiaryField);
    if (earlier == fields.end()) {
        return kept.Read();
    }
    if (QFileInfo::exists(kept.File())) {
        // Moved already; the run was stopped before the fields forgot it.
        farm.Forget(DiaryField);
        return kept.Read();
    }
    // Written to the file as it was kept, read or not, so that the file's
    // own reading decides and sets it aside.
    if (!WriteWhole(kept.File(), earlier->toUtf8())) {
        // Left among the fields until its file can be written.
        KeptDiary::Opened opened{{}, DiaryNotKeptText(kept.File()), false};
        try {
            opened.diary = luck::ReadDiaryCsv(earlier->toStdString());
        } catch (const std::exception&) {
            opened.diary = {};
        }
        return opened;
    }
    farm.Forget(DiaryField);
    return kept.Read();
}

} // namespace tallowick::ui
