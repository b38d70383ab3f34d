// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "farms/farm_list.h"

#include <QStringList>
#include <QWidget>
#include <memory>
#include <vector>

namespace Ui {
class TFmFarms;
}

namespace tallowick::ui {

// "Все фермы": one row a farm, its columns from the farms' table; a row
// chosen (a double click, Enter, or "Открыть ферму") opens its farm in the
// luck window. Closing it only hides it.
class TFmFarms : public QWidget {
    Q_OBJECT

public:
    explicit TFmFarms(QWidget* parent);
    ~TFmFarms() override;

    struct Row {
        luck::FarmId id = 0;
        QStringList cells;
    };
    // The rows in the farms' order, the chosen farm's selected.
    void ShowRows(const std::vector<Row>& rows, luck::FarmId chosen);

    void ShowInFront();

signals:
    void farmChosen(luck::FarmId id);

private:
    void OpenRow(int row);

    std::unique_ptr<Ui::TFmFarms> ui_;
    std::vector<luck::FarmId> ids_;
};

} // namespace tallowick::ui
