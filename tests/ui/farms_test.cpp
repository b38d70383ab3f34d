// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The luck window's farms through its seams: choosing, making, renaming
// and removing farms, each with its fields and its diary; what is kept of
// them when the program is killed, or when one farm's diary is garbage;
// and "Все фермы". What a screen reader hears of them is in the
// accessibility test's table.

#include "luck_view/report_row.h"
#include "program_fixture.h"
#include "store/farm_store.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

namespace tallowick::test {

// Drives the luck window as a player would, over a settings file in a temporary folder, and checks
// the farm list, the fields, the diary window and the files left on disk. Every test starts with a
// fresh folder and a newly started program, and the tests about the next run start another one
// over the same files or copies of them. The window's dialogs are replaced by callbacks that
// answer from the test's own state, so an answer has to be set before the button is pressed. The
// helpers that change something wait until the window has stopped computing, so the checks after
// them see a settled view.
class FarmsTest : public QObject {
    Q_OBJECT

private:
    // Declared before the program because members are destroyed in reverse order: the program goes
    // first, while its folder is still there.
    std::unique_ptr<QTemporaryDir> files_;
    std::unique_ptr<Program> program_;
    // The names the test's dialogs answer, in turn; and the questions asked.
    QStringList names_;
    QStringList questions_;
    // The answer given to every question; false stands for a player who declines.
    bool confirm_ = true;

    // The default type lets a line edit be named without a template argument, as in In(diary,
    // "EdDate").
    template <typename Widget = QLineEdit>
    Widget& In(const QWidget& window, const char* name) const {
        return ChildOf<Widget>(window, name);
    }
    ui::TFmLuck& Luck() const { return program_->FmLuck; }
    QLineEdit& Field(const char* name) const { return In(Luck(), name); }
    QComboBox& FarmList() const { return In<QComboBox>(Luck(), "CbFarm"); }
    QPushButton& Button(const char* name) const { return In<QPushButton>(Luck(), name); }
    // The luck window's own line. The diary window has a label of the same name, so that one is
    // looked up through the diary window.
    QString Message() const { return In<QLabel>(Luck(), "LblMessage").text(); }
    // The diaries lie beside this file and take its base name: the second farm of kept.ini has
    // kept-diary-2.csv.
    QString Kept() const { return files_->filePath(QStringLiteral("kept.ini")); }
    QString File(const QString& name) const { return files_->filePath(name); }

    // Names come in the order of the list, so comparing them checks the order of the farms too.
    QStringList FarmNames() const {
        QStringList names;
        for (int item = 0; item < FarmList().count(); ++item) {
            names << FarmList().itemText(item);
        }
        return names;
    }

    // A program still held is destroyed only after the new one has been built and shown. A test
    // that wants the old one gone before the files are read again resets program_ first. The
    // dialogs are given to the new window each time, as the old callbacks went to the old window.
    void Start(const QString& kept) {
        program_ = StartProgram(kept);
        Luck().UseFarmDialogs({[this](QWidget&, const QString&, const QString&,
                                      const QString&) -> std::optional<QString> {
                                   // No name waiting stands for a cancelled dialog; takeFirst()
                                   // must not be called on an empty list.
                                   if (names_.isEmpty()) {
                                       return std::nullopt;
                                   }
                                   return names_.takeFirst();
                               },
                               [this](QWidget&, const QString& question) {
                                   // Recorded before the answer is given, so a question that is
                                   // declined can be checked as well.
                                   questions_ << question;
                                   return confirm_;
                               }});
        Luck().ShowFor(std::nullopt, QStringLiteral("41"));
        WaitForTheView();
    }

    // A failed check here marks the test as failed but by default returns only from this helper,
    // so the caller's next lines still run.
    void WaitForTheView() const {
        QVERIFY(QTest::qWaitFor([this] { return !Luck().IsComputing(); }, 20000));
    }

    void Press(const char* button) {
        QTest::mouseClick(&Button(button), Qt::LeftButton);
        WaitForTheView();
    }

    // The name is queued first because the dialog asks for it while the press is being handled.
    void NewFarm(const QString& name) {
        names_ << name;
        Press("BtnNewFarm");
    }

