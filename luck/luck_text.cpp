/*
 * Turns a luck table's rows, and the inputs behind them, into Russian text lines whose parts are
 * set apart by bars. LuckLines pairs each row with its label and has LuckRowLine write the mobs,
 * time and cost. Nothing is rounded here: the numbers arrive finished, and tenths are only split.
 * The caller's decimal separator is handed down to wherever a fraction is written.
 */
#include "luck_text.h"

#include "report/decimal_text.h"

namespace tallowick::luck {

std::string WholeText(const uint128_t& number) {
    return number.str();
}

// Integer division keeps large values exact, and the remainder is a single digit: 143 with a comma
// gives "14,3", and 0 gives "0,0".
std::string TenthsText(const uint128_t& tenths, std::string_view decimalSeparator) {
    std::string text = (tenths / 10).str();
    text += decimalSeparator;
    text += (tenths % 10).str();
    return text;
}

// Odds stay as typed, without a percent sign. The text is not checked, only its separator is
// replaced: "0.46" becomes "0,46%" with a comma.
std::string ChanceText(std::string_view typedChance, std::string_view decimalSeparator) {
    if (typedChance.find('/') != std::string_view::npos) {
        return std::string(typedChance);
    }
    std::string text;
    for (const char c : typedChance) {
        if (c == ',' || c == '.') {
            text += decimalSeparator;
        } else {
            text += c;
        }
    }
    return text + "%";
}

std::string MeanLabel() {
    return "в среднем";
}

std::string LuckLabel(int percent) {
    std::string label = "удача ";
    AppendDecimal(label, percent);
    return label + "%";
}

std::string LuckRowLine(std::string_view label, const LuckRow& row,
                        std::string_view decimalSeparator) {
    std::string line(label);
    line += " | мобы ";
    AppendDecimal(line, row.mobs);
    line += " | время ";
    line += TenthsText(row.minuteTenths, decimalSeparator);
    line += " | стоимость времени ";
    line += WholeText(row.costKk);
    line += "кк";
    return line;
}

std::vector<std::string> LuckLines(const LuckTable& table, std::string_view decimalSeparator) {
    std::vector<std::string> lines{LuckRowLine(MeanLabel(), table.mean, decimalSeparator)};
    for (std::size_t index = 0; index < LuckPercents.size(); ++index) {
        lines.push_back(
            LuckRowLine(LuckLabel(LuckPercents[index]), table.lucky[index], decimalSeparator));
    }
    return lines;
}

// The chance is passed as typed because `inputs` holds it only as a reduced fraction, where "0,46"
// has become 23/5000.
std::string LuckInputsLine(std::string_view typedChance, const LuckInputs& inputs,
                           std::optional<int> level, std::string_view decimalSeparator) {
    std::string line = "шанс " + ChanceText(typedChance, decimalSeparator) + " | материалов ";
    AppendDecimal(line, inputs.materials);
    if (level) {
        line += " (уровень ";
        AppendDecimal(line, *level);
        line += ")";
    }
    line += " | мобов в минуту ";
    AppendDecimal(line, inputs.killRate);
    line += " | доход ";
    AppendDecimal(line, inputs.income);
    line += "кк в минуту";
    return line;
}

} // namespace tallowick::luck
