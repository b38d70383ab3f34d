// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "diary/diary.h"
#include "store/kept_farm.h"

#include <QByteArray>
#include <QFile>
#include <QMap>
#include <QString>
#include <optional>

namespace tallowick::store {

// A farm's diary kept from one run to the next in a CSV file of its own,
// written whole or not at all. A file that cannot be read is never
// overwritten: it is set aside, renamed with the date and time, and said.
class KeptDiary {
public:
    explicit KeptDiary(QString file);

    struct Opened {
        luck::Diary diary;
        // What the player is told: where an unreadable diary was set aside.
        QString note;
        // False when an unreadable file could not be set aside: it is not
        // written over.
        bool keepable = true;
        // The file's bytes as read; none when there was no file.
        std::optional<QByteArray> content;
    };

    // An empty diary when there is no file.
    Opened Read() const;

    // On disk before it returns; the file when it could not be written.
    std::optional<QString> Write(const luck::Diary& diary) const;
    // Written as Write writes it, and the bytes written: the
    // error is the file when it could not be written.
    struct Written {
        std::optional<QString> error;
        std::optional<QByteArray> content;
    };
    Written WriteWithBytes(const luck::Diary& diary) const;

    // The file's content as it is now, as Opened gives it.
    std::optional<QByteArray> Content() const;

    const QString& File() const { return file_; }

private:
    Opened SetAside(const QString& why) const;

    QString file_;
};

// A diary's file on disk, for the kept diary and for the player's own CSV
// alike: written whole or not at all (its folder made), and read at most a
// byte beyond what a diary's file can be. Reading throws DiaryFileError.
bool WriteDiaryFile(const QString& file, const luck::Diary& diary);
luck::Diary ReadDiaryFile(QFile& opened);

// The farm's diary, from its own file; a diary that an earlier run kept
// among the fields is moved into the file once.
KeptDiary::Opened OpenKeptDiary(const KeptFarm& farm, const KeptDiary& kept,
                                const QMap<QString, QString>& fields);

} // namespace tallowick::store
