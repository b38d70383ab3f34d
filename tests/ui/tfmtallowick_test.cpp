// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "program_fixture.h"
#include "report/report.h"
#include "support/line_collector.h"
#include "ui/actions.h"

#include <QAccessible>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLocale>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyleOptionSpinBox>
#include <QTest>
#include <QTimer>

namespace tallowick::test {

// Drives the whole main window with simulated clicks and keys, then compares what its widgets show
// with what the report library yields for the same rate. Qt Test calls init before each test
// function and each data row, so every run gets a fresh Program with its window shown and active,
// and cleanup destroys it again. Expected reports come from LibraryReport, backed by a few fixed
// line counts and strings that do not depend on it. Error boxes are modal, so they are read while
// the click that raised them is still running.
class TFmTallowickTest : public QObject {
    Q_OBJECT

private:
    // Null between cleanup and the next init, so only code that runs inside a test function may
    // use it.
    std::unique_ptr<Program> program_;

    // Generates the report without any window, with the system locale's decimal point, so that
    // comparisons with the window's text hold in whatever locale the tests run.
    static QStringList LibraryReport(std::int32_t rate) {
        LineCollector collector;
        GenerateReport(rate, collector, QLocale::system().decimalPoint().toStdString());
        QStringList lines;
        for (const std::string& line : collector.lines) {
            lines << QString::fromStdString(line);
        }
        return lines;
    }

    // Waits for activation because the focus check and the simulated keys depend on an active
    // window. QVERIFY returns from this helper only, but a failure recorded during init makes Qt
    // Test skip the test function.
    void ShowMainWindow() {
        program_->FmTallowick.show();
        QVERIFY(QTest::qWaitForWindowActive(&program_->FmTallowick));
    }

    // Writes to the inner line edit rather than setting a value, because an empty text or a lone
    // "-" is no number and could not be set as one.
    void SetRateText(const QString& text) {
        QLineEdit* edit = program_->rateField().findChild<QLineEdit*>();
        edit->setText(text);
    }

private slots:
    void init() {
        program_ = std::make_unique<Program>();
        ShowMainWindow();
    }
    void cleanup() { program_.reset(); }

    void startsCentredWithTheRateFocused() {
        const ui::TFmTallowick& window = program_->FmTallowick;
        QCOMPARE(window.windowTitle(), QStringLiteral("Quenmar - Tallowick"));
        QCOMPARE(window.size(), QSize(485, 501));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QSize outer = window.frameGeometry().size();
        // Each half is rounded down on its own, which matters for odd sizes: a screen 1920 wide
        // and a frame 485 wide give 960 - 242 = 718, while (1920 - 485) / 2 would give 717.
        QCOMPARE(window.frameGeometry().topLeft(),
                 QPoint(screen.width() / 2 - outer.width() / 2,
                        screen.height() / 2 - outer.height() / 2));
        QCOMPARE(program_->rateField().text(), QStringLiteral("41"));
        // The cast gives both sides the type QWidget*, which QCOMPARE needs to compare them.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(&program_->rateField()));
        QVERIFY(program_->report().toPlainText().isEmpty());
        QVERIFY(!program_->FmAbout.isVisible());
    }

    void pressAppendsTheReport() {
        QTest::mouseClick(&program_->generateButton(), Qt::LeftButton);
        QCOMPARE(program_->reportLines(), LibraryReport(41));
        // The fixed count catches a change in the library itself, which the comparison above would
        // miss because both sides would change alike.
        QCOMPARE(program_->reportLines().size(), 563);
    }

    void reportUsesTheLocaleSeparator() {
        QTest::mouseClick(&program_->generateButton(), Qt::LeftButton);
        const QString separator = QLocale::system().decimalPoint();
        // Whoever runs the test must set this variable to the separator of the chosen locale. If
        // it is unset it reads as empty and the comparison fails, so a run in the wrong locale
        // cannot pass unnoticed.
        QCOMPARE(separator, qEnvironmentVariable("EXPECTED_DECIMAL_SEPARATOR"));
        // Index 3 is the first line after the three that appear even when the rate is unusable.
        QCOMPARE(program_->reportLines().at(3),
                 QStringLiteral("шанс 17") + separator +
                     QStringLiteral("07% | мобы 41 | время 1 | стоимость времени 5кк"));
    }

