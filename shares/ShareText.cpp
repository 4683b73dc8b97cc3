/*
 * Converts percent shares between typed or stored text and whole hundredths. ParseShare checks and
 * scales text, and NormaliseTypedShare calls it before padding the decimals. FormatShare and
 * StoredShareText render values back, and EqualShares hands out splits that sum to exactly 10000.
 */
#include "shares/ShareText.h"

#include <array>
#include <cstdio>
#include <stdexcept>

#include "platform/TextUtil.h"

namespace cw {
namespace {

constexpr std::size_t kMaxShareLength = 6;
constexpr std::size_t kMaxDecimals = 2;

}  // namespace

std::optional<int> ParseShare(std::string_view text) {
  text = TrimAscii(text);
  if (text.empty() || text.size() > kMaxShareLength) return std::nullopt;
  int whole = 0;
  int fraction = 0;
  int digits = 0;
  std::optional<std::size_t> decimals;  // counted once the point is seen
  for (char c : text) {
    if (c == '.') {
      if (decimals) return std::nullopt;
      decimals = 0;
    } else if (c >= '0' && c <= '9') {
      ++digits;
      if (!decimals) {
        whole = whole * 10 + (c - '0');
      } else {
        if (++*decimals > kMaxDecimals) return std::nullopt;
        fraction = fraction * 10 + (c - '0');
      }
    } else {
      return std::nullopt;
    }
  }
  if (digits == 0) return std::nullopt;
  // One decimal means tenths: "7.5" gives fraction 5, scaled to 50, so the value is 750. "100.00"
  // gives 10000, and "100.01" is refused.
  if (decimals && *decimals == 1) fraction *= 10;
  const int value = whole * 100 + fraction;  // at most six digits: no overflow
  if (value > kFullShare) return std::nullopt;
  return value;
}

std::optional<std::string> NormaliseTypedShare(std::string_view text) {
  const std::string_view trimmed = TrimAscii(text);
  if (trimmed.empty()) return std::string("0.00");
  if (!ParseShare(trimmed)) return std::nullopt;
  // The trimmed text is kept as typed, so leading zeros stay: "05" becomes "05.00".
  std::string share(trimmed);
  const std::size_t point = share.find('.');
  if (point == std::string::npos) return share + ".00";
  if (point == 0) share.insert(0, "0");
  // Zeros fill up to two decimals: ".5" became "0.5" above and gets one zero, and "5." gets two.
  share.append(kMaxDecimals - (share.size() - share.find('.') - 1), '0');
  return share;
}

std::string FormatShare(int hundredths) {
  if (hundredths < 0) throw std::invalid_argument("negative share");
  char text[16];
  std::snprintf(text, sizeof text, "%d.%02d", hundredths / 100, hundredths % 100);
  return text;
}

std::string StoredShareText(int hundredths) {
  if (hundredths > kFullShare) throw std::invalid_argument("share above 100 per cent");
  if (hundredths == kFullShare) return "100.0";
  std::string text = FormatShare(hundredths);
  // A single whole digit gets a leading zero to fill five bytes: 500 gives "5.00", then "05.00".
  if (text.size() == 4) text.insert(0, "0");
  return text;
}

std::vector<int> EqualShares(int count) {
  struct Split {
    int common;
    int odd;
    int odd_row;  // 1-based; 0 when every row gets the common share
  };
  // Indexed by count, with odd taking the rounding. For 6, five rows of 1667 make 8335 and row 6
  // gets 1665; for 3, row 1 gets 3334 beside two of 3333.
  static constexpr std::array<Split, 11> kSplits = {{
      {0, 0, 0},
      {10000, 0, 0},
      {5000, 0, 0},
      {3333, 3334, 1},
      {2500, 0, 0},
      {2000, 0, 0},
      {1667, 1665, 6},
      {1429, 1426, 7},
      {1250, 0, 0},
      {1111, 1112, 1},
      {1000, 0, 0},
  }};
  if (count < 0 || count >= static_cast<int>(kSplits.size()))
    throw std::invalid_argument("no equal split for " + std::to_string(count) + " attorneys");
  const Split& split = kSplits[static_cast<std::size_t>(count)];
  std::vector<int> shares(static_cast<std::size_t>(count), split.common);
  if (split.odd_row != 0) shares[static_cast<std::size_t>(split.odd_row - 1)] = split.odd;
  return shares;
}

}  // namespace cw