    // The name must be in the list exactly as shown; otherwise the check fails and the choice is
    // left as it was.
    void Choose(const QString& name) {
        const int index = FarmList().findText(name);
        QVERIFY2(index >= 0, qPrintable(name));
        FarmList().setCurrentIndex(index);
        // Qt emits activated() only for a choice made by the user, not for setCurrentIndex(), so
        // the signal is sent by hand.
        emit FarmList().activated(index);
        WaitForTheView();
    }

    // Writes to whichever farm the diary window shows. The date and the minutes are the same each
    // time, so two calls for one farm also check that evenings of one date stay separate rows.
    void WriteEvening(const QString& killed, const QString& collected) {
        ui::TFmDiary& diary = Luck().DiaryWindow();
        In(diary, "EdDate").setText(QStringLiteral("2026-12-14"));
        In(diary, "EdMinutes").setText(QStringLiteral("60"));
        In(diary, "EdKilled").setText(killed);
        In(diary, "EdCollected").setText(collected);
        QTest::mouseClick(&In<QPushButton>(diary, "BtnWrite"), Qt::LeftButton);
        WaitForTheView();
    }

    // A file that is missing or cannot be opened reads as empty. That lets a test poll for text
    // before the file exists, but a check that some text is absent would pass for a missing file
    // too.
    static QByteArray Contents(const QString& file) {
        QFile read(file);
        return read.open(QIODevice::ReadOnly) ? read.readAll() : QByteArray();
    }

private slots:
    // One test object serves all the tests, so names left unused, questions asked and a declined
    // answer must not reach the next one.
    void init() {
        files_ = std::make_unique<QTemporaryDir>();
        names_.clear();
        questions_.clear();
        confirm_ = true;
        Start(Kept());
    }
    // Ends the program while its folder still exists; the folder itself is replaced in init().
    void cleanup() { program_.reset(); }

    // A player with one farm sees its name, and nothing of theirs moves:
    // the fields stay where a single farm's always were.
    void onePlayersFarmIsTheFirstFarm() {
        QCOMPARE(FarmNames(), QStringList{QStringLiteral("Ферма 1")});
        QVERIFY(!Button("BtnRemoveFarm").isEnabled());
        // Focus can be asked for only while the window is active, so the check passes where the
        // platform did not activate it.
        QVERIFY(Field("EdChance").hasFocus() || !Luck().isActiveWindow());
        Field("EdChance").setText(QStringLiteral("0,46"));
        // The settings are written some time after the edit, so the file is polled. Once this has
        // passed the file is known to exist, which gives the check for an absent section its
        // meaning.
        QTRY_VERIFY_WITH_TIMEOUT(Contents(Kept()).contains("0,46"), 20000);
        QVERIFY(Contents(Kept()).contains("[luck]"));
        // With one farm no list is written; its fields stay under the plain section.
        QVERIFY(!Contents(Kept()).contains("[farms]"));
    }

    void aNewFarmStartsEmptyAndEachFarmKeepsItsOwn() {
        Field("EdChance").setText(QStringLiteral("0,46"));
        Luck().DiaryWindow().show();
        WriteEvening(QStringLiteral("1000"), QStringLiteral("3"));
        QCOMPARE(Field("EdKilled").text(), QStringLiteral("1000"));

        // The spaces around the name are dropped: the list shows "Шахта".
        NewFarm(QStringLiteral("  Шахта "));
        QCOMPARE(FarmNames(), (QStringList{QStringLiteral("Ферма 1"), QStringLiteral("Шахта")}));
        QCOMPARE(FarmList().currentText(), QStringLiteral("Шахта"));
        QCOMPARE(Field("EdChance").text(), QString());
        QCOMPARE(Field("EdKilled").text(), QString());
        // With no evenings in the diary the count is typed by hand. Once there are some, the field
        // shows their sum and is read-only, as the first farm's is below.
        QVERIFY(!Field("EdKilled").isReadOnly());
        // The diary window follows the chosen farm.
        QCOMPARE(Luck().DiaryWindow().Evenings().size(), 0U);
        QVERIFY(Button("BtnRemoveFarm").isEnabled());

        Field("EdChance").setText(QStringLiteral("1/250"));
        // The two evenings add up to 500 + 500 = 1000 mobs and 2 + 1 = 3 collected, the same
        // totals as the first farm's single evening. The fields for kills and drops therefore look
        // alike for both farms, and it is the chance and the number of evenings, 1 against 2, that
        // tell them apart.
        WriteEvening(QStringLiteral("500"), QStringLiteral("2"));
        WriteEvening(QStringLiteral("500"), QStringLiteral("1"));

        Choose(QStringLiteral("Ферма 1"));
        QCOMPARE(Field("EdChance").text(), QStringLiteral("0,46"));
        QCOMPARE(Field("EdKilled").text(), QStringLiteral("1000"));
        QCOMPARE(Field("EdCollected").text(), QStringLiteral("3"));
        QVERIFY(Field("EdKilled").isReadOnly());
        QCOMPARE(Luck().DiaryWindow().Evenings().size(), 1U);
        QVERIFY(In<QLabel>(Luck(), "LblStanding").text().startsWith("Больше собрали бы"));

        Choose(QStringLiteral("Шахта"));
        QCOMPARE(Field("EdChance").text(), QStringLiteral("1/250"));
        QCOMPARE(Field("EdKilled").text(), QStringLiteral("1000"));
        QCOMPARE(Field("EdCollected").text(), QStringLiteral("3"));
        QCOMPARE(Luck().DiaryWindow().Evenings().size(), 2U);
    }