    void twoPressesGiveTwoReports() {
        QTest::mouseClick(&program_->generateButton(), Qt::LeftButton);
        QTest::mouseClick(&program_->generateButton(), Qt::LeftButton);
        const QStringList lines = program_->reportLines();
        QCOMPARE(lines.size(), 1126);
        // 1126 is 2 * 563. Equal halves show that the second press adds no blank line between the
        // reports and carries nothing over from the first.
        QCOMPARE(lines.mid(0, 563), lines.mid(563));
    }

    void appendsAtTheEndWhereverTheCaretIs() {
        QPlainTextEdit& report = program_->report();
        report.setFocus();
        QTest::keyClicks(&report, QStringLiteral("my notes"));
        // Moves the caret before the notes, so a report inserted at the caret would come out above
        // them and fail the checks below.
        QTextCursor caret = report.textCursor();
        caret.movePosition(QTextCursor::Start);
        report.setTextCursor(caret);

        QTest::mouseClick(&program_->generateButton(), Qt::LeftButton);
        const QStringList lines = program_->reportLines();
        // One line of notes and 563 of report: the report starts on a line of its own rather than
        // continuing "my notes".
        QCOMPARE(lines.size(), 564);
        QCOMPARE(lines.first(), QStringLiteral("my notes"));
        QCOMPARE(lines.mid(1), LibraryReport(41));
        // After the press the caret and the scroll bar are both at the end, so the newest lines
        // are in view.
        QVERIFY(report.textCursor().atEnd());
        QCOMPARE(report.verticalScrollBar()->value(), report.verticalScrollBar()->maximum());
    }

    // Every row must end in the same division by zero. The last one is far above 2147483647, the
    // largest value of the std::int32_t that LibraryReport takes.
    void unusableRateShowsTheErrorBox_data() {
        QTest::addColumn<QString>("rateText");
        QTest::newRow("empty") << QString();
        QTest::newRow("zero") << QStringLiteral("0");
        QTest::newRow("lone sign") << QStringLiteral("-");
        QTest::newRow("out of range") << QStringLiteral("99999999999");
    }

    void unusableRateShowsTheErrorBox() {
        QFETCH(QString, rateText);
        SetRateText(rateText);
        // The click does not return until the box is closed, so the click is passed in as a
        // callback and the box is read while it is open.
        const ErrorBoxReading box = ReadErrorBoxDuring(
            [this] { QTest::mouseClick(&program_->generateButton(), Qt::LeftButton); });
        QVERIFY(box.shown);
        QCOMPARE(box.text, QStringLiteral("Floating point division by zero."));
        // The title is computed because it follows the name of the running executable, which here
        // is the test program.
        QCOMPARE(box.title, ui::ApplicationTitle(QCoreApplication::applicationFilePath()));
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // Lines written before the division fails are kept. They can be compared with those of
        // rate 41 because these first three are the same for both.
        QCOMPARE(program_->reportLines(), LibraryReport(41).mid(0, 3));

        // The window goes on working, and the three lines stay.
        SetRateText(QStringLiteral("41"));
        QTest::mouseClick(&program_->generateButton(), Qt::LeftButton);
        QCOMPARE(program_->reportLines().size(), 3 + 563);
    }

    void typedTextSurvivesLeavingTheField() {
        SetRateText(QString());
        // Moving the focus away is the point of the test: a stock QSpinBox would then put its last
        // valid value back, while this field must stay empty and read as 0.
        program_->generateButton().setFocus();
        QCOMPARE(program_->rateField().text(), QString());
        QCOMPARE(program_->rateField().value(), 0);
    }

    void downFromZeroGivesANegativeReport() {
        SetRateText(QStringLiteral("0"));
        // Zero is no lower limit: one step down gives -1, and a negative rate yields a report
        // instead of the error box.
        QTest::keyClick(&program_->rateField(), Qt::Key_Down);
        QCOMPARE(program_->rateField().text(), QStringLiteral("-1"));
        QTest::mouseClick(&program_->generateButton(), Qt::LeftButton);
        QCOMPARE(program_->reportLines(), LibraryReport(-1));
        QVERIFY(program_->reportLines().at(3).contains(QStringLiteral("| мобы -1 |")));
    }

    void enterStartsNothing() {
        QSignalSpy refused(&program_->rateField(), &ui::RateSpinEdit::inputRefused);
        QTest::keyClick(&program_->rateField(), Qt::Key_Return);
        QTest::keyClick(&program_->rateField(), Qt::Key_Enter);
        // One refusal for each of the two keys. The empty report also shows that Enter does not
        // press the generate button.
        QCOMPARE(refused.count(), 2);
        QVERIFY(program_->report().toPlainText().isEmpty());
        QCOMPARE(program_->rateField().text(), QStringLiteral("41"));
    }

