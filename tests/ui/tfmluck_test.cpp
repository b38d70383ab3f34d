// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "luck_view/readout.h"
#include "program_fixture.h"
#include "ui/luck_form.h"
#include "ui/luck_picture.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScopeGuard>
#include <QScreen>
#include <QSettings>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <thread>

namespace tallowick::test {

// Drives the luck window from outside: the report's context menu, the shortcut, typed fields and
// restarts of the program. Because the window computes off the GUI thread, tests read it through
// Luck, which waits until nothing is being computed before it finds a widget; FieldNow serves
// those that must act while a computation runs. UseComputation swaps in a function that throws,
// sleeps or waits. StartOn and StartAgain share one settings file in keptFolder_, so a test can
// end the program and see what it kept.
class TFmLuckTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Program> program_;
    QTemporaryDir keptFolder_;

    // A widget of the luck window, once the view of its fields as they are
    // now is shown: the window computes off the GUI thread.
    template <typename Widget = QLineEdit> Widget& Luck(const char* name) const {
        // The wait handles events as it goes, which lets a finished view reach the window. The 20
        // seconds are a limit, not a delay: it ends as soon as nothing is computing.
        if (!QTest::qWaitFor([this] { return !program_->FmLuck.IsComputing(); }, 20000)) {
            qFatal("the luck window's computation did not finish");
        }
        auto* child = program_->FmLuck.findChild<Widget*>(QString::fromLatin1(name));
        if (child == nullptr) {
            qFatal("the luck window has no %s named %s", Widget::staticMetaObject.className(),
                   name);
        }
        return *child;
    }

    // A field as it is this moment, without waiting for the computation.
    QLineEdit& FieldNow(const char* name) const {
        auto* field = program_->FmLuck.findChild<QLineEdit*>(QString::fromLatin1(name));
        if (field == nullptr) {
            qFatal("the luck window has no field named %s", name);
        }
        return *field;
    }

    QTableWidget& Table() const { return Luck<QTableWidget>("TblLuck"); }
    ui::LuckPicture& Picture() const { return Luck<ui::LuckPicture>("PicLuck"); }

    // What the picture shows, in minutes and percent, as Qt's types.
    QList<QPointF> Curve() const {
        // Built anew at each call, and Picture waits for the computation first, so the points
        // belong to the fields as they are now.
        QList<QPointF> curve;
        for (const chart::Point& point : Picture().Numbers().curve) {
            curve.append({point.x, point.y});
        }
        return curve;
    }
    struct Mark {
        QString label;
        QPointF at;
    };
    std::vector<Mark> Marks() const {
        std::vector<Mark> marks;
        for (const luck::PictureMark& mark : Picture().Numbers().marks) {
            marks.push_back({QString::fromStdString(mark.label), {mark.at.x, mark.at.y}});
        }
        return marks;
    }
    chart::AxisRange Minutes() const { return Picture().Numbers().minutes; }

    // Where the plot and the marks' labels fall in the picture now.
    QRectF PlotArea() const {
        const chart::Box plot = Picture().LaidOut().plot;
        return {plot.left, plot.top, plot.width, plot.height};
    }
    std::vector<QRectF> LabelAreas() const {
        std::vector<QRectF> areas;
        for (const luck::LaidOutMark& mark : Picture().LaidOut().marks) {
            areas.emplace_back(mark.labelBox.left, mark.labelBox.top, mark.labelBox.width,
                               mark.labelBox.height);
        }
        return areas;
    }
    QString Message() const { return Luck<QLabel>("LblMessage").text(); }
    QString Standing() const { return Luck<QLabel>("LblStanding").text(); }
    QString Interval() const { return Luck<QLabel>("LblInterval").text(); }

    // A field as the settings file holds it now.
    QString KeptInFile(const char* name) const {
        const QSettings kept(program_->settingsFile, QSettings::IniFormat);
        // The fields lie in the file's [luck] group. A key that is not there gives an empty text,
        // so a test can go on asking until the value appears.
        return kept.value(QStringLiteral("luck/") + QLatin1String(name)).toString();
    }

    QStringList TableRows() const {
        QStringList rows;
        // The rows are the mean and the lucks of 50, 90 and 99 %, the columns mobs, minutes and
        // kk. Three empty cells joined by spaces make a text of two spaces, which is what tests
        // compare a blank table with.
        for (int row = 0; row < 4; ++row) {
            rows << QStringList{Cell(row, 0), Cell(row, 1), Cell(row, 2)}.join(QLatin1Char(' '));
        }
        return rows;
    }

    // The level-995 row at 41 a minute, with the chance typed as 0,46 %.
    void OpenForLevel995() {
        Calculate(QStringLiteral("41"));
        ChooseLuckOnLine(QStringLiteral("шанс 0.46% | мобы 10906 |"));
        // The row itself fills in 50/10906, which the report rounds to 0.46 %. With the rounded
        // chance the mean is 50 / 0.0046 = 10870 mobs instead of 10906, and the tests that start
        // here expect 10870.
        Luck("EdChance").setText(QStringLiteral("0,46"));
    }

    QString Cell(int row, int column) const {
        const QTableWidgetItem* item = Table().item(row, column);
        // The table may have no item where nothing is shown; such a cell counts as empty text.
        return item == nullptr ? QString() : item->text();
    }

    void Calculate(const QString& rate) {
        // Written into the spin box's inner line edit, as text; the click on the button then makes
        // the report from it.
        program_->rateField().findChild<QLineEdit*>()->setText(rate);
        QTest::mouseClick(&program_->generateButton(), Qt::LeftButton);
    }

    // Opens the report's context menu on the line that starts with `line`,
    // checks it, and chooses "Удача…" in it.
    void ChooseLuckOnLine(const QString& line) {
        QPlainTextEdit& report = program_->report();
        const QTextBlock block = report.document()->find(line).block();
        // When nothing matches, find gives a null cursor and its block is not valid, so a report
        // whose wording or numbers have changed stops here with the line looked for.
        QVERIFY2(block.isValid(), qPrintable(line));
        QTextCursor cursor(block);
        report.setTextCursor(cursor);
        // cursorRect answers in the viewport's coordinates, so the line has to be scrolled into
        // view before its position can be used for the mouse event.
        report.ensureCursorVisible();
        const QPoint position = report.cursorRect(cursor).center();

        // A QVERIFY that fails inside the lambda leaves the lambda and not the test, so this flag
        // tells afterwards whether it got as far as choosing the item.
        bool chosen = false;
        // The menu runs an event loop of its own inside sendEvent, so this has to be queued
        // beforehand; it runs once that loop is going and the menu is up.
        QTimer::singleShot(0, [&chosen] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu != nullptr);
            QAction* luck = nullptr;
            for (QAction* action : menu->actions()) {
                if (action->text() == QStringLiteral("Удача…")) {
                    luck = action;
                }
            }
            QVERIFY(luck != nullptr);
            QVERIFY(!luck->shortcut().isEmpty()); // shown beside the item
            QVERIFY(menu->actions().size() > 2);  // the standard editing items stay
            chosen = true;
            luck->trigger();
            // Triggering the action from code does not close the menu, and sendEvent would not
            // return while the menu's loop goes on.
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, position,
                                report.viewport()->mapToGlobal(position));
        QApplication::sendEvent(report.viewport(), &event);
        QVERIFY(chosen);
    }