    // The farm the diary window shows is removed by another copy: the
    // window goes on with the farm the luck window shows then, never with
    // the one gone.
    void aFarmAnotherCopyRemovesLeavesTheDiaryWindowOnAFarmThatIs() {
        Luck().DiaryWindow().show();
        WriteEvening(QStringLiteral("1000"), QStringLiteral("3"));
        NewFarm(QStringLiteral("Шахта"));
        WriteEvening(QStringLiteral("500"), QStringLiteral("2"));
        // The second store below reads the new farm from the file, so what is still waiting has to
        // be written first.
        Luck().KeepPending();
        {
            // A second store over the same file plays the other copy of the program. It lives only
            // in this block, so it is gone before the window writes again.
            store::FarmStore elsewhere{store::KeptFarm(Kept())};
            elsewhere.ChosenFields();
            QCOMPARE(elsewhere.Farms().Chosen().name, std::string("Шахта"));
            QVERIFY(elsewhere.Remove(elsewhere.Farms().ChosenId()).Made());
        }
        // This evening is meant for a farm that no longer exists. It must not land in the first
        // farm's diary, which still has its one evening of 1000 mobs below.
        WriteEvening(QStringLiteral("700"), QStringLiteral("1"));
        QTRY_COMPARE_WITH_TIMEOUT(FarmNames(), QStringList{QStringLiteral("Ферма 1")}, 20000);
        QCOMPARE(Luck().DiaryWindow().Evenings().size(), 1U);
        QCOMPARE(Luck().DiaryWindow().Evenings()[0].mobs, 1000);
        // Now the window is on the first farm, so an evening written here is added to that farm:
        // one becomes two.
        WriteEvening(QStringLiteral("800"), QStringLiteral("1"));
        QCOMPARE(Luck().DiaryWindow().Evenings().size(), 2U);
    }

    // A report row's "Удача…" fills the chosen farm's chance and level.
    void aReportRowFillsTheChosenFarm() {
        Field("EdChance").setText(QStringLiteral("0,46"));
        NewFarm(QStringLiteral("Шахта"));
        // Level 995's row of 10906 mobs at 41 a minute.
        Luck().ShowFor(luck::ReportRow{995, 50, 10906, 266}, QStringLiteral("41"));
        WaitForTheView();
        // The level and the materials are the row's first two numbers, 995 and 50. The chance is
        // only checked for being filled in.
        QCOMPARE(In<QComboBox>(Luck(), "CbLevel").currentText(), QStringLiteral("995"));
        QCOMPARE(Field("EdMaterials").text(), QStringLiteral("50"));
        QVERIFY(!Field("EdChance").text().isEmpty());
        // The second farm's fields have a numbered section of their own, beside the first farm's
        // [luck].
        QTRY_VERIFY_WITH_TIMEOUT(Contents(Kept()).contains("[luck-2]"), 20000);
        Choose(QStringLiteral("Ферма 1"));
        QCOMPARE(Field("EdChance").text(), QStringLiteral("0,46"));
        // The first farm still has the level it started with, though the row set 995 while the
        // other farm was chosen.
        QCOMPARE(In<QComboBox>(Luck(), "CbLevel").currentText(), QStringLiteral("110"));
    }

