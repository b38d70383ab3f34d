// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The diary window, opened from the luck window as a player does: writing,
// mending, removing and bringing back evenings, the luck window's counts
// following the diary, the diary kept with the farm, and its CSV file.

#include "diary/diary_csv.h"
#include "program_fixture.h"
#include "ui/tfmdiary.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QSemaphore>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace tallowick::test {

// Drives the diary window through its real widgets, found by object name, and checks what the
// player would see in the labels, the table and the luck window's count fields, along with the
// files left on disk. init() gives each test a new folder and a new program, and cleanup() closes
// that program. Tests about kept data replace the program with one started on a settings file in
// the folder, so any file it should find at its start has to be written first. Where work happens
// later, such as saving with the window open or making the picture, the checks poll with a time
// limit.
class TFmDiaryTest : public QObject {
    Q_OBJECT

private:
    // Assigning StartProgram() to this starts the new program first and destroys the old one
    // afterwards. A test whose next program must see what closing writes therefore calls reset()
    // before it starts that program.
    std::unique_ptr<Program> program_;
    // Afresh for each test: what one sets aside is not another's.
    std::unique_ptr<QTemporaryDir> files_;

    // Asked for anew on each call, so it follows program_ when a test replaces it. A reference to
    // the window or its children must not be kept across such a restart.
    ui::TFmDiary& Diary() const { return program_->FmLuck.DiaryWindow(); }

    // ChildOf ends the run with qFatal when there is no such child of that type, so callers use
    // the reference without a check. A widget other than a line edit needs its type spelled out,
    // as in In<QLabel>.
    template <typename Widget = QLineEdit>
    Widget& In(const QWidget& window, const char* name) const {
        return ChildOf<Widget>(window, name);
    }
    QLineEdit& LuckField(const char* name) const { return In(program_->FmLuck, name); }
    QString Line(const char* name) const { return In<QLabel>(Diary(), name).text(); }

    void OpenDiary() {
        // Takes the player's way in: the luck window is shown first, and its button then opens the
        // diary. Calling it again after ShowFor() is expected to keep counts already typed, which
        // countsTypedBeforeTheDiaryBecomeItsFirstEvening relies on.
        program_->FmLuck.ShowFor(std::nullopt, QStringLiteral("41"));
        QTest::mouseClick(&In<QPushButton>(program_->FmLuck, "BtnDiary"), Qt::LeftButton);
        // A failed check here marks the test as failed but returns only from this helper, not from
        // the test that called it.
        QVERIFY(Diary().isVisible());
    }

    // Sets the four fields on each call, so nothing typed for an earlier evening leaks into this
    // one; an empty string leaves a date or minutes blank. The click sends the values through the
    // form's own checks, so a refused evening shows up in LblMessage.
    void Write(const QString& date, const QString& minutes, const QString& killed,
               const QString& collected) {
        In(Diary(), "EdDate").setText(date);
        In(Diary(), "EdMinutes").setText(minutes);
        In(Diary(), "EdKilled").setText(killed);
        In(Diary(), "EdCollected").setText(collected);
        QTest::mouseClick(&In<QPushButton>(Diary(), "BtnWrite"), Qt::LeftButton);
    }

    // The sums that many tests expect come from these three evenings: 3 × 120 = 360 minutes, 3 ×
    // 4800 = 14400 killed and 12 + 11 + 12 = 35 collected.
    void WriteTheIssuesEvenings() {
        Write(QStringLiteral("2026-12-14"), QStringLiteral("120"), QStringLiteral("4800"),
              QStringLiteral("12"));
        Write(QStringLiteral("2026-12-15"), QStringLiteral("120"), QStringLiteral("4800"),
              QStringLiteral("11"));
        Write(QStringLiteral("2026-12-16"), QStringLiteral("120"), QStringLiteral("4800"),
              QStringLiteral("12"));
    }

    // Reads the text the table shows, not the stored evenings, and joins each row with commas.
    // Blank cells stay as empty places, so an evening without date and minutes reads ",,9000,30".
    // Each cell must hold an item, because item() is dereferenced directly.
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
        // The path is only worked out here; no file is made. The lambdas hold it by value because
        // the window calls them on a later click, after this function has returned. They stay in
        // force until the next UseFile(), so call it before each click that needs another file or
        // answer.
        const QString file = files_->filePath(name);
        Diary().UseDialogs({[file](QWidget&) { return file; }, [file](QWidget&) { return file; },
                            [replaceAnswer](QWidget&, const QString&) { return replaceAnswer; }});
        return file;
    }

