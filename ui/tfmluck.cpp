// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "tfmluck.h"

#include "diary/diary_editing.h"
#include "farms/farm_table.h"
#include "farms/farm_texts.h"
#include "luck_view/luck_fields.h"
#include "luck_view/luck_text.h"
#include "luck_view/readout_parts.h"
#include "platform/window_placement.h"
#include "report/report.h"
#include "store/texts.h"
#include "ui/accessibility.h"
#include "ui/design_fonts.h"
#include "ui/luck_form.h"
#include "ui_tfmluck.h"

#include <QHeaderView>
#include <QHideEvent>
#include <QInputDialog>
#include <QMessageBox>
#include <QShowEvent>
#include <QSignalBlocker>
#include <algorithm>
#include <utility>

namespace tallowick::ui {
namespace {

std::string Utf8(const QLineEdit& field) {
    return field.text().toStdString();
}

// The rows are named as the companion's lines and the picture's marks are;
// the columns as on the page.
void NameRowsAndColumns(QTableWidget& table) {
    const std::vector<std::string> names = luck::LuckRowNames();
    const std::vector<std::string>& columns = luck::LuckTableColumns();
    table.setRowCount(static_cast<int>(names.size()));
    table.setColumnCount(static_cast<int>(columns.size()));
    for (int row = 0; row < table.rowCount(); ++row) {
        table.setVerticalHeaderItem(
            row, new QTableWidgetItem(Text(names.at(static_cast<std::size_t>(row)))));
    }
    for (int column = 0; column < table.columnCount(); ++column) {
        table.setHorizontalHeaderItem(
            column, new QTableWidgetItem(Text(columns.at(static_cast<std::size_t>(column)))));
    }
}

// The table never scrolls and leaves no blank below its four rows.
void FitTableToItsRows(QTableWidget& table) {
    int height = table.horizontalHeader()->sizeHint().height() + 2 * table.frameWidth();
    for (int row = 0; row < table.rowCount(); ++row) {
        height += table.rowHeight(row);
    }
    table.setFixedHeight(height);
}

// The level list's first entry stands for a count typed by hand.
constexpr int OwnCountEntry = 0;

TFmLuck::FarmDialogs PlayersFarmDialogs() {
    return {[](QWidget& parent, const QString& title, const QString& label,
               const QString& name) -> std::optional<QString> {
                bool given = false;
                QString typed =
                    QInputDialog::getText(&parent, title, label, QLineEdit::Normal, name, &given);
                return given ? std::optional(typed) : std::nullopt;
            },
            [](QWidget& parent, const QString& question) {
                return QMessageBox::question(&parent, Text(luck::RemoveFarmTitle), question) ==
                       QMessageBox::Yes;
            }};
}

} // namespace

TFmLuck::TFmLuck(QWidget* parent, store::FarmStore& store)
    : QWidget(parent, Qt::Window)
    , ui_(std::make_unique<Ui::TFmLuck>())
    , computation_(new LuckComputation(this))
    , store_(store)
    , farmDialogs_(PlayersFarmDialogs()) {
    InstallAccessibleInterfaces();
    UseDesignFonts();
    ui_->setupUi(this);
    // Like the Authors window, it must not keep the program running.
    setAttribute(Qt::WA_QuitOnClose, false);
    TakeFieldsFromTheList();
    NameRowsAndColumns(*ui_->TblLuck);
    FitTableToItsRows(*ui_->TblLuck);
    for (int row = 0; row < ui_->TblLuck->rowCount(); ++row) {
        for (int column = 0; column < ui_->TblLuck->columnCount(); ++column) {
            auto* cell = new QTableWidgetItem;
            cell->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
            ui_->TblLuck->setItem(row, column, cell);
        }
    }

    ui_->CbLevel->addItem(QString::fromUtf8(luck::OwnCountChoice));
    for (std::size_t index = 0; index < LevelTable.size(); ++index) {
        ui_->CbLevel->addItem(QString::number(luck::LevelNumber(index)));
    }
    ShowStartingTexts();
    shownFarm_ = Farms().ChosenId();
    Restore(store_.ChosenFields());
    if (!store_.StartNotes().isEmpty()) {
        // Said under the fields, where a kept diary set aside is.
        QString& note = store_.ChosenDiary().note;
        note = (QStringList(store_.StartNotes()) << note).join(QLatin1Char(' ')).trimmed();
    }
    ListFarms();

    connect(ui_->CbLevel, &QComboBox::currentIndexChanged, this, &TFmLuck::FieldsTyped);
    connect(ui_->CbLevel, &QComboBox::activated, this, &TFmLuck::PickLevel);
    for (auto reset = resetsOnEdit_.cbegin(); reset != resetsOnEdit_.cend(); ++reset) {
        connect(fields_.value(reset.key()), &QLineEdit::textEdited, this,
                [this, target = reset.value()] { ResetField(target); });
    }
    for (QLineEdit* field : std::as_const(fields_)) {
        connect(field, &QLineEdit::textChanged, this, &TFmLuck::Recompute);
        connect(field, &QLineEdit::textChanged, this, &TFmLuck::FieldsTyped);
    }
    connect(computation_, &LuckComputation::answered, this, &TFmLuck::ShowView);
    connect(&store_, &store::FarmStore::said, this, &TFmLuck::SayOnMessageLine);
    connect(&store_, &store::FarmStore::fieldsKept, this, &TFmLuck::RefreshFarmsWindow);
    connect(&store_, &store::FarmStore::farmsReplaced, this, &TFmLuck::ShowFarmsReplaced);
    connect(&store_, &store::FarmStore::diaryReplaced, this, &TFmLuck::ShowChosenDiary);
    connect(&store_, &store::FarmStore::diaryNoteChanged, this, [this] {
        // Said where the diary is shown; a window not built yet says it
        // when it is.
        if (diaryWindow_) {
            diaryWindow_->Say(store_.ChosenDiary().note);
        }
    });
    connect(ui_->BtnDiary, &QPushButton::clicked, this, &TFmLuck::OpenDiaryWindow);
    connect(ui_->CbFarm, &QComboBox::activated, this, [this](int index) {
        ChooseFarm(static_cast<luck::FarmId>(ui_->CbFarm->itemData(index).toUInt()));
    });
    connect(ui_->BtnNewFarm, &QPushButton::clicked, this, &TFmLuck::AddFarm);
    connect(ui_->BtnRenameFarm, &QPushButton::clicked, this, &TFmLuck::RenameFarm);
    connect(ui_->BtnRemoveFarm, &QPushButton::clicked, this, &TFmLuck::RemoveFarm);
    connect(ui_->BtnAllFarms, &QPushButton::clicked, this, &TFmLuck::OpenFarmsWindow);
    connect(ui_->BtnPool, &QPushButton::clicked, this, &TFmLuck::OpenPoolWindow);
    ShowCounts(luck::CountsAtStart(store_.ChosenDiary().diary));
    Recompute();
}

TFmLuck::~TFmLuck() {
    store_.KeepPending();
}

// The form marks each field with its name in the luck fields' list, from
// which it takes its caption and starting text. A mismatch between the two
// is a developer's mistake, which a test catches: the player still gets a
// window, without that field.
void TFmLuck::TakeFieldsFromTheList() {
    const LuckForm form = ReadLuckForm(*this);
    for (const QString& mismatch : form.mismatches) {
        qWarning("The luck window's form and its fields' list disagree: %s", qPrintable(mismatch));
    }
    lines_ = form.lines;
    for (const LuckFormLine& line : lines_) {
        if (line.line->isMessage) {
            messageLine_ = line.label;
        }
    }
    for (const LuckFormField& field : form.fields) {
        const QString name = QString::fromStdString(field.info->name);
        field.caption->setText(Text(field.info->caption));
        if (auto* edit = qobject_cast<QLineEdit*>(field.widget)) {
            fields_.insert(name, edit);
            if (field.info->followsMainRate) {
                mainRateField_ = edit;
            }
            if (!field.info->resets.empty()) {
                resetsOnEdit_.insert(name, Text(field.info->resets));
            }
        } else {
            // The level list's own caption sits beside it, not before it.
            field.widget->setAccessibleName(Text(field.info->caption));
            levelName_ = name;
            levelFills_ = Text(field.info->fills);
        }
    }
}

// What the file kept goes in as if typed; what a field could not hold (a
// line break, more than it takes, a level not in the list) is left out.
void TFmLuck::Restore(const QMap<QString, QString>& kept) {
    for (auto field = fields_.cbegin(); field != fields_.cend(); ++field) {
        const auto text = kept.find(field.key());
        const bool typeable = text != kept.end() && text->size() <= field.value()->maxLength() &&
                              std::none_of(text->begin(), text->end(), [](QChar c) {
                                  return c.isNonCharacter() || c.category() == QChar::Other_Control;
                              });
        if (typeable) {
            field.value()->setText(*text);
            rateSet_ = rateSet_ || field.value() == mainRateField_;
        }
    }
    const auto level = kept.find(levelName_);
    const int levelEntry = level == kept.end() ? -1 : ui_->CbLevel->findText(*level);
    if (levelEntry >= 0) {
        ui_->CbLevel->setCurrentIndex(levelEntry);
    }
}

void TFmLuck::FieldsTyped() {
    QMap<QString, QString> fields;
    for (auto field = fields_.cbegin(); field != fields_.cend(); ++field) {
        fields.insert(field.key(), field.value()->text());
    }
    fields.insert(levelName_, ui_->CbLevel->currentText());
    store_.FieldsChanged(fields);
}

void TFmLuck::SayOnMessageLine(const QString& text) {
    lineNote_ = text;
    if (messageLine_ != nullptr) {
        messageLine_->setText(text);
    }
}

void TFmLuck::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    store_.KeepPending();
}