    void aBadNameIsRefusedOnTheMessageLineAndNothingChanges_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // Differs from the first farm's name only by a space and by case, and still counts as
        // taken; the message gives the name as the list has it.
        QTest::newRow("taken") << QStringLiteral(" ферма 1")
                               << QStringLiteral("Ферма «Ферма 1» уже есть.");
        // Not empty as typed, but nothing is left once the spaces are dropped.
        QTest::newRow("empty") << QStringLiteral("  ")
                               << QStringLiteral("Имя фермы: от 1 до 40 знаков.");
        // One character over the limit of 40.
        QTest::newRow("long") << QString(41, QLatin1Char('x'))
                              << QStringLiteral("Имя фермы: от 1 до 40 знаков.");
    }
    void aBadNameIsRefusedOnTheMessageLineAndNothingChanges() {
        QFETCH(QString, name);
        QFETCH(QString, message);
        Field("EdChance").setText(QStringLiteral("0,46"));
        WaitForTheView();
        NewFarm(name);
        QCOMPARE(Message(), message);
        QCOMPARE(FarmNames(), QStringList{QStringLiteral("Ферма 1")});
        QCOMPARE(Field("EdChance").text(), QStringLiteral("0,46"));

        // A second farm is needed for renaming, so that the taken name belongs to another farm
        // than the one being renamed.
        NewFarm(QStringLiteral("Лес"));
        // The first press used up the queued name, so it is queued again. After this press the
        // queue is empty, which makes the next press a cancelled dialog.
        names_ << name;
        Press("BtnRenameFarm");
        QCOMPARE(Message(), message);
        QCOMPARE(FarmNames(), (QStringList{QStringLiteral("Ферма 1"), QStringLiteral("Лес")}));
        // A cancelled dialog changes nothing and says nothing new.
        Press("BtnNewFarm");
        QCOMPARE(FarmNames().size(), 2);
    }

    void aFarmIsRenamedAndKeptUnderItsNewName() {
        NewFarm(QStringLiteral("Лес"));
        names_ << QStringLiteral("ЛЕС у реки");
        Press("BtnRenameFarm");
        QCOMPARE(FarmNames(),
                 (QStringList{QStringLiteral("Ферма 1"), QStringLiteral("ЛЕС у реки")}));
        // Its own case may change: it is the same farm.
        names_ << QStringLiteral("лес у реки");
        Press("BtnRenameFarm");
        QCOMPARE(FarmList().currentText(), QStringLiteral("лес у реки"));
        // The old program has to be gone before the next one reads the file it kept.
        program_.reset();
        Start(Kept());
        QCOMPARE(FarmNames(),
                 (QStringList{QStringLiteral("Ферма 1"), QStringLiteral("лес у реки")}));
        // The chosen farm is kept along with the names, so the next run opens on it.
        QCOMPARE(FarmList().currentText(), QStringLiteral("лес у реки"));
    }

    void removingAsksNamingTheEveningsAndTheLastFarmStays() {
        NewFarm(QStringLiteral("Шахта"));
        Field("EdChance").setText(QStringLiteral("1/250"));
        WriteEvening(QStringLiteral("500"), QStringLiteral("2"));
        WriteEvening(QStringLiteral("500"), QStringLiteral("1"));
        const QString diaryFile = File(QStringLiteral("kept-diary-2.csv"));
        // Waits for the file to appear, as otherwise its absence after the removal would prove
        // nothing.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(diaryFile), 20000);

        confirm_ = false;
        Press("BtnRemoveFarm");
        // The whole list is compared, so this also checks that the question was asked once. The 2
        // at its end counts the evenings written above.
        QCOMPARE(questions_,
                 QStringList{QStringLiteral(
                     "Удалить ферму «Шахта» с её полями и дневником? В дневнике вечеров: 2.")});
        QCOMPARE(FarmNames().size(), 2);

        confirm_ = true;
        Press("BtnRemoveFarm");
        QCOMPARE(FarmNames(), QStringList{QStringLiteral("Ферма 1")});
        QCOMPARE(Luck().DiaryWindow().Evenings().size(), 0U);
        // Not polled: the diary's file has to be gone by the time the press has been dealt with.
        QVERIFY(!QFile::exists(diaryFile));
        QVERIFY(!Button("BtnRemoveFarm").isEnabled());
        // Its name is free again, and the new farm is empty.
        NewFarm(QStringLiteral("Шахта"));
        // The old farm's chance and evenings must not come back with its name.
        QCOMPARE(Field("EdChance").text(), QString());
        QCOMPARE(Luck().DiaryWindow().Evenings().size(), 0U);
    }

