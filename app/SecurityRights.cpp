#include "app/SecurityRights.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <vector>

#include "platform/MessageBox.h"
#include "platform/Termination.h"
#include "platform/TextUtil.h"
#include "records/FileDates.h"

namespace cw {
namespace {

// Decimal text as the administration writes it; blanks around it are allowed.
std::optional<double> ParseNumber(const std::string& text) {
  std::string_view trimmed = TrimAscii(text);
  double value = 0;
  auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  if (trimmed.empty() || error != std::errc() || end != trimmed.data() + trimmed.size() ||
      !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

// Reads `names` (the set's values, its check sum last) and ArgInitN; returns the
// numbers when every one parses and the sum matches, the check sum removed.
std::optional<std::vector<double>> ReadCheckedSet(const HostValueReader& read,
                                                  std::vector<std::string> names) {
  names.push_back("ArgInitN");
  std::vector<std::string> texts;
  for (const std::string& name : names)
    texts.push_back(read(name));
  std::vector<double> numbers;
  for (const std::string& text : texts) {
    std::optional<double> number = ParseNumber(text);
    if (!number) return std::nullopt;
    numbers.push_back(*number);
  }
  const double base = numbers.back();
  numbers.pop_back();
  const double check_sum = numbers.back();
  numbers.pop_back();
  double sum = 0;
  for (double number : numbers)
    sum += number;
  sum += base;
  if (sum != check_sum) return std::nullopt;
  return numbers;
}

// Writes "N" over the rights whose bit is clear in `value`, from `highest_bit`
// down to bit 0; right `first` belongs to bit 0.
template <size_t N>
void DecodeBits(double value, int highest_bit, std::array<std::string, N>* rights, int first) {
  for (int bit = highest_bit; bit >= 0; --bit) {
    const double power = std::ldexp(1.0, bit);
    const int right = first + bit;
    if (power > value) {
      if (right <= static_cast<int>(N)) (*rights)[right - 1] = "N";
    } else {
      value -= power;
    }
  }
}

struct FileFlag {
  double bit_value;
  int right;
  const char* letter;
};

// Later entries win for the same right.
constexpr FileFlag kFileFlags[] = {
    {524288, 54, "H"}, {262144, 53, "H"}, {131072, 65, "D"}, {65536, 53, "D"}, {32768, 57, "D"},
    {16384, 61, "D"},  {8192, 69, "D"},   {4096, 73, "D"},   {2048, 57, "H"},  {1024, 61, "H"},
};

}  // namespace

bool LoadReportRights(const HostValueReader& read, UserRights* rights) {
  auto numbers = ReadCheckedSet(read, {"ArgRep1", "ArgRep2", "ArgRepX"});
  if (!numbers) return false;
  // Rights 27 to 36 exist in the suite but not in this program.
  std::array<std::string, 36> decoded;
  decoded.fill("Y");
  DecodeBits((*numbers)[0], 17, &decoded, 1);
  DecodeBits((*numbers)[1], 17, &decoded, 19);
  std::copy_n(decoded.begin(), UserRights::kReportRights, rights->report.begin());
  return true;
}

bool LoadFileRights(const HostValueReader& read, UserRights* rights) {
  auto numbers = ReadCheckedSet(
      read, {"ArgFile1", "ArgFile2", "ArgFile3", "ArgFile4", "ArgFile5", "ArgFile6", "ArgFileX"});
  if (!numbers) return false;
  std::array<std::string, UserRights::kFileRights> decoded;
  decoded.fill("Y");
  std::vector<const FileFlag*> raised;
  double flags = (*numbers)[5];
  for (const FileFlag& flag : kFileFlags) {
    if (flags >= flag.bit_value) {
      flags -= flag.bit_value;
      raised.push_back(&flag);
    }
  }
  for (int set = 0; set < 5; ++set)
    DecodeBits((*numbers)[set], set < 4 ? 19 : 18, &decoded, set * 20 + 1);
  for (const FileFlag* flag : raised)
    decoded[flag->right - 1] = flag->letter;
  rights->file = decoded;
  return true;
}

bool LoadFunctionRights(const HostValueReader& read, UserRights* rights) {
  auto numbers = ReadCheckedSet(read, {"ArgFunc", "ArgFuncX"});
  if (!numbers) return false;
  std::array<std::string, UserRights::kFunctionRights> decoded;
  decoded.fill("Y");
  DecodeBits((*numbers)[0], 25, &decoded, 1);
  // These functions do not exist for this program's users, whatever the bits say.
  for (int right : {6, 7, 11, 12, 13, 23, 26})
    decoded[right - 1] = "N";
  rights->function = decoded;
  return true;
}

bool LoadUserRights(const HostValueReader& read, UserRights* rights) {
  bool all_valid = true;
  auto fail = [&](const char* code) {
    ShowError(SecurityMessage(code));
    all_valid = false;
  };
  if (!LoadReportRights(read, rights)) fail("14");
  if (!LoadFileRights(read, rights)) {
    fail("12");
  } else if (!LoadFunctionRights(read, rights)) {
    fail("13");
  }
  if (!all_valid) RequestTermination();
  return all_valid;
}

std::string SecurityMessage(const std::string& code) {
  std::optional<double> number = ParseNumber(code);
  std::string place;
  if (!number || *number <= 0) {
    place = "system";
  } else if (*number < 10) {
    place = "security file";
  } else if (*number > 10) {
    place = "registry";
  }
  return "This user's security data are not valid.\r\rThe entries in the " + place +
         " appear to be damaged. (" + code + ")" + AssistanceTrailer;
}

}  // namespace cw
