#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cw {

// The percent shares of a client's coordinating attorneys as text. Values are
// whole hundredths of a per cent, so that shares add up exactly.
//
// Thread safety: plain functions without state.

inline constexpr int kFullShare = 10000;  // 100.00 per cent

// The value of a share as typed into a cell or as stored: only digits and at most
// one point, at most two decimals, at most 6 characters, from 0 to 100 (blanks
// around it are ignored). Absent for anything else, the empty text included.
std::optional<int> ParseShare(std::string_view text);

// A typed share as its cell keeps it once accepted: empty becomes "0.00"; no
// point gets ".00" appended, a leading point gets a "0" in front, missing
// decimals are filled with zeros ("5" -> "5.00", ".5" -> "0.50", "7.5" -> "7.50").
// Absent when ParseShare refuses the text.
std::optional<std::string> NormaliseTypedShare(std::string_view text);

// Two decimals: 500 -> "5.00", 10000 -> "100.00".
// REQUIRES: 0 <= hundredths.
std::string FormatShare(int hundredths);

// The five characters of a stored share: two digits, a point and two decimals
// ("05.00", "33.34"), or "100.0" for the whole.
// REQUIRES: 0 <= hundredths <= kFullShare.
std::string StoredShareText(int hundredths);

// The shares that split the whole equally over `count` attorneys, in row order;
// the odd hundredths go to the first or the last row so that they always sum to
// exactly 100.00. Empty for no attorneys.
// REQUIRES: 0 <= count <= 10.
std::vector<int> EqualShares(int count);

}  // namespace cw
