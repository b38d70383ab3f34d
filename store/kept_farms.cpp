// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "kept_farms.h"

#include "farms/keeping.h"
#include "store/texts.h"

#include <QMap>
#include <optional>
#include <string>
#include <vector>

namespace tallowick::store {
namespace {

const QString Order = QStringLiteral("order");
const QString Chosen = QStringLiteral("chosen");
const QString Next = QStringLiteral("next");

QString NameKey(luck::FarmId id) {
    return QStringLiteral("name-%1").arg(id);
}

// An identity as the list keeps it; 0, which no farm has, when it is not.
luck::FarmId IdOf(const QString& text) {
    bool read = false;
    const uint id = text.trimmed().toUInt(&read);
    return read ? static_cast<luck::FarmId>(id) : 0;
}

} // namespace

KeptFarms::KeptFarms(KeptFarm store)
    : store_(std::move(store)) {}

KeptFarms::Opened KeptFarms::Read() const {
    const QMap<QString, QString> kept = store_.ForTheFarmList().Read();
    // No list, or none that can be read: a farm kept without one is shown
    // rather than left in its files unseen.
    std::optional<luck::FarmList::Kept> list;
    if (kept.contains(Order)) {
        list.emplace();
        for (const QString& id : kept.value(Order).split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            list->farms.push_back({IdOf(id), kept.value(NameKey(IdOf(id))).toStdString()});
        }
        list->chosen = IdOf(kept.value(Chosen));
        list->nextId = IdOf(kept.value(Next));
    }
    std::vector<std::string> notes;
    Opened opened{luck::OpenFarmList(list, store_.IdentitiesKept(), store_.OtherFarmsKept(), notes),
                  {},
                  list.has_value()};
    for (const std::string& note : notes) {
        opened.notes << Text(note);
    }
    return opened;
}

std::optional<QString> KeptFarms::Write(const luck::FarmList& farms) const {
    const luck::FarmList::Kept list = farms.ToKeep();
    QMap<QString, QString> fields;
    QStringList order;
    for (const luck::Farm& farm : list.farms) {
        order << QString::number(farm.id);
        fields.insert(NameKey(farm.id), Text(farm.name));
    }
    fields.insert(Order, order.join(QLatin1Char(',')));
    fields.insert(Chosen, QString::number(list.chosen));
    fields.insert(Next, QString::number(list.nextId));
    // Names of farms removed are left: harmless, and a run stopped halfway
    // through a removal leaves its farm's files to be found by name.
    return store_.ForTheFarmList().Write(fields);
}

} // namespace tallowick::store