private slots:
    // Replacing files_ also deletes the previous test's folder. By then cleanup() has closed the
    // program that was using it.
    void init() {
        files_ = std::make_unique<QTemporaryDir>();
        program_ = StartProgram();
    }
    // Leaves files_ in place, so the folder still exists while the closing program writes what is
    // pending.
    void cleanup() { program_.reset(); }

    void writtenEveningsAreSummedAndTheLuckWindowFollowsThem() {
        OpenDiary();
        // Captions and today's date from the start.
        QCOMPARE(In<QLabel>(Diary(), "LblKilled").text(), QStringLiteral("Убито за вечер:"));
        // Only the length is checked, which keeps the test independent of the day it runs: a date
        // such as 2026-12-14 has ten characters.
        QCOMPARE(In(Diary(), "EdDate").text().size(), 10);
        WriteTheIssuesEvenings();
        QCOMPARE(Rows(), QStringList({QStringLiteral("2026-12-14,120,4800,12"),
                                      QStringLiteral("2026-12-15,120,4800,11"),
                                      QStringLiteral("2026-12-16,120,4800,12")}));
        QCOMPARE(In<QTableWidget>(Diary(), "TblEvenings").horizontalHeaderItem(0)->text(),
                 QStringLiteral("Дата"));
        QCOMPARE(Line("LblSums"),
                 QStringLiteral("В дневнике вечеров: 3, минут: 360, мобов: 14400, собрано: 35."));
        // 14400 killed in 360 minutes makes 40.0 a minute. The pace button below puts the same
        // number into the rate field, where it reads "40".
        QCOMPARE(Line("LblPace"), QStringLiteral("Мобов в минуту по дневнику: 40.0."));
        QCOMPARE(LuckField("EdKilled").text(), QStringLiteral("14400"));
        QCOMPARE(LuckField("EdCollected").text(), QStringLiteral("35"));
        QVERIFY(LuckField("EdKilled").isReadOnly());
        // isVisibleTo() asks whether the note would show along with the luck window, so the answer
        // does not depend on that window's own state.
        QVERIFY(In<QLabel>(program_->FmLuck, "LblDiaryNote").isVisibleTo(&program_->FmLuck));
        QVERIFY(!LuckField("EdKilled").accessibleDescription().isEmpty());

        QTest::mouseClick(&In<QPushButton>(Diary(), "BtnPace"), Qt::LeftButton);
        QCOMPARE(LuckField("EdRate").text(), QStringLiteral("40"));
    }

    void aValueItCannotUseIsNamedAndNothingIsWritten() {
        OpenDiary();
        // One more than the largest count allowed, 1000000000000. Date and minutes are blank, and
        // the message names the killed field by its caption.
        Write(QString(), QString(), QStringLiteral("1000000000001"), QStringLiteral("0"));
        QCOMPARE(Line("LblMessage"),
                 QStringLiteral("Убито за вечер: нужно целое число от 0 до 1000000000000."));
        // February has no 31st day. Only the start of the message is compared, enough to show that
        // the date was the value refused.
        Write(QStringLiteral("31.02.2026"), QString(), QStringLiteral("10"), QStringLiteral("0"));
        QVERIFY(Line("LblMessage").startsWith(QStringLiteral("Дата вечера: ")));
        QCOMPARE(Rows(), QStringList());
        // With nothing written the diary is still empty, so the luck window's counts stay open to
        // typing.
        QVERIFY(!LuckField("EdKilled").isReadOnly());
    }

    void countsTypedBeforeTheDiaryBecomeItsFirstEvening() {
        program_->FmLuck.ShowFor(std::nullopt, QStringLiteral("41"));
        LuckField("EdKilled").setText(QStringLiteral("9000"));
        LuckField("EdCollected").setText(QStringLiteral("30"));
        OpenDiary();
        Write(QStringLiteral("2026-12-16"), QStringLiteral("120"), QStringLiteral("4800"),
              QStringLiteral("12"));
        QCOMPARE(Rows(), QStringList({QStringLiteral(",,9000,30"),
                                      QStringLiteral("2026-12-16,120,4800,12")}));
        // 9000 typed earlier plus 4800 from the new evening. The typed counts became a row without
        // date or minutes, so they are not lost when the diary takes over the fields.
        QCOMPARE(LuckField("EdKilled").text(), QStringLiteral("13800"));
    }

    void aRemovedEveningComesBackAndAnEmptyDiaryFreesTheCounts() {
        OpenDiary();
        WriteTheIssuesEvenings();
        auto& table = In<QTableWidget>(Diary(), "TblEvenings");
        // The middle evening is chosen so that bringing it back shows whether it returns to its
        // old place; a row added at the end would fail the check on Rows().at(1). Without its 11
        // the collected sum is 35 - 11 = 24.
        table.setCurrentCell(1, 0);
        QTest::mouseClick(&In<QPushButton>(Diary(), "BtnRemove"), Qt::LeftButton);
        QCOMPARE(Rows().size(), 2);
        QCOMPARE(LuckField("EdCollected").text(), QStringLiteral("24"));
        QTest::mouseClick(&In<QPushButton>(Diary(), "BtnUndo"), Qt::LeftButton);
        QCOMPARE(Rows().at(1), QStringLiteral("2026-12-15,120,4800,11"));
        QCOMPARE(LuckField("EdCollected").text(), QStringLiteral("35"));
        for (int removal = 0; removal < 3; ++removal) {
            // With no cell current the button must still remove an evening, so three clicks empty
            // a diary of three.
            table.setCurrentCell(-1, -1);
            QTest::mouseClick(&In<QPushButton>(Diary(), "BtnRemove"), Qt::LeftButton);
        }
        QCOMPARE(Rows(), QStringList());
        QVERIFY(!LuckField("EdKilled").isReadOnly());
        QVERIFY(!In<QLabel>(program_->FmLuck, "LblDiaryNote").isVisibleTo(&program_->FmLuck));
    }

    void aTypoIsMendedInTheTableAndABadMendIsRefused() {
        OpenDiary();
        WriteTheIssuesEvenings();
        auto& table = In<QTableWidget>(Diary(), "TblEvenings");
        // Setting an item's text raises the table's change signal, as an edit in the cell does.
        // Column 3 is what was collected, and 5000 is more than the 4800 killed that evening, so
        // the mend is refused and the cell goes back to 12.
        table.item(2, 3)->setText(QStringLiteral("5000"));
        QVERIFY(Line("LblMessage").startsWith(QStringLiteral("Собрано за вечер: ")));
        QCOMPARE(Rows().at(2), QStringLiteral("2026-12-16,120,4800,12"));
        // A mend that is accepted also clears the earlier message. The sum becomes 12 + 11 + 13 =
        // 36.
        table.item(2, 3)->setText(QStringLiteral("13"));
        QCOMPARE(Line("LblMessage"), QString());
        QCOMPARE(LuckField("EdCollected").text(), QStringLiteral("36"));
    }

    void theDiaryIsKeptWithTheFarm() {
        const QString kept = files_->filePath(QStringLiteral("kept.ini"));
        program_ = StartProgram(kept);
        OpenDiary();
        WriteTheIssuesEvenings();
        program_.reset(); // closing keeps what is pending
        program_ = StartProgram(kept);
        // Checked before the diary window is opened: the kept diary has to fill and lock the luck
        // window's counts from the start.
        QCOMPARE(LuckField("EdKilled").text(), QStringLiteral("14400"));
        QVERIFY(LuckField("EdKilled").isReadOnly());
        OpenDiary();
        QCOMPARE(Rows().size(), 3);
    }

    // A file that cannot be opened reads as empty, so the polling checks simply try again while
    // the program has not yet written it.
    static QByteArray Contents(const QString& name) {
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // Replaces the whole file. Leaving the function closes it, so the contents are on disk before
    // a program started afterwards reads them.
    static void Put(const QString& name, const QByteArray& contents) {
        QFile file(name);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        QCOMPARE(file.write(contents), contents.size());
    }

    // The files beside the kept diary that set aside an unreadable one.
    QStringList SetAside() const {
        // Gives bare names, so callers add the folder with files_->filePath(). They are sorted,
        // which lets two listings be compared directly.
        return QDir(files_->path())
            .entryList({QStringLiteral("*-unread-*")}, QDir::Files, QDir::Name);
    }

    // What a program killed at any moment leaves on disk: the files as they
    // are while the window is still open, a moment after the last change.
    void theDiaryIsOnDiskAMomentAfterAChangeWithTheWindowOpen() {
        const QString kept = files_->filePath(QStringLiteral("kept.ini"));
        program_ = StartProgram(kept);
        OpenDiary();
        WriteTheIssuesEvenings();
        // The diary's file name comes from the settings file's: kept.ini gives kept-diary.csv in
        // the same folder.
        const QString diaryFile = files_->filePath(QStringLiteral("kept-diary.csv"));
        // Waits for the last evening written, so the file holds the latest change and not just an
        // earlier save. The 20 seconds are an upper limit; the check ends as soon as the date is
        // found.
        QTRY_VERIFY_WITH_TIMEOUT(Contents(diaryFile).contains("2026-12-16"), 20000);
        QTRY_VERIFY_WITH_TIMEOUT(Contents(kept).contains("14400"), 20000);
        // Its own file, not the settings, and one a spreadsheet opens.
        QVERIFY(!Contents(kept).contains("2026-12-16"));
        QVERIFY(Contents(diaryFile).startsWith(
            "\xEF\xBB\xBF" +
            QByteArray::fromStdString(luck::DiaryCsvHeader(luck::DiaryCsvSeparator))));
        // QFile::copy() does not overwrite an existing file, so the targets must be out of the way
        // first.
        for (const char* name : {"killed.ini", "killed-diary.csv"}) {
            QFile::remove(files_->filePath(QString::fromLatin1(name)));
        }
        QVERIFY(QFile::copy(kept, files_->filePath(QStringLiteral("killed.ini"))));
        QVERIFY(QFile::copy(diaryFile, files_->filePath(QStringLiteral("killed-diary.csv"))));
        // Shows that the copies were taken with the window still open, so nothing written on
        // closing can have helped.
        QVERIFY(Diary().isVisible());
        program_ = StartProgram(files_->filePath(QStringLiteral("killed.ini")));
        QCOMPARE(LuckField("EdKilled").text(), QStringLiteral("14400"));
        OpenDiary();
        QCOMPARE(Rows().size(), 3);
    }

    // A kept diary that cannot be read is set aside as it was, said, and
    // the diary begins empty; the next diary is kept in its place.
    void anUnreadableKeptDiaryIsSetAsideAndSaid_data() {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("why");
        const QByteArray header = QByteArray::fromStdString(luck::DiaryCsvHeader()) + "\r\n";
        QTest::newRow("cut off in a line") << header + "2026-12-14,120,4800,12\r\n2026-12-15,12"
                                           << QStringLiteral("строка 3: нужно 4 поля, а не 2");
        // QByteArrayLiteral keeps the full length; a plain C string would end at the leading zero
        // byte.
        QTest::newRow("garbage") << QByteArrayLiteral("\x00\xff\xfe[[[=\n\x01")
                                 << QStringLiteral("строка 1: нет заголовка");
        QByteArray many = header;
        for (int evening = 0; evening <= 10000; ++evening) {
            many += ",,10,1\r\n";
        }
        QTest::newRow("10 001 evenings")
            << many << QStringLiteral("строка 10002: вечеров больше 10000");
    }

    void anUnreadableKeptDiaryIsSetAsideAndSaid() {
        QFETCH(QByteArray, contents);
        QFETCH(QString, why);
        // Only the diary's file is written, not spoiled.ini itself: the program must find the
        // diary by its name even with no settings beside it.
        const QString kept = files_->filePath(QStringLiteral("spoiled.ini"));
        Put(files_->filePath(QStringLiteral("spoiled-diary.csv")), contents);
        program_ = StartProgram(kept);
        QVERIFY(!LuckField("EdKilled").isReadOnly());
        const QStringList aside = SetAside();
        QCOMPARE(aside.size(), 1);
        QVERIFY(aside.front().startsWith(QStringLiteral("spoiled-diary-unread-")));
        QCOMPARE(Contents(files_->filePath(aside.front())), contents);
        // The note has to give the player three things: why the diary could not be read, the name
        // of the file set aside, and that the diary begins empty. The diary window repeats it word
        // for word.
        const QString note = In<QLabel>(program_->FmLuck, "LblDiaryNote").text();
        QVERIFY2(note.contains(why) && note.contains(aside.front()) &&
                     note.contains(QStringLiteral("дневник начат пустым")),
                 qPrintable(note));
        OpenDiary();
        QCOMPARE(Line("LblMessage"), note);
        QCOMPARE(Rows().size(), 0);
        WriteTheIssuesEvenings();
        // Closed before the restart so that the new evenings are on disk. They go under the usual
        // name, which the unreadable file no longer occupies.
        program_.reset();
        program_ = StartProgram(kept);
        OpenDiary();
        QCOMPARE(Rows().size(), 3);
        // The copy set aside stays as it was, and can be opened.
        QCOMPARE(Contents(files_->filePath(aside.front())), contents);
        QCOMPARE(SetAside(), aside);
    }

    // Where this program kept the diary before: among the fields. It moves
    // into its own file once; one that cannot be read is set aside too.
    void aDiaryKeptAmongTheFieldsMovesIntoItsFile() {
        const QString kept = files_->filePath(QStringLiteral("earlier.ini"));
        // The doubled backslashes put the escapes themselves into the settings file, so the kept
        // diary stays one quoted value on one line. Its two evenings of 4800 agree with the killed
        // count of 9600.
        Put(kept, "[luck]\nkilled=9600\ndiary=\"\xEF\xBB\xBF\xd0\xb4\xd0\xb0\xd1\x82\xd0\xb0,"
                  "\xd0\xbc\xd0\xb8\xd0\xbd\xd1\x83\xd1\x82,\xd0\xbc\xd0\xbe\xd0\xb1\xd0\xbe"
                  "\xd0\xb2,\xd1\x81\xd0\xbe\xd0\xb1\xd1\x80\xd0\xb0\xd0\xbd\xd0\xbe\\r\\n"
                  "2026-12-14,120,4800,12\\r\\n2026-12-15,120,4800,11\\r\\n\"\n");
        program_ = StartProgram(kept);
        QCOMPARE(LuckField("EdKilled").text(), QStringLiteral("9600"));
        QVERIFY(LuckField("EdKilled").isReadOnly());
        QVERIFY(
            Contents(files_->filePath(QStringLiteral("earlier-diary.csv"))).contains("2026-12-15"));
        // The move must also take the diary out of the settings. The second start then has only
        // the CSV file to read, and still finds both evenings.
        QVERIFY(!Contents(kept).contains("diary"));
        program_.reset();
        program_ = StartProgram(kept);
        OpenDiary();
        QCOMPARE(Rows().size(), 2);

        const QString spoiled = files_->filePath(QStringLiteral("spoiled.ini"));
        // As the settings' writer quotes it, cut off by a power cut.
        Put(spoiled, "[luck]\ndiary=\"\xd0\xb4\xd0\xb0\xd1\x82\xd0\xb0,\\r\\n2026-12-14,120,48");
        program_ = StartProgram(spoiled);
        // The folder is shared with the first half of the test, so a count of one also shows that
        // the diary that moved properly was not set aside.
        QCOMPARE(SetAside().size(), 1);
        QVERIFY(Contents(files_->filePath(SetAside().front())).contains("2026-12-14,120,48"));
        QVERIFY(!Contents(spoiled).contains("diary"));
        OpenDiary();
        QVERIFY(Line("LblMessage").contains(SetAside().front()));
    }

    // Garbage where an earlier run kept the diary among the fields: what
    // the settings read of it is set aside before they are written again.
    void aSpoiledSettingsFileLosesNoDiary() {
        const QString kept = files_->filePath(QStringLiteral("garbage.ini"));
        const QByteArray garbage = QByteArrayLiteral("[luck]\ndiary=\x00\xff\xfe[[[=\n\x01");
        Put(kept, garbage);
        program_ = StartProgram(kept);
        // A changed field makes the program write its settings again, the moment at which the old
        // diary text would be lost. Finding price=15 afterwards proves that the rewrite did
        // happen.
        LuckField("EdPrice").setText(QStringLiteral("15"));
        program_.reset();
        QCOMPARE(SetAside().size(), 1);
        QVERIFY(Contents(files_->filePath(SetAside().front())).contains("[[[="));
        QVERIFY(Contents(kept).contains("price=15"));
    }

    void itsCsvIsWrittenAndReadAndABadFileChangesNothing() {
        OpenDiary();
        WriteTheIssuesEvenings();
        const QString saved = UseFile(QStringLiteral("saved.csv"));
        QTest::mouseClick(&In<QPushButton>(Diary(), "BtnSave"), Qt::LeftButton);
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Compares parsed evenings with the window's own, so the test does not depend on the
        // file's separator or layout.
        QCOMPARE(luck::ReadDiaryCsv(file.readAll().toStdString()), Diary().Evenings());

        const QString bad = UseFile(QStringLiteral("bad.csv"));
        QFile badFile(bad);
        QVERIFY(badFile.open(QIODevice::WriteOnly));
        // The third line has 4801 collected out of 4800 killed, one too many. The second line is
        // valid, yet the diary must keep its three evenings: a file is taken whole or not at all.
        badFile.write("дата,минут,мобов,собрано\n2026-12-14,120,4800,12\n"
                      "2026-12-15,120,4800,4801\n");
        // Closes the file so that its contents are written out before the window opens it.
        badFile.close();
        QTest::mouseClick(&In<QPushButton>(Diary(), "BtnOpen"), Qt::LeftButton);
        QCOMPARE(Line("LblMessage"), bad + QStringLiteral(": строка 3: собрано больше, чем мобов"));
        QCOMPARE(Rows().size(), 3);

        // Asked first, and "no" keeps the diary as it is.
        const QString small = UseFile(QStringLiteral("small.csv"));
        Put(small, QByteArray::fromStdString(luck::WriteDiaryCsv({{"", std::nullopt, 5, 1}})));
        QTest::mouseClick(&In<QPushButton>(Diary(), "BtnOpen"), Qt::LeftButton);
        QCOMPARE(Rows(), QStringList({QStringLiteral(",,5,1")}));
        // The same file is offered twice, first with "no" and then with "yes", so only the answer
        // can account for the different outcome.
        UseFile(QStringLiteral("saved.csv"), false);
        QTest::mouseClick(&In<QPushButton>(Diary(), "BtnOpen"), Qt::LeftButton);
        QCOMPARE(Rows(), QStringList({QStringLiteral(",,5,1")}));
        UseFile(QStringLiteral("saved.csv"), true);
        QTest::mouseClick(&In<QPushButton>(Diary(), "BtnOpen"), Qt::LeftButton);
        QCOMPARE(Rows().size(), 3);
        QCOMPARE(LuckField("EdKilled").text(), QStringLiteral("14400"));
    }

    // A full diary says why nothing comes back and changes nothing.
    void aFullDiaryBringsNothingBack() {
        const QString kept = files_->filePath(QStringLiteral("full.ini"));
        QByteArray full = QByteArray::fromStdString(luck::DiaryCsvHeader()) + "\r\n";
        // Fills the diary exactly to its limit, which must still be read; the last check of the
        // test confirms that nothing was set aside.
        for (std::size_t evening = 0; evening < luck::MostEvenings; ++evening) {
            full += ",,10,1\r\n";
        }
        Put(files_->filePath(QStringLiteral("full-diary.csv")), full);
        program_ = StartProgram(kept);
        OpenDiary();
        In<QTableWidget>(Diary(), "TblEvenings").setCurrentCell(-1, -1);
        // Removing one leaves 9999, the evening written next makes 10000 again, and so there is no
        // room for the removed one.
        QTest::mouseClick(&In<QPushButton>(Diary(), "BtnRemove"), Qt::LeftButton);
        Write(QString(), QString(), QStringLiteral("7"), QStringLiteral("0"));
        QTest::mouseClick(&In<QPushButton>(Diary(), "BtnUndo"), Qt::LeftButton);
        QCOMPARE(Line("LblMessage"),
                 QStringLiteral("В дневнике уже 10000 вечеров: удалённый вечер не вернуть."));
        QCOMPARE(Rows().size(), 10000);
        // 9999 evenings of 10 and one of 7 make 99997. The restart below must find the same sum.
        QCOMPARE(LuckField("EdKilled").text(), QStringLiteral("99997"));
        program_.reset();
        program_ = StartProgram(kept);
        QCOMPARE(LuckField("EdKilled").text(), QStringLiteral("99997"));
        QVERIFY(SetAside().isEmpty());
    }

    // Counts left from an emptied diary would be counted again by the next
    // evening, and once more by bringing the removed one back.
    void anEmptiedDiaryLeavesNoPhantomCounts() {
        OpenDiary();
        Write(QString(), QStringLiteral("60"), QStringLiteral("4800"), QStringLiteral("12"));
        QTest::mouseClick(&In<QPushButton>(Diary(), "BtnRemove"), Qt::LeftButton);
        // The counts must be blank, not 4800: counts standing in the fields when a diary begins
        // become its first evening.
        QCOMPARE(LuckField("EdKilled").text(), QString());
        QCOMPARE(LuckField("EdCollected").text(), QString());
        QVERIFY(!LuckField("EdKilled").isReadOnly());
        Write(QString(), QStringLiteral("60"), QStringLiteral("1000"), QStringLiteral("2"));
        QCOMPARE(Line("LblSums"),
                 QStringLiteral("В дневнике вечеров: 1, минут: 60, мобов: 1000, собрано: 2."));
        QTest::mouseClick(&In<QPushButton>(Diary(), "BtnUndo"), Qt::LeftButton);
        // Each evening is counted once: 60 + 60 = 120 minutes, 4800 + 1000 = 5800 killed and 12 +
        // 2 = 14 collected.
        QCOMPARE(Line("LblSums"),
                 QStringLiteral("В дневнике вечеров: 2, минут: 120, мобов: 5800, собрано: 14."));
    }

    // A removal and a bring-back before a mend: the mend is the row's own.
    void aMendAfterABringBackMendsItsOwnEveningAndStaysInSight() {
        OpenDiary();
        // Each evening has its own killed count, so the rows can be told apart after the removal
        // and the bring-back.
        for (const char* mobs : {"1000", "2000", "3000", "4000", "5000"}) {
            Write(QString(), QString(), QString::fromLatin1(mobs), QStringLiteral("0"));
        }
        auto& table = In<QTableWidget>(Diary(), "TblEvenings");
        table.setCurrentCell(1, 0);
        QTest::mouseClick(&In<QPushButton>(Diary(), "BtnRemove"), Qt::LeftButton);
        QTest::mouseClick(&In<QPushButton>(Diary(), "BtnUndo"), Qt::LeftButton);
        table.scrollToTop();
        const int scrolled = table.verticalScrollBar()->value();
        // Row 3 is the evening with 4000 killed, and column 1 its minutes. A mend aimed by
        // positions from before the removal or the bring-back would land on another evening.
        table.item(3, 1)->setText(QStringLiteral("60"));
        QCOMPARE(Rows(), QStringList({QStringLiteral(",,1000,0"), QStringLiteral(",,2000,0"),
                                      QStringLiteral(",,3000,0"), QStringLiteral(",60,4000,0"),
                                      QStringLiteral(",,5000,0")}));
        QCOMPARE(table.verticalScrollBar()->value(), scrolled);
        // 5000 collected is more than the 1000 killed in the first row, so this mend is refused.
        // The view must hold its place then too.
        table.item(0, 3)->setText(QStringLiteral("5000"));
        QCOMPARE(table.verticalScrollBar()->value(), scrolled);
    }

    // Each of the form's fields is named by the diary's list, and the list's
    // every field has its field and caption in the form.
    void theFormAndTheDiaryFieldsListAgree() {
        OpenDiary();
        QStringList inForm;
        for (const QLineEdit* field : Diary().findChildren<QLineEdit*>()) {
            const QString name = field->property("diaryField").toString();
            // Line edits without the diaryField property are not part of the form and are passed
            // over.
            if (name.isEmpty()) {
                continue;
            }
            inForm << name;
            const luck::DiaryFieldInfo* info = nullptr;
            for (const luck::DiaryFieldInfo& entry : luck::DiaryFields()) {
                if (QString::fromStdString(entry.name) == name) {
                    info = &entry;
                }
            }
            QVERIFY2(info != nullptr, qPrintable(name));
            bool captioned = false;
            for (const QLabel* label : Diary().findChildren<QLabel*>()) {
                // The caption must be the field's own: one label has to carry both the listed text
                // and this field as its buddy.
                captioned = captioned || (label->buddy() == field &&
                                          label->text() == QString::fromStdString(info->caption));
            }
            QVERIFY2(captioned, qPrintable(name));
        }
        QStringList inList;
        QStringList headings;
        for (const luck::DiaryFieldInfo& info : luck::DiaryFields()) {
            inList << QString::fromStdString(info.name);
            headings << QString::fromStdString(info.column);
        }
        // The window's children need not come in the list's order, so both sides are sorted.
        // Comparing whole lists also catches a name that is missing or stands twice.
        inForm.sort();
        inList.sort();
        QCOMPARE(inForm, inList);
        const auto& table = In<QTableWidget>(Diary(), "TblEvenings");
        QStringList shown;
        for (int column = 0; column < table.columnCount(); ++column) {
            shown << table.horizontalHeaderItem(column)->text();
        }
        // Not sorted, unlike the names above: the table's columns must stand in the list's order.
        QCOMPARE(shown, headings);
    }

    void thePictureSaysTheBandToAScreenReader() {
        program_->FmLuck.ShowFor(std::nullopt, QStringLiteral("41"));
        // Read as a percentage, 0,46 makes 14400 × 0.0046 = 66.24 the expected number collected.
        // That lies inside the band of 53 to 80, and the 35 actually collected falls below it.
        LuckField("EdChance").setText(QStringLiteral("0,46"));
        OpenDiary();
        WriteTheIssuesEvenings();
        QTRY_COMPARE_WITH_TIMEOUT(
            In<QWidget>(Diary(), "PicDiary").accessibleDescription(),
            QStringLiteral("После 14400 мобов собрано 35; 90% игроков собрали бы от 53 до 80."),
            20000);
    }

    // The picture is made off the GUI thread: while it is on its way the
    // window answers, and of the pictures asked meanwhile the newest is the
    // one shown.
    void thePictureIsMadeOffTheGuiThreadAndTheNewestWins() {
        program_->FmLuck.ShowFor(std::nullopt, QStringLiteral("41"));
        LuckField("EdChance").setText(QStringLiteral("0,46"));
        OpenDiary();
        // The first semaphore tells the test that a picture has been begun; the second holds it
        // unfinished until the test lets it go.
        QSemaphore started;
        QSemaphore release;
        // A failed check must not leave a picture waiting for ever: the
        // window waits for it when it goes.
        const auto freeAll = qScopeGuard([&release] { release.release(100); });
        // Atomic because it is raised on the thread that makes the picture and read on the test's
        // own.
        QAtomicInt made = 0;
        Diary().UseMakePicture([&](const luck::DropChance& chance, const luck::Diary& diary,
                                   std::optional<luck::DiaryBand>& band) {
            started.release();
            release.acquire();
            made.fetchAndAddOrdered(1);
            return luck::MakeDiaryPicture(chance, diary, band);
        });
        Write(QString(), QString(), QStringLiteral("14400"), QStringLiteral("35"));
        // The first picture must already be under way before the chance is changed. Otherwise a
        // newer request could take its place, and the count of two below would not hold.
        QTRY_VERIFY_WITH_TIMEOUT(started.available() > 0, 20000);
        // The GUI thread is free while the picture is being made.
        QVERIFY(Diary().IsDrawing());
        QCOMPARE(Line("LblSums"),
                 QStringLiteral("В дневнике вечеров: 1, минут: 0, мобов: 14400, собрано: 35."));
        // Both changes come while the first picture is held, so 1/250 replaces 50 as the one
        // waiting.
        LuckField("EdChance").setText(QStringLiteral("50"));
        LuckField("EdChance").setText(QStringLiteral("1/250"));
        // Lets exactly two pictures finish. If the one between were made as well, a third would
        // stay blocked and the wait below would run out.
        release.release(2);
        QTRY_VERIFY_WITH_TIMEOUT(!Diary().IsDrawing(), 20000);
        // The first, and the newest; the one between was never made. Bin(14400, 1/250)
        // worked out exactly: from 45 to 70.
        QCOMPARE(made.loadAcquire(), 2);
        QCOMPARE(
            In<QWidget>(Diary(), "PicDiary").accessibleDescription(),
            QStringLiteral("После 14400 мобов собрано 35; 90% игроков собрали бы от 45 до 70."));
    }
};

} // namespace tallowick::test

// Runs the private slots as tests, with init() before and cleanup() after each one, or after each
// row where a slot of the same name ending in _data supplies rows.
QTEST_MAIN(tallowick::test::TFmDiaryTest)
#include "tfmdiary_test.moc"
