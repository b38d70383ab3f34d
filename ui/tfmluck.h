// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "luck/luck_table.h"
#include "luck/report_row.h"
#include "luck/standing.h"

#include <QWidget>
#include <memory>
#include <optional>

namespace Ui {
class TFmLuck;
}

namespace tallowick::ui {

// The "Удача" window: how many mobs, minutes and kk collecting the
// materials takes on average and with 50, 90 and 99 % luck, as a table and
// a picture; for a player halfway through, how many would have more by now
// and the same for what is left. It recomputes as the user types; closing
// it only hides it.
class TFmLuck : public QWidget {
    Q_OBJECT

public:
    explicit TFmLuck(QWidget* parent = nullptr);
    ~TFmLuck() override;

    // Shows the window in front. A report row fills the fields from itself;
    // without one the fields keep their values, and the first time the rate
    // is `mainRateText`, the main window's.
    void ShowFor(const std::optional<luck::ReportRow>& row, const QString& mainRateText);

    // At its first show the window is centred over `mainWindow`; from then
    // on it stays where the player puts it.
    void CentreOverAtFirstShow(const QWidget& mainWindow) { centredOver_ = &mainWindow; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillFrom(const luck::ReportRow& row);
    void PickLevel(int index);
    void Recompute();
    // Mobs killed and materials collected so far; nullopt when both fields
    // are empty. Throws LuckInputError for a value it cannot use.
    std::optional<luck::Progress> ReadProgress() const;
    void ShowStanding(const luck::LuckInputs& inputs, const luck::Standing& standing);
    void ShowTable(const luck::LuckInputs& inputs, const luck::LuckTable& table);
    void ShowProblem(const luck::LuckInputError& error);
    void ClearTable();

    void ShowRow(int row, const luck::LuckRow& values, const std::string& separator);

    std::unique_ptr<Ui::TFmLuck> ui_;
    bool filledOnce_ = false;
    const QWidget* centredOver_ = nullptr;
    bool shownOnce_ = false;
};

// The window's short Russian message for an input it cannot use.
QString LuckProblemText(const luck::LuckInputError& error);

} // namespace tallowick::ui