    // What a program killed at any moment leaves on disk: the files as they
    // are a moment after the last change, the window still open.
    void everyFarmIsOnDiskAMomentAfterAChange() {
        Field("EdChance").setText(QStringLiteral("0,46"));
        NewFarm(QStringLiteral("Шахта"));
        Field("EdChance").setText(QStringLiteral("1/250"));
        WriteEvening(QStringLiteral("500"), QStringLiteral("2"));
        // The diary and the settings are separate files, so each is waited for before either is
        // copied.
        QTRY_VERIFY_WITH_TIMEOUT(Contents(File(QStringLiteral("kept-diary-2.csv"))).contains("500"),
                                 20000);
        QTRY_VERIFY_WITH_TIMEOUT(Contents(Kept()).contains("1/250"), 20000);
        const QString killed = File(QStringLiteral("killed.ini"));
        // Copied while the program is still running, so nothing it writes on closing can be in the
        // copies. The diary is copied under the new base name, which is where a program started on
        // killed.ini looks for it.
        QVERIFY(QFile::copy(Kept(), killed));
        QVERIFY(QFile::copy(File(QStringLiteral("kept-diary-2.csv")),
                            File(QStringLiteral("killed-diary-2.csv"))));
        // The first program is still open while this one starts; the copies keep the two from
        // sharing files.
        Start(killed);
        QCOMPARE(FarmNames(), (QStringList{QStringLiteral("Ферма 1"), QStringLiteral("Шахта")}));
        QCOMPARE(FarmList().currentText(), QStringLiteral("Шахта"));
        QCOMPARE(Field("EdChance").text(), QStringLiteral("1/250"));
        QCOMPARE(Luck().DiaryWindow().Evenings().size(), 1U);
        Choose(QStringLiteral("Ферма 1"));
        QCOMPARE(Field("EdChance").text(), QStringLiteral("0,46"));
    }

    // One farm's diary that cannot be read is set aside when that farm is
    // shown, and said; the other farms are as they were.
    void oneFarmsGarbageDiaryIsSetAsideAndSaid() {
        NewFarm(QStringLiteral("Шахта"));
        WriteEvening(QStringLiteral("500"), QStringLiteral("2"));
        Choose(QStringLiteral("Ферма 1"));
        WriteEvening(QStringLiteral("700"), QStringLiteral("1"));
        // Closed before the file is spoiled, so that the program cannot write its diary over the
        // garbage.
        program_.reset();
        const QByteArray garbage("\x01\x02 not a diary \xff");
        QFile spoiled(File(QStringLiteral("kept-diary-2.csv")));
        QVERIFY(spoiled.open(QIODevice::WriteOnly | QIODevice::Truncate));
        spoiled.write(garbage);
        spoiled.close();

        Start(Kept());
        // The first farm was chosen last, so the program opens on it, and its one evening is not
        // touched by the other farm's bad file.
        QCOMPARE(Luck().DiaryWindow().Evenings().size(), 1U);
        Choose(QStringLiteral("Шахта"));
        QCOMPARE(Luck().DiaryWindow().Evenings().size(), 0U);
        // The end of the new name is not fixed, so the file is looked up by a pattern; exactly one
        // must match.
        const QStringList aside =
            QDir(files_->path()).entryList({QStringLiteral("kept-diary-2-unread-*")});
        QCOMPARE(aside.size(), 1);
        // The unreadable bytes are kept unchanged under the new name, and both windows below name
        // that file.
        QCOMPARE(Contents(File(aside.first())), garbage);
        QVERIFY(In<QLabel>(Luck(), "LblDiaryNote").text().contains(aside.first()));
        QVERIFY(In<QLabel>(Luck().DiaryWindow(), "LblMessage").text().contains(aside.first()));
    }

