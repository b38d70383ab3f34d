// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The diary window, opened from the luck window as a player does: writing,
// mending, removing and bringing back evenings, the luck window's counts
// following the diary, the diary kept with the farm, and its CSV file.

#include "luck_view/diary_csv.h"
#include "program_fixture.h"
#include "ui/tfmdiary.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace tallowick::test {

// Each test opens the diary with OpenDiary, enters evenings with Write, and reads the result in
// three places: the table through Rows, the diary's labels through Line and the luck window's
// fields through LuckField. WriteTheIssuesEvenings supplies the three evenings whose sums many
// checks rest on. Tests about keeping replace the program that init started with one on a file in
// files_, end it or copy its file, and start another on what was left.
class TFmDiaryTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<Program> program_;
    QTemporaryDir files_;

    ui::TFmDiary& Diary() const { return program_->FmLuck.Diary(); }

    // Widget is QLineEdit unless said otherwise, so a plain In(window, name) means an entry field.
    // A wrong name or type stops the run with a message here, before a reference to nothing can be
    // made.
    template <typename Widget = QLineEdit>
    Widget& In(const QWidget& window, const char* name) const {
        auto* child = window.findChild<Widget*>(QString::fromLatin1(name));
        if (child == nullptr) {
            qFatal("no %s named %s", Widget::staticMetaObject.className(), name);
        }
        return *child;
    }
    QLineEdit& LuckField(const char* name) const { return In(program_->FmLuck, name); }
    QString Line(const char* name) const { return In<QLabel>(Diary(), name).text(); }

    void OpenDiary() {
        // No report row is passed, so a farm already typed stays:
        // countsTypedBeforeTheDiaryBecomeItsFirstEvening needs its 9000 and 30 to outlast this
        // call.
        program_->FmLuck.ShowFor(std::nullopt, QStringLiteral("41"));
        QTest::mouseClick(&In<QPushButton>(program_->FmLuck, "BtnDiary"), Qt::LeftButton);
        QVERIFY(Diary().isVisible());
    }

    void Write(const QString& date, const QString& minutes, const QString& killed,
               const QString& collected) {
        // All four fields are set each time, empty texts included, so nothing left over from the
        // evening before gets into the new one.
        In(Diary(), "EdDate").setText(date);
        In(Diary(), "EdMinutes").setText(minutes);
        In(Diary(), "EdKilled").setText(killed);
        In(Diary(), "EdCollected").setText(collected);
        QTest::mouseClick(&In<QPushButton>(Diary(), "BtnWrite"), Qt::LeftButton);
    }

    // The sums are 3 x 120 = 360 minutes, 3 x 4800 = 14400 mobs and 12 + 11 + 12 = 35 collected.
    // The 11 sets the middle evening apart from its neighbours, which the removal test uses.
    void WriteTheIssuesEvenings() {
        Write(QStringLiteral("2026-12-14"), QStringLiteral("120"), QStringLiteral("4800"),
              QStringLiteral("12"));
        Write(QStringLiteral("2026-12-15"), QStringLiteral("120"), QStringLiteral("4800"),
              QStringLiteral("11"));
        Write(QStringLiteral("2026-12-16"), QStringLiteral("120"), QStringLiteral("4800"),
              QStringLiteral("12"));
    }

    // Gives each evening as its cells joined by commas, so one with neither date nor minutes reads
    // ",,9000,30". Cells left blank need an item too, since item() gives null where none was set.
    QStringList Rows() const {
        const auto& table = In<QTableWidget>(Diary(), "TblEvenings");
        QStringList rows;
        for (int row = 0; row < table.rowCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < table.columnCount(); ++column) {
                cells << table.item(row, column)->text();
            }
            rows << cells.join(QLatin1Char(','));
        }
        return rows;
    }

    // A file of the test's own, and a window that saves and opens it
    // without asking the player anything.
    QString UseFile(const QString& name, bool replaceAnswer = true) {
        const QString file = files_.filePath(name);
        // The first two functions stand in for choosing a file and give the same path, whether it
        // is for saving or opening; the third answers the question about replacing the diary. The
        // lambdas hold copies, because they are called at later clicks, after this function has
        // returned.
        Diary().UseDialogs({[file](QWidget&) { return file; }, [file](QWidget&) { return file; },
                            [replaceAnswer](QWidget&, const QString&) { return replaceAnswer; }});
        return file;
    }

