// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

// Farm or buy, and one evening. Every expected figure was worked out apart
// from the program: the costs and break-even chances by hand, the
// probabilities and mobs with mpmath's regularised incomplete beta in 60
// digits.

#include "luck_view/decision_text.h"
#include "luck_view/readout.h"

#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

namespace tallowick::luck {
namespace {

// Checks the choice between farming and buying, and the forecast for one evening, from the parsing
// of a price up to the complete readout. The worked cases turn a Farm into LuckInputs, make the
// luck table from those same inputs, weigh the decision and compare the sentences word for word.
// The view tests begin with ExampleFields, change a field or two and hand the texts to
// ReadOutLuck, which shows how parsing, messages and the remaining lines act together. Expected
// texts mostly use a decimal comma, passed in explicitly, so the locale plays no part in them.
struct PriceCase {
    const char* typed;
    const char* written; // with ","
};

class PriceText : public testing::TestWithParam<PriceCase> {};

// Parsing and writing are checked as a pair. Either separator is accepted when typed, while the
// output uses the one passed in, so "2.50" comes back as "2,5".
TEST_P(PriceText, IsReadExactlyAndWrittenWithoutTrailingZeros) {
    EXPECT_EQ(ExactDecimalText(ParsePrice(GetParam().typed), ","), GetParam().written);
}

// The cases cover a missing whole part, a missing fraction, leading zeros and trailing zeros. The
// last is the largest price allowed: the zeros after its comma must not push it over the limit.
INSTANTIATE_TEST_SUITE_P(Typed, PriceText,
                         testing::Values(PriceCase{"15", "15"}, PriceCase{"0,5", "0,5"},
                                         PriceCase{"2.25", "2,25"}, PriceCase{"2.50", "2,5"},
                                         PriceCase{"007", "7"}, PriceCase{",5", "0,5"},
                                         PriceCase{"15,", "15"}, PriceCase{"0,001", "0,001"},
                                         PriceCase{"1000000000000,000", "1000000000000"}));

TEST(PriceText, APlusSignIsNotAPrice) {
    // Only whole numbers take a "+", as the other fields do.
    EXPECT_THROW(ParsePrice("+3"), LuckInputError);
}

// The materials left and what the table of them is made from.
struct Farm {
    // Kept as typed, since ParseDropChance takes both forms used here: a percentage such as "0,46"
    // and a fraction such as "1/250".
    const char* chance;
    std::int64_t materials;
    // Mobs killed in a minute.
    std::int64_t rate;
    // Income given up for each minute of farming, in кк. With the rate it prices the mobs: 4348
    // mobs at 41 a minute and 5 кк a minute cost about 530 кк.
    std::int64_t income;
};

// The values are matched by position, and the last three share one type, so swapping two of them
// would still compile and quietly weigh a different farm.
LuckInputs InputsOf(const Farm& farm) {
    return {ParseDropChance(farm.chance), farm.materials, farm.rate, farm.income};
}

struct FarmOrBuyCase {
    // Shown only when an expectation fails, to tell which case it was.
    const char* why;
    Farm farm;
    const char* price;
    const char* sentence;
    const char* breakEven;
};

class FarmOrBuyWords : public testing::TestWithParam<FarmOrBuyCase> {};

// Farming costs on average materials / chance / rate x income, and buying costs materials x price.
// The two meet at a chance of income / (rate x price), whatever the number of materials: 5 / (41 x
// 15) = 0,81301 %. That figure is rounded up to three significant digits, 0,814, because at a
// rounded-down 0,813 % buying would still be the cheaper way.
TEST_P(FarmOrBuyWords, SayWhichIsCheaperAndFromWhichChance) {
    const FarmOrBuyCase& c = GetParam();
    const LuckInputs inputs = InputsOf(c.farm);
    const FarmOrBuy weighed = WeighFarmOrBuy(inputs, MakeLuckTable(inputs), ParsePrice(c.price));
    EXPECT_EQ(FarmOrBuySentence(weighed, ","), c.sentence) << c.why;
    EXPECT_EQ(BreakEvenSentence(weighed, ","), c.breakEven) << c.why;
}

// The cost of buying is written exactly, while the farm's is rounded to whole кк, so 7,5 stays as
// it is and 91,46 becomes 91. The verdict must not come from the rounded figures: the last case
// shows a farm at 0кк that still counts as cheaper, not as free. A break-even of 100 % or more
// gets the sentence that no chance makes farming better, since at exactly 100 % it can only tie.
// The cases at 10,0 and 6,10 keep the zero that completes three digits.
INSTANTIATE_TEST_SUITE_P(
    Worked, FarmOrBuyWords,
    testing::Values(
        // 20 left at 0,46 %: 4348 mobs on average, 530,2 kk; the break-even
        // 500 / 615 % = 0,81301 %, up to 0,814.
        FarmOrBuyCase{"the issue's example",
                      {"0,46", 20, 41, 5},
                      "15",
                      "Купить 20 по 15кк: 300кк, фарм в среднем: 530кк — выгоднее купить.",
                      "Фарм выгоднее при шансе выше 0,814%."},
        // 500 / 82 % = 6,0976 %, up to 6,10: the trailing zero is a digit.
        FarmOrBuyCase{"a cheaper market",
                      {"0,46", 20, 41, 5},
                      "2",
                      "Купить 20 по 2кк: 40кк, фарм в среднем: 530кк — выгоднее купить.",
                      "Фарм выгоднее при шансе выше 6,10%."},
        // 0,1 x 50 x 1 = 5 kk a minute either way: 70 mobs, 7 kk each way.
        FarmOrBuyCase{"a tie exactly at the break-even",
                      {"10", 7, 50, 5},
                      "1",
                      "Купить 7 по 1кк: 7кк, фарм в среднем: 7кк — одинаково.",
                      "Фарм выгоднее при шансе выше 10,0%."},
        // 100 x 5 / (5 x 1) = 100 %: even a drop from every mob only ties.
        FarmOrBuyCase{"a break-even of exactly 100 %",
                      {"100", 3, 5, 5},
                      "1",
                      "Купить 3 по 1кк: 3кк, фарм в среднем: 3кк — одинаково.",
                      "Фарм не выгоднее ни при каком шансе."},
        // 500 %: 2 mobs on average, 10 kk against 1.
        FarmOrBuyCase{"a break-even above 100 %",
                      {"50", 1, 1, 5},
                      "1",
                      "Купить 1 по 1кк: 1кк, фарм в среднем: 10кк — выгоднее купить.",
                      "Фарм не выгоднее ни при каком шансе."},
        // 3 x 2,5 = 7,5 kk; 750 mobs, 91,46 kk; 500 / 102,5 = 4,878 %.
        FarmOrBuyCase{"a price with decimals",
                      {"1/250", 3, 41, 5},
                      "2.50",
                      "Купить 3 по 2,5кк: 7,5кк, фарм в среднем: 91кк — выгоднее купить.",
                      "Фарм выгоднее при шансе выше 4,88%."},
        // 0,5 x 41 x 15 = 307,5 kk a minute of drops against 5 of income:
        // 14 mobs, 1,707 kk.
        FarmOrBuyCase{"farming cheaper",
                      {"50", 7, 41, 5},
                      "15",
                      "Купить 7 по 15кк: 105кк, фарм в среднем: 2кк — выгоднее фармить.",
                      "Фарм выгоднее при шансе выше 0,814%."},
        // 100 / 100,05 = 0,99950 %: rounded up it carries into a new digit.
        FarmOrBuyCase{"a break-even that rounds up to the next decade",
                      {"0,5", 1, 1, 1},
                      "100,05",
                      "Купить 1 по 100,05кк: 100,05кк, фарм в среднем: 200кк — выгоднее купить.",
                      "Фарм выгоднее при шансе выше 1,00%."},
        // 100 / (2147483647 x 10^12) % = 4,6566e-20 %.
        FarmOrBuyCase{"the fastest farm at the dearest price",
                      {"100", 1, 2147483647, 1},
                      "1000000000000",
                      "Купить 1 по 1000000000000кк: 1000000000000кк, фарм в среднем: 0кк — "
                      "выгоднее фармить.",
                      "Фарм выгоднее при шансе выше 0,0000000000000000000466%."}));

TEST(FarmOrBuyWords, TheCompanionsLineSaysTheSameInOneLine) {
    const LuckInputs inputs = InputsOf({"0,46", 20, 41, 5});
    const LuckTable table = MakeLuckTable(inputs);
    // One table serves both weighings, because the price is not among the inputs it is made from.
    EXPECT_EQ(FarmOrBuyLine(WeighFarmOrBuy(inputs, table, ParsePrice("15")), ","),
              "купить 20 по 15кк: 300кк | фарм в среднем: 530кк | выгоднее купить | фарм "
              "выгоднее при шансе выше 0,814%");
    // At this price the break-even is 5 / (41 x 0,001), about 12195 %, so no chance is high
    // enough. The full stop passed here must reach both the price and the sum, 20 x 0.001 = 0.02.
    EXPECT_EQ(FarmOrBuyLine(WeighFarmOrBuy(inputs, table, ParsePrice("0,001")), "."),
              "купить 20 по 0.001кк: 0.02кк | фарм в среднем: 530кк | выгоднее купить | фарм "
              "не выгоднее ни при каком шансе");
}

struct EveningCase {
    const char* why;
    Farm farm;
    // The length of one evening, multiplied by the farm's rate to get the kills it allows.
    std::int64_t minutes;
    const char* sentence;
    const char* evenings;
};

class EveningWords : public testing::TestWithParam<EveningCase> {};

// The first sentence gives the chance that one evening's kills bring all the materials. The second
// divides the mobs each luck needs by those kills and rounds up: at 4920 kills an evening, 4276
// mobs take one evening, while 5628 and 6917 take two. It holds whole numbers only, so it needs no
// separator.
TEST_P(EveningWords, SayWhatOneEveningBringsAndHowManyEachLuckTakes) {
    const EveningCase& c = GetParam();
    const LuckInputs inputs = InputsOf(c.farm);
    const Evening evening = WeighEvening(inputs, MakeLuckTable(inputs), c.minutes);
    EXPECT_EQ(EveningSentence(evening, ","), c.sentence) << c.why;
    EXPECT_EQ(EveningsSentence(evening), c.evenings) << c.why;
}

// A plain 0% or 100% is kept for certainty: fewer kills than materials, or a sure drop with enough
// kills. A merely tiny or huge chance is written as less than 0,1% or more than 99,9%, so rounding
// never claims the impossible or the certain. In the middling case 41 x 40 = 1640 kills fall short
// of the 1750 that seven drops take on average, so the chance is just under half and even the 50%
// luck needs a second evening.
INSTANTIATE_TEST_SUITE_P(Worked, EveningWords,
                         testing::Values(
                             // 4920 kills: P = 73,8946 %; 4276, 5628 and 6917 mobs for the lucks.
                             EveningCase{"the issue's example",
                                         {"0,46", 20, 41, 5},
                                         120,
                                         "За вечер в 120 мин всё с шансом 73,9%.",
                                         "Вечеров с удачей 50%: 1, 90%: 2, 99%: 2."},
                             // 280 kills: P = 48,3079 %.
                             EveningCase{"a middling evening",
                                         {"1/250", 7, 41, 5},
                                         40,
                                         "За вечер в 40 мин всё с шансом 48,3%.",
                                         "Вечеров с удачей 50%: 2, 90%: 2, 99%: 3."},
                             // One kill for five materials, each a sure drop.
                             EveningCase{"too few kills: exactly none",
                                         {"100", 5, 1, 5},
                                         1,
                                         "За вечер в 1 мин всё с шансом 0%.",
                                         "Вечеров с удачей 50%: 5, 90%: 5, 99%: 5."},
                             EveningCase{"a drop from every kill: exactly all",
                                         {"100", 5, 5, 5},
                                         1,
                                         "За вечер в 1 мин всё с шансом 100%.",
                                         "Вечеров с удачей 50%: 1, 90%: 1, 99%: 1."},
                             // 60 kills for 50 materials at 1/1000: P = 7,47e-138.
                             EveningCase{"a chance too small to show",
                                         {"1/1000", 50, 1, 5},
                                         60,
                                         "За вечер в 60 мин всё с шансом меньше 0,1%.",
                                         "Вечеров с удачей 50%: 828, 90%: 988, 99%: 1132."},
                             // 2460 kills for one material at 50 %: P = 1 - 2^-2460.
                             EveningCase{"one evening more than enough",
                                         {"50", 1, 41, 5},
                                         60,
                                         "За вечер в 60 мин всё с шансом больше 99,9%.",
                                         "Вечеров с удачей 50%: 1, 90%: 1, 99%: 1."},
                             // 1230 kills for 50 materials: P = 2,5e-28.
                             EveningCase{"many evenings",
                                         {"0,46", 50, 41, 5},
                                         30,
                                         "За вечер в 30 мин всё с шансом меньше 0,1%.",
                                         "Вечеров с удачей 50%: 9, 90%: 11, 99%: 12."}));

TEST(EveningWords, TheCompanionsLineSaysTheSameInOneLine) {
    const LuckInputs inputs = InputsOf({"0,46", 20, 41, 5});
    EXPECT_EQ(EveningLine(WeighEvening(inputs, MakeLuckTable(inputs), 120), ","),
              "за вечер в 120 мин всё с шансом 73,9% | вечеров с удачей 50% 1 | 90% 2 | 99% 2");
}

TEST(EveningNumbers, AnEveningBeyondTheFieldsRangesIsRefusedNotOverflowed) {
    const LuckInputs inputs = InputsOf({"0,46", 20, 41, 5});
    // Made from the ordinary inputs and reused below, so that the extreme rates reach WeighEvening
    // alone and the exceptions are known to come from there.
    const LuckTable table = MakeLuckTable(inputs);
    LuckInputs fastest = inputs;
    // The rate itself fits in 64 bits, but 1440 minutes of it come to 1,44 times the largest
    // value, so the product has to be checked before it is used.
    fastest.killRate = std::numeric_limits<std::int64_t>::max() / 1000;
    EXPECT_THROW(WeighEvening(fastest, table, 1440), std::out_of_range);
    // No minutes, like no kills a minute further down, would make an evening of zero kills, and
    // the number of evenings would need a division by zero.
    EXPECT_THROW(WeighEvening(inputs, table, 0), std::invalid_argument);
    LuckInputs idle = inputs;
    idle.killRate = 0;
    EXPECT_THROW(WeighEvening(idle, table, 120), std::invalid_argument);
}

// The fields as the player types them.
LuckFieldTexts ExampleFields() {
    // 50 wanted less 30 collected leaves 20. With the same chance, rate, income, price and
    // evening, the decisions must match the first worked case of each table above.
    LuckFieldTexts fields;
    fields.Set("chance", "0,46");
    fields.Set("materials", "50");
    fields.Set("rate", "41");
    fields.Set("income", "5");
    fields.Set("killed", "9000");
    fields.Set("collected", "30");
    fields.Set("price", "15");
    fields.Set("evening", "120");
    return fields;
}

// The decisions take the 20 still missing, not the 50 typed: weighing all of them would put buying
// at 750кк instead of 300кк.
TEST(DecisionsInTheView, AreWeighedForWhatIsLeft) {
    const LuckReadout view = ReadOutLuck(ExampleFields(), ",");
    EXPECT_EQ(view.message, "");
    EXPECT_EQ(view.standing, "Больше собрали бы 96,0% игроков, осталось 20.");
    EXPECT_EQ(view.farmOrBuy, "Купить 20 по 15кк: 300кк, фарм в среднем: 530кк — выгоднее купить.");
    EXPECT_EQ(view.breakEven, "Фарм выгоднее при шансе выше 0,814%.");
    EXPECT_EQ(view.evening, "За вечер в 120 мин всё с шансом 73,9%.");
    EXPECT_EQ(view.evenings, "Вечеров с удачей 50%: 1, 90%: 2, 99%: 2.");
}

// An empty price or evening is a question not asked, not a mistake, so no message appears and the
// luck table is still there.
TEST(DecisionsInTheView, EmptyFieldsAskForNothing) {
    LuckFieldTexts fields = ExampleFields();
    fields.Set("price", "");
    fields.Set("evening", "");
    const LuckReadout view = ReadOutLuck(fields, ",");
    EXPECT_EQ(view.message, "");
    // The four texts are joined so that one comparison proves each of them empty.
    EXPECT_EQ(view.farmOrBuy + view.breakEven + view.evening + view.evenings, "");
    EXPECT_TRUE(view.table);
}

// With 50 of 50 collected nothing is left to weigh. The price and evening are still filled in, yet
// their lines and the table disappear without a message.
TEST(DecisionsInTheView, NothingIsWeighedWithEverythingCollected) {
    LuckFieldTexts fields = ExampleFields();
    fields.Set("collected", "50");
    const LuckReadout view = ReadOutLuck(fields, ",");
    EXPECT_EQ(view.message, "");
    EXPECT_EQ(view.farmOrBuy + view.breakEven + view.evening + view.evenings, "");
    EXPECT_FALSE(view.table);
}

struct BadDecision {
    const char* field;
    const char* text;
    const char* message;
    bool farmOrBuyStays; // the other decision's lines stay
};

class BadDecisionInTheView : public testing::TestWithParam<BadDecision> {};

// A mistake in one decision's field removes that decision's lines and nothing else: the standing,
// the interval, the table, the picture and the other decision remain beside the message.
TEST_P(BadDecisionInTheView, IsNamedWhileTheRestStays) {
    LuckFieldTexts fields = ExampleFields();
    fields.Set(GetParam().field, GetParam().text);
    const LuckReadout view = ReadOutLuck(fields, ",");
    EXPECT_EQ(view.message, GetParam().message);
    EXPECT_EQ(view.standing, "Больше собрали бы 96,0% игроков, осталось 20.");
    EXPECT_EQ(view.interval, "По вашим мобам шанс от 0,225% до 0,476% (95%).");
    EXPECT_TRUE(view.table);
    EXPECT_TRUE(view.picture);
    // These two checks are opposites, so exactly one decision is missing. A bad price empties
    // farmOrBuy and keeps the evening; a bad evening does the reverse.
    EXPECT_EQ(view.farmOrBuy.empty(), !GetParam().farmOrBuyStays);
    EXPECT_EQ(view.evening.empty(), GetParam().farmOrBuyStays);
}

// Both ways of failing are tried for each field: a number just outside the range, 0 for the price
// and 1441 for the minutes, and a number followed by a unit. Either way the message is the same
// and states the whole range.
INSTANTIATE_TEST_SUITE_P(
    Typed, BadDecisionInTheView,
    testing::Values(
        BadDecision{"price", "0",
                    "Цена материала: нужно число кк больше 0 и не больше "
                    "1000000000000, например 15 или 0,5.",
                    false},
        BadDecision{"price", "15 кк",
                    "Цена материала: нужно число кк больше 0 и не больше "
                    "1000000000000, например 15 или 0,5.",
                    false},
        BadDecision{"evening", "1441", "Минут за вечер: нужно целое число от 1 до 1440.", true},
        BadDecision{"evening", "2 часа", "Минут за вечер: нужно целое число от 1 до 1440.", true}));

// Only one message is shown when several fields are wrong. The price is spoiled first here, so the
// message about the rate shows that the order of the fields decides, not the order in which they
// were set.
TEST(DecisionsInTheView, AFieldAboveIsNamedFirst) {
    LuckFieldTexts fields = ExampleFields();
    fields.Set("price", "0");
    fields.Set("rate", "0");
    EXPECT_EQ(ReadOutLuck(fields, ",").message,
              "Мобов в минуту: нужно целое число от 1 до 2147483647.");
}

} // namespace
} // namespace tallowick::luck
