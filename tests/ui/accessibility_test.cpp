// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "program_fixture.h"
#include "ui/link_label.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAccessibleValueInterface>
#include <QTest>
#include <climits>
#include <tuple>
#include <type_traits>

namespace tallowick::test {

// Checks what assistive tools and keyboard users get from the real windows: role, name and press
// action of the controls, the order in which Tab visits them, and what following a link does. Each
// test works on a Program built anew by init and destroyed by cleanup, while one URL recorder
// serves them all and is emptied between tests. Widget turns a path into a control and Accessible
// turns that into Qt's accessible interface; key presses go to whatever has the focus, so the
// tests first wait for the right window to become active.
static_assert(std::is_base_of_v<QLabel, ui::LinkLabel>, "a link shows its text as a label does");

// What a screen reader is told about the three windows, and a walk through them
// with the keyboard alone.
class AccessibilityTest : public QObject {
    Q_OBJECT

private:
    // Lives for one test only, from init to cleanup, so that focus and typed text do not carry
    // over into the next.
    std::unique_ptr<Program> program_;
    // Outlives the single tests; the URLs that links open are looked up here.
    UrlRecorder recorder_;

    // Finds a control by a path such as "FmLuck/EdChance": the part before the first slash picks
    // the window, the rest is the control's object name. The diary, farms and pool windows are
    // reached through FmLuck. A window name not listed here ends at FmAbout, so a new window needs
    // its own branch.
    QWidget& Widget(const QString& path) const {
        // "Window/Control", or just "Window" for the window itself.
        const QString window = path.section(u'/', 0, 0);
        const QString control = path.section(u'/', 1);
        // The windows are of different classes, and the casts give the branches of the conditional
        // the one type it needs.
        QWidget* top =
            window == QLatin1String("FmTallowick") ? static_cast<QWidget*>(&program_->FmTallowick)
            : window == QLatin1String("FmLuck")    ? static_cast<QWidget*>(&program_->FmLuck)
            : window == QLatin1String("FmDiary")
                ? static_cast<QWidget*>(&program_->FmLuck.DiaryWindow())
            : window == QLatin1String("FmFarms")
                ? static_cast<QWidget*>(&program_->FmLuck.FarmsWindow())
            : window == QLatin1String("FmPool")
                ? static_cast<QWidget*>(&program_->FmLuck.PoolWindow())
                : static_cast<QWidget*>(&program_->FmAbout);
        // A path without a slash, such as "FmPool", has an empty second section and means the
        // window itself.
        if (control.isEmpty()) {
            return *top;
        }
        // Searches the whole tree below the window, so a control is found however deeply layouts
        // or panels nest it.
        auto* child = top->findChild<QWidget*>(control);
        if (child == nullptr) {
            qFatal("no control %s", qPrintable(path));
        }
        return *child;
    }

    // Qt keeps the interface and frees it along with the widget, so callers must not delete it. A
    // widget without one ends the whole run through qFatal, since a reference leaves no way to
    // return nothing.
    static QAccessibleInterface& Accessible(QWidget& widget) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&widget);
        if (accessible == nullptr) {
            qFatal("%s has no accessible interface", qPrintable(widget.objectName()));
        }
        return *accessible;
    }

    // Null while no window of the program is active, which is why the tests wait for activation
    // before they ask.
    static QWidget* Focused() { return QApplication::focusWidget(); }

    // The receiver is looked up anew at each press, so a second Tab goes to the control the first
    // one moved to, as with a real keyboard.
    void PressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(Focused(), key, modifiers);
    }

    // Waits until the window is active, not merely shown, because a widget has the keyboard focus
    // only inside the active window.
    void ShowAuthors() {
        program_->FmAbout.ShowInFront();
        QVERIFY(QTest::qWaitForWindowActive(&program_->FmAbout));
    }

