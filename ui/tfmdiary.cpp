// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "tfmdiary.h"

#include "diary/diary_csv.h"
#include "diary/diary_editing.h"
#include "diary/diary_picture.h"
#include "diary/diary_text.h"
#include "store/kept_diary.h"
#include "store/texts.h"
#include "ui/accessibility.h"
#include "ui/design_fonts.h"
#include "ui_tfmdiary.h"

#include <QDate>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <algorithm>

namespace tallowick::ui {
namespace {

// Carries the player's edits to one farm's diary and shows the result. Writing, removing, undoing,
// mending and opening a file each hand the diary to the diary library and pass the outcome to
// Apply, which shows a refusal or else tells the store, refreshes the changed rows and emits
// diaryChanged. Refreshing rows also refreshes the sums, the buttons and the picture. The diary
// belongs to the store and is looked up by farm_ at each use; only the picture is made on another
// thread, from copies.
std::string Utf8(const QString& text) {
    return text.toStdString();
}

// The functions stand in the order of the struct's fields: save, open, confirm. A cancelled file
// dialog gives an empty name, which SaveCsv and OpenCsv take as a change of mind.
TFmDiary::Dialogs PlayersDialogs() {
    const QString filter = QStringLiteral("CSV (*.csv)");
    return {[filter](QWidget& parent) {
                return QFileDialog::getSaveFileName(&parent, QStringLiteral("Сохранить CSV"),
                                                    Text(luck::DiaryCsvFileName), filter);
            },
            [filter](QWidget& parent) {
                return QFileDialog::getOpenFileName(&parent, QStringLiteral("Открыть CSV"),
                                                    QString(), filter);
            },
            [](QWidget& parent, const QString& question) {
                return QMessageBox::question(&parent, QStringLiteral("Дневник"), question) ==
                       QMessageBox::Yes;
            }};
}

} // namespace

TFmDiary::TFmDiary(QWidget* parent, store::FarmStore& store, luck::FarmId farm)
    : QWidget(parent, Qt::Window)
    , ui_(std::make_unique<Ui::TFmDiary>())
    , dialogs_(PlayersDialogs())
    , store_(store)
    , farm_(farm)
    , makePicture_([](const luck::DropChance& chance, const luck::Diary& diary,
                      std::optional<luck::DiaryBand>& band) {
        return luck::MakeDiaryPicture(chance, diary, band);
    }) {
    InstallAccessibleInterfaces();
    UseDesignFonts();
    ui_->setupUi(this);
    setAttribute(Qt::WA_QuitOnClose, false);
    // A field is found by its diaryField property and its caption by being the label whose buddy
    // it is. A listed name that no field carries is passed over.
    for (const luck::DiaryFieldInfo& info : luck::DiaryFields()) {
        for (QLineEdit* field : findChildren<QLineEdit*>()) {
            if (field->property("diaryField").toString() == Text(info.name)) {
                for (QLabel* label : findChildren<QLabel*>()) {
                    if (label->buddy() == field) {
                        label->setText(Text(info.caption));
                    }
                }
            }
        }
    }
    ui_->EdDate->setText(QDate::currentDate().toString(Qt::ISODate));
    const QStringList columns = Texts(luck::DiaryTableColumns());
    ui_->TblEvenings->setColumnCount(static_cast<int>(columns.size()));
    ui_->TblEvenings->setHorizontalHeaderLabels(columns);
    connect(ui_->BtnWrite, &QPushButton::clicked, this, &TFmDiary::WriteEvening);
    connect(ui_->BtnRemove, &QPushButton::clicked, this, &TFmDiary::RemoveEvening);
    connect(ui_->BtnUndo, &QPushButton::clicked, this, &TFmDiary::UndoRemoval);
    connect(ui_->BtnPace, &QPushButton::clicked, this, &TFmDiary::ChoosePace);
    connect(ui_->BtnSave, &QPushButton::clicked, this, &TFmDiary::SaveCsv);
    connect(ui_->BtnOpen, &QPushButton::clicked, this, &TFmDiary::OpenCsv);
    // This signal also comes when the program itself sets a cell, which is why ShowRows raises
    // filling_.
    connect(ui_->TblEvenings, &QTableWidget::itemChanged, this, &TFmDiary::MendEvening);
    for (QLineEdit* field : {ui_->EdDate, ui_->EdMinutes, ui_->EdKilled, ui_->EdCollected}) {
        connect(field, &QLineEdit::returnPressed, this, &TFmDiary::WriteEvening);
    }
    ShowRows(0, Diary().size());
}

TFmDiary::~TFmDiary() = default;

void TFmDiary::ShowInFront() {
    show();
    raise();
    activateWindow();
    // Must follow show(): DrawPicture does nothing while the window is hidden, so changes made
    // meanwhile reach the picture here.
    DrawPicture();
}

// Looked up afresh at each call, so a farm that has left the store is noticed at once and gone_
// takes its place.
luck::Diary& TFmDiary::Diary() {
    store::FarmStore::FarmDiary* kept = store_.DiaryOf(farm_);
    return kept ? kept->diary : gone_;
}

const luck::Diary& TFmDiary::Evenings() const {
    const store::FarmStore::FarmDiary* kept = store_.DiaryOf(farm_);
    return kept ? kept->diary : gone_;
}

void TFmDiary::ShowFarm(luck::FarmId farm) {
    farm_ = farm;
    // The band was the other diary's.
    band_.reset();
    ui_->TblEvenings->clearSelection();
    // All rows are filled, since those in the table are another farm's. This ends in DrawPicture,
    // which starts from band_, so the band has to be reset before it.
    ShowRows(0, Diary().size());
}

void TFmDiary::SetChance(std::optional<luck::DropChance> chance) {
    // An unchanged chance would only make the same costly picture again.
    if (chance == chance_) {
        return;
    }
    chance_ = std::move(chance);
    DrawPicture();
}

// Only while the window shows, and off the GUI thread: a large farm's band
// is many exact quantiles. The band made comes back to be kept while its
// chance and axis stay.
void TFmDiary::DrawPicture() {
    if (!isVisible()) {
        return;
    }
    if (!chance_) {
        // Without this, a job still running could bring its picture back after the clearing below.
        picture_.Forget();
        ui_->PicDiary->Show(std::nullopt);
        return;
    }
    // The job works on its own copies, because the GUI thread may change the diary meanwhile. It
    // is mutable because the maker takes the band by reference and may replace it.
    picture_.Ask([this, make = makePicture_, chance = *chance_, diary = Diary(),
                  band = band_]() mutable -> NewestWins::Answer {
        std::optional<luck::DiaryPictureNumbers> numbers;
        try {
            numbers = make(chance, diary, band);
        } catch (const std::exception&) {
            numbers.reset(); // no picture rather than no window
        }
        // Runs on the GUI thread, so band_ needs no lock. If a newer request drops this answer,
        // its band is dropped with it.
        return [this, numbers = std::move(numbers), band = std::move(band)] {
            band_ = band;
            ui_->PicDiary->Show(numbers);
        };
    });
}

void TFmDiary::Say(const QString& message) {
    ui_->LblMessage->setText(message);
}

// Date, minutes, killed, collected: the same order as the table's first four columns, which
// MendEvening reads.
luck::EveningTexts TFmDiary::TypedEvening() const {
    return {Utf8(ui_->EdDate->text()), Utf8(ui_->EdMinutes->text()), Utf8(ui_->EdKilled->text()),
            Utf8(ui_->EdCollected->text())};
}

// The counts so far are asked for only while the diary is empty, as they can only come before its
// first evening.
void TFmDiary::WriteEvening() {
    const std::optional<luck::Progress> before =
        Diary().empty() && countsSoFar_ ? countsSoFar_() : std::nullopt;
    const luck::DiaryEdit written = luck::WriteEvening(Diary(), TypedEvening(), before);
    // A refused evening stays in the fields to be corrected. The date stays in either case, ready
    // for the next entry.
    if (written.made()) {
        ui_->EdMinutes->clear();
        ui_->EdKilled->clear();
        ui_->EdCollected->clear();
    }
    Apply(written);
}

// The chosen evening, or the last.
void TFmDiary::RemoveEvening() {
    if (Diary().empty()) {
        return;
    }
    // With no current row this is -1, and the last evening is taken: row 4 of five. The check for
    // an empty diary above keeps size() - 1 from wrapping round.
    const int selected = ui_->TblEvenings->currentRow();
    const std::size_t row = selected >= 0 && static_cast<std::size_t>(selected) < Diary().size()
                                ? static_cast<std::size_t>(selected)
                                : Diary().size() - 1;
    Apply(luck::RemoveEvening(Diary(), Diary().IdAt(row)));
}

void TFmDiary::UndoRemoval() {
    Apply(luck::BringBackEvening(Diary()));
}

void TFmDiary::MendEvening(QTableWidgetItem* item) {
    if (filling_ || item == nullptr || static_cast<std::size_t>(item->row()) >= Diary().size()) {
        return;
    }
    const int row = item->row();
    const auto cell = [this, row](int column) {
        const QTableWidgetItem* at = ui_->TblEvenings->item(row, column);
        return at == nullptr ? std::string() : Utf8(at->text());
    };
    const auto index = static_cast<std::size_t>(row);
    const luck::DiaryEdit mended =
        luck::MendEvening(Diary(), Diary().IdAt(index), {cell(0), cell(1), cell(2), cell(3)});
    // Apply refreshes no rows for a refused edit, so the typed text would stay in the table; the
    // row is filled from the diary here.
    if (!mended.made()) {
        ShowRows(index, index + 1); // the evening as it was
    }
    Apply(mended);
}

void TFmDiary::ChoosePace() {
    if (const auto rate = luck::PaceForTheRateField(Diary().Sums())) {
        emit paceChosen(*rate);
    }
}

void TFmDiary::SaveCsv() {
    const QString file = dialogs_.fileToSave(*this);
    if (file.isEmpty()) {
        return;
    }
    // Success says an empty text, which clears an earlier message.
    Say(store::WriteDiaryFile(file, Diary()) ? QString()
                                             : QStringLiteral("Не удалось записать %1.").arg(file));
}

void TFmDiary::OpenCsv() {
    // An empty diary has nothing to lose, so the question is skipped.
    if (!Diary().empty() && !dialogs_.confirm(*this, Text(luck::ReplaceDiaryQuestion))) {
        return;
    }
    const QString file = dialogs_.fileToOpen(*this);
    if (file.isEmpty()) {
        return;
    }
    QFile opened(file);
    if (!opened.open(QIODevice::ReadOnly)) {
        Say(QStringLiteral("Не удалось прочитать %1.").arg(file));
        return;
    }
    // Read into a diary of its own, so a file that turns out malformed halfway leaves the farm's
    // evenings as they were.
    luck::Diary read;
    try {
        read = store::ReadDiaryFile(opened);
    } catch (const luck::DiaryFileError& error) {
        Say(QStringLiteral("%1: %2").arg(file, QString::fromUtf8(error.what())));
        return;
    }
    Apply(luck::OpenDiary(Diary(), read));
}

void TFmDiary::Apply(const luck::DiaryEdit& edit) {
    Say(Text(edit.refusal));
    if (!edit.made()) {
        return;
    }
    // The store is told and the table refreshed before the signal, so its receivers find both up
    // to date.
    store_.DiaryChanged(farm_);
    ShowRows(edit.firstRow, edit.endRow);
    if (edit.written) {
        ui_->TblEvenings->scrollToBottom(); // newest last
    }
    emit diaryChanged(edit);
}

// Fills rows up to endRow or the diary's end, whichever comes first: [4, 5) over four evenings
// fills nothing, yet the row count and the lines are still brought up to date.
void TFmDiary::ShowRows(std::size_t firstRow, std::size_t endRow) {
    filling_ = true;
    QTableWidget& table = *ui_->TblEvenings;
    // Set before filling, because the table takes items only for rows it already has.
    table.setRowCount(static_cast<int>(Diary().size()));
    for (std::size_t row = firstRow; row < std::min(endRow, Diary().size()); ++row) {
        const QStringList cells = Texts(luck::DiaryCells(Diary()[row]));
        for (int column = 0; column < cells.size(); ++column) {
            auto* item = table.item(static_cast<int>(row), column);
            // Existing items are reused; a new one belongs to the table once set.
            if (item == nullptr) {
                item = new QTableWidgetItem;
                table.setItem(static_cast<int>(row), column, item);
            }
            item->setText(cells[column]);
        }
    }
    filling_ = false;
    ShowLines();
}

void TFmDiary::ShowLines() {
    const luck::DiarySums sums = Diary().Sums();
    const std::optional<std::int64_t> pace = luck::PaceTenths(sums);
    const std::string separator = DecimalSeparator();
    ui_->LblSums->setText(Diary().empty() ? QString() : Text(luck::DiarySumsSentence(sums)));
    ui_->LblPace->setText(pace ? Text(luck::DiaryPaceSentence(*pace, separator)) : QString());
    // The same test ChoosePace makes, so the button is enabled just when a click would emit a
    // rate. The pace line has its own test, in tenths.
    ui_->BtnPace->setEnabled(luck::PaceForTheRateField(sums).has_value());
    ui_->BtnRemove->setEnabled(!Diary().empty());
    ui_->BtnUndo->setEnabled(Diary().CanBringBack());
    DrawPicture();
}

} // namespace tallowick::ui