private slots:
    void init() {
        program_ = std::make_unique<Program>();
        program_->FmTallowick.show();
        // Waits for the window to be active and not just on screen, because the Ctrl+L shortcut in
        // several tests works only in an active window.
        QVERIFY(QTest::qWaitForWindowActive(&program_->FmTallowick));
    }
    void cleanup() { program_.reset(); }

    void theFormAndTheFieldsListAgree() {
        // Compares the real window's form with the list of fields; an empty list of mismatches
        // means that neither has something the other lacks.
        QCOMPARE(ui::ReadLuckForm(program_->FmLuck).mismatches, QStringList());
    }

    // A form that disagrees with the list is said, never thrown at the
    // player's click.
    void aFormThatDisagreesWithTheListIsSaidNotThrown() {
        // A form made by hand with three fields: one marked with a name the list does not have,
        // one with a known name but no label for it, and the rate, which has both name and label.
        QWidget form;
        auto* unknown = new QLineEdit(&form);
        unknown->setObjectName(QStringLiteral("EdUnknown"));
        unknown->setProperty("luckField", QStringLiteral("no-such-field"));
        auto* uncaptioned = new QLineEdit(&form);
        uncaptioned->setProperty("luckField", QStringLiteral("chance"));
        auto* rate = new QLineEdit(&form);
        rate->setProperty("luckField", QStringLiteral("rate"));
        (new QLabel(&form))->setBuddy(rate);
        ui::LuckForm read;
        try {
            read = ui::ReadLuckForm(form);
        } catch (const std::exception& error) {
            // Turns an exception into a failure of this test that carries its text, where one left
            // uncaught would end the run.
            QFAIL(error.what());
        }
        // Of the three fields the rate alone is usable: the chance is in the list, but without a
        // caption it is left out too.
        QCOMPARE(read.fields.size(), std::size_t{1});
        QCOMPARE(read.fields.front().widget, rate);
        QVERIFY(read.mismatches.contains(QStringLiteral(
            "EdUnknown is marked as the field \"no-such-field\", which the list lacks")));
        QVERIFY(read.mismatches.contains(QStringLiteral("the field \"chance\" has no caption")));
        // No widget here is marked as the evening field, so its absence has to be told as well,
        // while the rate, which is present, is not reported missing.
        QVERIFY(read.mismatches.contains(QStringLiteral("the form lacks the field \"evening\"")));
        QVERIFY(!read.mismatches.contains(QStringLiteral("the form lacks the field \"rate\"")));
    }

    void aComputationThatThrowsIsShownOnTheMessageLineAndTheWindowGoesOn() {
        OpenForLevel995();
        // Shows that the real computation filled the table, so the blank one further down comes
        // from the exception.
        QCOMPARE(Cell(0, 0), QStringLiteral("10870"));
        program_->FmLuck.UseComputation(
            [](const luck::LuckFieldTexts&, const std::string&) -> luck::LuckReadout {
                throw std::overflow_error("Error in function boost::math::ibeta");
            });
        // Changing a field is what sets off a computation with the function just put in place.
        Luck("EdRate").setText(QStringLiteral("42"));
        // The exception's own text reaches the message line, with a full stop added, although it
        // was thrown away from the GUI thread.
        QCOMPARE(Message(), QStringLiteral("Error in function boost::math::ibeta."));
        QCOMPARE(Standing(), QString());
        // The results of the computation before must not stay beside the message, where they would
        // pass for those of the new fields.
        QCOMPARE(TableRows(), QStringList(4, QStringLiteral("  ")));
        QVERIFY(Curve().isEmpty());

        program_->FmLuck.UseComputation(
            [](const luck::LuckFieldTexts&, const std::string&) -> luck::LuckReadout { throw 42; });
        Luck("EdRate").setText(QStringLiteral("43"));
        // A thrown int is no std::exception and has no text to show, so a fixed sentence stands in
        // for it.
        QCOMPARE(Message(), QStringLiteral("Unknown error."));

        program_->FmLuck.UseComputation(luck::ReadOutLuck);
        Luck("EdRate").setText(QStringLiteral("41"));
        QCOMPARE(Message(), QString());
        // With the real function and the rate of 41 back, the same table returns: two exceptions
        // have left the window able to compute.
        QCOMPARE(Cell(0, 0), QStringLiteral("10870"));
    }

    void keystrokesWhileItComputesCoalesceAndOnlyTheNewestIsShown() {
        OpenForLevel995();
        QCOMPARE(Message(), QString()); // nothing is computing now
        // Counted off the GUI thread and read on this one, hence atomic.
        std::atomic<int> computed{0};
        program_->FmLuck.UseComputation(
            [&computed](const luck::LuckFieldTexts& fields, const std::string&) {
                ++computed;
                // Long enough for the loop below to set all four texts while the first computation
                // is still running.
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                luck::LuckReadout view;
                // Puts the chance it was given into the message, so the text shown at the end
                // tells which computation it came from.
                view.message = "chance " + fields[luck::LuckField::Chance];
                return view;
            });
        for (const char* chance : {"1", "12", "123", "1234"}) {
            // FieldNow and not Luck, which would wait for each computation to end, so that no two
            // changes would ever meet.
            FieldNow("EdChance").setText(QString::fromLatin1(chance));
        }
        // Has to be asked before Message, which waits until nothing is computing.
        QVERIFY(program_->FmLuck.IsComputing());
        QCOMPARE(Message(), QStringLiteral("chance 1234"));
        // The first, while the others were typed; then only the newest.
        QCOMPARE(computed.load(), 2);
    }

    void opensFilledFromTheReportRowItWasOpenedOn() {
        Calculate(QStringLiteral("41"));
        // Level 995, 50 materials; 1330 kk is 266 minutes, 10906 mobs.
        ChooseLuckOnLine(QStringLiteral("шанс 0.46% | мобы 10906 |"));
        QVERIFY(program_->FmLuck.isVisible());
        // The chance is filled in as the fraction of materials over mobs and not as the rounded
        // 0.46 %, so the mean comes back as exactly 10906.
        QCOMPARE(Luck("EdChance").text(), QStringLiteral("50/10906"));
        QCOMPARE(Luck("EdMaterials").text(), QStringLiteral("50"));
        QCOMPARE(Luck<QComboBox>("CbLevel").currentText(), QStringLiteral("995"));
        QCOMPARE(Luck("EdRate").text(), QStringLiteral("41"));
        QCOMPARE(Luck("EdIncome").text(), QStringLiteral("5"));
        QCOMPARE(Message(), QString());
        // The row's own mobs, minutes and kk come back as the mean.
        QCOMPARE(Cell(0, 0), QStringLiteral("10906"));
        QCOMPARE(Cell(0, 1), QStringLiteral("266.0"));
        QCOMPARE(Cell(0, 2), QStringLiteral("1330"));
    }

    void aNegativeRateRowFillsTheFieldsAndShowsTheMessage() {
        Calculate(QStringLiteral("-41"));
        // At -41 a minute the report's mobs are negative too: 7 / -41 is -17.07 %. Such a row
        // still fills the fields, and it is then the message about the chance that explains the
        // empty table.
        ChooseLuckOnLine(QStringLiteral("шанс -17.07% | мобы -41 |"));
        QCOMPARE(Luck("EdChance").text(), QStringLiteral("7/-41"));
        QCOMPARE(Luck("EdRate").text(), QStringLiteral("-41"));
        QVERIFY(Message().startsWith(QStringLiteral("Шанс")));
        QCOMPARE(Cell(0, 0), QString());
    }

    void openedElsewhereItKeepsItsValuesAndFirstTakesTheMainRate() {
        Calculate(QStringLiteral("60"));
        ChooseLuckOnLine(QStringLiteral("В основе")); // not a row
        // A line that is no row gives nothing to fill in, so at this first opening the rate is the
        // main window's 60.
        QCOMPARE(Luck("EdRate").text(), QStringLiteral("60"));
        QCOMPARE(Luck("EdIncome").text(), QStringLiteral("5"));
        Luck("EdChance").setText(QStringLiteral("1/250"));
        program_->FmLuck.close();
        QVERIFY(!program_->FmLuck.isVisible());

        // The main window's rate goes on to 70, but the luck window must still show the 60 it took
        // at its first opening.
        program_->rateField().findChild<QLineEdit*>()->setText(QStringLiteral("70"));
        program_->FmTallowick.activateWindow();
        // The shortcut needs the main window active again once the luck window has closed, so the
        // key waits for that.
        QVERIFY(QTest::qWaitForWindowActive(&program_->FmTallowick));
        QTest::keyClick(&program_->FmTallowick, Qt::Key_L, Qt::ControlModifier);
        QVERIFY(program_->FmLuck.isVisible());
        QCOMPARE(Luck("EdChance").text(), QStringLiteral("1/250"));
        QCOMPARE(Luck("EdRate").text(), QStringLiteral("60"));
    }

    void oneWindowThatIsNeverModal() {
        // The second press comes when the luck window is already open and must not make another.
        for (int open = 0; open < 2; ++open) {
            QTest::keyClick(&program_->FmTallowick, Qt::Key_L, Qt::ControlModifier);
        }
        int luckWindows = 0;
        for (QWidget* window : QApplication::topLevelWidgets()) {
            // Adds 1 for each visible window of this type; a hidden one is not counted.
            luckWindows += qobject_cast<ui::TFmLuck*>(window) != nullptr && window->isVisible();
        }
        QCOMPARE(luckWindows, 1);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(program_->FmLuck.windowTitle(), QStringLiteral("Удача"));
    }

    void centredOverTheMainWindowAtFirstShowThenStaysWherePut() {
        // In the corner of the screen, centring a window larger than the main one would put part
        // of it off the screen, which the checks below have to allow for.
        program_->FmTallowick.move(0, 0);
        QTest::keyClick(&program_->FmTallowick, Qt::Key_L, Qt::ControlModifier);
        QVERIFY(QTest::qWaitForWindowExposed(&program_->FmLuck));
        const QRect main = program_->FmTallowick.frameGeometry();
        const QRect luck = program_->FmLuck.frameGeometry();
        const QRect screen = program_->FmTallowick.screen()->availableGeometry();
        // Either the centres agree to within one pixel, which is what halving odd sizes can cost,
        // or the window was held at the left edge of the screen.
        QVERIFY(qAbs(luck.center().x() - main.center().x()) <= 1 || luck.left() == screen.left());
        QVERIFY2(screen.contains(luck.topLeft()),
                 qPrintable(QStringLiteral("%1,%2").arg(luck.left()).arg(luck.top())));

        // Moved by hand: from now on the window has a place of its own, which closing and opening
        // it must not change back to the centre.
        program_->FmLuck.move(10, 20);
        program_->FmLuck.close();
        program_->FmTallowick.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program_->FmTallowick));
        QTest::keyClick(&program_->FmTallowick, Qt::Key_L, Qt::ControlModifier);
        QVERIFY(QTest::qWaitForWindowExposed(&program_->FmLuck));
        QCOMPARE(program_->FmLuck.pos(), QPoint(10, 20));
    }

    void badInputShowsAMessageNamingTheFieldAndGoodInputComesBack_data() {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("named");
        // Five drops from two mobs would be a chance of 250 %, so a fraction that reads well can
        // still be refused.
        QTest::newRow("odds over one")
            << QByteArray("EdChance") << QStringLiteral("5/2") << QStringLiteral("Шанс");
        QTest::newRow("exponent") << QByteArray("EdChance") << QStringLiteral("1e-3")
                                  << QStringLiteral("Шанс");
        // Well formed and above zero, but still refused, and with words of its own instead of the
        // ones for text that is no chance.
        QTest::newRow("too small")
            << QByteArray("EdChance") << QStringLiteral("1/100000000000000000000")
            << QStringLiteral("Шанс слишком мал");
        QTest::newRow("no materials")
            << QByteArray("EdMaterials") << QStringLiteral("0") << QStringLiteral("Материалов");
        QTest::newRow("rate zero")
            << QByteArray("EdRate") << QStringLiteral("0") << QStringLiteral("Мобов в минуту");
        QTest::newRow("no income")
            << QByteArray("EdIncome") << QStringLiteral("") << QStringLiteral("Доход");
    }

    void badInputShowsAMessageNamingTheFieldAndGoodInputComesBack() {
        QFETCH(QByteArray, field);
        QFETCH(QString, text);
        QFETCH(QString, named);
        Calculate(QStringLiteral("41"));
        ChooseLuckOnLine(QStringLiteral("шанс 0.46% | мобы 10906 |"));
        QVERIFY(Table().item(0, 0) != nullptr);
        QLineEdit& edit = Luck(field.constData());
        // Remembered so that the end of the test can type back exactly what the report row had
        // filled in.
        const QString good = edit.text();

        edit.selectAll();
        // Typed key by key over the selected text, so the window also meets the unfinished texts
        // in between.
        QTest::keyClicks(&edit, text);
        // For an empty text keyClicks sends no key and the old value would stay selected, so
        // Delete does the clearing.
        if (text.isEmpty()) {
            QTest::keyClick(&edit, Qt::Key_Delete);
        }
        QCOMPARE(edit.text(), text); // kept as typed
        // Messages begin with the caption of the field they are about, so the start alone is
        // compared.
        QVERIFY2(Message().startsWith(named), qPrintable(Message()));
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 3; ++column) {
                QCOMPARE(Cell(row, column), QString());
            }
        }
        // The picture has to go blank together with the table, curve and marks alike.
        QVERIFY(Curve().isEmpty());
        QVERIFY(Marks().empty());

        edit.selectAll();
        QTest::keyClicks(&edit, good);
        // Typing the good text back is enough to clear the message and bring table and curve back.
        QCOMPARE(Message(), QString());
        QCOMPARE(Cell(0, 0), QStringLiteral("10906"));
        QCOMPARE(Curve().size(), 121);
    }

    void standingFieldsChangeTheTableToWhatIsLeft() {
        OpenForLevel995();
        // The first row is 50 / 0.0046 = 10870 mobs, at 41 a minute 265.1 minutes, at 5 kk a
        // minute 1326 kk; the others are for the lucks of 50, 90 and 99 %.
        const QStringList whole{
            QStringLiteral("10870 265.1 1326"), QStringLiteral("10797 263.3 1317"),
            QStringLiteral("12876 314.0 1570"), QStringLiteral("14753 359.8 1799")};
        QCOMPARE(TableRows(), whole);
        QCOMPARE(Luck("EdKilled").text(), QString()); // not started
        QCOMPARE(Standing(), QString());
        // Kept for a comparison below: with part of the materials in hand the time axis has to end
        // sooner.
        const double wholeEnd = Minutes().to;

        Luck("EdKilled").setText(QStringLiteral("9000"));
        Luck("EdCollected").setText(QStringLiteral("30"));
        QCOMPARE(Message(), QString());
        QCOMPARE(Standing(), QStringLiteral("Больше собрали бы 96.0% игроков, осталось 20."));
        // 20 materials left: 20 / 0.0046 = 4347.8 mobs on average.
        QCOMPARE(TableRows(),
                 QStringList({QStringLiteral("4348 106.0 530"), QStringLiteral("4276 104.3 521"),
                              QStringLiteral("5628 137.3 686"), QStringLiteral("6917 168.7 844")}));
        // The picture's 99 % mark follows the table's last row: 6917 mobs at 41 a minute are about
        // 168.7 minutes.
        QCOMPARE(Marks().at(3).at.x(), 6917.0 / 41.0);
        QVERIFY(Minutes().to < wholeEnd);

        Luck("EdCollected").setText(QStringLiteral("50"));
        // With all 50 collected there is nothing left to farm, so the standing is still told while
        // table and curve are empty.
        QCOMPARE(Standing(), QStringLiteral("Больше собрали бы 8.2% игроков, всё собрано."));
        QCOMPARE(TableRows(), QStringList(4, QStringLiteral("  ")));
        QVERIFY(Curve().isEmpty());

        // Collected left empty is none: every player with a drop is ahead.
        Luck("EdCollected").clear();
        QCOMPARE(Standing(), QStringLiteral("Больше собрали бы 100.0% игроков, осталось 50."));
        // With nothing collected all 50 are still to come, so the table is the whole one again
        // even though the kills are filled in.
        QCOMPARE(TableRows(), whole);
        Luck("EdKilled").clear();
        QCOMPARE(Standing(), QString());
        QCOMPARE(TableRows(), whole);

        // A report row is a new question.
        Luck("EdKilled").setText(QStringLiteral("9000"));
        Luck("EdCollected").setText(QStringLiteral("30"));
        ChooseLuckOnLine(QStringLiteral("шанс 0.46% | мобы 10906 |"));
        QCOMPARE(Luck("EdKilled").text(), QString());
        QCOMPARE(Luck("EdCollected").text(), QString());
        QCOMPARE(Standing(), QString());
        // The row has also put its own fraction back in place of the typed 0,46, so the mean is
        // 10906 again and not 10870.
        QCOMPARE(Cell(0, 0), QStringLiteral("10906"));
    }

    void intervalFollowsTheCountsEvenWithoutAChance() {
        OpenForLevel995();
        // No kills are entered yet, so there is nothing to estimate a chance from.
        QCOMPARE(Interval(), QString());
        Luck("EdKilled").setText(QStringLiteral("9000"));
        Luck("EdCollected").setText(QStringLiteral("30"));
        // Worked apart from the program: 0,22500817 % to 0,47551486 %.
        const QString interval = QStringLiteral("По вашим мобам шанс от 0.225% до 0.476% (95%).");
        // The interval comes from the counts alone: 30 from 9000 is 0.333 %, which lies inside it.
        QCOMPARE(Interval(), interval);
        QVERIFY(Luck<QLabel>("LblInterval").geometry().top() >=
                Luck<QLabel>("LblStanding").geometry().bottom());
        // The chance being typed again: its message, and the interval stays.
        Luck("EdChance").clear();
        QVERIFY(Message().startsWith(QStringLiteral("Шанс:")));
        QCOMPARE(Interval(), interval);
        Luck("EdKilled").setText(QStringLiteral("0"));
        // No kills say nothing about the chance, so zero gives no interval, just as an empty field
        // does.
        QCOMPARE(Interval(), QString());
    }

    void decisionsFollowTheFieldsUnderTheIntervalAndAreHeard() {
        OpenForLevel995();
        Luck("EdKilled").setText(QStringLiteral("9000"));
        Luck("EdCollected").setText(QStringLiteral("30"));
        // Neither a price nor an evening's length is entered, so both lines have to be empty
        // although the rest of the farm is known.
        QCOMPARE(Luck<QLabel>("LblFarmOrBuy").text(), QString());
        QCOMPARE(Luck<QLabel>("LblEveningChance").text(), QString());
        // Farming costs 5 kk a minute for 41 mobs, so at 15 kk a material it pays above 5 / (41 x
        // 15) = 0.81301 %. The line shows 0.814, rounded up, so that a chance above the figure
        // shown is indeed above the limit.
        Luck("EdPrice").setText(QStringLiteral("15"));
        // An evening of 120 minutes is 120 x 41 = 4920 mobs: the 4276 for a luck of 50 % fit into
        // one, while 5628 and 6917 need a second, hence 1, 2 and 2 evenings.
        Luck("EdEveningMinutes").setText(QStringLiteral("120"));
        // Worked apart from the program: 20 left, 300 kk bought against
        // 4348 mobs' 530 kk; 500 / 615 = 0,81301 %; all 20 in 4920 kills
        // with 73,8946 % (mpmath); 4276, 5628 and 6917 mobs for the lucks.
        const std::pair<const char*, QString> lines[] = {
            {"LblFarmOrBuy",
             QStringLiteral("Купить 20 по 15кк: 300кк, фарм в среднем: 530кк — выгоднее купить.")},
            {"LblBreakEven", QStringLiteral("Фарм выгоднее при шансе выше 0.814%.")},
            {"LblEveningChance", QStringLiteral("За вечер в 120 мин всё с шансом 73.9%.")},
            {"LblEvenings", QStringLiteral("Вечеров с удачей 50%: 1, 90%: 2, 99%: 2.")},
        };
        // The lines are checked from the top down, each against the one before it, beginning with
        // the interval's.
        const QLabel* above = &Luck<QLabel>("LblInterval");
        for (const auto& [name, text] : lines) {
            const QLabel& line = Luck<QLabel>(name);
            QCOMPARE(line.text(), text);
            QVERIFY2(line.geometry().top() >= above->geometry().bottom(), name);
            QAccessibleInterface* heard =
                QAccessible::queryAccessibleInterface(const_cast<QLabel*>(&line));
            QVERIFY(heard != nullptr);
            // What a screen reader is told has to be the sentence on the screen, and the label
            // gets it anew whenever its text changes.
            QCOMPARE(heard->text(QAccessible::Name), text);
            above = &line;
        }
        QVERIFY(Luck<QTableWidget>("TblLuck").geometry().top() >= above->geometry().bottom());
        // Everything collected: nothing to buy or farm.
        Luck("EdCollected").setText(QStringLiteral("50"));
        // The price and the evening are still filled in, so it is the lack of remaining materials
        // that empties these lines.
        for (const auto& [name, text] : lines) {
            QCOMPARE(Luck<QLabel>(name).text(), QString());
        }
    }

    void aPriceOrAnEveningItCannotUseIsNamedWhileTheRestStays_data() {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Names the line that does not need the broken field: a bad price leaves the evening's
        // chance, and a bad evening leaves the choice between farming and buying.
        QTest::addColumn<QByteArray>("staying");
        const QString price = QStringLiteral(
            "Цена материала: нужно число кк больше 0 и не больше 1000000000000, например 15 или "
            "0,5.");
        const QString evening = QStringLiteral("Минут за вечер: нужно целое число от 1 до 1440.");
        QTest::newRow("price zero") << QByteArray("EdPrice") << QStringLiteral("0") << price
                                    << QByteArray("LblEveningChance");
        QTest::newRow("price with its unit") << QByteArray("EdPrice") << QStringLiteral("15kk")
                                             << price << QByteArray("LblEveningChance");
        // A day has 1440 minutes, so this is the first length beyond the limit.
        QTest::newRow("evening of a day and more")
            << QByteArray("EdEveningMinutes") << QStringLiteral("1441") << evening
            << QByteArray("LblFarmOrBuy");
        QTest::newRow("evening with decimals")
            << QByteArray("EdEveningMinutes") << QStringLiteral("90,5") << evening
            << QByteArray("LblFarmOrBuy");
    }

    void aPriceOrAnEveningItCannotUseIsNamedWhileTheRestStays() {
        QFETCH(QByteArray, field);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QByteArray, staying);
        OpenForLevel995();
        Luck("EdPrice").setText(QStringLiteral("15"));
        Luck("EdEveningMinutes").setText(QStringLiteral("120"));
        QCOMPARE(Message(), QString());
        // Selected first, so that the keys typed next replace the good value instead of adding to
        // it.
        Luck(field.constData()).selectAll();
        QTest::keyClicks(&Luck(field.constData()), text);
        QCOMPARE(Message(), message);
        // Unlike a bad chance or rate, a bad price or evening must not blank the table and the
        // curve, which do not depend on it.
        QCOMPARE(Cell(0, 0), QStringLiteral("10870"));
        QVERIFY(!Curve().isEmpty());
        QVERIFY(!Luck<QLabel>(staying.constData()).text().isEmpty());
        // Emptied, it asks for nothing, and says nothing.
        Luck(field.constData()).clear();
        QCOMPARE(Message(), QString());
    }

    void fieldsAreTheLuckLibrarysListWithItsCaptionsAndStartingTexts() {
        // Starts without any settings, since a kept text would take the place of the starting one.
        StartOn(std::nullopt);
        for (const luck::LuckFieldInfo& info : luck::LuckFields()) {
            QWidget* field = nullptr;
            for (QWidget* each : program_->FmLuck.findChildren<QWidget*>()) {
                if (each->property("luckField").toString() == QString::fromStdString(info.name)) {
                    // Goes on through all widgets after a match, so two widgets marked as the same
                    // field are caught here.
                    QVERIFY2(field == nullptr, info.name.c_str());
                    field = each;
                }
            }
            QVERIFY2(field != nullptr, info.name.c_str());
            QStringList captions;
            for (const QLabel* label : program_->FmLuck.findChildren<QLabel*>()) {
                // A caption belongs to its field by being the label's buddy. The whole list is
                // compared afterwards, so a second label for the same field fails as well as none.
                if (label->buddy() == field) {
                    captions << label->text();
                }
            }
            QCOMPARE(captions, QStringList{QString::fromStdString(info.caption)});
            // The texts are shown either in a line edit or, for the level, in a combo box, and
            // each has its own way to be read.
            if (auto* edit = qobject_cast<QLineEdit*>(field)) {
                QCOMPARE(edit->text(), QString::fromStdString(info.startingText));
            } else {
                QCOMPARE(qobject_cast<QComboBox*>(field)->currentText(),
                         QString::fromStdString(info.startingText));
            }
        }
    }

    // The fields as the window shows them, for comparing two runs.
    QStringList FieldTexts() const {
        QStringList texts;
        for (const char* name : {"EdChance", "EdMaterials", "EdRate", "EdIncome", "EdKilled",
                                 "EdCollected", "EdPrice", "EdEveningMinutes"}) {
            texts << Luck(name).text();
        }
        // The level goes last, which is why a test can take typed.last() for it.
        return texts << Luck<QComboBox>("CbLevel").currentText();
    }

    // The program ended (its last changes kept) and started again on the
    // same settings.
    void StartAgain() {
        // The old program has to end before the new one starts, because its last changes are
        // written as it closes. An assignment alone would build the new program first, and it
        // would read the file too early.
        program_.reset();
        program_ = std::make_unique<Program>(keptFolder_.filePath(QStringLiteral("kept.ini")));
    }

    // A program started on settings that hold `contents`, or none.
    void StartOn(const std::optional<QByteArray>& contents) {
        // Ended before the file is removed, or what it keeps as it closes could put the file back.
        program_.reset();
        const QString file = keptFolder_.filePath(QStringLiteral("kept.ini"));
        // Clears the path whatever stands there: this takes away a file, and the next line a
        // folder, such as the one settingsThatCannotBeReadGiveTheDefaults makes.
        QFile::remove(file);
        QDir(file).removeRecursively();
        if (contents) {
            // The file closes, and its contents reach the disk, at the end of this block, before
            // StartAgain lets a program read it.
            QFile kept(file);
            QVERIFY(kept.open(QIODevice::WriteOnly));
            kept.write(*contents);
        }
        StartAgain();
    }

    void farmComesBackAfterTheProgramIsStartedAgain() {
        StartOn(std::nullopt);
        program_->FmLuck.ShowFor(std::nullopt, QStringLiteral("41"));
        QVERIFY(QTest::qWaitForWindowExposed(&program_->FmLuck));
        Luck("EdChance").setText(QStringLiteral("1/250"));
        Luck("EdMaterials").setText(QStringLiteral("3"));
        Luck<QComboBox>("CbLevel").setCurrentIndex(0); // as typing the count does
        Luck("EdRate").setText(QStringLiteral("60"));
        Luck("EdIncome").setText(QStringLiteral("8"));
        Luck("EdKilled").setText(QStringLiteral("500"));
        Luck("EdCollected").setText(QStringLiteral("1"));
        Luck("EdPrice").setText(QStringLiteral("2,5"));
        Luck("EdEveningMinutes").setText(QStringLiteral("90"));
        // Taken from the window and not from the texts typed above, so it is also what the window
        // must show after the restart.
        const QStringList typed = FieldTexts();
        // Entry 0 of the level list, for a count of materials that belongs to no level; it has to
        // be kept like any other choice.
        QCOMPARE(typed.last(), QStringLiteral("свой"));
        // Kept a moment after the last change, with the window still open.
        QTRY_COMPARE_WITH_TIMEOUT(KeptInFile("evening"), QStringLiteral("90"), 5000);
        StartAgain();
        QCOMPARE(FieldTexts(), typed);
        // A kept rate wins over the main window's; the main window starts as ever.
        program_->FmLuck.ShowFor(std::nullopt, QStringLiteral("41"));
        QCOMPARE(Luck("EdRate").text(), QStringLiteral("60"));
        QCOMPARE(program_->rateField().value(), 41);
        QVERIFY(program_->report().toPlainText().isEmpty());
        // A row still fills from itself.
        OpenForLevel995();
        QCOMPARE(Luck<QComboBox>("CbLevel").currentText(), QStringLiteral("995"));
        // The restored farm had 500 kills, which a report row clears along with the collected
        // count.
        QCOMPARE(Luck("EdKilled").text(), QString());
        // Closing keeps at once.
        program_->FmLuck.close();
        StartAgain();
        QCOMPARE(Luck<QComboBox>("CbLevel").currentText(), QStringLiteral("995"));
        QCOMPARE(Luck("EdChance").text(), QStringLiteral("0,46"));
    }

    void aRowOfTheLevelAlreadyChosenIsKeptLikeAnythingTyped() {
        StartOn(std::nullopt);
        Calculate(QStringLiteral("41"));
        // Level 110 needs 7 materials: 41 mobs for 5 kk, 82 for 10 kk.
        ChooseLuckOnLine(QStringLiteral("шанс 17.07% | мобы 41 |"));
        // Waits until the first row is in the file, so that what the file shows later can only
        // come from the second.
        QTRY_COMPARE_WITH_TIMEOUT(KeptInFile("chance"), QStringLiteral("7/41"), 5000);
        // Both rows are of level 110, so the level box does not change this time; the new chance
        // has to be enough to have the farm kept.
        ChooseLuckOnLine(QStringLiteral("шанс 8.54% | мобы 82 |"));
        QCOMPARE(Luck<QComboBox>("CbLevel").currentText(), QStringLiteral("110"));
        QTRY_COMPARE_WITH_TIMEOUT(KeptInFile("chance"), QStringLiteral("7/82"), 5000);
        program_->FmLuck.close();
        StartAgain();
        QCOMPARE(Luck("EdChance").text(), QStringLiteral("7/82"));
    }

    void aFarmThatCannotBeKeptIsSaidOnce() {
        // A file where the settings' folder should be: nothing can be written.
        QFile blocker(keptFolder_.filePath(QStringLiteral("not-a-folder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        program_ = std::make_unique<Program>(blocker.fileName() + QStringLiteral("/kept.ini"));
        program_->FmLuck.ShowFor(std::nullopt, QStringLiteral("41"));
        QVERIFY(QTest::qWaitForWindowExposed(&program_->FmLuck));
        // The view of the edit comes only after the farm failed to be kept:
        // what was said stays said.
        std::atomic<bool> answer{false};
        // Releases the computation below even when a check fails and leaves the test early, for it
        // would otherwise go on waiting.
        const auto answerAtLast = qScopeGuard([&answer] { answer = true; });
        program_->FmLuck.UseComputation(
            [&answer](const luck::LuckFieldTexts& fields, const std::string& separator) {
                while (!answer) {
                    // Holds the view back until the test allows it, while the GUI thread is free
                    // to try to keep the farm and say that it failed.
                    std::this_thread::sleep_for(std::chrono::milliseconds(1));
                }
                return luck::ReadOutLuck(fields, separator);
            });
        FieldNow("EdChance").setText(QStringLiteral("1/250"));
        const QString said = QStringLiteral("Поля не сохранены: не удалось записать %1.")
                                 .arg(program_->settingsFile);
        // Found directly, because Luck would wait for the very computation that is being held
        // back.
        QLabel& messageNow = *program_->FmLuck.findChild<QLabel*>(QStringLiteral("LblMessage"));
        QTRY_COMPARE_WITH_TIMEOUT(messageNow.text(), said, 5000);
        answer = true;
        // Message waits until the released view is shown, and that view must not wipe out the
        // sentence about the failure.
        QCOMPARE(Message(), said);
        program_->FmLuck.UseComputation(luck::ReadOutLuck);
        // The table and the view go on; the next failure is not said again.
        QCOMPARE(Cell(0, 0), QStringLiteral("1750"));
        Luck("EdChance").setText(QStringLiteral("1/100"));
        QCOMPARE(Message(), QString());
        program_->FmLuck.close(); // keeps, and fails, at once
        QCOMPARE(Message(), QString());
        // Nothing was written in place of the settings either: the path still leads through a
        // file, not a folder.
        QVERIFY(!QFileInfo::exists(program_->settingsFile));
    }

    void brokenSettingsGiveTheDefaultsAndAreReplaced_data() {
        QTest::addColumn<QByteArray>("contents");
        // The chance is whole, but the next line breaks off inside its key, so the materials have
        // to get their starting text.
        QTest::newRow("cut off") << QByteArray("[luck]\nchance=1/2\nmater");
        QTest::newRow("garbage") << QByteArrayLiteral(
            "\x00\xff\xfe[[[=\n\x01\x02 luck/chance\x00=");
        QTest::newRow("a list, not text") << QByteArray("[luck]\nchance=1, 2, 3\n");
        // QSettings turns the \n inside the quotes into a real line break, which a one-line field
        // cannot take as it is.
        QTest::newRow("a line break") << QByteArray("[luck]\nchance=\"1/2\\n3\"\n");
        QTest::newRow("too long") << QByteArray("[luck]\nchance=") + QByteArray(40000, '1') + "\n";
        // A well-formed value that matches no entry of the level list.
        QTest::newRow("a level not in the list") << QByteArray("[luck]\nlevel=123\n");
    }

    void brokenSettingsGiveTheDefaultsAndAreReplaced() {
        QFETCH(QByteArray, contents);
        StartOn(contents);
        // The rows differ in what they leave in the chance, so it is checked for what must not be
        // there: the line break and the 40000 characters. The other fields get their starting
        // texts in each row.
        QVERIFY(Luck("EdChance").text() != QStringLiteral("1/2\n3"));
        QVERIFY(Luck("EdChance").text().size() < 40000);
        QCOMPARE(Luck("EdMaterials").text(), QStringLiteral("7"));
        QCOMPARE(Luck<QComboBox>("CbLevel").currentText(), QStringLiteral("110"));
        QCOMPARE(Luck("EdIncome").text(), QStringLiteral("5"));
        // The next change is kept, and read back.
        Luck("EdChance").setText(QStringLiteral("1/250"));
        // Closing the window writes the change at once, over the broken contents; reading it back
        // shows that they are gone.
        program_->FmLuck.close();
        StartAgain();
        QCOMPARE(Luck("EdChance").text(), QStringLiteral("1/250"));
    }

    void aKeptValueOutOfRangeIsShownAsIfTyped() {
        StartOn(QByteArray(
            "[luck]\nchance=1/250\nmaterials=999999\nlevel=\xd1\x81\xd0\xb2\xd0\xbe\xd0\xb9\n"));
        // The number reads well and is merely too large, so it is shown as it was kept, with the
        // message that typing it would give, and is not replaced by the starting text.
        QCOMPARE(Luck("EdMaterials").text(), QStringLiteral("999999"));
        QCOMPARE(Message(), QStringLiteral("Материалов: нужно целое число от 1 до 100000."));
    }

    void settingsThatCannotBeReadGiveTheDefaults() {
        // A folder where the file should be: nothing to read, nothing to replace.
        StartOn(std::nullopt);
        // Makes a folder under the very name of the settings file, which the program can neither
        // read as settings nor write over.
        QVERIFY(QDir().mkpath(program_->settingsFile));
        // StartAgain and not StartOn, which would clear the folder away.
        StartAgain();
        QCOMPARE(Luck("EdMaterials").text(), QStringLiteral("7"));
        Luck("EdChance").setText(QStringLiteral("1/250"));
        StartAgain();
        QVERIFY(QFileInfo(program_->settingsFile).isDir());
        // The chance typed before the restart could not be kept, so the field is empty again,
        // while the folder has been left in place.
        QCOMPARE(Luck("EdChance").text(), QString());
    }

    void badStandingShowsTheMessageNamingTheField_data() {
        QTest::addColumn<QString>("killed");
        QTest::addColumn<QString>("collected");
        QTest::addColumn<QString>("named");
        const QString killedField = QStringLiteral("Уже убито мобов");
        const QString collectedField = QStringLiteral("Уже собрано");
        QTest::newRow("negative kills") << QStringLiteral("-1") << QString() << killedField;
        QTest::newRow("kills in words") << QStringLiteral("9k") << QString() << killedField;
        // This is 2^63, one more than a signed 64-bit number can hold; it has to be refused and
        // not wrap round to a negative count.
        QTest::newRow("beyond 2^63 - 1")
            << QStringLiteral("9223372036854775808") << QString() << killedField;
        // Drops without kills make no sense, and the message names the field that is missing, not
        // the one filled in.
        QTest::newRow("collected, kills empty") << QString() << QStringLiteral("3") << killedField;
        QTest::newRow("collected not a number")
            << QStringLiteral("10") << QStringLiteral("3,5") << collectedField;
        // Each mob gives at most one material here, so 11 from 10 is refused, and it is the
        // collected count that is named.
        QTest::newRow("more collected than killed")
            << QStringLiteral("10") << QStringLiteral("11") << collectedField;
    }

    void badStandingShowsTheMessageNamingTheField() {
        QFETCH(QString, killed);
        QFETCH(QString, collected);
        QFETCH(QString, named);
        OpenForLevel995();
        // The report row left both fields empty, so an empty text in the data needs no clearing;
        // keyClicks then sends nothing.
        QTest::keyClicks(&Luck("EdKilled"), killed);
        QTest::keyClicks(&Luck("EdCollected"), collected);
        QCOMPARE(Luck("EdKilled").text(), killed); // kept as typed
        QCOMPARE(Luck("EdCollected").text(), collected);
        QVERIFY2(Message().startsWith(named), qPrintable(Message()));
        QCOMPARE(Standing(), QString());
        QCOMPARE(TableRows(), QStringList(4, QStringLiteral("  ")));
        QVERIFY(Curve().isEmpty());

        // With both fields empty again the farm counts as not started, and the table for all 50
        // materials returns.
        Luck("EdKilled").clear();
        Luck("EdCollected").clear();
        QCOMPARE(Message(), QString());
        QCOMPARE(Cell(0, 0), QStringLiteral("10870"));
    }

    void pictureRunsFromNothingToAllWithEveryPointMarked() {
        program_->FmLuck.ShowFor(std::nullopt, QStringLiteral("41"));
        Luck("EdChance").setText(QStringLiteral("17,07"));
        // Chosen before the count is typed, since picking a level writes its own number of
        // materials.
        Luck<QComboBox>("CbLevel").setCurrentIndex(1);
        Luck("EdMaterials").setText(QStringLiteral("7"));
        QCOMPARE(Cell(3, 0), QStringLiteral("81"));

        const QList<QPointF>& curve = Curve();
        // The ends are compared with a small allowance: the curve starts close to 0 % and ends
        // close to 100 %, which a chance never quite reaches.
        QVERIFY(curve.first().y() < 0.1);
        QVERIFY(curve.last().y() > 99.9);
        QStringList labels;
        for (const Mark& mark : Marks()) {
            labels << mark.label;
        }
        QCOMPARE(labels, QStringList({QStringLiteral("в среднем"), QStringLiteral("удача 50%"),
                                      QStringLiteral("удача 90%"), QStringLiteral("удача 99%")}));
        // The 90 % mark sits at 60 mobs, that is 60 / 41 minutes.
        const QPointF ninety = Marks().at(2).at;
        QCOMPARE(ninety.x(), 60.0 / 41.0);
        // Mobs come whole, so the chance at the mark reaches 90 % or goes slightly past it instead
        // of hitting it exactly.
        QVERIFY(ninety.y() >= 90.0);
        // The mean, 41 mobs, is an upright line up to 100 %.
        QCOMPARE(Marks().front().at, QPointF(1.0, 100.0));
        // The time axis has to go at least as far as the curve's last point, or its end would be
        // cut off.
        QVERIFY(Minutes().to >= curve.last().x());
    }

    void pictureSpansTheRiseWithLabelsInsideAndApart_data() {
        QTest::addColumn<QString>("chance");
        QTest::addColumn<QString>("materials");
        QTest::newRow("one material, 1/250") << QStringLiteral("1/250") << QStringLiteral("1");
        // At 100 % each mob gives a material, so the count is certain and the curve is a step.
        QTest::newRow("one material, certain") << QStringLiteral("100") << QStringLiteral("1");
        QTest::newRow("level 110 row") << QStringLiteral("17,07") << QStringLiteral("7");
        QTest::newRow("level 995 row") << QStringLiteral("50/10906") << QStringLiteral("50");
        QTest::newRow("level 1000, rare") << QStringLiteral("0,07") << QStringLiteral("110");
        QTest::newRow("many, common") << QStringLiteral("50") << QStringLiteral("1000");
        QTest::newRow("most, certain") << QStringLiteral("100") << QStringLiteral("100000");
        // The largest farm in these rows: 100000 / 0.000001 is 10^11 mobs on average, which the
        // axis and the labels have to cope with.
        QTest::newRow("most, rare") << QStringLiteral("0,0001") << QStringLiteral("100000");
    }

    void pictureSpansTheRiseWithLabelsInsideAndApart() {
        QFETCH(QString, chance);
        QFETCH(QString, materials);
        program_->FmLuck.ShowFor(std::nullopt, QStringLiteral("41"));
        QVERIFY(QTest::qWaitForWindowExposed(&program_->FmLuck));
        Luck("EdChance").setText(chance);
        Luck("EdMaterials").setText(materials);
        QCOMPARE(Message(), QString());

        // Most of the picture is where the curve rises, not flat at 0 or 100 %.
        const QList<QPointF>& curve = Curve();
        // Counts the points that lie neither on the floor nor on the ceiling of the picture.
        const auto rising = std::count_if(curve.begin(), curve.end(), [](const QPointF& point) {
            return point.y() >= 0.1 && point.y() <= 99.9;
        });
        // A certain chance is a step, with no rise to show.
        if (chance != QStringLiteral("100")) {
            // At least half of the points: of 121, the size seen in another test, 61 are enough,
            // as 2 x 61 = 122.
            QVERIFY2(rising * 2 >= curve.size(), qPrintable(QString::number(rising)));
            // The picture begins where the chance is still next to nothing, or else at minute 0,
            // as there is nothing earlier to show.
            QVERIFY(curve.first().y() <= 0.1 || Minutes().from == 0);
        }
        QVERIFY(curve.last().y() >= 99.9);

        const QRectF plot = PlotArea();
        const std::vector<QRectF> labels = LabelAreas();
        // Labels and marks are matched by index below, so their numbers have to agree first.
        QCOMPARE(labels.size(), Marks().size());
        for (std::size_t index = 0; index < labels.size(); ++index) {
            QVERIFY2(plot.contains(labels[index]), qPrintable(Marks()[index].label));
            // Starts behind the current label, so each pair is compared once and no label with
            // itself.
            for (std::size_t other = index + 1; other < labels.size(); ++other) {
                QVERIFY2(!labels[index].intersects(labels[other]),
                         qPrintable(Marks()[index].label + QStringLiteral(" / ") +
                                    Marks()[other].label));
            }
        }
    }

    void screenReadersHearLuckInTheMenuEveryTime() {
        Calculate(QStringLiteral("41"));
        QPlainTextEdit& report = program_->report();
        const QPoint position = report.viewport()->rect().center();
        // The second opening is what matters: an item still tied to the first menu would be heard
        // once and then be missing.
        for (int opening = 1; opening <= 2; ++opening) {
            QStringList heard;
            // Queued before the event is sent, as in ChooseLuckOnLine, because the menu keeps
            // sendEvent from returning until it is closed.
            QTimer::singleShot(0, [&heard] {
                auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
                QVERIFY(menu != nullptr);
                QAccessibleInterface* view = QAccessible::queryAccessibleInterface(menu);
                QVERIFY(view != nullptr);
                for (int index = 0; index < view->childCount(); ++index) {
                    QAccessibleInterface* item = view->child(index);
                    // An item of another menu, or of none, is not heard in this one.
                    if (item != nullptr && item->isValid() && item->parent() != nullptr &&
                        item->parent()->object() == menu) {
                        heard << item->text(QAccessible::Name);
                    }
                }
                menu->close();
            });
            QContextMenuEvent event(QContextMenuEvent::Mouse, position,
                                    report.viewport()->mapToGlobal(position));
            QApplication::sendEvent(report.viewport(), &event);
            // Checked outside the lambda, so that an early exit from it, which leaves the list
            // short or empty, fails here with the opening and the items heard.
            QVERIFY2(
                heard.contains(QStringLiteral("Удача…")),
                qPrintable(QStringLiteral("opening %1: %2").arg(opening).arg(heard.join(", "))));
        }
    }

    void pickingALevelSetsItsMaterials() {
        program_->FmLuck.ShowFor(std::nullopt, QStringLiteral("41"));
        auto& level = Luck<QComboBox>("CbLevel");
        level.setFocus();
        const int entry = level.findText(QStringLiteral("1000"));
        // Set by code to the entry before the one wanted, so that the Down key makes the last step
        // and the choice is made by hand.
        level.setCurrentIndex(entry - 1);
        QTest::keyClick(&level, Qt::Key_Down); // as a user would pick it
        QCOMPARE(level.currentText(), QStringLiteral("1000"));
        // The count comes from the level picked; nothing has been typed into this field.
        QCOMPARE(Luck("EdMaterials").text(), QStringLiteral("110"));
        // Typing a count of one's own leaves the level list.
        QTest::keyClicks(&Luck("EdMaterials"), QStringLiteral("0"));
        // Entry 0 stands for a count of one's own, so the list no longer claims level 1000 for a
        // different number of materials.
        QCOMPARE(level.currentIndex(), 0);
    }
};

} // namespace tallowick::test

QTEST_MAIN(tallowick::test::TFmLuckTest)
#include "tfmluck_test.moc"
