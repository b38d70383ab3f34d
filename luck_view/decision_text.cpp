// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "decision_text.h"

#include "luck_view/luck_text.h"
#include "report/decimal_text.h"

namespace tallowick::luck {
namespace {

// Turns a weighed purchase and an evening's chances into Russian text, as full sentences and as
// one-line summaries split by " | ". The private helpers build fragments without a final stop; the
// exported functions choose the letter case of the first word, the joints and the stop, so both
// forms show the same figures. ExactDecimalText sets its separator by cutting a string of digits,
// so an exact price does not pass through floating point. The functions keep no state and may be
// called in any order.
std::string VerdictText(CheaperWay cheaper) {
    switch (cheaper) {
    case CheaperWay::Buying:
        return "выгоднее купить";
    case CheaperWay::Farming:
        return "выгоднее фармить";
    case CheaperWay::Same:
        break;
    }
    return "одинаково";
}

// The sentence and the companion's line differ in their first letter.
std::string BuyingText(std::string_view buy, const FarmOrBuy& weighed,
                       std::string_view decimalSeparator) {
    std::string text(buy);
    text += " ";
    AppendDecimal(text, weighed.materials);
    text += " по " + ExactDecimalText(weighed.price, decimalSeparator) +
            "кк: " + ExactDecimalText(weighed.buyingCost, decimalSeparator) + "кк";
    return text;
}

std::string FarmingText(const FarmOrBuy& weighed) {
    return "фарм в среднем: " + WholeText(weighed.farmingCostKk) + "кк";
}

std::string BreakEvenText(std::string_view farm, const FarmOrBuy& weighed,
                          std::string_view decimalSeparator) {
    // No break-even means that no chance makes farming the cheaper way. This has to be settled
    // first, because the return below dereferences the value.
    if (!weighed.breakEven) {
        return std::string(farm) + " не выгоднее ни при каком шансе";
    }
    return std::string(farm) + " выгоднее при шансе выше " +
           ThreeDigitPercentText(*weighed.breakEven, decimalSeparator) + "%";
}

std::string AllText(std::string_view in, const Evening& evening,
                    std::string_view decimalSeparator) {
    std::string text(in);
    text += " вечер в ";
    AppendDecimal(text, evening.minutes);
    text += " мин всё с шансом ";
    constexpr int Nothing = 0;
    constexpr int Everything = 1000;
    // Any tenths but 0 read as 100 in this branch, so allExact must go with 0 or 1000 alone.
    if (evening.allExact) {
        text += evening.allTenths == Nothing ? "0" : "100";
    } else if (evening.allTenths == Nothing) {
        // Zero here is a rounded share, not an impossible one: 0.04% rounds to 0 tenths and reads
        // as less than 0,1%.
        text += "меньше " + TenthsText(1, decimalSeparator);
    } else if (evening.allTenths == Everything) {
        // Likewise 99.96% rounds to 1000 tenths, and a plain 100 would promise too much: it reads
        // as more than 99,9%.
        text += "больше " + TenthsText(Everything - 1, decimalSeparator);
    } else {
        text += TenthsText(static_cast<unsigned>(evening.allTenths), decimalSeparator);
    }
    return text + "%";
}

// "50%: 1, 90%: 2, 99%: 2" in the sentence, "50% 1 | 90% 2 | 99% 2" in the
// companion's line.
std::string EveningsText(const Evening& evening, std::string_view between,
                         std::string_view afterPercent) {
    std::string text;
    // One index walks both lists, so evening.evenings must follow the order of LuckPercents.
    for (std::size_t index = 0; index < LuckPercents.size(); ++index) {
        text += index == 0 ? "" : between;
        AppendDecimal(text, LuckPercents[index]);
        text += "%";
        text += afterPercent;
        AppendDecimal(text, evening.evenings[index]);
    }
    return text;
}

} // namespace

std::string ExactDecimalText(const ExactDecimal& number, std::string_view decimalSeparator) {
    // The units are the number without its separator: 7.5 is 75 units with 1 decimal. Zeros at the
    // end are kept, so the number must come already reduced.
    std::string digits = number.units.str();
    if (number.decimals == 0) {
        return digits;
    }
    // Leaves at least one digit before the separator: 5 units with 3 decimals get 3 + 1 - 1 = 3
    // zeros, "0005", and read as 0,005.
    if (digits.size() <= number.decimals) {
        digits.insert(0, number.decimals + 1 - digits.size(), '0');
    }
    const std::size_t whole = digits.size() - number.decimals;
    std::string text = digits.substr(0, whole);
    text += decimalSeparator;
    text += digits.substr(whole);
    return text;
}

std::string FarmOrBuySentence(const FarmOrBuy& weighed, std::string_view decimalSeparator) {
    return BuyingText("Купить", weighed, decimalSeparator) + ", " + FarmingText(weighed) + " — " +
           VerdictText(weighed.cheaper) + ".";
}

std::string BreakEvenSentence(const FarmOrBuy& weighed, std::string_view decimalSeparator) {
    return BreakEvenText("Фарм", weighed, decimalSeparator) + ".";
}

std::string FarmOrBuyLine(const FarmOrBuy& weighed, std::string_view decimalSeparator) {
    return BuyingText("купить", weighed, decimalSeparator) + " | " + FarmingText(weighed) + " | " +
           VerdictText(weighed.cheaper) + " | " + BreakEvenText("фарм", weighed, decimalSeparator);
}

std::string EveningSentence(const Evening& evening, std::string_view decimalSeparator) {
    return AllText("За", evening, decimalSeparator) + ".";
}

std::string EveningsSentence(const Evening& evening) {
    return "Вечеров с удачей " + EveningsText(evening, ", ", ": ") + ".";
}

std::string EveningLine(const Evening& evening, std::string_view decimalSeparator) {
    return AllText("за", evening, decimalSeparator) + " | вечеров с удачей " +
           EveningsText(evening, " | ", " ");
}

} // namespace tallowick::luck
