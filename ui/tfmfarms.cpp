// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "tfmfarms.h"

#include "farms/farm_table.h"
#include "store/texts.h"
#include "ui/accessibility.h"
#include "ui/design_fonts.h"
#include "ui_tfmfarms.h"

#include <QHeaderView>

namespace tallowick::ui {

// Shows farms as table rows and reports the one opened by its id, through farmChosen. ShowRows
// fills the table and ids_ together, so a row number in the table is also an index into ids_.
// Activating a row and pressing the button both go through OpenRow, which makes that lookup, so
// rows must stay in the order given.
TFmFarms::TFmFarms(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , ui_(std::make_unique<Ui::TFmFarms>()) {
    InstallAccessibleInterfaces();
    UseDesignFonts();
    ui_->setupUi(this);
    setAttribute(Qt::WA_QuitOnClose, false);
    const QStringList columns = Texts(luck::FarmTableColumns());
    ui_->TblFarms->setColumnCount(static_cast<int>(columns.size()));
    ui_->TblFarms->setHorizontalHeaderLabels(columns);
    connect(ui_->TblFarms, &QTableWidget::activated, this,
            [this](const QModelIndex& index) { OpenRow(index.row()); });
    connect(ui_->BtnOpenFarm, &QPushButton::clicked, this,
            [this] { OpenRow(ui_->TblFarms->currentRow()); });
}

TFmFarms::~TFmFarms() = default;

void TFmFarms::ShowRows(const std::vector<Row>& rows, luck::FarmId chosen) {
    QTableWidget& table = *ui_->TblFarms;
    ids_.clear();
    table.setRowCount(static_cast<int>(rows.size()));
    for (int row = 0; row < table.rowCount(); ++row) {
        const Row& farm = rows.at(static_cast<std::size_t>(row));
        ids_.push_back(farm.id);
        for (int column = 0; column < farm.cells.size() && column < table.columnCount(); ++column) {
            // setItem hands the cell to the table, which deletes it when it is replaced or its row
            // goes.
            auto* cell = new QTableWidgetItem(farm.cells.at(column));
            // Numbers to the right, the name as it reads.
            cell->setTextAlignment(column == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                               : Qt::AlignRight | Qt::AlignVCenter);
            table.setItem(row, column, cell);
        }
        // This moves the current cell without activating it, so refilling the table does not open
        // a farm.
        if (farm.id == chosen) {
            table.setCurrentCell(row, 0);
        }
    }
    table.resizeColumnsToContents();
}

void TFmFarms::ShowInFront() {
    show();
    raise();
    activateWindow();
    ui_->TblFarms->setFocus();
}

void TFmFarms::OpenRow(int row) {
    // With no current row the button passes -1, which is ignored here.
    if (row >= 0 && static_cast<std::size_t>(row) < ids_.size()) {
        emit farmChosen(ids_.at(static_cast<std::size_t>(row)));
    }
}

} // namespace tallowick::ui