    void resizingFollowsTheAnchors() {
        ui::TFmTallowick& window = program_->FmTallowick;
        const QRect button = program_->generateButton().geometry();
        const QRect rate = program_->rateField().geometry();
        const QRect about = program_->aboutLink().geometry();
        // The start geometry is pinned first, since the expectations after resizing are offsets
        // from it.
        QCOMPARE(program_->report().geometry(), QRect(0, 0, 485, 475));
        QCOMPARE(button, QRect(0, 477, 169, 24));
        QCOMPARE(rate, QRect(443, 478, 41, 22));
        QCOMPARE(about.left(), 246);
#ifdef Q_OS_WIN
        // Offscreen under Wine, Qt finds no font files: the caption, laid out
        // for the design font, then wants more room than it was given.
        const QWidget* designed = window.findChild<QWidget*>(QStringLiteral("Label5"));
        if (designed->sizeHint().width() > designed->minimumWidth() + 2) {
            QSKIP("the design font is missing, so the caption's width is not the designed one");
        }
#endif

        window.resize(800, 700);
        // The window system may apply the new size later, so this waits for it before any child is
        // measured.
        QTRY_COMPARE(window.size(), QSize(800, 700));
        // The window grows by 800 - 485 = 315 and 700 - 501 = 199. The report takes up both, 475 +
        // 199 = 674 high, while the button only moves down and the rate field moves right and
        // down.
        QCOMPARE(program_->report().geometry(), QRect(0, 0, 800, 674));
        QCOMPARE(program_->generateButton().geometry(), button.translated(0, 199));
        QCOMPARE(program_->rateField().geometry(), rate.translated(315, 199));
        // The link is anchored on both sides: it keeps its left edge and grows.
        const QRect widerAbout = program_->aboutLink().geometry();
        QCOMPARE(widerAbout.left(), about.left());
        QVERIFY2(qAbs(widerAbout.width() - (about.width() + 315)) <= 2, // fonts differ a little
                 qPrintable(QString::number(widerAbout.width())));
        QWidget* caption = window.findChild<QWidget*>(QStringLiteral("Label5"));
        // QRect::right() is the last column inside the rectangle. The rate field now starts at 443
        // + 315 = 758, so the caption ends at 754 and columns 755 to 757 stay free.
        QCOMPARE(caption->geometry().right(), rate.translated(315, 0).left() - 4);
    }

    void authorsLinkLooksLikeALink() {
        const QLabel& link = program_->aboutLink();
        QCOMPARE(link.text(), QStringLiteral("Авторы"));
        QCOMPARE(link.palette().color(QPalette::WindowText), QColor(128, 0, 0));
        QVERIFY(link.font().underline());
        QCOMPARE(link.cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(program_->generateButton().text(), QStringLiteral("Расчитать"));
    }

    void everyInteractiveWidgetHasAnAccessibleName() {
        // The casts give the braced list one element type, without which the loop would not
        // compile.
        for (QWidget* widget : {static_cast<QWidget*>(&program_->generateButton()),
                                static_cast<QWidget*>(&program_->rateField()),
                                static_cast<QWidget*>(&program_->report()),
                                static_cast<QWidget*>(&program_->aboutLink())}) {
            // Asks for the same interface a screen reader gets, so names supplied by an
            // accessibility factory count as well as those set on the widget.
            QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
            QVERIFY(accessible != nullptr);
            QVERIFY2(!accessible->text(QAccessible::Name).isEmpty(), widget->objectName().toUtf8());
        }
    }

    void closingTheMainWindowEndsTheProgramEvenWithAuthorsOpen() {
        QTest::mouseClick(&program_->aboutLink(), Qt::LeftButton);
        QVERIFY(program_->FmAbout.isVisible());
        // Qt decides about quitting only inside its event loop.
        QTimer::singleShot(0, &program_->FmTallowick, &QWidget::close);
        // Ends the event loop with code 1 after five seconds, so a program that fails to quit
        // fails the comparison below instead of hanging the test run.
        QTimer giveUp;
        giveUp.setSingleShot(true);
        connect(&giveUp, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        giveUp.start(5000);
        QCOMPARE(QCoreApplication::exec(), 0);
    }
};

} // namespace tallowick::test

QTEST_MAIN(tallowick::test::TFmTallowickTest)
#include "tfmtallowick_test.moc"