    // A settings file spoiled (garbage where the list was): the farms whose
    // diaries are still in their files are shown under names of their own,
    // and said, not left unseen.
    void farmsKeptWithoutAReadableListAreShown() {
        NewFarm(QStringLiteral("Шахта"));
        WriteEvening(QStringLiteral("500"), QStringLiteral("2"));
        // The diary's file is all that will be left of this farm, so it must be on disk before the
        // settings are spoiled.
        QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(File(QStringLiteral("kept-diary-2.csv"))), 20000);
        program_.reset();
        QFile spoiled(Kept());
        QVERIFY(spoiled.open(QIODevice::WriteOnly | QIODevice::Truncate));
        spoiled.write("\xff\xfe[[[garbage\n=\x01");
        spoiled.close();

        Start(Kept());
        // The name "Шахта" was lost with the list. The farm is found by its diary and gets a name
        // with the number that file has, 2.
        QCOMPARE(FarmNames(), (QStringList{QStringLiteral("Ферма 1"), QStringLiteral("Ферма 2")}));
        QVERIFY(
            In<QLabel>(Luck(), "LblDiaryNote")
                .text()
                .contains(QStringLiteral("Найдена ферма без списка ферм; она названа «Ферма 2».")));
        Choose(QStringLiteral("Ферма 2"));
        QCOMPARE(Luck().DiaryWindow().Evenings().size(), 1U);
        // The field is filled from the diary that survived, as the settings hold nothing readable
        // any more.
        QCOMPARE(Field("EdKilled").text(), QStringLiteral("500"));
    }

    void allFarmsShowsARowAFarmAndARowOpensItsFarm() {
        Field("EdChance").setText(QStringLiteral("50"));
        Field("EdMaterials").setText(QStringLiteral("10"));
        Field("EdRate").setText(QStringLiteral("1"));
        Field("EdKilled").setText(QStringLiteral("2"));
        Field("EdCollected").setText(QStringLiteral("1"));
        // Left empty on purpose: a farm with no numbers must still get its row.
        NewFarm(QStringLiteral("Шахта"));
        Press("BtnAllFarms");
        ui::TFmFarms& farms = Luck().FarmsWindow();
        QVERIFY(farms.isVisible());
        auto& table = In<QTableWidget>(farms, "TblFarms");
        QCOMPARE(table.rowCount(), 2);
        QStringList first;
        for (int column = 0; column < table.columnCount(); ++column) {
            first << table.item(0, column)->text();
        }
        // The separator comes from the environment, so the expected text can fit the locale the
        // test runs under. For the numbers: two kills at 50% give 0, 1 or 2 drops with chances
        // 1/4, 1/2 and 1/4, so 25% collect more than one. In 17 kills, 9 or more drops are exactly
        // as likely as 8 or fewer.
        const QString decimal = qEnvironmentVariable("EXPECTED_DECIMAL_SEPARATOR");
        // Worked out by hand: one of two fair kills dropped, a quarter of
        // players did better; the nine left take 17 kills at even odds.
        QCOMPARE(first, (QStringList{QStringLiteral("Ферма 1"), QStringLiteral("50%"),
                                     QStringLiteral("10"), QStringLiteral("1"), QStringLiteral("9"),
                                     QStringLiteral("2"),
                                     QStringLiteral("25") + decimal + QStringLiteral("0%"),
                                     QStringLiteral("17") + decimal + QStringLiteral("0")}));
        QCOMPARE(table.horizontalHeaderItem(6)->text(), QStringLiteral("Больше собрали бы"));
        QCOMPARE(table.item(1, 0)->text(), QStringLiteral("Шахта"));
        // The window opens on the row of the chosen farm, which is the new one, second in the
        // list.
        QCOMPARE(table.currentRow(), 1);

        table.setFocus();
        // Moves to the other farm first, so that Return has to change the choice and not merely
        // confirm it.
        table.setCurrentCell(0, 0);
        QTest::keyClick(&table, Qt::Key_Return);
        WaitForTheView();
        QCOMPARE(FarmList().currentText(), QStringLiteral("Ферма 1"));
        QCOMPARE(Field("EdKilled").text(), QStringLiteral("2"));
    }
};

} // namespace tallowick::test

// Makes a main() that runs the private slots as tests. The moc file is included below because the
// class with Q_OBJECT is defined in this .cpp and not in a header.
QTEST_MAIN(tallowick::test::FarmsTest)
#include "farms_test.moc"
