// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// "Общий шанс" from the luck window: players typed into the table, from a
// diary's file and from a farm, what they say together, a cell the pool
// refuses, the pooled chance taken into the luck fields, and the pool kept
// with its farm for the next run.

#include "program_fixture.h"
#include "ui/pool_picture.h"

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

namespace tallowick::test {

class PoolTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<QTemporaryDir> files_;
    std::unique_ptr<Program> program_;

    ui::TFmPool& Pool() const { return program_->FmLuck.PoolWindow(); }
    QTableWidget& Table() const { return ChildOf<QTableWidget>(Pool(), "TblPool"); }
    QString Line(const char* name) const { return ChildOf<QLabel>(Pool(), name).text(); }
    void Press(const char* name) const { ChildOf<QPushButton>(Pool(), name).click(); }
    QString Kept() const { return files_->filePath(QStringLiteral("kept.ini")); }

    // A text with "·" where the locale's decimal separator goes.
    static QString Decimals(const QString& text) {
        return QString(text).replace(QChar(u'·'),
                                     qEnvironmentVariable("EXPECTED_DECIMAL_SEPARATOR"));
    }

    void Open() {
        program_->FmLuck.ShowFor(std::nullopt, QStringLiteral("41"));
        ChildOf<QPushButton>(program_->FmLuck, "BtnPool").click();
        QVERIFY(QTest::qWaitForWindowExposed(&Pool()));
    }

    void Settle() const { QTRY_VERIFY(!Pool().IsComputing()); }

    // A player added with "Добавить игрока" and typed into its cells.
    void Type(const QString& name, const QString& killed, const QString& collected) {
        Press("BtnAddPlayer");
        const int row = Table().rowCount() - 1;
        Table().item(row, 0)->setText(name);
        Table().item(row, 1)->setText(killed);
        Table().item(row, 2)->setText(collected);
    }

private slots:
    void init() {
        files_ = std::make_unique<QTemporaryDir>();
        program_ = StartProgram(Kept());
    }
    void cleanup() {
        program_.reset();
        files_.reset();
    }

    void threePlayersSayWhatTheyDoTogether() {
        Open();
        // anna from her diary's file, boris typed, vera from a farm.
        const QString anna = files_->filePath(QStringLiteral("anna.csv"));
        QFile file(anna);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("дата,минут,мобов,собрано\n2026-12-14,60,9000,30\n");
        file.close();
        Pool().UseChoosers({[anna](QWidget&) { return QStringList{anna}; },
                            [](QWidget&, const QStringList& farms) -> std::optional<int> {
                                return static_cast<int>(farms.indexOf(QStringLiteral("Ферма 1")));
                            }});
        Press("BtnFromDiary");
        Type(QStringLiteral("boris"), QStringLiteral("10000"), QStringLiteral("48"));
        ChildOf(program_->FmLuck, "EdKilled").setText(QStringLiteral("8000"));
        ChildOf(program_->FmLuck, "EdCollected").setText(QStringLiteral("40"));
        Press("BtnFromFarm");
        Settle();
        QCOMPARE(Table().rowCount(), 3);
        QCOMPARE(Table().item(2, 0)->text(), QStringLiteral("Ферма 1"));
        QCOMPARE(Line("LblAll"), Decimals(QStringLiteral("Все игроки: 3, мобов 27000, собрано 118; "
                                                         "шанс от 0·361% до 0·524% (95%).")));
        QCOMPARE(Table().item(0, 3)->text(), Decimals(QStringLiteral("0·225–0·476%")));
        QCOMPARE(Table().item(0, 4)->text(), Decimals(QStringLiteral("98·4%")));
        QCOMPARE(Table().item(0, 5)->text(), QStringLiteral("обычная"));
        QCOMPARE(Line("LblOneChance"),
                 Decimals(QStringLiteral(
                     "Если шанс у всех один, такой разброс бывает в 18·5% случаев.")));

        // The picture: a bar a player, and what a screen reader hears of it.
        auto& picture = ChildOf<ui::PoolPicture>(Pool(), "PicPool");
        QVERIFY(picture.Numbers());
        QCOMPARE(picture.Numbers()->bars.size(), 3U);
        QCOMPARE(picture.accessibleDescription(),
                 Decimals(QStringLiteral("Шанс по мобам каждого игрока и общий (95%): все игроки "
                                         "от 0·361% до 0·524%; anna от 0·225% до 0·476%; boris "
                                         "от 0·354% до 0·636%; Ферма 1 от 0·357% до 0·681%.")));

        // A cell the pool refuses goes back, and says why.
        Table().item(1, 2)->setText(QStringLiteral("10001"));
        QCOMPARE(Table().item(1, 2)->text(), QStringLiteral("48"));
        QCOMPARE(Line("LblPoolMessage"), QStringLiteral("Собрано: не больше, чем убито мобов."));

        Press("BtnTakeChance");
        QCOMPARE(ChildOf(program_->FmLuck, "EdChance").text(), QStringLiteral("118/27000"));

        // Kept with the farm: the next run has the same three.
        program_.reset();
        program_ = StartProgram(Kept());
        Open();
        Settle();
        QCOMPARE(Table().rowCount(), 3);
        QCOMPARE(Table().item(1, 0)->text(), QStringLiteral("boris"));
        QCOMPARE(Line("LblAll"), Decimals(QStringLiteral("Все игроки: 3, мобов 27000, собрано 118; "
                                                         "шанс от 0·361% до 0·524% (95%).")));
    }
};

} // namespace tallowick::test

QTEST_MAIN(tallowick::test::PoolTest)
#include "pool_test.moc"
