/*
 * Turns a packed decimal with two implied decimals into a right-aligned text for reports. The
 * value is taken as whole hundredths, split into units and hundredths, and then signed and padded.
 */
#include "reports/PackedDecimalText.h"

#include <cstdint>
#include <cstdlib>

#include "records/PackedDecimal.h"

namespace cw {
namespace {

constexpr int kTextWidth = 12;

}  // namespace

std::optional<std::string> PackedDecimalText(std::string_view bytes, char decimal_separator) {
  const std::optional<std::int64_t> scaled = UnpackScaled(bytes);
  if (!scaled) return std::nullopt;
  // The digits come from the magnitude, and the sign is added at the end.
  const std::int64_t magnitude = std::llabs(*scaled);
  const std::int64_t whole = magnitude / 100;
  const std::int64_t hundredths = magnitude % 100;
  std::string text = whole == 0 ? "0" : std::to_string(whole);
  text += decimal_separator;
  text += static_cast<char>('0' + hundredths / 10);
  text += static_cast<char>('0' + hundredths % 10);
  // A fraction of a unit shows no leading zero; only an exact zero keeps it.
  if (whole == 0 && hundredths != 0) text.erase(0, 1);
  // Sign and trim trace: -50 gives "0.50", then ".50", then "-.50"; a zero value keeps "0.00" with
  // no sign.
  if (*scaled < 0) text.insert(0, 1, '-');
  // Padded on the left to 12 characters; longer texts stay whole.
  if (static_cast<int>(text.size()) < kTextWidth) text.insert(0, kTextWidth - text.size(), ' ');
  return text;
}

}  // namespace cw
