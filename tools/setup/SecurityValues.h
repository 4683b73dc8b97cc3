#pragma once

#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/SecurityRights.h"

namespace cw::setup {

// A user's rights as the suite's security administration stores them, one letter
// per right: "Y" allowed, "N" refused, and for a few file rights "H" or "D".
// Unlike UserRights (app/SecurityRights.h), which holds what this program keeps,
// this holds every right the stored values carry (36 report rights), so that
// rewriting the values never loses one.
//
// Thread safety: a plain value.
struct RightsLetters {
  static constexpr int kFileRights = 99;
  static constexpr int kFunctionRights = 26;
  static constexpr int kReportRights = 36;

  std::array<char, kFileRights> file{};
  std::array<char, kFunctionRights> function{};
  std::array<char, kReportRights> report{};

  // Everything allowed (the function rights no user of this program can hold
  // read "N" whatever is stored).
  static RightsLetters Full();
};

enum class RightsSet { kFile, kFunction, kReport };

// How many rights `set` has; they are numbered from 1.
int RightsIn(RightsSet set);

// Sets right `number` of `set` to `letter`. Returns the refusal, or an empty text:
// a number outside the set; a letter other than "Y" and "N", except "H" or "D"
// for the file rights that carry that flag (53 H/D, 54 H, 57 H/D, 61 H/D, 65 D,
// 69 D, 73 D); "Y" for function rights 6, 7, 11, 12, 13, 23 and 26, which the
// stored values cannot grant.
std::string SetRight(RightsLetters* rights, RightsSet set, int number, char letter);

// The rights the stored values carry, read through `read` (the Host-only
// reader), or nothing when any set is damaged (a value missing, not a number, or
// a check sum that does not match).
std::optional<RightsLetters> ReadStoredRights(const HostValueReader& read);

// The stored base number ArgInitN when it is a whole number, else nothing.
std::optional<long long> ReadStoredBase(const HostValueReader& read);

// The thirteen Host values (ArgInitN, ArgFile1 to ArgFile6, ArgFileX, ArgFunc,
// ArgFuncX, ArgRep1, ArgRep2, ArgRepX) as decimal text, check sums made with
// `base`, that the program's loader accepts and decodes to exactly `rights`.
// REQUIRES: `rights` holds only letters SetRight accepts.
std::vector<std::pair<std::string, std::string>> EncodeSecurityValues(const RightsLetters& rights,
                                                                      long long base);

// The base a new environment gets.
inline constexpr long long kDefaultSecurityBase = 4817;

}  // namespace cw::setup
