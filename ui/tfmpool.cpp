// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "tfmpool.h"

#include "diary/diary_csv.h"
#include "pool/pool_text.h"
#include "store/kept_diary.h"
#include "store/texts.h"
#include "ui/accessibility.h"
#include "ui/design_fonts.h"
#include "ui_tfmpool.h"

#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>

namespace tallowick::ui {
namespace {

// The columns the player types into: the name, the mobs, the materials.
constexpr int TypedColumns = 3;

// The combo box is not editable, so the text it returns is one of `farms` and indexOf finds it. A
// cancelled dialog gives nullopt here, and an empty list from the file chooser, which adds nobody.
TFmPool::Choosers PlayersChoosers() {
    return {[](QWidget& parent) {
                return QFileDialog::getOpenFileNames(&parent, QStringLiteral("Из дневника…"),
                                                     QString(), QStringLiteral("CSV (*.csv)"));
            },
            [](QWidget& parent, const QStringList& farms) -> std::optional<int> {
                bool chosen = false;
                const QString farm =
                    QInputDialog::getItem(&parent, QStringLiteral("Из фермы…"),
                                          QStringLiteral("Ферма:"), farms, 0, false, &chosen);
                return chosen ? std::optional(static_cast<int>(farms.indexOf(farm))) : std::nullopt;
            }};
}

} // namespace

// Builds the window without reading the store: pool_ stays as default-built until ShowFarm or a
// refusal loads a kept one. The columns must be set before ShowRows, which fills as many cells per
// row as the table has columns.
TFmPool::TFmPool(QWidget* parent, store::FarmStore& store, luck::FarmId farm)
    : QWidget(parent, Qt::Window)
    , ui_(std::make_unique<Ui::TFmPool>())
    , store_(store)
    , farm_(farm)
    , computation_(*this)
    , choosers_(PlayersChoosers()) {
    InstallAccessibleInterfaces();
    UseDesignFonts();
    ui_->setupUi(this);
    // An open pool window does not keep the application running once its other windows are closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    const QStringList columns = Texts(luck::PoolTableColumns());
    ui_->TblPool->setColumnCount(static_cast<int>(columns.size()));
    ui_->TblPool->setHorizontalHeaderLabels(columns);
    connect(ui_->TblPool, &QTableWidget::cellChanged, this, &TFmPool::Edited);
    connect(ui_->BtnAddPlayer, &QPushButton::clicked, this, &TFmPool::AddPlayer);
    connect(ui_->BtnFromDiary, &QPushButton::clicked, this, &TFmPool::AddFromDiaries);
    connect(ui_->BtnFromFarm, &QPushButton::clicked, this, &TFmPool::AddFromFarm);
    connect(ui_->BtnRemovePlayer, &QPushButton::clicked, this, &TFmPool::RemovePlayer);
    connect(ui_->BtnTakeChance, &QPushButton::clicked, this, &TFmPool::TakeChance);
    // What waited to be kept and was refused then; the connection ends
    // with the window.
    connect(&store_, &store::FarmStore::poolRefused, this,
            [this](luck::FarmId refused, const QString& refusal) {
                // The signal may name another farm; reloading for that one would replace the rows
                // shown here for no reason.
                if (refused == farm_) {
                    ShowKept(refusal);
                }
            });
    ShowRows();
}

TFmPool::~TFmPool() = default;

// farm_ changes first, because ShowKept asks the store by it. The previous farm's pool needs no
// saving here: each change was handed to Keep as it was made.
void TFmPool::ShowFarm(luck::FarmId farm) {
    farm_ = farm;
    ShowKept({});
}

// Replaces pool_ with the store's copy, so a change the store did not take is dropped from the
// table too.
void TFmPool::ShowKept(const QString& said) {
    const store::FarmStore::FarmPool kept = store_.PoolOf(farm_);
    pool_ = kept.pool;
    ShowRows();
    Say(said.isEmpty() ? kept.note : said);
}

// A change the store refuses (another copy kept the pool since) leaves the
// pool as kept, and says so.
void TFmPool::Keep() {
    // An empty text means the store took the pool. A refusal can also come later, through
    // poolRefused.
    if (const QString refusal = store_.KeepPool(farm_, pool_); !refusal.isEmpty()) {
        ShowKept(refusal);
    }
}

void TFmPool::ShowInFront() {
    show();
    raise();
    activateWindow();
    ui_->TblPool->setFocus();
}

void TFmPool::Say(const QString& text) {
    ui_->LblPoolMessage->setText(text);
}

// Rebuilds each cell from pool_, then starts the computation for the remaining columns. setItem
// emits cellChanged, so without filling_ the first cell set would come back through Edited as if
// typed, while the row's other cells may not exist yet.
void TFmPool::ShowRows() {
    filling_ = true;
    QTableWidget& table = *ui_->TblPool;
    table.setRowCount(static_cast<int>(pool_.size()));
    for (int row = 0; row < table.rowCount(); ++row) {
        const luck::PoolPlayer& player = pool_.Players().at(static_cast<std::size_t>(row));
        const QStringList typed{Text(player.name), QString::number(player.killed),
                                QString::number(player.collected)};
        for (int column = 0; column < table.columnCount(); ++column) {
            // Computed cells start blank and read-only; ShowReadout fills them later and relies on
            // an item being there. The table owns each item and deletes the one it replaces.
            auto* cell = new QTableWidgetItem(column < TypedColumns ? typed.at(column) : QString());
            cell->setTextAlignment(column == 0 ? Qt::AlignLeft | Qt::AlignVCenter
                                               : Qt::AlignRight | Qt::AlignVCenter);
            if (column >= TypedColumns) {
                cell->setFlags(cell->flags() & ~Qt::ItemIsEditable);
            }
            table.setItem(row, column, cell);
        }
    }
    // Lowered before the computation is asked for, so the player can go on typing while it runs.
    filling_ = false;
    const bool any = pool_.size() > 0;
    ui_->BtnRemovePlayer->setEnabled(any);
    ui_->BtnTakeChance->setEnabled(any);
    Recompute();
}

// An empty pool has nothing to work out: the pending computation is forgotten and the texts are
// cleared at once.
void TFmPool::Recompute() {
    if (pool_.size() == 0) {
        computation_.Forget();
        ShowReadout({});
        return;
    }
    // Copies, because the work runs off the GUI thread while the player may change pool_. Only the
    // inner function, returned as the answer, touches the widgets.
    const std::vector<luck::PoolPlayer> players = pool_.Players();
    const std::string separator = DecimalSeparator();
    computation_.Ask([this, players, separator]() -> NewestWins::Answer {
        luck::PoolReadout readout = luck::ReadOutPool(players, separator);
        return [this, readout = std::move(readout)] { ShowReadout(readout); };
    });
}

void TFmPool::ShowReadout(const luck::PoolReadout& readout) {
    ui_->LblAll->setText(Text(readout.allSentence));
    ui_->LblOneChance->setText(Text(readout.oneChanceSentence));
    ui_->LblDifferent->setText(Text(readout.differentSentence));
    ui_->PicPool->Show(readout.picture);
    filling_ = true;
    QTableWidget& table = *ui_->TblPool;
    // Bounded by both counts: an empty readout has no rows, and the table may have more.
    for (int row = 0; row < table.rowCount() && row < static_cast<int>(readout.rows.size());
         ++row) {
        const std::vector<std::string>& cells = readout.rows.at(static_cast<std::size_t>(row));
        // A readout row is indexed by table column, typed ones included, so its entries 0 to 2 are
        // passed over and entry 3 goes into column 3.
        for (int column = TypedColumns; column < table.columnCount(); ++column) {
            table.item(row, column)->setText(Text(cells.at(static_cast<std::size_t>(column))));
        }
    }
    filling_ = false;
    table.resizeColumnsToContents();
}

// A cell typed into: the player as the row now reads, by the pool's rules;
// refused, the row goes back as it was and says why.
void TFmPool::Edited(int row, int column) {
    if (filling_ || column >= TypedColumns) {
        return;
    }
    const QTableWidget& table = *ui_->TblPool;
    // The whole row goes in, as text, whichever cell changed: after an edit in column 1, the name
    // and the materials are read again from columns 0 and 2.
    const std::string refusal = pool_.MendTyped(
        static_cast<std::size_t>(row), table.item(row, 0)->text().toStdString(),
        table.item(row, 1)->text().toStdString(), table.item(row, 2)->text().toStdString());
    // An empty refusal clears the old message. Keep comes last, so that what it may say is not
    // wiped.
    Say(Text(refusal));
    ShowRows();
    if (refusal.empty()) {
        Keep();
    }
}

// The one way in for new players, whether typed, from a file or from a farm. `from` names the file
// in a refusal and is empty for the other two.
void TFmPool::Added(const luck::PoolPlayer& player, const QString& from) {
    const std::string refusal = pool_.Add(player);
    if (!refusal.empty()) {
        Say(Text(from.isEmpty() ? refusal : luck::PoolFileSaid(from.toStdString(), refusal)));
        return;
    }
    Say(QString());
    ShowRows();
    Keep();
}

void TFmPool::AddPlayer() {
    Added({pool_.FreeName(), 0, 0}, QString());
    // Keep, inside Added, may have put back the kept pool, even an empty one, so the size is
    // checked and the last row taken from the table as it now stands.
    if (pool_.size() > 0) {
        // Typing starts at the new player's name.
        ui_->TblPool->setCurrentCell(ui_->TblPool->rowCount() - 1, 0);
        ui_->TblPool->editItem(ui_->TblPool->item(ui_->TblPool->rowCount() - 1, 0));
    }
}

// Each file's sums, its player named by the file's name; a file that
// cannot be used is said, named, and the others still come.
void TFmPool::AddFromDiaries() {
    for (const QString& file : choosers_.diaryFiles(*this)) {
        QFile opened(file);
        const QString name =
            Text(luck::PoolNameOfDiaryFile(QFileInfo(file).fileName().toStdString()));
        if (!opened.open(QIODevice::ReadOnly)) {
            Say(Text(luck::PoolFileSaid(name.toStdString(), opened.errorString().toStdString())));
            continue;
        }
        // Caught for each file, so that one unreadable diary does not end the loop.
        try {
            const luck::DiarySums sums = store::ReadDiaryFile(opened).Sums();
            Added({name.toStdString(), sums.mobs, sums.collected}, name);
        } catch (const std::exception& error) {
            Say(Text(luck::PoolFileSaid(name.toStdString(), error.what())));
        }
    }
}

void TFmPool::AddFromFarm() {
    // farms_ is unset until UseFarms is called, and calling an empty std::function throws. The
    // list is taken once, so the chosen index refers to the same farms that were offered.
    const std::vector<luck::PoolPlayer> farms = farms_ ? farms_() : std::vector<luck::PoolPlayer>();
    QStringList names;
    for (const luck::PoolPlayer& farm : farms) {
        names << Text(farm.name);
    }
    const std::optional<int> chosen = names.isEmpty() ? std::nullopt : choosers_.farm(*this, names);
    // The chooser can be replaced through UseChoosers, so its index is checked before use.
    if (chosen && *chosen >= 0 && *chosen < static_cast<int>(farms.size())) {
        Added(farms.at(static_cast<std::size_t>(*chosen)), QString());
    }
}

void TFmPool::RemovePlayer() {
    // currentRow is -1 when no cell is current.
    const int row = ui_->TblPool->currentRow();
    if (row < 0) {
        return;
    }
    pool_.Remove(static_cast<std::size_t>(row));
    Say(QString());
    ShowRows();
    Keep();
}

void TFmPool::TakeChance() {
    // Worked out directly from the pool, without waiting for the readout; when there is no
    // fraction, no signal is sent.
    if (const std::optional<std::string> fraction = luck::PooledChanceFraction(pool_.Players())) {
        emit chanceTaken(Text(*fraction));
    }
}

} // namespace tallowick::ui
