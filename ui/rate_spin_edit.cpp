// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "rate_spin_edit.h"

#include "report/rate.h"
#include "ui/rate_text.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QProxyStyle>
#include <algorithm>

namespace tallowick::ui {

// A held arrow button repeats first after 400 ms, then every 100 ms,
// whatever the desktop style would choose.
class RateSpinEdit::RepeatTimingStyle : public QProxyStyle {
public:
    // Hints other than these two pass to the base style, so the field otherwise looks and behaves
    // as the desktop's style has it.
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        switch (hint) {
        case SH_SpinBox_ClickAutoRepeatThreshold:
            return 400;
        case SH_SpinBox_ClickAutoRepeatRate:
            return 100;
        default:
            return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    }
};

RateSpinEdit::RateSpinEdit(QWidget* parent)
    : QAbstractSpinBox(parent)
    , decimalSeparator_(QLocale::system().decimalPoint())
    , repeatTimingStyle_(new RepeatTimingStyle) {
    // setStyle does not take ownership of a style, so the field becomes its parent and deletes it.
    repeatTimingStyle_->setParent(this);
    setStyle(repeatTimingStyle_);
    setValue(0);
    connect(this, &RateSpinEdit::inputRefused, this, &QApplication::beep);
}

RateSpinEdit::~RateSpinEdit() = default;

std::int32_t RateSpinEdit::value() const {
    // The text is the only store of the value: it is read anew at each call, and no separate
    // number has to be kept in step.
    return RateFromFieldText(text());
}

void RateSpinEdit::setValue(std::int32_t value) {
    lineEdit()->setText(QString::number(value));
}

void RateSpinEdit::stepBy(int steps) {
    // Stepping starts from what the text reads as and replaces it, so text that is no whole number
    // steps from 0 and is lost.
    setValue(SteppedRate(value(), steps));
}

QValidator::State RateSpinEdit::validate(QString& input, int& /*position*/) const {
    // There is no intermediate state: an empty field or a lone sign is acceptable, while one
    // foreign character makes the whole input invalid.
    return IsAllowedText(input) ? QValidator::Acceptable : QValidator::Invalid;
}

void RateSpinEdit::fixup(QString& /*input*/) const {
    // Deliberately empty: the text stays as the user left it.
}

QAbstractSpinBox::StepEnabled RateSpinEdit::stepEnabled() const {
    StepEnabled enabled = StepNone;
    // At 2147483647 only the step down stays enabled, at -2147483648 only the step up.
    if (value() < INT32_MAX) {
        enabled |= StepUpEnabled;
    }
    if (value() > INT32_MIN) {
        enabled |= StepDownEnabled;
    }
    return enabled;
}

void RateSpinEdit::keyPressEvent(QKeyEvent* event) {
    const bool isEnter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const QString typed = event->text();
    // Arrows give no text and Backspace or Ctrl+C a control character, so they pass on to the base
    // class. Refusing printable characters here, ahead of validate, is what lets the signal be
    // emitted for them.
    const bool typesRefusedText =
        !typed.isEmpty() && typed.front().isPrint() && !IsAllowedText(typed);
    if (isEnter || typesRefusedText) {
        // An accepted key event goes no further, so Enter does not reach the parent window, where
        // it could press a default button.
        event->accept();
        emit inputRefused();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}

bool RateSpinEdit::IsAllowedText(const QString& text) const {
    return std::all_of(text.cbegin(), text.cend(), [this](QChar character) {
        // Comparing with '0' to '9' rather than using isDigit keeps out digits of other scripts.
        // The characters are checked one by one, not their order: "5-" passes.
        return (character >= u'0' && character <= u'9') || character == u'+' || character == u'-' ||
               decimalSeparator_.contains(character);
    });
}

} // namespace tallowick::ui
