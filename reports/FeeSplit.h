#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace cw {

// A fee split record of FSplit.lf: one receptor case's share of a dummy case's
// work. Other programs of the suite write the file; this program only reads the
// bytes below (from 1): 5-18 the dummy client code (7) and case suffix (7),
// 19-25 the receptor client code, 26-32 the receptor case suffix, 33-36 the fee
// percentage and 37-40 the cost percentage, each a 4-byte packed decimal with
// four decimals (0500000 is 50.0000 %).
inline constexpr int kFeeSplitRecordLength = 40;

// A share as a factor: the percentage truncated to two decimals and divided by
// 100, kept in ten-thousandths so that products stay exact (50.0000 % is 5000,
// 33.3333 % is 3333, 100 % is 10000). A negative percentage gives a negative
// share; nothing is clamped.
struct SplitFraction {
  std::int64_t ten_thousandths = 0;

  double value() const { return static_cast<double>(ten_thousandths) / 10000.0; }
  bool operator==(const SplitFraction&) const = default;
};

struct SplitFractions {
  SplitFraction fee;
  SplitFraction cost;

  bool operator==(const SplitFractions&) const = default;
};

struct FeeSplit {
  std::string dummy_case;       // dummy client code and case suffix, 14 characters
  std::string receptor_client;  // 7 characters
  std::string receptor_case;    // case suffix, 7 characters
  SplitFractions fractions;
};

// The two fractions of `record`. Absent when the record is shorter than
// kFeeSplitRecordLength or a percentage is damaged (a digit nibble above 9).
//
// Thread safety: plain functions without state.
std::optional<SplitFractions> DecodeSplitFractions(std::string_view record);

// The whole record as the reallocation reads it; absent as DecodeSplitFractions.
std::optional<FeeSplit> DecodeFeeSplit(std::string_view record);

}  // namespace cw
