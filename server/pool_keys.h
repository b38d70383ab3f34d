// SPDX-FileCopyrightText: 2026 The Tallowick authors
//
// SPDX-License-Identifier: MIT

#pragma once

// The secrets of a pool on the server: its address and its owner's key,
// made from the system's random source, and the digests that alone are
// stored of them and of players' keys. Whoever reads the store learns no
// key that works.

#include "pool/pool_address.h"

#include <string>
#include <string_view>

namespace tallowick::server {

// 128 bits from the system's random source, as 32 lowercase hex digits: a
// pool's address.
std::string NewPoolId();
// 256 bits, as 64 lowercase hex digits: an owner's key, or a player's that
// the companion makes.
std::string NewKey();

// Their forms, as the server and the companion check them.
using luck::FewestKeyCharacters;
using luck::IsPoolId;
using luck::IsWellFormedKey;
using luck::MostKeyCharacters;

// SHA-256, as 64 lowercase hex digits.
std::string DigestOf(std::string_view text);

// Whether two digests are one, in a time that does not depend on where
// they differ.
bool SameDigest(std::string_view one, std::string_view other);

} // namespace tallowick::server
