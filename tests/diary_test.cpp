// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// The farm diary: its sums, the player's pace and the band where 90 % of
// players are, and its CSV file. Every expected band end was worked out
// apart from the program: by exact sums of the binomial in Python's
// fractions, and for 10^12 fair kills by the normal curve, whose error
// there is far below the distance to the next whole number.

#include "diary/diary.h"
#include "diary/diary_csv.h"
#include "diary/diary_editing.h"
#include "diary/diary_picture.h"
#include "diary/diary_text.h"
#include "diary/text_encoding.h"
#include "luck/tail_share.h"
#include "luck_view/luck_input.h"

#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <stdexcept>
#include <string>

namespace tallowick::luck {
namespace {

using Evenings = std::vector<DiaryEvening>;

// One row of the table: the evenings put in and what must come out. `sums` is filled in the order
// evenings, timed minutes, timed mobs, all mobs, collected, so {2, 60, 600, 700, 4} means that 100
// of 700 mobs fell on an evening without minutes.
struct SumsCase {
    std::vector<LoggedEvening> evenings;
    DiarySums sums;
    // Mobs a minute times ten, a half rounded up, so the tenth is kept without floating point;
    // none when no evening is timed.
    std::optional<std::int64_t> paceTenths;
    // The same pace in whole mobs a minute, rounded from the exact quotient and never from the
    // tenths; none together with `paceTenths`.
    std::optional<std::int64_t> rate;
};

class DiaryArithmetic : public testing::TestWithParam<SumsCase> {};

// Both forms of the pace are asked of the sums alone, so the sums must carry the timed mobs apart
// from all mobs.
TEST_P(DiaryArithmetic, SumsAndPace) {
    const DiarySums sums = SumDiary(GetParam().evenings);
    EXPECT_EQ(sums.evenings, GetParam().sums.evenings);
    EXPECT_EQ(sums.timedMinutes, GetParam().sums.timedMinutes);
    EXPECT_EQ(sums.timedMobs, GetParam().sums.timedMobs);
    EXPECT_EQ(sums.mobs, GetParam().sums.mobs);
    EXPECT_EQ(sums.collected, GetParam().sums.collected);
    EXPECT_EQ(PaceTenths(sums), GetParam().paceTenths);
    EXPECT_EQ(PaceAsRate(sums), GetParam().rate);
}

// The second case is the one that tells the two mob sums apart: were the untimed 100 mobs counted
// in, 700 / 60 would give 117 tenths and a rate of 12.
INSTANTIATE_TEST_SUITE_P(
    Worked, DiaryArithmetic,
    testing::Values(
        // The issue's three evenings of 120 minutes: 14400 / 360 = 40.
        SumsCase{{{120, 4800, 12}, {120, 4800, 11}, {120, 4800, 12}},
                 {3, 360, 14400, 14400, 35},
                 400,
                 40},
        // An evening not timed counts in the sums, not in the pace: 600 / 60.
        SumsCase{{{std::nullopt, 100, 1}, {60, 600, 3}}, {2, 60, 600, 700, 4}, 100, 10},
        // 100 / 7 = 14,28...: 14,3 and 14.
        SumsCase{{{7, 100, 0}}, {1, 7, 100, 100, 0}, 143, 14},
        // Halves round up: 1 / 2 = 0,5 gives 5 tenths and a rate of 1;
        // 1 / 20 = 0,05 gives 1 tenth.
        SumsCase{{{2, 1, 0}}, {1, 2, 1, 1, 0}, 5, 1},
        SumsCase{{{20, 1, 1}}, {1, 20, 1, 1, 1}, 1, 1},
        // A rate is at least 1: 1 / 3 = 0,33 gives 0,3 and 1.
        SumsCase{{{3, 1, 0}}, {1, 3, 1, 1, 0}, 3, 1},
        // Nothing timed: no pace.
        SumsCase{{{std::nullopt, 4800, 12}}, {1, 0, 0, 4800, 12}, std::nullopt, std::nullopt},
        SumsCase{{}, {0, 0, 0, 0, 0}, std::nullopt, std::nullopt}));

// Signed overflow is undefined in C++, so a sum has to be refused before it wraps. The two diaries
// pass the limit by one in different sums.
TEST(DiaryArithmetic, SumsBeyondSixtyFourBitsAreRefused) {
    const std::int64_t most = std::numeric_limits<std::int64_t>::max();
    // Here the mobs overflow, with no evening timed.
    EXPECT_THROW(SumDiary({{std::nullopt, most, 0}, {std::nullopt, 1, 0}}), std::out_of_range);
    // Here it is the minutes; the mobs come only to 2. An evening built directly like this isn't
    // held to the 1440 minutes that a typed one is.
    EXPECT_THROW(SumDiary({{most, 1, 0}, {1, 1, 0}}), std::out_of_range);
}

// The chance is given as a player types it: "0,46" is a percentage with a decimal comma, "1/250" a
// fraction. Both ends of the band are counts of drops and belong to it.
struct BandCase {
    const char* chance;
    std::int64_t mobs;
    std::int64_t low;
    std::int64_t high;
};

class NinetyPercentOfPlayers : public testing::TestWithParam<BandCase> {};

// Each end is the smallest count that reaches its share of players, 5 % for the low one and 95 %
// for the high one.
TEST_P(NinetyPercentOfPlayers, AreBetweenTheExactQuantiles) {
    const PlayersBand band = NinetyPercentBand(ParseDropChance(GetParam().chance), GetParam().mobs);
    EXPECT_EQ(band.low, GetParam().low);
    EXPECT_EQ(band.high, GetParam().high);
}

// "1/250" over 250 kills can be checked by hand: about 37 % of players get nothing, so the low end
// is 0; about 92 % get at most 2 and 98 % at most 3, so the high end is 3. For the fair kills the
// curve gives 499999177572,7 and 500000822426,3, and each is taken up to the next whole number.
INSTANTIATE_TEST_SUITE_P(
    Worked, NinetyPercentOfPlayers,
    testing::Values(BandCase{"0,46", 14400, 53, 80}, // the issue's, mean 66,24
                    BandCase{"0,46", 0, 0, 0},       // no kill, no drop
                    BandCase{"100", 10, 10, 10},     // every kill drops one
                    BandCase{"50", 100, 42, 58}, BandCase{"1/250", 250, 0, 3},
                    BandCase{"17,07", 41, 3, 11},
                    // 10^12 fair kills: 5 * 10^11 -/+ 1,6448536 * 5 * 10^5, less a half.
                    BandCase{"50", 1000000000000, 499999177573, 500000822427},
                    // 10^12 kills, worked out apart by the Edgeworth series to
                    // its skew, kurtosis and skew-squared terms with the
                    // continuity's half: each quantile at least 0,06 of a drop
                    // from the next whole number, the series right to far less.
                    BandCase{"0,0001", 1000000000000, 998355, 1001645},
                    BandCase{"0,46", 1000000000000, 4599888698, 4600111303},
                    BandCase{"1/3", 1000000000000, 333332557942, 333334108725},
                    BandCase{"99,99", 1000000000000, 999899983552, 999900016447},
                    BandCase{"99,9999", 1000000000000, 999998998355, 999999001645}));

// The quantile from the normal curve's guess, against the plain search over
// every count: the smallest k whose exact comparison reaches the share.
TEST(NinetyPercentOfPlayers, TheGuessedQuantileIsThePlainSearchs) {
    // The seed is fixed, so a failing draw comes again on the next run with the same standard
    // library.
    std::mt19937_64 random(20270101);
    for (int draw = 0; draw < 400; ++draw) {
        const std::int64_t denominator =
            std::uniform_int_distribution<std::int64_t>(1, 5000)(random);
        // The numerator runs from 1 to the denominator, so a certain drop can be drawn but a
        // chance of zero can't.
        const std::int64_t numerator =
            std::uniform_int_distribution<std::int64_t>(1, denominator)(random);
        const DropChance chance{numerator, denominator};
        // No kills at all is among the draws. The upper end also bounds the search below, which
        // makes at most one exact comparison for each kill.
        const std::int64_t mobs = std::uniform_int_distribution<std::int64_t>(0, 3000)(random);
        const std::int64_t top = std::uniform_int_distribution<std::int64_t>(1, 99)(random);
        std::int64_t plain = 0;
        // The search goes on while more than 100 - top percent of players would have more than
        // `plain` drops. For top = 95 it stops at the first count that at most 5 % of players
        // exceed. The check against `mobs` comes first and ends the search at a drop from every
        // kill.
        while (plain < mobs && CompareMoreDrops(chance, {mobs, plain}, 100 - top, 100) > 0) {
            ++plain;
        }
        // The message prints the chance, the kills and the share, which is all that is needed to
        // repeat the draw by itself.
        ASSERT_EQ(DropsQuantile(chance, mobs, top, 100), plain)
            << numerator << "/" << denominator << " " << mobs << " " << top << "%";
    }
}

// Whichever spelling is read, the result is in the year-first one, so equal days compare equal as
// text.
TEST(DiaryDates, AreRealCalendarDatesInEitherSpelling) {
    EXPECT_EQ(ReadDate("2026-12-17"), "2026-12-17");
    EXPECT_EQ(ReadDate("17.12.2026"), "2026-12-17");
    EXPECT_EQ(ReadDate("2024-02-29"), "2024-02-29");
    EXPECT_EQ(ReadDate("29.02.2000"), "2000-02-29");
    // The near misses matter here: 1900 is no leap year although 2000 above is, and a sign or a
    // missing zero spoils the form. Empty text is no date either, so it is `ReadEvening` that
    // accepts an evening without one.
    for (const char* wrong :
         {"2026-02-29", "1900-02-29", "2026-13-01", "2026-04-31", "2026-00-10", "2026-1-01",
          "12/17/26", "17.12.26", "2026-12-17T00:00", "", "0000-01-01", "2026-12-+1"}) {
        EXPECT_EQ(ReadDate(wrong), std::nullopt) << wrong;
    }
}

TEST(DiaryEvenings, AreReadFromTheirFields) {
    EXPECT_EQ(ReadEvening("2026-12-14", "120", "4800", "12"),
              (DiaryEvening{"2026-12-14", 120, 4800, 12}));
    // An empty date and empty minutes mean not known, while the two counts must be typed, if only
    // as zero.
    EXPECT_EQ(ReadEvening("", "", "0", "0"), (DiaryEvening{"", std::nullopt, 0, 0}));
    // The limits themselves are still accepted: a whole day of 1440 minutes, 10^12 mobs and a drop
    // from each of them.
    EXPECT_EQ(ReadEvening("14.12.2026", "1440", "1000000000000", "1000000000000"),
              (DiaryEvening{"2026-12-14", 1440, 1000000000000, 1000000000000}));
}

// The four fields as typed, and the whole message the player is shown, which has to begin with the
// name of the field at fault.
struct BadEvening {
    const char* date;
    const char* minutes;
    const char* killed;
    const char* collected;
    const char* message;
};

class DiaryEveningFields : public testing::TestWithParam<BadEvening> {};

TEST_P(DiaryEveningFields, ThatCannotBeUsedAreNamed) {
    const BadEvening& bad = GetParam();
    try {
        ReadEvening(bad.date, bad.minutes, bad.killed, bad.collected);
        // Reached only when nothing was thrown; without it a bad evening that is accepted would
        // pass the test.
        ADD_FAILURE() << "accepted";
    } catch (const DiaryInputError& error) {
        EXPECT_STREQ(error.what(), bad.message);
    }
}

// An empty field is refused for the mobs but allowed for the minutes, whose message says so. The
// minutes "0" are refused, since an evening timed at zero would leave the pace without a divisor.
INSTANTIATE_TEST_SUITE_P(
    Bad, DiaryEveningFields,
    testing::Values(
        BadEvening{"", "", "1000000000001", "0",
                   "Убито за вечер: нужно целое число от 0 до 1000000000000."},
        BadEvening{"", "", "", "0", "Убито за вечер: нужно целое число от 0 до 1000000000000."},
        BadEvening{"", "0", "10", "0", "Минут фарма: нужно целое число от 1 до 1440, или ничего."},
        BadEvening{"", "1441", "10", "0",
                   "Минут фарма: нужно целое число от 1 до 1440, или ничего."},
        BadEvening{"2026-02-30", "", "10", "0",
                   "Дата вечера: нужна настоящая дата вида 2026-12-17 или 17.12.2026, или ничего."},
        BadEvening{"", "", "10", "11",
                   "Собрано за вечер: нужно целое число от 0 до 1000000000000, не больше, чем "
                   "убито: с моба падает не больше одного материала."},
        BadEvening{"", "", "10", "-1",
                   "Собрано за вечер: нужно целое число от 0 до 1000000000000, не больше, чем "
                   "убито: с моба падает не больше одного материала."}));

// The counts become undated evenings without minutes, so they enter the sums and leave the pace
// alone.
TEST(DiaryEvenings, CountsBeforeTheDiaryBecomeItsFirstEvenings) {
    EXPECT_EQ(EveningsOfCounts(9000, 30), (Evenings{{"", std::nullopt, 9000, 30}}));
    // No mobs give no evening at all, not a row of zeros.
    EXPECT_EQ(EveningsOfCounts(0, 0), Evenings{});
    // More than an evening can hold: split, the sums kept.
    EXPECT_EQ(EveningsOfCounts(2500000000000, 5), (Evenings{{"", std::nullopt, 1000000000000, 5},
                                                            {"", std::nullopt, 1000000000000, 0},
                                                            {"", std::nullopt, 500000000000, 0}}));
    // The drops are dealt out from the first evening on, each taking no more than its mobs: of 1,5
    // * 10^12, the first takes 10^12, the second the remaining 5 * 10^11 and the third, with its
    // single mob, none. So each row keeps the rule that collected is at most killed.
    EXPECT_EQ(EveningsOfCounts(2000000000001, 1500000000000),
              (Evenings{{"", std::nullopt, 1000000000000, 1000000000000},
                        {"", std::nullopt, 1000000000000, 500000000000},
                        {"", std::nullopt, 1, 0}}));
}

TEST(DiaryLines, SayTheSumsPaceAndBand) {
    const DiarySums sums = SumDiary({{120, 4800, 12}, {120, 4800, 11}, {120, 4800, 12}});
    EXPECT_EQ(DiarySumsSentence(sums),
              "В дневнике вечеров: 3, минут: 360, мобов: 14400, собрано: 35.");
    EXPECT_EQ(DiaryPaceSentence(*PaceTenths(sums), ","), "Мобов в минуту по дневнику: 40,0.");
    // The tenths are split into whole and fraction, 143 into 14 and 3, and the decimal sign is the
    // caller's choice.
    EXPECT_EQ(DiaryPaceSentence(143, "."), "Мобов в минуту по дневнику: 14.3.");
    EXPECT_EQ(DiaryBandSentence(sums, {53, 80}),
              "После 14400 мобов собрано 35; 90% игроков собрали бы от 53 до 80.");
    EXPECT_EQ(DiaryLine(sums, PlayersBand{53, 80}, ","),
              "дневник: вечеров 3 | минут 360 | мобов 14400 | собрано 35 | мобов в минуту 40,0 "
              "| 90% игроков собрали бы от 53 до 80");
    // Without minutes there is no pace, and here no band is given: both parts are left out of the
    // line, with no empty place between separators, while the minutes still show as 0.
    EXPECT_EQ(DiaryLine(SumDiary({{std::nullopt, 14400, 35}}), std::nullopt, ","),
              "дневник: вечеров 1 | минут 0 | мобов 14400 | собрано 35");
}

// The three evenings shared by the CSV and picture tests: 360 minutes, 14400 mobs and 35
// collected. A change here changes what each file in `DiaryCsvGood` must contain.
const Diary IssueDiary{
    {"2026-12-14", 120, 4800, 12}, {"2026-12-15", 120, 4800, 11}, {"2026-12-16", 120, 4800, 12}};

// The exact bytes are compared, byte-order mark, semicolons and CRLF included. An unknown value is
// an empty field, not a zero, which for minutes would be refused on reading.
TEST(DiaryCsv, IsWrittenWithItsHeaderAndEmptyFieldsForNone) {
    EXPECT_EQ(WriteDiaryCsv({{"2026-12-14", 120, 4800, 12}, {"", std::nullopt, 30, 1}}),
              "\xEF\xBB\xBF"
              "дата;минут;мобов;собрано\r\n"
              "2026-12-14;120;4800;12\r\n"
              ";;30;1\r\n");
    EXPECT_EQ(ReadDiaryCsv(WriteDiaryCsv(IssueDiary)), IssueDiary);
    // A diary without evenings still has to be written with its header, for a file of no bytes at
    // all is refused on reading.
    EXPECT_EQ(ReadDiaryCsv(WriteDiaryCsv({})), Diary{});
}

// `why` names the habit of the spreadsheet that the file shows, and is printed only when the case
// fails.
struct GoodFile {
    const char* why;
    std::string file;
};

class DiaryCsvGood : public testing::TestWithParam<GoodFile> {};

TEST_P(DiaryCsvGood, IsReadAsTheSameDiary) {
    EXPECT_EQ(ReadDiaryCsv(GetParam().file), IssueDiary) << GetParam().why;
}

// Each file spells the same three evenings differently, in its separator, line ends, quotes,
// dates, spaces or encoding. The surplus cells and rows are forgiven only because they are empty:
// empty rows count as nothing after the last evening, but the same row between two evenings is an
// error, as `DiaryCsvBad` shows.
INSTANTIATE_TEST_SUITE_P(
    SpreadsheetsWriteBack, DiaryCsvGood,
    testing::Values(
        GoodFile{"plain, LF", "дата,минут,мобов,собрано\n2026-12-14,120,4800,12\n"
                              "2026-12-15,120,4800,11\n2026-12-16,120,4800,12\n"},
        GoodFile{"no last line end", "дата,минут,мобов,собрано\n2026-12-14,120,4800,12\n"
                                     "2026-12-15,120,4800,11\n2026-12-16,120,4800,12"},
        GoodFile{"a last empty line, CRLF",
                 "дата,минут,мобов,собрано\r\n2026-12-14,120,4800,12\r\n"
                 "2026-12-15,120,4800,11\r\n2026-12-16,120,4800,12\r\n\r\n"},
        GoodFile{"a byte-order mark, Russian settings: semicolons and dates",
                 "\xEF\xBB\xBF"
                 "дата;минут;мобов;собрано\r\n14.12.2026;120;4800;12\r\n"
                 "15.12.2026;120;4800;11\r\n16.12.2026;120;4800;12\r\n"},
        GoodFile{
            "every field quoted, the header's too",
            "\"дата\",\"минут\",\"мобов\",\"собрано\"\n\"2026-12-14\",\"120\",\"4800\",\"12\"\n"
            "\"2026-12-15\",\"120\",\"4800\",\"11\"\n2026-12-16,\"120\",4800,\"12\"\n"},
        // Excel with Russian settings, "CSV (разделители - запятые)": the
        // header typed with capitals, in windows-1251.
        GoodFile{"windows-1251, as Russian Excel saves it",
                 "\xC4\xE0\xF2\xE0\x3B\xCC\xE8\xED\xF3\xF2\x3B\xCC\xEE\xE1\xEE\xE2\x3B"
                 "\xD1\xEE\xE1\xF0\xE0\xED\xEE\r\n14.12.2026;120;4800;12\r\n"
                 "15.12.2026;120;4800;11\r\n16.12.2026;120;4800;12\r\n"},
        GoodFile{"rows of empty cells after the last, for formatted rows",
                 "дата;минут;мобов;собрано\r\n2026-12-14;120;4800;12\r\n"
                 "2026-12-15;120;4800;11\r\n2026-12-16;120;4800;12\r\n;;;\r\n; ;;\r\n;;;;\r\n"},
        GoodFile{"an empty column after the last",
                 "дата;минут;мобов;собрано;\r\n2026-12-14;120;4800;12;\r\n"
                 "2026-12-15;120;4800;11;;\r\n2026-12-16;120;4800;12;\r\n"},
        GoodFile{"the header typed with capitals and spaces",
                 "Дата; Минут; Мобов; Собрано\n2026-12-14;120;4800;12\n"
                 "2026-12-15;120;4800;11\n2026-12-16;120;4800;12\n"},
        GoodFile{"CR alone, as an old Mac exports",
                 "дата,минут,мобов,собрано\r2026-12-14,120,4800,12\r"
                 "2026-12-15,120,4800,11\r2026-12-16,120,4800,12\r"},
        GoodFile{"spaces and tabs around the values",
                 "дата,минут,мобов,собрано\n 2026-12-14 , 120,4800 ,\t12\n"
                 "2026-12-15,120,  4800,11\n\"2026-12-16\" ,120,4800,12 \n"}));

// The result is the byte offset where the first bad sequence starts, not where it breaks: for "ab"
// and two bytes of a three-byte letter it is 2. No value means that the whole text is valid.
TEST(TextEncodings, UTF8IsValidOnlyInItsShortestForms) {
    EXPECT_EQ(FirstNotUtf8("дата €, 😀"), std::nullopt);
    EXPECT_EQ(FirstNotUtf8(""), std::nullopt);
    EXPECT_EQ(FirstNotUtf8("a\xC0\x80"), 1U);        // an overlong NUL
    EXPECT_EQ(FirstNotUtf8("\xED\xA0\x80"), 0U);     // a surrogate
    EXPECT_EQ(FirstNotUtf8("\xF4\x90\x80\x80"), 0U); // past U+10FFFF
    EXPECT_EQ(FirstNotUtf8("ab\xE2\x82"), 2U);       // cut off
    EXPECT_EQ(FirstNotUtf8("\xC4\xE0"), 0U);         // "Да" in windows-1251
}

TEST(TextEncodings, Windows1251IsReadLetterForLetter) {
    const FromWindows1251 read = Utf8FromWindows1251("\xC4\xE0\xF2\xE0 \xA8\xB8 \xB9\x80\xFF");
    EXPECT_EQ(read.utf8, "Дата Ёё №Ђя");
    EXPECT_EQ(read.undefinedAt, std::nullopt);
    // Each letter is one byte in windows-1251, so the offset counts bytes and letters alike. 0x98
    // stands for no letter there, which is how a file in neither encoding can be told.
    EXPECT_EQ(Utf8FromWindows1251("ab\x98").undefinedAt, 2U);
    // Ё needs its own care, as it lies outside the run from А to Я in Unicode. Latin letters are
    // made small too, and punctuation stays.
    EXPECT_EQ(SmallLetters("ДАТА; Ёж; Minut"), "дата; ёж; minut");
}

TEST(DiaryCsv, AWindows1251FileIsNamedByItsLineWhenItHasAnError) {
    // "Дата" in windows-1251 and a line that is no evening.
    EXPECT_THROW(
        {
            try {
                // The header is valid and the second line collects 11 from 10 mobs, so the file
                // must be converted before the fault can be found, and the line number must
                // survive the conversion.
                ReadDiaryCsv("\xC4\xE0\xF2\xE0;\xEC\xE8\xED\xF3\xF2;\xEC\xEE\xE1\xEE\xE2;"
                             "\xF1\xEE\xE1\xF0\xE0\xED\xEE\r\n;;10;11\r\n");
            } catch (const DiaryFileError& error) {
                EXPECT_STREQ(error.what(), "строка 2: собрано больше, чем мобов");
                // Thrown on so that `EXPECT_THROW` sees it; swallowed here, the error would be
                // reported as never thrown.
                throw;
            }
        },
        DiaryFileError);
}

struct BadFile {
    std::string file;
    const char* message;
};

class DiaryCsvBad : public testing::TestWithParam<BadFile> {};

// The error is thrown in place of a result, so the caller never gets the evenings read before the
// bad line.
TEST_P(DiaryCsvBad, IsRefusedWholeNamingTheLine) {
    try {
        ReadDiaryCsv(GetParam().file);
        ADD_FAILURE() << "accepted";
    } catch (const DiaryFileError& error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
}

const std::string Header = "дата,минут,мобов,собрано\n";
const std::string FirstEvening = "2026-12-14,120,4800,12\n";

std::string ManyEvenings(std::size_t count) {
    std::string file = Header;
    for (std::size_t index = 0; index < count; ++index) {
        file += FirstEvening;
    }
    return file;
}

INSTANTIATE_TEST_SUITE_P(
    Refused, DiaryCsvBad,
    testing::Values(
        BadFile{"", "строка 1: нет заголовка дата,минут,мобов,собрано"},
        BadFile{"date,minutes,mobs,collected\n",
                "строка 1: нет заголовка дата,минут,мобов,собрано"},
        BadFile{FirstEvening, "строка 1: нет заголовка дата,минут,мобов,собрано"},
        BadFile{Header + FirstEvening + "2026-12-15,120,4800,4801\n",
                "строка 3: собрано больше, чем мобов"},
        BadFile{Header + FirstEvening + "12/17/26,120,4800,12\n",
                "строка 3: дата не вида 2026-12-17 или 17.12.2026"},
        BadFile{Header + "29.02.2027,120,4800,12\n", "строка 2: нет такого дня 29.02.2027"},
        BadFile{Header + "2026-04-31,120,4800,12\n", "строка 2: нет такого дня 2026-04-31"},
        // 0x98 is nothing in windows-1251, and the bytes are no UTF-8.
        BadFile{Header + FirstEvening + ",,\x98\xE4,1\n",
                "строка 3: файл не в UTF-8 и не в windows-1251"},
        BadFile{Header + FirstEvening + "\r" + ",,\xC0\x98,1\n",
                "строка 4: файл не в UTF-8 и не в windows-1251"},
        // Empty rows in the middle are rows all the same.
        BadFile{Header + ",,,\n" + FirstEvening,
                "строка 2: мобов нужно целое число от 0 до 1000000000000"},
        BadFile{Header + "2026-12-14,120,4800\n", "строка 2: нужно 4 поля, а не 3"},
        BadFile{Header + "2026-12-14,0,4800,12\n", "строка 2: минут нужно от 1 до 1440 или ничего"},
        BadFile{Header + "2026-12-14,120,4 800,12\n",
                "строка 2: мобов нужно целое число от 0 до 1000000000000"},
        BadFile{Header + "2026-12-14,120,4800,x\n",
                "строка 2: собрано нужно целое число от 0 до 1000000000000"},
        BadFile{Header + "2026-12-14,\"120,4800,12\n", "строка 2: кавычка не закрыта"},
        BadFile{Header + FirstEvening + "\n" + FirstEvening, "строка 3: нужно 4 поля, а не 1"},
        BadFile{ManyEvenings(10001), "строка 10002: вечеров больше 10000"},
        BadFile{Header + std::string(MostDiaryCsvBytes, '\n'),
                "строка 1: файл слишком велик для дневника"}));

// The limit belongs to the diary: 10000 evenings are read, and one more is refused above.
TEST(DiaryCsv, TenThousandEveningsAreRead) {
    EXPECT_EQ(ReadDiaryCsv(ManyEvenings(10000)).size(), MostEvenings);
}

// --- Changing a diary as a player does

const EveningTexts Evening14{"2026-12-14", "120", "4800", "12"};
// What `Evening14` must become once read, so a test can type the one and compare with the other.
const DiaryEvening Logged14{"2026-12-14", 120, 4800, 12};

// An edit reports the rows it touched as a half-open range, `firstRow` up to but without `endRow`.
TEST(DiaryEditing, AnEveningIsAppendedAndTheCountsBeforeComeFirst) {
    Diary first;
    const DiaryEdit written = WriteEvening(first, Evening14, std::nullopt);
    ASSERT_TRUE(written.made());
    EXPECT_EQ(first, Diary{Logged14});
    EXPECT_EQ(written.firstRow, 0U);
    EXPECT_TRUE(written.written);
    // Mobs typed before the diary was begun are its first row: nothing lost.
    Diary withCounts;
    // Two rows come of one write: the 9000 mobs from before, undated and untimed, and then the
    // evening typed.
    ASSERT_TRUE(WriteEvening(withCounts, Evening14, Progress{9000, 30}).made());
    EXPECT_EQ(withCounts, (Diary{{"", std::nullopt, 9000, 30}, Logged14}));
    // Once the diary holds evenings, the counts are its own sums.
    const DiaryEdit second = WriteEvening(first, {"", "", "4800", "11"}, Progress{1, 1});
    ASSERT_TRUE(second.made());
    EXPECT_EQ(first, (Diary{Logged14, {"", std::nullopt, 4800, 11}}));
    EXPECT_EQ(second.firstRow, 1U);
    // Only the new row is reported, and the Progress of 1 and 1 has made no row of its own.
    EXPECT_EQ(second.endRow, 2U);
}

// `evenings` says how many copies of `Logged14` the diary holds before the change.
struct RefusedChange {
    std::size_t evenings;
    EveningTexts evening;
    const char* message;
    // Not zero on purpose of the check: in an empty diary these counts would become the first row,
    // so a refused write that had already put them in would be seen when the diaries are compared.
    Progress countsSoFar{5, 1};
};

class DiaryEditingRefused : public testing::TestWithParam<RefusedChange> {};

// A refusal is a value, not an exception: `made()` is false, `refusal` holds the words for the
// player, and the diary equals its copy from before.
TEST_P(DiaryEditingRefused, LeavesTheDiaryAndSaysWhy) {
    Diary diary(Evenings(GetParam().evenings, Logged14));
    const Diary before = diary;
    const DiaryEdit change = WriteEvening(diary, GetParam().evening, GetParam().countsSoFar);
    EXPECT_FALSE(change.made());
    EXPECT_EQ(change.refusal, GetParam().message);
    EXPECT_EQ(diary, before);
}

// The 64-bit type is needed for products such as Most * 9999, about 10^16.
const std::int64_t Most = MostMobsAnEvening;

INSTANTIATE_TEST_SUITE_P(
    Refused, DiaryEditingRefused,
    testing::Values(
        RefusedChange{0,
                      {"", "", "1000000000001", "0"},
                      "Убито за вечер: нужно целое число от 0 до 1000000000000."},
        RefusedChange{0,
                      {"17/12/2026", "", "1", "0"},
                      "Дата вечера: нужна настоящая дата вида 2026-12-17 или 17.12.2026, или "
                      "ничего."},
        RefusedChange{MostEvenings, Evening14, "В дневнике уже 10000 вечеров, больше не записать."},
        // As many mobs as the luck field takes would be millions of evenings.
        RefusedChange{0,
                      Evening14,
                      "Столько мобов дневник не вместит: вечер не записан.",
                      {std::numeric_limits<std::int64_t>::max(), 0}},
        // Room for the counts' evenings, none for the new one.
        RefusedChange{0,
                      Evening14,
                      "Столько мобов дневник не вместит: вечер не записан.",
                      {Most * 9999, 0}}));

TEST(DiaryEditing, CountsThatJustFitAreKeptWhole) {
    Diary diary;
    // The counts split into 9999 evenings, the last one mob short of full, and the evening typed
    // is the 10000th.
    ASSERT_TRUE(WriteEvening(diary, Evening14, Progress{Most * 9999 - 1, 7}).made());
    EXPECT_EQ(diary.size(), MostEvenings);
    EXPECT_EQ(diary.Sums().mobs, Most * 9999 - 1 + 4800);
}

TEST(DiaryEditing, AMendedEveningTakesItsPlaceOrIsRefusedAsTyped) {
    Diary diary{Logged14, {"2026-12-15", 120, 4800, 11}};
    // The typed evening replaces the old one whole: empty minutes clear the 120 that stood there.
    const DiaryEdit mended = MendEvening(diary, diary.IdAt(1), {"15.12.2026", "", "4900", "13"});
    ASSERT_TRUE(mended.made());
    EXPECT_EQ(diary, (Diary{Logged14, {"2026-12-15", std::nullopt, 4900, 13}}));
    // One row changes, not every one after it.
    EXPECT_EQ(mended.firstRow, 1U);
    EXPECT_EQ(mended.endRow, 2U);
    // `written` tells an evening newly added from one that was only mended.
    EXPECT_FALSE(mended.written);
    const DiaryEdit refused = MendEvening(diary, diary.IdAt(0), {"", "", "10", "11"});
    EXPECT_FALSE(refused.made());
    EXPECT_EQ(refused.refusal, "Собрано за вечер: нужно целое число от 0 до 1000000000000, не "
                               "больше, чем убито: с моба падает не больше одного материала.");
    // The id is taken while the evening is still there. After the removal another evening stands
    // in row 0, and a mend by the old id must be refused, not land on that one.
    const EveningId gone = diary.IdAt(0);
    ASSERT_TRUE(RemoveEvening(diary, gone).made());
    EXPECT_EQ(MendEvening(diary, gone, Evening14).refusal, "Этого вечера в дневнике уже нет.");
}

// The three cases players met: a full diary brought back past its limit, a
// mend that followed a bring-back onto another evening, and the counts of
// an emptied diary counted again.
TEST(DiaryEditing, ABringBackIntoAFullDiaryIsRefusedAndChangesNothing) {
    // The last evening is removed and another is written in its place, so the diary is full again
    // while one evening waits to be brought back; it would be the 10001st.
    Diary diary(Evenings(MostEvenings, Logged14));
    ASSERT_TRUE(RemoveEvening(diary, diary.IdAt(MostEvenings - 1)).made());
    ASSERT_TRUE(WriteEvening(diary, {"", "", "7", "0"}, std::nullopt).made());
    const Diary full = diary;
    const DiaryEdit refused = BringBackEvening(diary);
    EXPECT_EQ(refused.refusal, "В дневнике уже 10000 вечеров: удалённый вечер не вернуть.");
    EXPECT_EQ(diary, full);
    EXPECT_EQ(diary.size(), MostEvenings);
    // The refusal doesn't use up the removed evening, which can still come back once there is
    // room.
    EXPECT_TRUE(diary.CanBringBack());
}

TEST(DiaryEditing, AMendNamesItsEveningWhateverMovedIt) {
    Diary diary;
    for (const char* mobs : {"1000", "2000", "3000", "4000", "5000"}) {
        ASSERT_TRUE(WriteEvening(diary, {"", "", mobs, "0"}, std::nullopt).made());
    }
    ASSERT_TRUE(RemoveEvening(diary, diary.IdAt(1)).made()); // B
    // After the removal the rows hold 1000, 3000, 4000 and 5000, so row 2 is the evening of 4000
    // mobs.
    const EveningId d = diary.IdAt(2);
    // With 2000 back in row 1, row 2 holds 3000 and the evening of 4000 is in row 3. A mend that
    // remembered the row would overwrite 3000; the id still finds the right one.
    ASSERT_TRUE(BringBackEvening(diary).made()); // B returns, D moves down
    ASSERT_TRUE(MendEvening(diary, d, {"", "60", "4000", "0"}).made());
    std::vector<std::int64_t> mobs;
    for (const DiaryEvening& evening : diary) {
        mobs.push_back(evening.mobs);
    }
    EXPECT_EQ(mobs, (std::vector<std::int64_t>{1000, 2000, 3000, 4000, 5000}));
    EXPECT_EQ(diary[3].minutes, 60);
}

TEST(DiaryEditing, AnEmptiedDiaryEmptiesTheCountsAndLeavesNoPhantom) {
    Diary diary;
    DiaryEdit edit = WriteEvening(diary, {"", "60", "4800", "12"}, std::nullopt);
    // `CountsAfter` gives the texts for the luck fields. An empty text clears a field, while no
    // value leaves what the player typed, and the rest of this test turns on that difference.
    LuckCounts counts = CountsAfter(diary, edit);
    EXPECT_TRUE(counts.fromDiary);
    EXPECT_EQ(counts.killed, "4800");
    EXPECT_EQ(counts.collected, "12");
    edit = RemoveEvening(diary, diary.IdAt(0));
    // The edit itself must say that it took the last evening, since the empty diary alone can't
    // tell that from one that never had any.
    EXPECT_TRUE(edit.emptied);
    counts = CountsAfter(diary, edit);
    EXPECT_FALSE(counts.fromDiary);
    EXPECT_EQ(counts.killed, "");
    EXPECT_EQ(counts.collected, "");
    // The luck fields as they now are: empty, so no first row of counts.
    ASSERT_TRUE(
        WriteEvening(diary, {"", "60", "1000", "2"}, CountsSoFar(*counts.killed, *counts.collected))
            .made());
    EXPECT_EQ(diary.Sums().mobs, 1000);
    ASSERT_TRUE(BringBackEvening(diary).made());
    // 1000 + 4800. Had the fields kept the old 4800, it would have become a first row of the new
    // diary and then come back again, making 10600.
    EXPECT_EQ(diary.Sums().mobs, 5800);
    EXPECT_EQ(diary.Sums().evenings, 2);
    // An empty diary that stays empty leaves the counts as typed.
    Diary empty;
    EXPECT_FALSE(CountsAtStart(empty).killed);
    // An empty diary opened over an empty one empties nothing, so the fields aren't cleared.
    const DiaryEdit opened = OpenDiary(empty, Diary{});
    EXPECT_FALSE(CountsAfter(empty, opened).killed);
    EXPECT_FALSE(CountsAfter(empty, opened).fromDiary);
}

TEST(DiaryEditing, AnEveningsFieldsAreReadAsTheLuckFieldsAre) {
    // Spaces around a value and a leading plus are accepted; a field of spaces alone, as below,
    // counts as empty.
    EXPECT_EQ(ReadEvening(" 2026-12-14 ", " 120", "+4800", "12 "), Logged14);
    EXPECT_EQ(ReadEvening("  ", " ", "4800", "12"), (DiaryEvening{"", std::nullopt, 4800, 12}));
}

TEST(DiaryEditing, ThePaceGoesToTheRateFieldOnlyWhenItFits) {
    EXPECT_EQ(PaceForTheRateField(SumDiary({{120, 4800, 12}})), 40);
    EXPECT_FALSE(PaceForTheRateField(SumDiary({{std::nullopt, 4800, 12}})));
    // 10^12 mobs in a minute: far beyond "Мобов в минуту:".
    EXPECT_FALSE(PaceForTheRateField(SumDiary({{1, 1000000000000, 0}})));
    EXPECT_TRUE(PaceAsRate(SumDiary({{1, 1000000000000, 0}})));
}

// Fields that can't be used give no counts and no error, so the evening can still be written. An
// empty collected field is read as 0, but an empty killed field leaves nothing to count.
TEST(DiaryEditing, TheCountsSoFarAreTheLuckFieldsAsTyped) {
    EXPECT_EQ(CountsSoFar("9000", "30").value().killed, 9000);
    EXPECT_EQ(CountsSoFar("9000", "").value().collected, 0);
    EXPECT_FALSE(CountsSoFar("", "30"));
    EXPECT_FALSE(CountsSoFar("9000", "9001"));
    EXPECT_FALSE(CountsSoFar("много", ""));
    EXPECT_EQ(DiaryCells(Logged14), (std::vector<std::string>{"2026-12-14", "120", "4800", "12"}));
    EXPECT_EQ(DiaryCells({"", std::nullopt, 1000000000000, 0}),
              (std::vector<std::string>{"", "", "1000000000000", "0"}));
}

// Without evenings there is no picture at all, rather than an empty one.
TEST(DiaryPicture, ShowsTheWaySoFarAgainstEveryPlayersBand) {
    EXPECT_EQ(MakeDiaryPicture(ParseDropChance("0,46"), {}), std::nullopt);
    const std::optional<DiaryPictureNumbers> numbers =
        MakeDiaryPicture(ParseDropChance("0,46"), IssueDiary);
    ASSERT_TRUE(numbers.has_value());
    EXPECT_EQ(numbers->textAlternative,
              "После 14400 мобов собрано 35; 90% игроков собрали бы от 53 до 80.");
    EXPECT_EQ(numbers->lastLabel, "собрано 35");
    // A point for the start and one after each evening, both sums running: 12, then 12 + 11 = 23,
    // then 35. The dates play no part in the places.
    const std::vector<chart::Point> way{{0, 0}, {4800, 12}, {9600, 23}, {14400, 35}};
    EXPECT_EQ(numbers->way, way);
    EXPECT_EQ(numbers->mobs.from, 0);
    EXPECT_GE(numbers->mobs.to, 14400);
    // The band starts where everyone starts and its edges are exact quantiles.
    EXPECT_EQ(numbers->bandLow.front(), (chart::Point{0, 0}));
    EXPECT_EQ(numbers->bandHigh.front(), (chart::Point{0, 0}));
    // The band is checked at its own last point, since the axis may run on past the 14400 mobs of
    // the diary.
    const chart::Point lastHigh = numbers->bandHigh.back();
    const PlayersBand atEnd =
        NinetyPercentBand(ParseDropChance("0,46"), static_cast<std::int64_t>(lastHigh.x));
    EXPECT_EQ(lastHigh.y, static_cast<double>(atEnd.high));
    EXPECT_GE(numbers->collected.to, lastHigh.y);
    // 0,46 % of the mobs at the end of the axis, which would be 66,24 at 14400.
    EXPECT_DOUBLE_EQ(numbers->mean.back().y, numbers->mobs.to * 0.0046);

    // Laid out on a phone's width, everything stays inside the picture.
    // Every letter 7 px wide, counted as letters.
    const chart::TextMeasure measure{
        14, [](std::string_view text) { return chart::ApproximateWidth(text, 14); }};
    const chart::Box picture{0, 0, 320, 260};
    const LaidOutDiaryPicture laidOut = LayOutDiaryPicture(*numbers, picture, measure, ",");
    EXPECT_TRUE(picture.contains(laidOut.plot));
    EXPECT_TRUE(laidOut.plot.contains(laidOut.lastLabelPlace.box));
    for (const auto* line : {&laidOut.bandLow, &laidOut.bandHigh, &laidOut.way}) {
        for (const chart::Point& point : *line) {
            // The small allowance is for rounding when numbers are scaled to pixels. The picture's
            // y grows downwards, so `top` is the lesser bound.
            EXPECT_GE(point.x, laidOut.plot.left - 1e-9);
            EXPECT_LE(point.x, laidOut.plot.right() + 1e-9);
            EXPECT_GE(point.y, laidOut.plot.top - 1e-9);
            EXPECT_LE(point.y, laidOut.plot.bottom() + 1e-9);
        }
    }
}

// With a drop from each kill there is no spread, so at every point both edges equal the kills
// exactly. Whole numbers of this size are exact in a double, and no tolerance is needed.
TEST(DiaryPicture, AtACertainChanceTheBandIsTheMeanLine) {
    const std::optional<DiaryPictureNumbers> numbers =
        MakeDiaryPicture(ParseDropChance("100"), {{"", std::nullopt, 10, 10}});
    ASSERT_TRUE(numbers.has_value());
    EXPECT_EQ(numbers->textAlternative,
              "После 10 мобов собрано 10; 90% игроков собрали бы от 10 до 10.");
    for (std::size_t index = 0; index < numbers->bandLow.size(); ++index) {
        EXPECT_EQ(numbers->bandLow[index].y, numbers->bandLow[index].x);
        EXPECT_EQ(numbers->bandHigh[index].y, numbers->bandHigh[index].x);
    }
}

} // namespace
} // namespace tallowick::luck