private slots:
    // Runs once, before the first test, so links are already caught by the recorder when anything
    // is pressed.
    void initTestCase() { recorder_.HandleLinks(); }

    // Runs before each test, and for a test with data before each row, so every row of the big
    // table below gets windows of its own.
    void init() {
        recorder_.urls.clear();
        program_ = std::make_unique<Program>();
        program_->FmTallowick.show();
        // The focus is compared right at the start of some tests, so the main window must be
        // active before they begin.
        QVERIFY(QTest::qWaitForWindowActive(&program_->FmTallowick));
    }
    // Called by Qt Test after a failed test as well, so the windows of one test never stand beside
    // those of the next.
    void cleanup() { program_.reset(); }

    // One row for each control: where it is, the role it must report, the name it must be read out
    // by, and whether it offers a press action. A field has no text of its own to be named by, so
    // its row expects the caption beside it.
    void everyControlIsNamedAsShown_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QAccessible::Role>("role");
        QTest::addColumn<QString>("name"); // empty: the text it shows
        // False both for a control without any actions and for one whose actions do not include a
        // press.
        QTest::addColumn<bool>("pressable");

        QTest::newRow("main window") << QStringLiteral("FmTallowick") << QAccessible::Window
                                     << QStringLiteral("Quenmar - Tallowick") << false;
        QTest::newRow("report") << QStringLiteral("FmTallowick/MMobsCount")
                                << QAccessible::EditableText << QStringLiteral("Отчёт") << false;
        QTest::newRow("calculate") << QStringLiteral("FmTallowick/BtnGenerate")
                                   << QAccessible::Button << QStringLiteral("Расчитать") << true;
        QTest::newRow("authors link") << QStringLiteral("FmTallowick/LblAbout") << QAccessible::Link
                                      << QStringLiteral("Авторы") << true;
        QTest::newRow("rate caption")
            << QStringLiteral("FmTallowick/Label5") << QAccessible::StaticText
            << QStringLiteral("Мобов в минуту:") << false;
        // Expects the very text of the caption row above: the field must take its name from that
        // label, or a screen reader would announce a number without saying of what.
        QTest::newRow("rate") << QStringLiteral("FmTallowick/SEMobsPerMin") << QAccessible::SpinBox
                              << QStringLiteral("Мобов в минуту:") << false;
        QTest::newRow("authors window") << QStringLiteral("FmAbout") << QAccessible::Dialog
                                        << QStringLiteral("Авторы") << false;
        QTest::newRow("feedback caption")
            << QStringLiteral("FmAbout/Label2") << QAccessible::StaticText
            << QStringLiteral("Обратная связь:") << false;
        // The empty name has the test read the address from the link itself, so it is not repeated
        // here.
        QTest::newRow("mail link")
            << QStringLiteral("FmAbout/Label5") << QAccessible::Link << QString() << true;
        QTest::newRow("luck window")
            << QStringLiteral("FmLuck") << QAccessible::Dialog << QStringLiteral("Удача") << false;
        QTest::newRow("luck chance")
            << QStringLiteral("FmLuck/EdChance") << QAccessible::EditableText
            << QStringLiteral("Шанс за моба, % или 1/N:") << false;
        QTest::newRow("luck materials")
            << QStringLiteral("FmLuck/EdMaterials") << QAccessible::EditableText
            << QStringLiteral("Материалов:") << false;
        // The caption here is not compared with the list's own name but with that of the label
        // tied to it; see the ComboBox branch in the test.
        QTest::newRow("luck level") << QStringLiteral("FmLuck/CbLevel") << QAccessible::ComboBox
                                    << QStringLiteral("или уровень:") << true;
        QTest::newRow("luck rate") << QStringLiteral("FmLuck/EdRate") << QAccessible::EditableText
                                   << QStringLiteral("Мобов в минуту:") << false;
        QTest::newRow("luck income")
            << QStringLiteral("FmLuck/EdIncome") << QAccessible::EditableText
            << QStringLiteral("Доход, кк в минуту:") << false;
        QTest::newRow("luck killed")
            << QStringLiteral("FmLuck/EdKilled") << QAccessible::EditableText
            << QStringLiteral("Уже убито мобов:") << false;
        QTest::newRow("luck collected")
            << QStringLiteral("FmLuck/EdCollected") << QAccessible::EditableText
            << QStringLiteral("Уже собрано:") << false;
        QTest::newRow("luck price") << QStringLiteral("FmLuck/EdPrice") << QAccessible::EditableText
                                    << QStringLiteral("Цена материала, кк:") << false;
        QTest::newRow("luck evening")
            << QStringLiteral("FmLuck/EdEveningMinutes") << QAccessible::EditableText
            << QStringLiteral("Минут за вечер:") << false;
        // A table shows no caption, so its expected name is given in full; here it is the same as
        // the window's.
        QTest::newRow("luck table") << QStringLiteral("FmLuck/TblLuck") << QAccessible::Table
                                    << QStringLiteral("Удача") << false;
        // A picture has no text to read out, so it needs a name that says what is drawn.
        QTest::newRow("luck picture")
            << QStringLiteral("FmLuck/PicLuck") << QAccessible::Graphic
            << QStringLiteral("Вероятность собрать все материалы") << false;
        QTest::newRow("luck diary button")
            << QStringLiteral("FmLuck/BtnDiary") << QAccessible::Button
            << QStringLiteral("Дневник…") << true;
        QTest::newRow("luck farm") << QStringLiteral("FmLuck/CbFarm") << QAccessible::ComboBox
                                   << QStringLiteral("Ферма:") << true;
        QTest::newRow("luck new farm") << QStringLiteral("FmLuck/BtnNewFarm") << QAccessible::Button
                                       << QStringLiteral("Новая ферма…") << true;
        QTest::newRow("luck rename farm")
            << QStringLiteral("FmLuck/BtnRenameFarm") << QAccessible::Button
            << QStringLiteral("Переименовать…") << true;
        QTest::newRow("luck remove farm")
            << QStringLiteral("FmLuck/BtnRemoveFarm") << QAccessible::Button
            << QStringLiteral("Удалить ферму") << false; // the last farm stays
        QTest::newRow("luck all farms")
            << QStringLiteral("FmLuck/BtnAllFarms") << QAccessible::Button
            << QStringLiteral("Все фермы…") << true;
        QTest::newRow("farms window") << QStringLiteral("FmFarms") << QAccessible::Dialog
                                      << QStringLiteral("Все фермы") << false;
        QTest::newRow("farms table") << QStringLiteral("FmFarms/TblFarms") << QAccessible::Table
                                     << QStringLiteral("Все фермы") << false;
        QTest::newRow("farms open") << QStringLiteral("FmFarms/BtnOpenFarm") << QAccessible::Button
                                    << QStringLiteral("Открыть ферму") << true;
        QTest::newRow("pool button") << QStringLiteral("FmLuck/BtnPool") << QAccessible::Button
                                     << QStringLiteral("Общий шанс…") << true;
        QTest::newRow("pool window") << QStringLiteral("FmPool") << QAccessible::Dialog
                                     << QStringLiteral("Общий шанс") << false;
        QTest::newRow("pool table") << QStringLiteral("FmPool/TblPool") << QAccessible::Table
                                    << QStringLiteral("Общий шанс") << false;
        // With no player yet there is none to remove and no chance to take.
        for (const auto& [button, caption, pressable] :
             {std::tuple{"BtnAddPlayer", "Добавить игрока", true},
              std::tuple{"BtnFromDiary", "Из дневника…", true},
              std::tuple{"BtnFromFarm", "Из фермы…", true},
              std::tuple{"BtnRemovePlayer", "Убрать игрока", false},
              std::tuple{"BtnTakeChance", "Взять общий шанс", false}}) {
            // The control's name serves as the row's name too, so a failure points at the button.
            // It is plain ASCII and goes through QLatin1String, while the caption is Cyrillic and
            // must be decoded as UTF-8.
            QTest::newRow(button) << QStringLiteral("FmPool/") + QLatin1String(button)
                                  << QAccessible::Button << QString::fromUtf8(caption) << pressable;
        }
        QTest::newRow("diary window") << QStringLiteral("FmDiary") << QAccessible::Dialog
                                      << QStringLiteral("Дневник") << false;
        QTest::newRow("diary date") << QStringLiteral("FmDiary/EdDate") << QAccessible::EditableText
                                    << QStringLiteral("Дата вечера:") << false;
        QTest::newRow("diary killed")
            << QStringLiteral("FmDiary/EdKilled") << QAccessible::EditableText
            << QStringLiteral("Убито за вечер:") << false;
        QTest::newRow("diary write") << QStringLiteral("FmDiary/BtnWrite") << QAccessible::Button
                                     << QStringLiteral("Записать вечер") << true;
        QTest::newRow("diary evenings") << QStringLiteral("FmDiary/TblEvenings")
                                        << QAccessible::Table << QStringLiteral("Вечера") << false;
        QTest::newRow("diary picture") << QStringLiteral("FmDiary/PicDiary") << QAccessible::Graphic
                                       << QStringLiteral("Путь по дневнику") << false;
        QTest::newRow("site link")
            << QStringLiteral("FmAbout/Label6") << QAccessible::Link << QString() << true;
    }

    // Settles the expected name first, as a link's has to be read from the link, then compares
    // role, name and press action in that order. The first mismatch ends the row.
    void everyControlIsNamedAsShown() {
        QFETCH(QString, path);
        QFETCH(QAccessible::Role, role);
        QFETCH(QString, name);
        QFETCH(bool, pressable);
        QWidget& widget = Widget(path);
        if (name.isEmpty()) {
            // Only the links are named by the text they show.
            auto* link = qobject_cast<ui::LinkLabel*>(&widget);
            // A row left without a name by mistake fails here unless its control is a link.
            QVERIFY2(link != nullptr, qPrintable(path));
            name = link->text();
            // The expected name has just been taken from the widget, so comparing the two would
            // pass even for an empty text. This makes sure that what is shown looks like a mail or
            // web address.
            QVERIFY(name.contains(u'@') || name.startsWith(QLatin1String("http://")));
        }
        QAccessibleInterface& accessible = Accessible(widget);
        QCOMPARE(accessible.role(), role);
        if (role == QAccessible::ComboBox) {
            // On Linux Qt names a list by its choice and tells its caption
            // through the "labelled by" relation.
            const auto labels = accessible.relations(QAccessible::Label);
            // Exactly one label must be tied to the list: with none it would be read without a
            // caption, with two it would be unclear which one counts.
            QCOMPARE(labels.size(), 1);
            // Each relation is a pair of the other object's interface and the kind of relation, so
            // `first.first` is the label itself.
            QCOMPARE(labels.first().first->text(QAccessible::Name), name);
        } else {
            QCOMPARE(accessible.text(QAccessible::Name), name);
        }
        QAccessibleActionInterface* actions = accessible.actionInterface();
        // The null test comes first, so a control without an action interface counts as not
        // pressable and is never asked for its action names.
        QCOMPARE(actions != nullptr &&
                     actions->actionNames().contains(QAccessibleActionInterface::pressAction()),
                 pressable);
    }

    // The field must tell a screen reader that it takes the full range of int, from -2147483648 to
    // 2147483647.
    void rateReportsTheRangeItAccepts() {
        QAccessibleValueInterface* value = Accessible(program_->rateField()).valueInterface();
        QVERIFY(value != nullptr);
        // Compared as 64-bit numbers, so a reported limit beyond int would show as a difference
        // instead of being cut to fit.
        QCOMPARE(value->minimumValue().toLongLong(), qlonglong{INT_MIN});
        QCOMPARE(value->maximumValue().toLongLong(), qlonglong{INT_MAX});
        // 41 is what the field holds in a newly built program, before any input.
        QCOMPARE(value->currentValue().toInt(), 41);
    }

    // A screen reader presses a link through its action interface, without mouse or key events.
    // The result must be the same as for a click: the authors window opens, or a URL goes out.
    void pressActionsWorkAsClicks() {
        Accessible(program_->aboutLink())
            .actionInterface()
            ->doAction(QAccessibleActionInterface::pressAction());
        // Checked without waiting, so the press has to show the window before doAction returns.
        QVERIFY(program_->FmAbout.isVisible());

        auto& mail = static_cast<QLabel&>(Widget(QStringLiteral("FmAbout/Label5")));
        Accessible(mail).actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        // Exactly one: opening the authors window before this went through a link as well, but
        // must not send out a URL.
        QCOMPARE(recorder_.urls.size(), 1);
        // The link shows the bare address; the "mailto:" in front and the subject behind are added
        // only to the URL it opens.
        QCOMPARE(recorder_.urls.first().toString(),
                 QStringLiteral("mailto:") + mail.text() + QStringLiteral("?subject=Ossitane"));
        // A link that has been followed is drawn in this colour, and a press by a screen reader
        // must mark it just as a click does.
        QCOMPARE(mail.palette().color(QPalette::WindowText), QColor(128, 0, 0));
    }

    // Four Tabs make the full round: rate, authors link, button, report and back to rate. Two
    // steps with Shift then go the other way, first across the point where the round closes.
    void tabWalksTheMainWindowRoundAndBack() {
        // The walk counts from here, so the rate field must have the focus as soon as the window
        // opens.
        QCOMPARE(Focused(), &program_->rateField());
        const QList<QWidget*> forward = {&program_->aboutLink(), &program_->generateButton(),
                                         &program_->report(), &program_->rateField()};
        for (QWidget* next : forward) {
            PressKey(Qt::Key_Tab);
            QCOMPARE(Focused(), next);
        }
        PressKey(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(Focused(), &program_->report());
        PressKey(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(Focused(), &program_->generateButton());
    }

    // A QPlainTextEdit by default takes Tab as a character to type, which would trap a keyboard
    // user inside the report. The text is compared after each step, since a Tab could both type
    // and move on.
    void tabInTheReportMovesOnInsteadOfTyping() {
        QPlainTextEdit& report = program_->report();
        report.setFocus();
        // Typing must work in the report, or the unchanged text below would prove nothing about
        // Tab.
        QTest::keyClicks(&report, QStringLiteral("notes"));
        PressKey(Qt::Key_Tab);
        QCOMPARE(report.toPlainText(), QStringLiteral("notes"));
        QCOMPARE(Focused(), &program_->rateField());
        PressKey(Qt::Key_Tab, Qt::ShiftModifier);
        QCOMPARE(Focused(), &report);
        // Going back with Shift+Tab must leave the text alone too, and arriving must not replace
        // it.
        QCOMPARE(report.toPlainText(), QStringLiteral("notes"));
    }

    // Follows three links with three different keys, Return, the keypad's Enter and Space, so each
    // of them is shown to work on a link.
    void keyboardAloneOpensEveryLink() {
        PressKey(Qt::Key_Tab);
        QCOMPARE(Focused(), &program_->aboutLink());
        PressKey(Qt::Key_Return);
        // The next Tab must land in the authors window, so the walk goes on only when that window
        // is active.
        QVERIFY(QTest::qWaitForWindowActive(&program_->FmAbout));

        auto& mail = static_cast<QLabel&>(Widget(QStringLiteral("FmAbout/Label5")));
        auto& site = static_cast<QLabel&>(Widget(QStringLiteral("FmAbout/Label6")));
        if (Focused() != &mail) { // the window may give its first link the focus itself
            PressKey(Qt::Key_Tab);
        }
        QCOMPARE(Focused(), &mail);
        PressKey(Qt::Key_Enter);
        PressKey(Qt::Key_Tab);
        QCOMPARE(Focused(), &site);
        PressKey(Qt::Key_Space);

        // Two URLs for three links followed: the first link opened a window instead.
        QCOMPARE(recorder_.urls.size(), 2);
        QCOMPARE(recorder_.urls.at(0).toString(),
                 QStringLiteral("mailto:") + mail.text() + QStringLiteral("?subject=Ossitane"));
        // The site link opens its text exactly as shown, with nothing added, unlike the mail link
        // above.
        QCOMPARE(recorder_.urls.at(1).toString(), site.text());
        QCOMPARE(mail.palette().color(QPalette::WindowText), QColor(128, 0, 0));
        QCOMPARE(site.palette().color(QPalette::WindowText), QColor(128, 0, 0));
    }

    // Following a link with the mouse must not pull the focus to it, while a link reached by
    // keyboard must look different, so that the user can see where he is.
    void focusedLinkShowsItAndAClickTakesNoFocus() {
        ShowAuthors();
        auto& site = static_cast<QLabel&>(Widget(QStringLiteral("FmAbout/Label6")));
        // The window may have given one of its links the focus on opening; this moves it off them,
        // so the check after the click starts from a known state.
        program_->FmAbout.setFocus();
        QTest::mouseClick(&site, Qt::LeftButton);
        QVERIFY(!site.hasFocus());
        // Taken after the click, so a colour changed by following the link is in both pictures and
        // only the focus can make them differ.
        const QImage unfocused = site.grab().toImage();
        // The reason given is Tab, as if the keyboard had brought the focus here.
        site.setFocus(Qt::TabFocusReason);
        QVERIFY(site.hasFocus());
        QVERIFY(site.grab().toImage() != unfocused);
    }
};

} // namespace tallowick::test

// Makes the main function, which creates the application and runs the private slots as tests. The
// class is declared in a source file, not a header, so the moc output it needs is included right
// below.
QTEST_MAIN(tallowick::test::AccessibilityTest)
#include "accessibility_test.moc"
