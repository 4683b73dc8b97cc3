/*
 * Converts a user's rights between one letter per right and the thirteen numeric Host values the
 * suite stores. SetRight checks a single change against the set's size, the table of H/D flags and
 * the function rights that are never granted. ReadStoredRights decodes the stored values through
 * the app's loaders, plus ArgRep2 for the report rights the program does not keep.
 * EncodeSecurityValues packs the letters back into bit sums and adds the base to form the check
 * sums. So letters read by ReadStoredRights can be changed with SetRight and passed to
 * EncodeSecurityValues.
 */
#include "tools/setup/SecurityValues.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "platform/TextUtil.h"

namespace cw::setup {
namespace {

// The flags of ArgFile6 that turn a file right into "H" or "D".
struct FileFlag {
  // The right's number, counted from 1.
  int right;
  char letter;
  // The amount added to ArgFile6 when the right holds `letter`.
  long long bit_value;
};
// A right can appear twice with different letters (53 H and 53 D), so a lookup matches on the
// right and the letter together.
constexpr FileFlag kFileFlags[] = {
    {54, 'H', 524288}, {53, 'H', 262144}, {65, 'D', 131072}, {53, 'D', 65536}, {57, 'D', 32768},
    {61, 'D', 16384},  {69, 'D', 8192},   {73, 'D', 4096},   {57, 'H', 2048},  {61, 'H', 1024},
};

// Function rights the stored values never grant to a user of this program.
constexpr int kNeverGranted[] = {6, 7, 11, 12, 13, 23, 26};

// The 99 file rights fill ArgFile1 to ArgFile4 with 20 bits each, and ArgFile5 with the last 19.
constexpr int kFileRightsPerValue = 20;
// The 36 report rights fill two values of 18 bits each: ArgRep1 and ArgRep2.
constexpr int kReportRightsPerValue = 18;

// Linear search that returns null when no entry matches. SetRight treats null as a letter the
// right cannot take, and the encoder treats it as adding nothing.
const FileFlag* FindFlag(int right, char letter) {
  for (const FileFlag& flag : kFileFlags) {
    if (flag.right == right && flag.letter == letter) return &flag;
  }
  return nullptr;
}

bool NeverGranted(int function_right) {
  return std::find(std::begin(kNeverGranted), std::end(kNeverGranted), function_right) !=
         std::end(kNeverGranted);
}

// The stored number of `count` rights from `first` (index from 0): bit i set
// when the right is not refused.
template <std::size_t N>
long long Bits(const std::array<char, N>& letters, int first, int count) {
  // Any letter other than 'N' sets the bit, so H and D count as allowed here and also add their
  // flag to ArgFile6. Example: letters Y, N, H from `first` give 1 + 4 = 5.
  long long value = 0;
  for (int i = 0; i < count; ++i) {
    if (letters[static_cast<std::size_t>(first + i)] != 'N') value += 1LL << i;
  }
  return value;
}

std::optional<double> Number(const std::string& text) {
  std::string_view trimmed = TrimAscii(text);
  double value = 0;
  // The whole trimmed text must parse as a number; trailing characters make it invalid.
  auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  if (trimmed.empty() || error != std::errc() || end != trimmed.data() + trimmed.size())
    return std::nullopt;
  return value;
}

}  // namespace

RightsLetters RightsLetters::Full() {
  RightsLetters rights;
  // Every right starts allowed. The never-granted function rights are then turned back to 'N', at
  // index right - 1.
  rights.file.fill('Y');
  rights.function.fill('Y');
  rights.report.fill('Y');
  for (int right : kNeverGranted)
    rights.function[static_cast<std::size_t>(right - 1)] = 'N';
  return rights;
}

int RightsIn(RightsSet set) {
  switch (set) {
    case RightsSet::kFile:
      return RightsLetters::kFileRights;
    case RightsSet::kFunction:
      return RightsLetters::kFunctionRights;
    case RightsSet::kReport:
      return RightsLetters::kReportRights;
  }
  // Reached only for a value outside the three enumerators.
  return 0;
}

std::string SetRight(RightsLetters* rights, RightsSet set, int number, char letter) {
  const auto out_of_range = [number](const char* name, int count) {
    return std::string(name) + " right " + std::to_string(number) + " does not exist (1 to " +
           std::to_string(count) + ").";
  };
  const std::string right_text = std::to_string(number);
  switch (set) {
    case RightsSet::kFile:
      if (number < 1 || number > RightsLetters::kFileRights)
        return out_of_range("File", RightsLetters::kFileRights);
      // A file right takes Y or N, or H or D only where the flag table has that pair.
      if (letter != 'Y' && letter != 'N' && FindFlag(number, letter) == nullptr)
        return "File right " + right_text + " cannot be " + std::string(1, letter) + ".";
      rights->file[static_cast<std::size_t>(number - 1)] = letter;
      return {};
    case RightsSet::kFunction:
      if (number < 1 || number > RightsLetters::kFunctionRights)
        return out_of_range("Function", RightsLetters::kFunctionRights);
      if (letter != 'Y' && letter != 'N')
        return "Function right " + right_text + " cannot be " + std::string(1, letter) + ".";
      // Refusing a never-granted right with 'N' is still allowed.
      if (letter == 'Y' && NeverGranted(number))
        return "Function right " + right_text + " cannot be granted.";
      rights->function[static_cast<std::size_t>(number - 1)] = letter;
      return {};
    case RightsSet::kReport:
      if (number < 1 || number > RightsLetters::kReportRights)
        return out_of_range("Report", RightsLetters::kReportRights);
      if (letter != 'Y' && letter != 'N')
        return "Report right " + right_text + " cannot be " + std::string(1, letter) + ".";
      rights->report[static_cast<std::size_t>(number - 1)] = letter;
      return {};
  }
  return "Unknown set of rights.";
}

// All three loaders must succeed; if any one fails, the result is nothing. at(0) takes the first
// character of each decoded entry and throws std::out_of_range on an empty one.
std::optional<RightsLetters> ReadStoredRights(const HostValueReader& read) {
  UserRights decoded;
  if (!LoadReportRights(read, &decoded) || !LoadFileRights(read, &decoded) ||
      !LoadFunctionRights(read, &decoded))
    return std::nullopt;
  RightsLetters rights;
  for (std::size_t i = 0; i < rights.file.size(); ++i)
    rights.file[i] = decoded.file[i].at(0);
  for (std::size_t i = 0; i < rights.function.size(); ++i)
    rights.function[i] = decoded.function[i].at(0);
  // The decoded report array can be shorter than the 36 report rights; the rest are filled from
  // ArgRep2 below.
  for (std::size_t i = 0; i < decoded.report.size(); ++i)
    rights.report[i] = decoded.report[i].at(0);
  // Rights 27 to 36 are not kept by this program; they are bits 8 to 17 of
  // ArgRep2, read from the highest bit down as the suite does.
  std::optional<double> second = Number(read("ArgRep2"));
  if (!second) return std::nullopt;
  double remaining = *second;
  // Greedy subtraction from the highest power down. Example: remaining 768 allows bit 9 (512,
  // right 28), leaving 256, which allows bit 8 (256, right 27). Each bit b maps to right 19 + b,
  // and only rights beyond the decoded ones are written.
  for (int bit = kReportRightsPerValue - 1; bit >= 0; --bit) {
    const double power = std::ldexp(1.0, bit);
    const bool allowed = power <= remaining;
    if (allowed) remaining -= power;
    const int right = kReportRightsPerValue + 1 + bit;
    if (right > static_cast<int>(decoded.report.size()))
      rights.report[static_cast<std::size_t>(right - 1)] = allowed ? 'Y' : 'N';
  }
  return rights;
}

// Parsed the same way as Number but as a whole number, so "4817.0" or an empty value gives
// nothing.
std::optional<long long> ReadStoredBase(const HostValueReader& read) {
  const std::string text = read("ArgInitN");
  std::string_view trimmed = TrimAscii(text);
  long long value = 0;
  auto [end, error] = std::from_chars(trimmed.data(), trimmed.data() + trimmed.size(), value);
  if (trimmed.empty() || error != std::errc() || end != trimmed.data() + trimmed.size())
    return std::nullopt;
  return value;
}

std::vector<std::pair<std::string, std::string>> EncodeSecurityValues(const RightsLetters& rights,
                                                                      long long base) {
  // Indexes 0 to 4 hold ArgFile1 to ArgFile5; index 5 holds ArgFile6, the sum of the H/D flags.
  long long file[6] = {};
  for (int set = 0; set < 5; ++set) {
    // For set 4 the count is 99 - 4 × 20 = 19.
    const int count =
        set < 4 ? kFileRightsPerValue : RightsLetters::kFileRights - 4 * kFileRightsPerValue;
    file[set] = Bits(rights.file, set * kFileRightsPerValue, count);
  }
  for (std::size_t i = 0; i < rights.file.size(); ++i) {
    // Letters Y and N have no entry in the table, so only H and D add to ArgFile6.
    if (const FileFlag* flag = FindFlag(static_cast<int>(i + 1), rights.file[i]))
      file[5] += flag->bit_value;
  }
  long long functions = 0;
  for (std::size_t i = 0; i < rights.function.size(); ++i) {
    // Bit i stands for function right i + 1. Unlike Bits, only 'Y' counts here.
    if (rights.function[i] == 'Y') functions += 1LL << i;
  }
  // report1 covers rights 1 to 18, and report2 covers rights 19 to 36.
  const long long report1 = Bits(rights.report, 0, kReportRightsPerValue);
  const long long report2 = Bits(rights.report, kReportRightsPerValue, kReportRightsPerValue);

  // ArgFileX is the base plus all six file values. Example: base 4817 with every file value zero
  // gives 4817.
  long long file_sum = base;
  for (long long value : file)
    file_sum += value;
  const auto text = [](long long value) { return std::to_string(value); };
  // The values are returned in this order, each as decimal text.
  return {
      {"ArgInitN", text(base)},
      {"ArgFile1", text(file[0])},
      {"ArgFile2", text(file[1])},
      {"ArgFile3", text(file[2])},
      {"ArgFile4", text(file[3])},
      {"ArgFile5", text(file[4])},
      {"ArgFile6", text(file[5])},
      {"ArgFileX", text(file_sum)},
      {"ArgFunc", text(functions)},
      {"ArgFuncX", text(base + functions)},
      {"ArgRep1", text(report1)},
      {"ArgRep2", text(report2)},
      {"ArgRepX", text(base + report1 + report2)},
  };
}

}  // namespace cw::setup
