// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "ui/rate_spin_edit.h"

#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QTest>

namespace tallowick::test {

// Checks the rate field as a user meets it: characters typed, arrow keys and buttons, the timing
// of a held button and the loss of focus. Around each test, and each row of its data, init makes a
// new field that holds 41 and cleanup destroys it, so no test depends on what another left. Text
// gets in by two routes: Type sends key events to the field, which may refuse them, while SetText
// writes straight into the inner line edit without any key event.
class RateSpinEditTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<ui::RateSpinEdit> field_;

    // Types text the way a keyboard does, characters beyond Latin-1 included.
    void Type(const QString& text) {
        // Qt::Key_unknown leaves the event's text as the one thing that says which character was
        // typed.
        for (const QChar character : text) {
            for (const auto action : {QTest::Press, QTest::Release}) {
                QTest::sendKeyEvent(action, field_.get(), Qt::Key_unknown, QString(character),
                                    Qt::NoModifier);
            }
        }
    }

    void SetText(const QString& text) { field_->findChild<QLineEdit*>()->setText(text); }

    // Asks the style where it puts the button in a field of this size, so the clicks land on it
    // whichever style the tests run under.
    QPoint ButtonCentre(QStyle::SubControl button) const {
        QStyleOptionSpinBox option;
        // Copies the field's rectangle and state into the option; without the rectangle the style
        // would lay the buttons out in an empty one.
        option.initFrom(field_.get());
        option.subControls = QStyle::SC_SpinBoxUp | QStyle::SC_SpinBoxDown;
        option.frame = true;
        option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
        return field_->style()
            ->subControlRect(QStyle::CC_SpinBox, &option, button, field_.get())
            .center();
    }

private slots:
    void init() {
        field_ = std::make_unique<ui::RateSpinEdit>();
        field_->resize(120, 26);
        field_->setValue(41);
        field_->show();
        QVERIFY(QTest::qWaitForWindowActive(field_.get()));
        field_->setFocus();
        // Puts the caret behind the 41, so that typed characters are appended: "0" makes "410".
        field_->findChild<QLineEdit*>()->end(false);
    }
    void cleanup() { field_.reset(); }