private slots:
    void init() { program_ = StartProgram(); }
    void cleanup() { program_.reset(); }

    void writtenEveningsAreSummedAndTheLuckWindowFollowsThem() {
        OpenDiary();
        // Captions and today's date from the start.
        QCOMPARE(In<QLabel>(Diary(), "LblKilled").text(), QStringLiteral("Убито за вечер:"));
        // Today's date differs from run to run, so the check is on its length: a date such as
        // 2026-12-14 has 10 characters.
        QCOMPARE(In(Diary(), "EdDate").text().size(), 10);
        WriteTheIssuesEvenings();
        QCOMPARE(Rows(), QStringList({QStringLiteral("2026-12-14,120,4800,12"),
                                      QStringLiteral("2026-12-15,120,4800,11"),
                                      QStringLiteral("2026-12-16,120,4800,12")}));
        QCOMPARE(In<QTableWidget>(Diary(), "TblEvenings").horizontalHeaderItem(0)->text(),
                 QStringLiteral("Дата"));
        QCOMPARE(Line("LblSums"),
                 QStringLiteral("В дневнике вечеров: 3, минут: 360, мобов: 14400, собрано: 35."));
        // 14400 mobs in 360 minutes are 40.0 a minute.
        QCOMPARE(Line("LblPace"), QStringLiteral("Мобов в минуту по дневнику: 40.0."));
        QCOMPARE(LuckField("EdKilled").text(), QStringLiteral("14400"));
        QCOMPARE(LuckField("EdCollected").text(), QStringLiteral("35"));
        // The counts are now the diary's sums, so typing over them is shut off; the note and the
        // accessible description tell the player about it.
        QVERIFY(LuckField("EdKilled").isReadOnly());
        // isVisibleTo asks whether the note would show along with the luck window, so the answer
        // does not hang on that window being visible itself.
        QVERIFY(In<QLabel>(program_->FmLuck, "LblDiaryNote").isVisibleTo(&program_->FmLuck));
        QVERIFY(!LuckField("EdKilled").accessibleDescription().isEmpty());

        // The button carries the pace over to the luck window's rate field, where 40.0 is written
        // as 40.
        QTest::mouseClick(&In<QPushButton>(Diary(), "BtnPace"), Qt::LeftButton);
        QCOMPARE(LuckField("EdRate").text(), QStringLiteral("40"));
    }

    void aValueItCannotUseIsNamedAndNothingIsWritten() {
        OpenDiary();
        // The kills are one above the greatest count allowed. Date and minutes are left empty, and
        // since the message names the kills, the empty fields are not what it objects to.
        Write(QString(), QString(), QStringLiteral("1000000000001"), QStringLiteral("0"));
        QCOMPARE(Line("LblMessage"),
                 QStringLiteral("Убито за вечер: нужно целое число от 0 до 1000000000000."));
        // February has no 31st, so this is no date; the message has to name the date although the
        // counts beside it are good.
        Write(QStringLiteral("31.02.2026"), QString(), QStringLiteral("10"), QStringLiteral("0"));
        QVERIFY(Line("LblMessage").startsWith(QStringLiteral("Дата вечера: ")));
        QCOMPARE(Rows(), QStringList());
        // Both evenings were refused, so the diary is still empty and the counts in the luck
        // window stay open for typing.
        QVERIFY(!LuckField("EdKilled").isReadOnly());
    }

    void countsTypedBeforeTheDiaryBecomeItsFirstEvening() {
        program_->FmLuck.ShowFor(std::nullopt, QStringLiteral("41"));
        // Typed before there is a diary. At the first evening written these counts become a row of
        // their own ahead of it, without date or minutes, so the sum is 9000 + 4800 = 13800 and
        // nothing typed is lost.
        LuckField("EdKilled").setText(QStringLiteral("9000"));
        LuckField("EdCollected").setText(QStringLiteral("30"));
        OpenDiary();
        Write(QStringLiteral("2026-12-16"), QStringLiteral("120"), QStringLiteral("4800"),
              QStringLiteral("12"));
        QCOMPARE(Rows(), QStringList({QStringLiteral(",,9000,30"),
                                      QStringLiteral("2026-12-16,120,4800,12")}));
        QCOMPARE(LuckField("EdKilled").text(), QStringLiteral("13800"));
    }

    void aRemovedEveningComesBackAndAnEmptyDiaryFreesTheCounts() {
        OpenDiary();
        WriteTheIssuesEvenings();
        auto& table = In<QTableWidget>(Diary(), "TblEvenings");
        // Chooses the middle evening, the one with 11 collected, so that 35 - 11 = 24 remain.
        table.setCurrentCell(1, 0);
        QTest::mouseClick(&In<QPushButton>(Diary(), "BtnRemove"), Qt::LeftButton);
        QCOMPARE(Rows().size(), 2);
        QCOMPARE(LuckField("EdCollected").text(), QStringLiteral("24"));
        QTest::mouseClick(&In<QPushButton>(Diary(), "BtnUndo"), Qt::LeftButton);
        // The evening comes back in its old place, second of three, and not at the end of the
        // table.
        QCOMPARE(Rows().at(1), QStringLiteral("2026-12-15,120,4800,11"));
        QCOMPARE(LuckField("EdCollected").text(), QStringLiteral("35"));
        for (int removal = 0; removal < 3; ++removal) {
            // With no cell chosen the button must still remove an evening, so three presses empty
            // the table.
            table.setCurrentCell(-1, -1);
            QTest::mouseClick(&In<QPushButton>(Diary(), "BtnRemove"), Qt::LeftButton);
        }
        QCOMPARE(Rows(), QStringList());
        // Without evenings there is nothing left to sum, so the counts can be typed again and the
        // note goes away.
        QVERIFY(!LuckField("EdKilled").isReadOnly());
        QVERIFY(!In<QLabel>(program_->FmLuck, "LblDiaryNote").isVisibleTo(&program_->FmLuck));
    }

    void aTypoIsMendedInTheTableAndABadMendIsRefused() {
        OpenDiary();
        WriteTheIssuesEvenings();
        auto& table = In<QTableWidget>(Diary(), "TblEvenings");
        // Changing the item's text sets off the same signal as an edit in the cell. Column 3 is
        // what was collected, and 5000 cannot come from that evening's 4800 mobs.
        table.item(2, 3)->setText(QStringLiteral("5000"));
        QVERIFY(Line("LblMessage").startsWith(QStringLiteral("Собрано за вечер: ")));
        // The refused 5000 is gone from the cell and the 12 is back, so the table shows what the
        // diary holds.
        QCOMPARE(Rows().at(2), QStringLiteral("2026-12-16,120,4800,12"));
        table.item(2, 3)->setText(QStringLiteral("13"));
        // A good edit clears the message left by the bad one; with 13 in place of 12 the sum grows
        // from 35 to 36.
        QCOMPARE(Line("LblMessage"), QString());
        QCOMPARE(LuckField("EdCollected").text(), QStringLiteral("36"));
    }

    void theDiaryIsKeptWithTheFarm() {
        const QString kept = files_.filePath(QStringLiteral("kept.ini"));
        // Takes the place of the program from init, so that this one works on a file the test can
        // start from again.
        program_ = StartProgram(kept);
        OpenDiary();
        WriteTheIssuesEvenings();
        program_.reset(); // closing keeps what is pending
        program_ = StartProgram(kept);
        // Read before the diary window is opened: the luck window has the kept sums from the
        // start.
        QCOMPARE(LuckField("EdKilled").text(), QStringLiteral("14400"));
        QVERIFY(LuckField("EdKilled").isReadOnly());
        OpenDiary();
        QCOMPARE(Rows().size(), 3);
    }

    // What a program killed at any moment leaves on disk: the file as it is
    // while the window is still open, a moment after the last change.
    void theDiaryIsOnDiskAMomentAfterAChangeWithTheWindowOpen() {
        const QString kept = files_.filePath(QStringLiteral("kept.ini"));
        program_ = StartProgram(kept);
        OpenDiary();
        WriteTheIssuesEvenings();
        // Opens the file anew at each try and gives nothing when it cannot be opened, so the wait
        // below simply tries again.
        const auto onDisk = [&kept] {
            QFile file(kept);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        QTRY_VERIFY_WITH_TIMEOUT(onDisk().contains("2026-12-16"), 20000);
        const QString leftByAKill = files_.filePath(QStringLiteral("killed.ini"));
        // QFile::copy does not write over an existing file, so an older copy has to go first.
        QFile::remove(leftByAKill);
        QVERIFY(QFile::copy(kept, leftByAKill));
        QVERIFY(Diary().isVisible());
        // Starts on the copy: whatever the first program still writes as it closes goes to `kept`
        // and cannot help this one.
        program_ = StartProgram(leftByAKill);
        QCOMPARE(LuckField("EdKilled").text(), QStringLiteral("14400"));
        OpenDiary();
        QCOMPARE(Rows().size(), 3);
    }

    // A kept diary cut off or spoiled is left out, as a field would be: the
    // program starts with none, and the next diary is kept.
    void aSpoiledKeptDiaryIsLeftOut_data() {
        QTest::addColumn<QByteArray>("contents");
        // The quoted text never ends and its last line stops after the third value, as if writing
        // broke off there.
        QTest::newRow("cut off in a line")
            << QByteArray("[luck]\ndiary=\"\xd0\xb4\xd0\xb0\xd1\x82\xd0\xb0,"
                          "\xd0\xbc\xd0\xb8\xd0\xbd\xd1\x83\xd1\x82,\xd0\xbc\xd0\xbe"
                          "\xd0\xb1\xd0\xbe\xd0\xb2,\xd1\x81\xd0\xbe\xd0\xb1\xd1\x80"
                          "\xd0\xb0\xd0\xbd\xd0\xbe\\r\\n2026-12-14,120,48");
        // QByteArrayLiteral takes its length from the literal, so the zero byte does not end the
        // contents as it would in a QByteArray made from a plain C string.
        QTest::newRow("garbage") << QByteArrayLiteral("[luck]\ndiary=\x00\xff\xfe[[[=\n\x01");
        // QSettings reads a value with bare commas as a list of strings, so what comes back is not
        // a single text.
        QTest::newRow("a list, not text") << QByteArray("[luck]\ndiary=1, 2, 3\n");
    }

    void aSpoiledKeptDiaryIsLeftOut() {
        QFETCH(QByteArray, contents);
        const QString kept = files_.filePath(QStringLiteral("spoiled.ini"));
        QFile file(kept);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
        // Closing flushes the contents to disk before the program started next reads them.
        file.close();
        program_ = StartProgram(kept);
        QVERIFY(!LuckField("EdKilled").isReadOnly());
        OpenDiary();
        QCOMPARE(Rows().size(), 0);
        // Shows that the spoiled entry does not stand in the way: the new evenings are kept over
        // it and read back at the next start.
        WriteTheIssuesEvenings();
        program_.reset();
        program_ = StartProgram(kept);
        OpenDiary();
        QCOMPARE(Rows().size(), 3);
    }

    void itsCsvIsWrittenAndReadAndABadFileChangesNothing() {
        OpenDiary();
        WriteTheIssuesEvenings();
        const QString saved = UseFile(QStringLiteral("saved.csv"));
        QTest::mouseClick(&In<QPushButton>(Diary(), "BtnSave"), Qt::LeftButton);
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Compares diaries and not bytes: what was saved, read by the library's own reader, has to
        // equal what the window holds.
        QCOMPARE(luck::ReadDiaryCsv(file.readAll().toStdString()), Diary().Diary());

        const QString bad = UseFile(QStringLiteral("bad.csv"));
        QFile badFile(bad);
        QVERIFY(badFile.open(QIODevice::WriteOnly));
        badFile.write("дата,минут,мобов,собрано\n2026-12-14,120,4800,12\n"
                      "2026-12-15,120,4800,4801\n");
        badFile.close();
        QTest::mouseClick(&In<QPushButton>(Diary(), "BtnOpen"), Qt::LeftButton);
        QCOMPARE(Line("LblMessage"), bad + QStringLiteral(": строка 3: собрано больше, чем мобов"));
        QCOMPARE(Rows().size(), 3);

        // Asked first, and "no" keeps the diary as it is.
        UseFile(QStringLiteral("saved.csv"), false);
        Diary().SetDiary({});
        // Gives the diary one evening of 5 mobs and 1 collected, unlike anything in saved.csv, so
        // the table shows at once whether opening the file replaced it.
        Diary().SetDiary(luck::ReadDiaryCsv(luck::WriteDiaryCsv({{"", std::nullopt, 5, 1}})));
        QTest::mouseClick(&In<QPushButton>(Diary(), "BtnOpen"), Qt::LeftButton);
        QCOMPARE(Rows(), QStringList({QStringLiteral(",,5,1")}));
        UseFile(QStringLiteral("saved.csv"), true);
        QTest::mouseClick(&In<QPushButton>(Diary(), "BtnOpen"), Qt::LeftButton);
        QCOMPARE(Rows().size(), 3);
        QCOMPARE(LuckField("EdKilled").text(), QStringLiteral("14400"));
    }

    void thePictureSaysTheBandToAScreenReader() {
        program_->FmLuck.ShowFor(std::nullopt, QStringLiteral("41"));
        // The band needs a chance. At 0.46 % the 14400 mobs give 66.24 materials on average, which
        // lies between the 53 and 80 expected below, while the 35 collected fall short of the
        // band.
        LuckField("EdChance").setText(QStringLiteral("0,46"));
        OpenDiary();
        WriteTheIssuesEvenings();
        QCOMPARE(
            In<QWidget>(Diary(), "PicDiary").accessibleDescription(),
            QStringLiteral("После 14400 мобов собрано 35; 90% игроков собрали бы от 53 до 80."));
    }
};

} // namespace tallowick::test

QTEST_MAIN(tallowick::test::TFmDiaryTest)
#include "tfmdiary_test.moc"
