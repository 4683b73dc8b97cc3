/*
 * Round-trips rights letters through EncodeSecurityValues and back. They are decoded by the
 * program's loader LoadUserRights, and by ReadStoredRights and ReadStoredBase. Encoded values sit
 * in a map read through a HostValueReader that answers an empty string for any name not present,
 * which is how a missing value is modelled. Rights start from RightsLetters::Full and are changed
 * with SetRight, whose empty return means accepted and whose other return is the refusal text.
 * Tests also pin the checksum values, the refusals, and that damaged values decode to nothing.
 */
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include "app/SecurityRights.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tools/setup/SecurityValues.h"

namespace cw::setup {
namespace {

using Change = std::tuple<RightsSet, int, char>;
constexpr RightsSet kFile = RightsSet::kFile;
constexpr RightsSet kFunction = RightsSet::kFunction;
constexpr RightsSet kReport = RightsSet::kReport;

HostValueReader ReaderOf(const std::map<std::string, std::string>& values) {
  return [values](const std::string& name) {
    auto found = values.find(name);
    return found == values.end() ? std::string() : found->second;
  };
}

std::map<std::string, std::string> Encoded(const RightsLetters& rights, long long base) {
  std::map<std::string, std::string> values;
  for (const auto& [name, text] : EncodeSecurityValues(rights, base))
    values[name] = text;
  return values;
}

// Fails the test, naming the number and letter, if SetRight refuses any change. Changes apply in
// order, so a later one overrides an earlier one.
RightsLetters With(const std::vector<Change>& changes) {
  RightsLetters rights = RightsLetters::Full();
  for (const auto& [set, number, letter] : changes)
    EXPECT_EQ("", SetRight(&rights, set, number, letter)) << number << letter;
  return rights;
}

// For function rights, a letter other than N is only added where Full already grants the right,
// because some function rights cannot be granted. N is added for every right.
std::vector<Change> Every(RightsSet set, int count, char letter) {
  std::vector<Change> changes;
  for (int number = 1; number <= count; ++number) {
    if (set != kFunction || letter == 'N' || RightsLetters::Full().function[number - 1] == 'Y')
      changes.emplace_back(set, number, letter);
  }
  return changes;
}

// Concatenates the decoded strings and the wanted letters over the first N entries, so a single
// comparison shows every mismatch in a set at once.
template <std::size_t N, std::size_t M>
std::string Letters(const std::array<std::string, N>& decoded, const std::array<char, M>& want,
                    std::string* wanted) {
  std::string got;
  wanted->clear();
  for (std::size_t i = 0; i < N; ++i) {
    got += decoded[i];
    *wanted += want[i];
  }
  return got;
}

TEST(SecurityValuesTest, TheProgramsLoaderDecodesExactlyTheRightsWritten) {
  struct Case {
    const char* what;
    std::vector<Change> changes;
    long long base;
  };
  // The cases reach the first and last right held by each value and the H and D letters. They also
  // use bases from 0 to 999999999 and sets with every right denied.
  const Case cases[] = {
      {"every right", {}, kDefaultSecurityBase},
      {"file rights at the edges of each value",
       {{kFile, 1, 'N'},
        {kFile, 20, 'N'},
        {kFile, 21, 'N'},
        {kFile, 60, 'N'},
        {kFile, 61, 'N'},
        {kFile, 80, 'N'},
        {kFile, 81, 'N'},
        {kFile, 99, 'N'}},
       kDefaultSecurityBase},
      {"hidden and denied file rights",
       {{kFile, 53, 'H'},
        {kFile, 54, 'H'},
        {kFile, 57, 'D'},
        {kFile, 61, 'H'},
        {kFile, 65, 'D'},
        {kFile, 69, 'D'},
        {kFile, 73, 'D'}},
       kDefaultSecurityBase},
      {"the other letter of the rights that carry two",
       {{kFile, 53, 'D'}, {kFile, 57, 'H'}, {kFile, 61, 'D'}},
       0},
      {"function rights", {{kFunction, 1, 'N'}, {kFunction, 5, 'N'}, {kFunction, 25, 'N'}}, 12},
      {"report rights, those the program does not keep included",
       {{kReport, 1, 'N'},
        {kReport, 10, 'N'},
        {kReport, 18, 'N'},
        {kReport, 19, 'N'},
        {kReport, 26, 'N'},
        {kReport, 27, 'N'},
        {kReport, 36, 'N'}},
       999999999},
      {"no file right", Every(kFile, 99, 'N'), kDefaultSecurityBase},
      {"no function right", Every(kFunction, 26, 'N'), kDefaultSecurityBase},
      {"no report right", Every(kReport, 36, 'N'), kDefaultSecurityBase},
      {"only report right 10",
       [] {
         // Deny every report right, then grant right 10 again; the later change wins in With.
         std::vector<Change> changes = Every(kReport, 36, 'N');
         changes.emplace_back(kReport, 10, 'Y');
         return changes;
       }(),
       1000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const RightsLetters wanted = With(c.changes);
    const HostValueReader read = ReaderOf(Encoded(wanted, c.base));

    UserRights loaded;
    testing::ScriptedMessageBox no_box;
    // LoadUserRights must accept the values and decode each set to exactly the letters written.
    ASSERT_TRUE(LoadUserRights(read, &loaded));
    std::string want;
    EXPECT_EQ(Letters(loaded.file, wanted.file, &want), want);
    EXPECT_EQ(Letters(loaded.function, wanted.function, &want), want);
    EXPECT_EQ(Letters(loaded.report, wanted.report, &want), want);

    // The stored letters and the base must also read back unchanged, including a base of 0.
    std::optional<RightsLetters> stored = ReadStoredRights(read);
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(wanted.file, stored->file);
    EXPECT_EQ(wanted.function, stored->function);
    EXPECT_EQ(wanted.report, stored->report);
    EXPECT_EQ(c.base, ReadStoredBase(read));
  }
}

TEST(SecurityValuesTest, ChecksumsAddTheBaseToEachSet) {
  // ArgFile1 is 1048574: the 1048575 of twenty granted bits, less the bit of right 1. ArgFileX is
  // the base plus every file value: 100 + 1048574 + three full 1048575 values + 524287 + 262144.
  // The reports work the same way: ArgRep2 loses its first bit for right 19, and ArgRepX adds 100,
  // 262143 and 262142.
  const auto values = Encoded(With({{kFile, 1, 'N'}, {kFile, 53, 'H'}, {kReport, 19, 'N'}}), 100);
  EXPECT_EQ("1048574", values.at("ArgFile1"));
  EXPECT_EQ("262144", values.at("ArgFile6"));
  EXPECT_EQ(std::to_string(100 + 1048574 + 3 * 1048575 + 524287 + 262144), values.at("ArgFileX"));
  EXPECT_EQ("262142", values.at("ArgRep2"));
  EXPECT_EQ(std::to_string(100 + 262143 + 262142), values.at("ArgRepX"));
  EXPECT_EQ(std::to_string(100 + std::stoll(values.at("ArgFunc"))), values.at("ArgFuncX"));
}

TEST(SecurityValuesTest, RefusesRightsTheValuesCannotHold) {
  struct Case {
    RightsSet set;
    int number;
    char letter;
    const char* refusal;
  };
  // The refusals cover numbers outside each set's range, letters a given right cannot take, a
  // lowercase letter, and function rights 6 and 26, which cannot be granted.
  const Case cases[] = {
      {kFile, 0, 'N', "File right 0 does not exist (1 to 99)."},
      {kFile, 100, 'Y', "File right 100 does not exist (1 to 99)."},
      {kFunction, 27, 'N', "Function right 27 does not exist (1 to 26)."},
      {kReport, 37, 'N', "Report right 37 does not exist (1 to 36)."},
      {kFile, 6, 'H', "File right 6 cannot be H."},
      {kFile, 54, 'D', "File right 54 cannot be D."},
      {kFile, 65, 'H', "File right 65 cannot be H."},
      {kFile, 1, 'y', "File right 1 cannot be y."},
      {kFunction, 5, 'H', "Function right 5 cannot be H."},
      {kReport, 10, 'D', "Report right 10 cannot be D."},
      {kFunction, 6, 'Y', "Function right 6 cannot be granted."},
      {kFunction, 26, 'Y', "Function right 26 cannot be granted."},
  };
  for (const Case& c : cases) {
    RightsLetters rights = RightsLetters::Full();
    const RightsLetters before = rights;
    EXPECT_EQ(c.refusal, SetRight(&rights, c.set, c.number, c.letter));
    // A refused change must leave the file and function letters as they were.
    EXPECT_EQ(before.file, rights.file);
    EXPECT_EQ(before.function, rights.function);
  }
}

TEST(SecurityValuesTest, DamagedValuesAreNotTakenForRights) {
  const auto good = Encoded(RightsLetters::Full(), 50);
  struct Case {
    const char* what;
    const char* name;
    std::string text;
  };
  // Each case damages one value of a good encoding. Any such damage must make ReadStoredRights
  // return no rights at all rather than letters.
  const Case cases[] = {
      {"file check sum one off", "ArgFileX", std::to_string(std::stoll(good.at("ArgFileX")) + 1)},
      {"report value missing", "ArgRep2", ""},
      {"function value not a number", "ArgFunc", "12x"},
      {"base missing", "ArgInitN", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto values = good;
    values[c.name] = c.text;
    EXPECT_FALSE(ReadStoredRights(ReaderOf(values)).has_value());
  }
  // The base must be a whole number, so ReadStoredBase refuses 50.5.
  auto fractional = good;
  fractional["ArgInitN"] = "50.5";
  EXPECT_FALSE(ReadStoredBase(ReaderOf(fractional)).has_value());
}

}  // namespace
}  // namespace cw::setup
