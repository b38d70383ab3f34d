// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#include "exact_numbers.h"

namespace tallowick::luck {

cpp_int PowerOfTen(std::size_t exponent) {
    return boost::multiprecision::pow(cpp_int(10), static_cast<unsigned>(exponent));
}

} // namespace tallowick::luck
