// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "tfmtallowick.h"

#include "platform/window_placement.h"
#include "report/report.h"
#include "store/texts.h"
#include "ui/accessibility.h"
#include "ui/actions.h"
#include "ui/design_fonts.h"
#include "ui_tfmtallowick.h"

#include <QMenu>
#include <QScrollBar>
#include <QShowEvent>
#include <QStringList>
#include <QTextBlock>

namespace tallowick::ui {
namespace {

// Appends the report at the end of the text area, each line as a paragraph
// of its own, wherever the caret is. The window does not repaint while the
// report is made, so the lines are gathered and go in with one insertion:
// the area lays them out once, and one undo step removes the whole report.
class TextAreaSink : public ILineSink {
public:
    explicit TextAreaSink(QPlainTextEdit& area)
        : area_(area) {}

    void AddLine(std::string_view line) override {
        if (!pending_.isEmpty() || !area_.document()->isEmpty()) {
            pending_ += u'\n';
        }
        pending_ += QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    }

    // Puts the lines gathered so far into the area; called on failure too,
    // before the failure goes on to the error box.
    void Flush() {
        if (pending_.isEmpty()) {
            return;
        }
        QTextCursor end(area_.document());
        end.movePosition(QTextCursor::End);
        end.insertText(pending_);
        pending_.clear();
        area_.setTextCursor(end);
        area_.verticalScrollBar()->setValue(area_.verticalScrollBar()->maximum());
    }

private:
    QPlainTextEdit& area_;
    QString pending_;
};

} // namespace

TFmTallowick::TFmTallowick(QWidget* parent)
    : QWidget(parent)
    , ui_(std::make_unique<Ui::TFmTallowick>()) {
    InstallAccessibleInterfaces();
    UseDesignFonts();
    ui_->setupUi(this);
    connect(ui_->BtnGenerate, &QPushButton::clicked, this,
            Action(this, &TFmTallowick::BtnGenerateClick));
    connect(ui_->LblAbout, &LinkLabel::clicked, this, Action(this, &TFmTallowick::LblAboutClick));
    connect(ui_->MMobsCount, &QWidget::customContextMenuRequested, this,
            &TFmTallowick::MMobsCountContextPopup);
    connect(ui_->ActLuck, &QAction::triggered, this, Action(this, &TFmTallowick::ActLuckExecute));
    ui_->SEMobsPerMin->setFocus();
}

TFmTallowick::~TFmTallowick() = default;

void TFmTallowick::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) { // not when the desktop restores it
        FormShow();
    }
}

void TFmTallowick::FormShow() {
    CentreOnPrimaryScreen(*this);
}

void TFmTallowick::BtnGenerateClick() {
    TextAreaSink sink(*ui_->MMobsCount);
    try {
        GenerateReport(ui_->SEMobsPerMin->value(), sink, DecimalSeparator());
    } catch (...) {
        sink.Flush(); // the lines before the failure stay
        throw;
    }
    sink.Flush();
}

void TFmTallowick::LblAboutClick() {
    emit authorsRequested();
}

void TFmTallowick::MMobsCountContextPopup(const QPoint& position) {
    // The standard editing items stay; "Удача…" comes after them.
    const std::unique_ptr<QMenu> menu(ui_->MMobsCount->createStandardContextMenu(position));
    menu->addSeparator();
    // An item of this menu's own that stands for ActLuck: Qt keeps a screen
    // reader's view of an action with the first menu that showed it, so a
    // shared action would vanish for the screen reader with that menu.
    QAction* luck = menu->addAction(ui_->ActLuck->icon(), ui_->ActLuck->text());
    luck->setShortcut(ui_->ActLuck->shortcut());
    connect(luck, &QAction::triggered, ui_->ActLuck, &QAction::trigger);
    menuRow_ = RowAt(ui_->MMobsCount->cursorForPosition(position));
    menu->exec(ui_->MMobsCount->viewport()->mapToGlobal(position));
    menuRow_.reset();
}

void TFmTallowick::ActLuckExecute() {
    // From the menu: the row clicked on. From the keyboard: the caret's row,
    // when the caret is in the report.
    const std::optional<luck::ReportRow> row = menuRow_ ? *menuRow_
                                               : ui_->MMobsCount->hasFocus()
                                                   ? RowAt(ui_->MMobsCount->textCursor())
                                                   : std::nullopt;
    emit luckRequested(row, ui_->SEMobsPerMin->text());
}

std::optional<luck::ReportRow> TFmTallowick::RowAt(const QTextCursor& cursor) const {
    // The row's line and the lines above it, as far up as its heading can be.
    QStringList lines{cursor.block().text()};
    for (QTextBlock above = cursor.block().previous();
         above.isValid() && lines.size() <= luck::RowsUnderHeading; above = above.previous()) {
        lines.prepend(above.text());
    }
    return luck::ReadLastReportRow(lines.join(QLatin1Char('\n')).toStdString());
}

} // namespace tallowick::ui
