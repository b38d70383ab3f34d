// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "kept_diary.h"

#include "diary/diary_csv.h"
#include "diary/diary_editing.h"
#include "farms/farm_texts.h"
#include "store/texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace tallowick::store {
namespace {

// Where an earlier run kept the diary among the fields.
const QString DiaryField = QStringLiteral("diary");

QString NotSetAside(const QString& file, const QString& why) {
    return Text(luck::DiaryNotSetAsideText(why.toStdString(),
                                           QDir::toNativeSeparators(file).toStdString()));
}

QByteArray CsvOf(const luck::Diary& diary) {
    const std::string csv = luck::WriteDiaryCsv(diary);
    return {csv.data(), static_cast<qsizetype>(csv.size())};
}

bool WriteWhole(const QString& file, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(file).path());
    QSaveFile saving(file);
    return saving.open(QIODevice::WriteOnly) && saving.write(bytes) == bytes.size() &&
           saving.commit();
}

} // namespace

bool WriteDiaryFile(const QString& file, const luck::Diary& diary) {
    return WriteWhole(file, CsvOf(diary));
}

namespace {

// At most a byte beyond what a diary's file can be: more says it is none.
QByteArray BytesOf(QFile& opened) {
    return opened.read(static_cast<qint64>(luck::MostDiaryCsvBytes) + 1);
}

luck::Diary DiaryOf(const QByteArray& bytes) {
    return luck::ReadDiaryCsv(
        std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
}

} // namespace

luck::Diary ReadDiaryFile(QFile& opened) {
    return DiaryOf(BytesOf(opened));
}

KeptDiary::KeptDiary(QString file)
    : file_(std::move(file)) {}

KeptDiary::Opened KeptDiary::Read() const {
    QFile file(file_);
    if (!file.exists()) {
        return {};
    }
    if (!file.open(QIODevice::ReadOnly)) {
        return {{}, NotSetAside(file_, file.errorString()), false, std::nullopt};
    }
    luck::Diary diary;
    QString why;
    const QByteArray bytes = BytesOf(file);
    try {
        diary = DiaryOf(bytes);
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
    return {std::move(diary), {}, true, bytes};
}

std::optional<QByteArray> KeptDiary::Content() const {
    QFile file(file_);
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    return BytesOf(file);
}

KeptDiary::Opened KeptDiary::SetAside(const QString& why) const {
    const std::optional<QString> aside = store::SetAside(file_);
    if (!aside) {
        return {{}, NotSetAside(file_, why), false, std::nullopt};
    }
    const std::string where = "в файл " + QDir::toNativeSeparators(*aside).toStdString();
    return {{}, Text(luck::SetAsideMessage(why.toStdString(), where)), true, std::nullopt};
}

std::optional<QString> KeptDiary::Write(const luck::Diary& diary) const {
    return WriteWithBytes(diary).error;
}

KeptDiary::Written KeptDiary::WriteWithBytes(const luck::Diary& diary) const {
    const QByteArray csv = CsvOf(diary);
    if (!WriteWhole(file_, csv)) {
        return {QDir::toNativeSeparators(file_), std::nullopt};
    }
    return {std::nullopt, csv};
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
        KeptDiary::Opened opened{
            {},
            Text(luck::DiaryNotKeptText(QDir::toNativeSeparators(kept.File()).toStdString())),
            false,
            std::nullopt};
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

} // namespace tallowick::store