void TFmLuck::ShowFor(const std::optional<luck::ReportRow>& row, const QString& mainRateText) {
    if (row) {
        FillFrom(*row);
    } else if (!rateSet_ && mainRateField_ != nullptr) {
        mainRateField_->setText(mainRateText);
    }
    rateSet_ = true;
    show();
    raise();
    activateWindow();
}

void TFmLuck::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (event->spontaneous() || shownOnce_) {
        return;
    }
    shownOnce_ = true;
    if (centredOver_ != nullptr) {
        CentreOver(*this, *centredOver_);
    }
    // The farm's row comes first in the tab order; typing starts at the
    // chance, as it did before there were farms.
    if (QLineEdit* chance = Field(luck::LuckField::Chance)) {
        chance->setFocus(Qt::OtherFocusReason);
    }
}

void TFmLuck::FillFrom(const luck::ReportRow& row) {
    {
        // One table for the row, not one for each half-filled step.
        std::vector<QSignalBlocker> held;
        held.reserve(static_cast<std::size_t>(fields_.size()));
        for (QLineEdit* field : std::as_const(fields_)) {
            held.emplace_back(field);
        }
        for (const luck::FilledField& filled : luck::FieldsFilledBy(row)) {
            const QString name = Text(luck::InfoOf(filled.field).name);
            if (name == levelName_) {
                const int levelEntry = ui_->CbLevel->findText(Text(filled.text));
                ui_->CbLevel->setCurrentIndex(levelEntry < 0 ? OwnCountEntry : levelEntry);
            } else {
                fields_.value(name)->setText(Text(filled.text));
            }
        }
    }
    Recompute();
    // The fields' signals were held back: a row is kept like anything typed.
    FieldsTyped();
}