    void readsItsText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("value");
        QTest::newRow("plain") << QStringLiteral("41") << 41;
        QTest::newRow("negative") << QStringLiteral("-7") << -7;
        QTest::newRow("plus") << QStringLiteral("+7") << 7;
        // From here on, text that is no whole number reads as 0, not as the 41 the field held
        // before.
        QTest::newRow("empty") << QString() << 0;
        QTest::newRow("lone sign") << QStringLiteral("+") << 0;
        QTest::newRow("separator")
            << QStringLiteral("4") + QLocale::system().decimalPoint() + QStringLiteral("5") << 0;
        // One more than the greatest 32-bit number, so it reads as 0; the next row is exactly the
        // smallest one and still fits.
        QTest::newRow("too large") << QStringLiteral("2147483648") << 0;
        QTest::newRow("smallest") << QStringLiteral("-2147483648") << INT_MIN;
    }

    void readsItsText() {
        QFETCH(QString, text);
        QFETCH(int, value);
        SetText(text);
        // The text has to stay as it was set even where the value is 0: reading the value must not
        // rewrite what was entered.
        QCOMPARE(field_->text(), text);
        QCOMPARE(field_->value(), value);
    }

    void refusesOtherCharactersWithABeep_data() {
        QTest::addColumn<QString>("typed");
        QTest::newRow("letter") << QStringLiteral("a");
        QTest::newRow("cyrillic") << QStringLiteral("ж");
        QTest::newRow("space") << QStringLiteral(" ");
        QTest::newRow("star") << QStringLiteral("*");
        // This is a digit by Unicode, so a filter built on QChar::isDigit would let it through;
        // the field must refuse it.
        QTest::newRow("arabic digit") << QStringLiteral("٣");
    }

    void refusesOtherCharactersWithABeep() {
        QFETCH(QString, typed);
        QSignalSpy refused(field_.get(), &ui::RateSpinEdit::inputRefused);
        Type(typed);
        QCOMPARE(field_->text(), QStringLiteral("41"));
        // One signal for each character refused. The rows hold one character each, so one is
        // expected.
        QCOMPARE(refused.count(), typed.size());
    }

    void takesDigitsSignsAndTheSeparator() {
        QSignalSpy refused(field_.get(), &ui::RateSpinEdit::inputRefused);
        const QString separator = QLocale::system().decimalPoint();
        // The separator comes from the system's locale, so the run has to set
        // EXPECTED_DECIMAL_SEPARATOR to match it; with the variable unset the comparison fails
        // here.
        QCOMPARE(separator, qEnvironmentVariable("EXPECTED_DECIMAL_SEPARATOR"));
        Type(QStringLiteral("0-+") + separator + QStringLiteral("9"));
        QCOMPARE(field_->text(), QStringLiteral("410-+") + separator + QStringLiteral("9"));
        // An editing key puts no character in the field, so it must not be counted as refused
        // input either.
        QTest::keyClick(field_.get(), Qt::Key_Backspace);
        QCOMPARE(refused.count(), 0);
    }

    void stepsByOneFromTheCurrentText_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("result");
        QTest::newRow("up") << QStringLiteral("41") << int(Qt::Key_Up) << QStringLiteral("42");
        QTest::newRow("down from zero")
            << QStringLiteral("0") << int(Qt::Key_Down) << QStringLiteral("-1");
        // An empty field counts as 0, so one step up gives 1.
        QTest::newRow("up from empty") << QString() << int(Qt::Key_Up) << QStringLiteral("1");
        // At the ends of the 32-bit range a step leaves the number alone, where plain overflow
        // would turn 2147483647 into -2147483648.
        QTest::newRow("up past 32 bits")
            << QStringLiteral("2147483647") << int(Qt::Key_Up) << QStringLiteral("2147483647");
        QTest::newRow("down past 32 bits")
            << QStringLiteral("-2147483648") << int(Qt::Key_Down) << QStringLiteral("-2147483648");
        QTest::newRow("no other bound")
            << QStringLiteral("-2147483647") << int(Qt::Key_Down) << QStringLiteral("-2147483648");
    }

    void stepsByOneFromTheCurrentText() {
        QFETCH(QString, start);
        QFETCH(int, key);
        QFETCH(QString, result);
        // Replaces the 41 from init, so the step has to start from the text shown now and not from
        // a value remembered earlier.
        SetText(start);
        QTest::keyClick(field_.get(), static_cast<Qt::Key>(key));
        QCOMPARE(field_->text(), result);
    }

    void arrowButtonsStep() {
        QTest::mouseClick(field_.get(), Qt::LeftButton, {}, ButtonCentre(QStyle::SC_SpinBoxUp));
        QCOMPARE(field_->text(), QStringLiteral("42"));
        // Two clicks down from 42 pass 41 and end at 40, so each click works from the text the one
        // before it left.
        QTest::mouseClick(field_.get(), Qt::LeftButton, {}, ButtonCentre(QStyle::SC_SpinBoxDown));
        QTest::mouseClick(field_.get(), Qt::LeftButton, {}, ButtonCentre(QStyle::SC_SpinBoxDown));
        QCOMPARE(field_->text(), QStringLiteral("40"));
    }

    void heldButtonRepeatsAfter400ThenEvery100Milliseconds() {
        const QStyle* style = field_->style();
        // QAbstractSpinBox takes both timings from these style hints, so asking the field's style
        // for them checks the repeat without holding a button down.
        QCOMPARE(
            style->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatThreshold, nullptr, field_.get()),
            400);
        QCOMPARE(style->styleHint(QStyle::SH_SpinBox_ClickAutoRepeatRate, nullptr, field_.get()),
                 100);
    }

    void keepsItsTextWhenTheFocusLeaves() {
        QWidget other;
        other.show();
        SetText(QString());
        other.activateWindow();
        other.setFocus();
        // Lets the events from showing and activating the other window be handled before the field
        // gives up its focus.
        QTest::qWait(0);
        field_->clearFocus();
        QCOMPARE(field_->text(), QString());
        // A lone sign is unfinished input, which a stock QSpinBox would replace when editing ends;
        // here it must survive.
        SetText(QStringLiteral("-"));
        field_->clearFocus();
        QCOMPARE(field_->text(), QStringLiteral("-"));
    }
};

} // namespace tallowick::test

QTEST_MAIN(tallowick::test::RateSpinEditTest)
#include "rate_spin_edit_test.moc"
