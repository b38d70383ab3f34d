// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "tfmabout.h"

#include "platform/window_placement.h"
#include "ui/accessibility.h"
#include "ui/actions.h"
#include "ui/design_fonts.h"
#include "ui_tfmabout.h"

#include <QDesktopServices>
#include <QShowEvent>
#include <QUrl>

namespace tallowick::ui {

TFmAbout::TFmAbout(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::WindowStaysOnTopHint)
    , ui_(std::make_unique<Ui::TFmAbout>()) {
    InstallAccessibleInterfaces();
    UseDesignFonts();
    ui_->setupUi(this);
    // An open Authors window must not keep the program running once the
    // main window is closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    connect(ui_->Label5, &LinkLabel::clicked, this, Action(this, &TFmAbout::Label5Click));
    connect(ui_->Label6, &LinkLabel::clicked, this, Action(this, &TFmAbout::Label6Click));
}

TFmAbout::~TFmAbout() = default;

void TFmAbout::ShowInFront() {
    show();
    raise();
    activateWindow();
}

void TFmAbout::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!event->spontaneous()) {
        FormShow();
    }
}

void TFmAbout::FormShow() {
    CentreOnPrimaryScreen(*this);
}

void TFmAbout::Label5Click() {
    // The address goes to the mail program as it stands, unescaped.
    const QString mailto =
        QStringLiteral("mailto:") + ui_->Label5->text() + QStringLiteral("?subject=Ossitane");
    QDesktopServices::openUrl(QUrl(mailto, QUrl::TolerantMode));
    ui_->Label5->MarkVisited();
}

void TFmAbout::Label6Click() {
    QDesktopServices::openUrl(QUrl(ui_->Label6->text(), QUrl::TolerantMode));
    ui_->Label6->MarkVisited();
}

} // namespace tallowick::ui
