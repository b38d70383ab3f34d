#pragma once

#include <QWidget>
#include <memory>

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

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void BtnGenerateClick();
    void LblAboutClick();

    std::unique_ptr<Ui::TFmTallowick> ui_;
};

} // namespace tallowick::ui
