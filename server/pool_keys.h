// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// The secrets of a pool on the server: its address and its owner's key,
// made from the system's random source, and the digests that alone are
// stored of them and of players' keys. Whoever reads the store learns no
// key that works.

#include <cstddef>
#include <string>
#include <string_view>

namespace tallowick::server {

// 128 bits from the system's random source, as 32 lowercase hex digits: a
// pool's address.
std::string NewPoolId();
// 256 bits, as 64 lowercase hex digits: an owner's key, or a player's that
// the companion makes.
std::string NewKey();

// Whether a text is a pool's address as NewPoolId makes them.
bool IsPoolId(std::string_view text);

// A key is 32 to 128 letters of the URL-safe alphabet: at least 128 bits
// for a key made at random, nothing a header or a log could split.
inline constexpr std::size_t FewestKeyCharacters = 32;
inline constexpr std::size_t MostKeyCharacters = 128;
bool IsWellFormedKey(std::string_view text);

// SHA-256, as 64 lowercase hex digits.
std::string DigestOf(std::string_view text);

// Whether two digests are one, in a time that does not depend on where
// they differ.
bool SameDigest(std::string_view one, std::string_view other);

} // namespace tallowick::server
