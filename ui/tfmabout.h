// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QWidget>
#include <memory>

namespace Ui {
class TFmAbout;
}

namespace tallowick::ui {

// The Authors window: the makers' name and two links, one that starts an
// e-mail to them and one that opens their web site. It stays on top, is
// never modal, and closing it only hides it.
class TFmAbout : public QWidget {
    Q_OBJECT

public:
    explicit TFmAbout(QWidget* parent = nullptr);
    ~TFmAbout() override;

    // Shows the window, or brings it to the front when it is already shown.
    void ShowInFront();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void Label5Click();
    void Label6Click();

    std::unique_ptr<Ui::TFmAbout> ui_;
};

} // namespace tallowick::ui
