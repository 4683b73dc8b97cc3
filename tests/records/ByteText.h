/*
 * Converts between raw bytes and spaced hexadecimal text for record tests. FromHex ignores spaces
 * and throws std::invalid_argument on an odd digit count, so "01 2" fails. ToHex writes two
 * upper-case digits per byte, so byte 0x6F gives "6F", and an empty input gives an empty string.
 */
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace cw::testing {

// "01 23 45 6F" as bytes; spaces are ignored.
inline std::string FromHex(std::string_view hex) {
  std::string digits;
  for (char c : hex) {
    if (c != ' ') digits += c;
  }
  if (digits.size() % 2 != 0) throw std::invalid_argument("odd number of hex digits");
  std::string bytes;
  for (std::size_t i = 0; i < digits.size(); i += 2)
    bytes += static_cast<char>(std::stoi(digits.substr(i, 2), nullptr, 16));
  return bytes;
}

// Bytes as "01 23 45 6F", for readable failure output.
inline std::string ToHex(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string text;
  // Bytes are read as unsigned char, so values over 0x7F shift into the table's range rather than
  // going negative.
  for (unsigned char byte : bytes) {
    if (!text.empty()) text += ' ';
    text += kDigits[byte >> 4];
    text += kDigits[byte & 0x0F];
  }
  return text;
}

}  // namespace cw::testing
