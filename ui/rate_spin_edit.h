// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

#include <QAbstractSpinBox>
#include <cstdint>

namespace tallowick::ui {

// An integer spin field that keeps its text exactly as typed: it never puts
// an earlier value back, and text that is not a whole number reads as 0.
// Only digits, signs and the locale's decimal separator can be typed; other
// characters and Enter are refused with a beep. Steps stop at the ends of the
// 32-bit range instead of wrapping.
class RateSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
    Q_PROPERTY(int value READ value WRITE setValue)
    // The range the field accepts, as screen readers ask for it.
    Q_PROPERTY(int minimum READ minimum CONSTANT)
    Q_PROPERTY(int maximum READ maximum CONSTANT)

public:
    explicit RateSpinEdit(QWidget* parent = nullptr);
    ~RateSpinEdit() override;

    std::int32_t value() const;
    void setValue(std::int32_t value);
    static constexpr std::int32_t minimum() { return INT32_MIN; }
    static constexpr std::int32_t maximum() { return INT32_MAX; }
    void stepBy(int steps) override;

signals:
    // A key was refused; the field beeps for it.
    void inputRefused();

protected:
    QValidator::State validate(QString& input, int& position) const override;
    void fixup(QString& input) const override;
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Digits, signs and the decimal separator only.
    bool IsAllowedText(const QString& text) const;

    QString decimalSeparator_;
    class RepeatTimingStyle;
    RepeatTimingStyle* repeatTimingStyle_;
};

} // namespace tallowick::ui
