/*
 * Reads a fee split record by fixed byte positions. The two packed percentages are turned into
 * shares in ten-thousandths. The text fields are copied only once both shares decode.
 */
#include "reports/FeeSplit.h"

#include "records/PackedDecimal.h"

namespace cw {
namespace {

struct Bytes {
  std::size_t position;  // from 1
  std::size_t length;
};

constexpr Bytes kDummyCase{5, 14};
constexpr Bytes kReceptorClient{19, 7};
constexpr Bytes kReceptorCase{26, 7};
constexpr Bytes kFeePercent{33, 4};
constexpr Bytes kCostPercent{37, 4};

std::string_view Slice(std::string_view record, Bytes bytes) {
  // Positions count from 1, so kDummyCase {5, 14} takes offsets 4 to 17.
  return record.substr(bytes.position - 1, bytes.length);
}

// The percentage's seven digits carry four decimals; only the whole
// hundredths of a percent count, cut towards zero (33.3333 % is 3333
// ten-thousandths). A share below 0.01 % is therefore none.
std::optional<SplitFraction> Fraction(std::string_view record, Bytes bytes) {
  const std::optional<std::int64_t> percent = UnpackScaled(Slice(record, bytes));
  if (!percent) return std::nullopt;
  // Integer division cuts towards zero: 500000 gives 5000, -333333 gives -3333 and 99 gives 0.
  return SplitFraction{*percent / 100};
}

}  // namespace

std::optional<SplitFractions> DecodeSplitFractions(std::string_view record) {
  // Forty bytes cover the last field, 37 + 4 - 1, so every Slice below stays inside the record.
  if (record.size() < kFeeSplitRecordLength) return std::nullopt;
  const std::optional<SplitFraction> fee = Fraction(record, kFeePercent);
  const std::optional<SplitFraction> cost = Fraction(record, kCostPercent);
  if (!fee || !cost) return std::nullopt;
  return SplitFractions{*fee, *cost};
}

std::optional<FeeSplit> DecodeFeeSplit(std::string_view record) {
  const std::optional<SplitFractions> fractions = DecodeSplitFractions(record);
  if (!fractions) return std::nullopt;
  // Absent on a short or damaged record, like the fractions it starts from.
  return FeeSplit{std::string(Slice(record, kDummyCase)),
                  std::string(Slice(record, kReceptorClient)),
                  std::string(Slice(record, kReceptorCase)), *fractions};
}

}  // namespace cw