void TFmLuck::PickLevel(int index) {
    if (index == OwnCountEntry) {
        return;
    }
    const auto materials = luck::MaterialsOfLevel(ui_->CbLevel->itemText(index).toInt());
    if (QLineEdit* filled = fields_.value(levelFills_); materials && filled != nullptr) {
        filled->setText(QString::number(*materials));
    }
}

void TFmLuck::ResetField(const QString& name) {
    if (name == levelName_) {
        ui_->CbLevel->setCurrentIndex(OwnCountEntry);
    } else if (QLineEdit* field = fields_.value(name)) {
        field->clear();
    }
}

QLineEdit* TFmLuck::Field(luck::LuckField field) const {
    return fields_.value(Text(luck::InfoOf(field).name));
}

TFmDiary& TFmLuck::DiaryWindow() {
    if (!diaryWindow_) {
        diaryWindow_ = std::make_unique<TFmDiary>(this, store_, Farms().ChosenId());
        diaryWindow_->Say(store_.ChosenDiary().note);
        diaryWindow_->UseCountsSoFar([this] { return CountsSoFar(); });
        connect(diaryWindow_.get(), &TFmDiary::diaryChanged, this, &TFmLuck::DiaryChanged);
        connect(diaryWindow_.get(), &TFmDiary::paceChosen, this, [this](qint64 rate) {
            if (mainRateField_ != nullptr) {
                mainRateField_->setText(QString::number(rate));
            }
        });
    }
    return *diaryWindow_;
}

void TFmLuck::OpenDiaryWindow() {
    DiaryWindow().ShowInFront();
    Recompute(); // for the diary's picture
}

