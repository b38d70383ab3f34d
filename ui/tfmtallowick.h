// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include "luck_view/report_row.h"

#include <QTextCursor>
#include <QWidget>
#include <memory>
#include <optional>

namespace Ui {
class TFmTallowick;
}

namespace tallowick::ui {

// The main window: the rate field, "Расчитать", which appends a report to the
// text area, and the "Авторы" link.
class TFmTallowick : public QWidget {
    Q_OBJECT

public:
    explicit TFmTallowick(QWidget* parent = nullptr);
    ~TFmTallowick() override;

signals:
    // "Авторы" was clicked: the Authors window should come to the front.
    void authorsRequested();

    // "Удача…" was chosen: the luck window should come to the front, filled
    // from `row` when it was chosen on a report row.
    void luckRequested(const std::optional<luck::ReportRow>& row, const QString& rateText);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void BtnGenerateClick();
    void LblAboutClick();
    void MMobsCountContextPopup(const QPoint& position);
    void ActLuckExecute();

    // The report row that `cursor` is on, read with its level heading.
    std::optional<luck::ReportRow> RowAt(const QTextCursor& cursor) const;

    std::unique_ptr<Ui::TFmTallowick> ui_;
    // While the report's context menu is open: the row it was opened on.
    std::optional<std::optional<luck::ReportRow>> menuRow_;
};

} // namespace tallowick::ui
