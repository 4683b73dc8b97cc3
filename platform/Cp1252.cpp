/*
 * Converts text between Windows-1252 bytes and UTF-8. Bytes below 0x80 and from 0xA0 up keep their
 * value as code point. Those from 0x80 to 0x9F map through a 32-entry table, which ByteFor
 * searches when encoding.
 */
#include "platform/Cp1252.h"

#include <cstdint>

namespace cw {
namespace {

// Code points of the bytes 0x80 to 0x9F; the others equal their byte value.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Writes one to three bytes. Every value passed to it comes from a byte or from the table, and all
// of these are below 0x10000.
void AppendUtf8(char32_t code, std::string* out) {
  if (code < 0x80) {
    *out += static_cast<char>(code);
  } else if (code < 0x800) {
    *out += static_cast<char>(0xC0 | (code >> 6));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    *out += static_cast<char>(0xE0 | (code >> 12));
    *out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    *out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

int ByteFor(char32_t code) {
  // A code point with no byte gives -1, which the caller replaces.
  if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<int>(code);
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] == code) return 0x80 + i;
  }
  return -1;
}

}  // namespace

std::string Cp1252ToUtf8(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    auto byte = static_cast<uint8_t>(c);
    AppendUtf8(byte >= 0x80 && byte < 0xA0 ? kHighControls[byte - 0x80] : byte, &out);
  }
  return out;
}

std::string Utf8ToCp1252(std::string_view text, char replacement) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size();) {
    auto lead = static_cast<uint8_t>(text[i]);
    // The lead byte's high bits give the sequence length, so 0xC3 (110xxxxx) gives 2. A stray
    // continuation byte, or 0xF8 and above, gives 0.
    int length = lead < 0x80           ? 1
                 : (lead >> 5) == 0x6  ? 2
                 : (lead >> 4) == 0xE  ? 3
                 : (lead >> 3) == 0x1E ? 4
                                       : 0;
    char32_t code = 0;
    bool valid = length > 0 && i + length <= text.size();
    if (valid) {
      // The mask keeps the lead byte's payload bits. For example, C3 A9 gives (0x03 << 6) | 0x29 =
      // 0xE9.
      code = length == 1 ? lead : lead & (0x7F >> length);
      for (int k = 1; k < length; ++k) {
        auto next = static_cast<uint8_t>(text[i + k]);
        if ((next & 0xC0) != 0x80) {
          valid = false;
          break;
        }
        code = (code << 6) | (next & 0x3F);
      }
    }
    if (!valid) {
      out += replacement;
      // Only the lead byte is skipped, so each continuation byte after it later gets its own
      // replacement.
      ++i;
      continue;
    }
    int byte = ByteFor(code);
    out += byte >= 0 ? static_cast<char>(byte) : replacement;
    i += static_cast<size_t>(length);
  }
  return out;
}

}  // namespace cw