void TFmLuck::DiaryChanged(const luck::DiaryEdit& edit) {
    ShowCounts(luck::CountsAfter(store_.ChosenDiary().diary, edit));
    Recompute();
}

// The mobs and materials typed before the diary was begun; none when they
// cannot be read.
std::optional<luck::Progress> TFmLuck::CountsSoFar() const {
    const QLineEdit* killed = Field(luck::LuckField::Killed);
    const QLineEdit* collected = Field(luck::LuckField::Collected);
    if (killed == nullptr || collected == nullptr) {
        return std::nullopt;
    }
    return luck::CountsSoFar(Utf8(*killed), Utf8(*collected));
}

// While the counts are the diary's they cannot be typed into, and the note
// under the fields says why; a kept diary set aside is said there too.
void TFmLuck::ShowCounts(const luck::LuckCounts& counts) {
    QLineEdit* killed = Field(luck::LuckField::Killed);
    QLineEdit* collected = Field(luck::LuckField::Collected);
    const QString why = counts.fromDiary ? Text(luck::CountsFromDiaryNote) : QString();
    ui_->LblDiaryNote->setText(counts.fromDiary ? why : store_.ChosenDiary().note);
    ui_->LblDiaryNote->setVisible(!ui_->LblDiaryNote->text().isEmpty());
    for (QLineEdit* field : {killed, collected}) {
        if (field != nullptr) {
            field->setReadOnly(counts.fromDiary);
            field->setAccessibleDescription(why);
            field->setToolTip(why);
        }
    }
    if (killed != nullptr && collected != nullptr && counts.killed && counts.collected) {
        // Both counts change at once: one computation for the pair, which
        // the caller asks for; kept as if typed.
        const QSignalBlocker holdKilled(killed);
        const QSignalBlocker holdCollected(collected);
        killed->setText(Text(*counts.killed));
        collected->setText(Text(*counts.collected));
        FieldsTyped();
    }
}

luck::LuckFieldTexts TFmLuck::TypedFields() const {
    luck::LuckFieldTexts fields;
    for (auto field = fields_.cbegin(); field != fields_.cend(); ++field) {
        fields.Set(field.key().toStdString(), Utf8(*field.value()));
    }
    return fields;
}

void TFmLuck::Recompute() {
    lineNote_.clear();
    luck::LuckFieldTexts fields = TypedFields();
    if (const QLineEdit* chance = Field(luck::LuckField::Chance); diaryWindow_ && chance) {
        try {
            diaryWindow_->SetChance(luck::ParseDropChance(Utf8(*chance)));
        } catch (const luck::LuckInputError&) {
            diaryWindow_->SetChance(std::nullopt);
        }
    }
    if (isVisible()) {
        computation_->Ask(std::move(fields), DecimalSeparator());
    } else {
        // Hidden, the window is about to show or not shown at all: its view
        // is made now, so that it shows at its full size where it is placed.
        ShowView(computation_->ComputeNow(fields, DecimalSeparator()));
    }
}

void TFmLuck::ShowView(const luck::LuckReadout& view) {
    for (const LuckFormLine& line : lines_) {
        const std::string& text = view.*line.line->text;
        // What the player just did (a name refused, a farm not kept) is
        // said before what the fields say, until they change.
        const bool saysNote = line.line->isMessage && !lineNote_.isEmpty();
        line.label->setText(saysNote ? lineNote_ : Text(text));
    }
    if (view.table) {
        const std::string separator = DecimalSeparator();
        int row = 0;
        for (const luck::LuckRow& values : luck::RowsInOrder(*view.table)) {
            ShowRow(row++, values, separator);
        }
    } else {
        ClearTable();
    }
    if (view.picture) {
        ui_->PicLuck->Show(*view.picture);
    } else {
        ui_->PicLuck->Clear();
    }
}

void TFmLuck::ShowRow(int row, const luck::LuckRow& values, const std::string& separator) {
    int column = 0;
    for (const std::string& cell : luck::LuckRowCells(values, separator)) {
        ui_->TblLuck->item(row, column++)->setText(Text(cell));
    }
}

void TFmLuck::ClearTable() {
    for (int row = 0; row < ui_->TblLuck->rowCount(); ++row) {
        for (int column = 0; column < ui_->TblLuck->columnCount(); ++column) {
            ui_->TblLuck->item(row, column)->setText(QString());
        }
    }
}

} // namespace tallowick::ui
