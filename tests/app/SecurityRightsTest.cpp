/*
 * Checks how LoadUserRights and its parts turn the administration's security values into per-right
 * letters, and when they refuse a set. SecurityValues keeps each value as text. Whenever a group
 * is set, it recomputes that group's X check sum as the sum of its parts plus ArgInitN. It hands
 * the loader a reader that logs every name asked for. A damaged set must show coded
 * SecurityMessage boxes in order and raise the process-wide termination request, which the tests
 * clear again.
 */
#include <gtest/gtest.h>

#include <map>

#include "app/SecurityRights.h"
#include "app/SettingsStore.h"
#include "platform/Termination.h"
#include "tests/support/InMemoryEnv.h"
#include "tests/support/ScriptedMessageBox.h"

namespace cw {
namespace {

using testing::ScriptedMessageBox;

// Security values as the administration writes them, check sums included.
class SecurityValues {
 public:
  SecurityValues() {
    Set("ArgInitN", 1000);
    SetFile(1048575, 1048575, 1048575, 1048575, 524287, 0);
    SetFunctions(67108863);
    SetReports(262143, 262143);
  }
  void SetFile(double f1, double f2, double f3, double f4, double f5, double f6) {
    Set("ArgFile1", f1), Set("ArgFile2", f2), Set("ArgFile3", f3), Set("ArgFile4", f4);
    Set("ArgFile5", f5), Set("ArgFile6", f6);
    // Setting a group always rewrites its sum, so a set is only damaged by a step that edits a
    // value afterwards. With the defaults the sum is 4 × 1048575 + 524287 + 0 + 1000 = 4719587.
    Set("ArgFileX", f1 + f2 + f3 + f4 + f5 + f6 + init());
  }
  void SetFunctions(double functions) {
    Set("ArgFunc", functions);
    Set("ArgFuncX", functions + init());
  }
  void SetReports(double r1, double r2) {
    Set("ArgRep1", r1), Set("ArgRep2", r2);
    Set("ArgRepX", r1 + r2 + init());
  }
  // std::to_string writes a double with six decimals, so 1000 is stored as "1000.000000", and the
  // loader has to read that form.
  void Set(const std::string& name, double value) { SetText(name, std::to_string(value)); }
  void SetText(const std::string& name, const std::string& text) { values_[name] = text; }
  double init() const { return std::stod(values_.at("ArgInitN")); }

  HostValueReader Reader() {
    // An unknown name reads as empty text, like a value the store lacks. Each request is logged in
    // order, so a test can tell whether a group was reached.
    return [this](const std::string& name) {
      read_.push_back(name);
      auto it = values_.find(name);
      return it == values_.end() ? std::string() : it->second;
    };
  }
  const std::vector<std::string>& read() const { return read_; }

 private:
  std::map<std::string, std::string> values_;
  std::vector<std::string> read_;
};

// Joins a rights vector into one string, showing an empty entry as '.', so any gap is visible.
std::string Letters(const auto& rights) {
  std::string letters;
  for (const std::string& entry : rights)
    letters += entry.empty() ? "." : entry;
  return letters;
}

// ArgRep1 = 512 has only bit 9 set, so report right 10 alone is Y. ArgFile1 = 0 refuses file
// rights 1-20, and the other file values grant the remaining 79.
TEST(SecurityRightsTest, DecodesEachBitIntoItsRight) {
  SecurityValues values;
  values.SetReports(512, 0);  // only bit 9: report right 10
  values.SetFile(0, 1048575, 1048575, 1048575, 524287, 0);
  values.SetFunctions(67108863);  // every bit
  UserRights rights;
  ScriptedMessageBox boxes;
  ASSERT_TRUE(LoadUserRights(values.Reader(), &rights));

  EXPECT_EQ("NNNNNNNNNYNNNNNNNNNNNNNNNN", Letters(rights.report));
  EXPECT_TRUE(rights.ReportAllows(10));
  EXPECT_EQ(std::string(20, 'N') + std::string(79, 'Y'), Letters(rights.file));
  for (int right : {1, 3, 6, 7, 8, 9})
    EXPECT_FALSE(rights.FileAllows(right)) << right;
  // Even with all 26 bits set, rights 6, 7, 11-13, 23 and 26 decode as N.
  EXPECT_EQ("YYYYYNNYYYNNNYYYYYYYYYNYYN", Letters(rights.function));
}

TEST(SecurityRightsTest, FileFlagsMarkRightsHiddenOrDenied) {
  struct Case {
    double flags;
    std::map<int, std::string> expected;
  } cases[] = {
      {524288, {{54, "H"}, {53, "Y"}}},
      {262144 + 65536, {{53, "D"}}},  // D wins over H
      {131072 + 8192 + 4096, {{65, "D"}, {69, "D"}, {73, "D"}}},
      {32768 + 2048, {{57, "H"}}},  // H wins over D
      {16384, {{61, "D"}}},
      {1024, {{61, "H"}}},
      {512, {{53, "Y"}, {54, "Y"}, {57, "Y"}, {61, "Y"}}},  // not a flag
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    SecurityValues values;
    // With ArgFile3 and ArgFile4 at zero, rights 41-80 are N by bits, so only a flag can change
    // the letter of a right these cases touch.
    values.SetFile(1048575, 1048575, 0, 0, 524287, c.flags);  // rights 41-80 refused by bits
    UserRights rights;
    ASSERT_TRUE(LoadFileRights(values.Reader(), &rights));
    for (const auto& [right, letter] : c.expected) {
      // An expected Y inside 41-80 therefore reads N, while H and D stand as given. For example,
      // flag 512 leaves right 53 as N.
      const std::string decoded = right > 40 && right <= 80 && letter == "Y" ? "N" : letter;
      EXPECT_EQ(decoded, rights.file[right - 1]) << "right " << right;
    }
  }
}

// Each case damages one value after the sums are written and lists the error codes in the order
// shown. A bad report sum still lets loading reach ArgFunc, while a damaged file group stops
// before it.
TEST(SecurityRightsTest, DamagedSetsShowTheirCodeAndStopTheProgram) {
  struct Case {
    const char* name;
    std::function<void(SecurityValues&)> damage;
    std::vector<const char*> codes;
    bool function_rights_read;
  } cases[] = {
      {"report sum one higher",
       [](SecurityValues& v) { v.Set("ArgRepX", 262143 * 2 + v.init() + 1); },
       {"14"},
       true},
      {"file value empty", [](SecurityValues& v) { v.SetText("ArgFile3", ""); }, {"12"}, false},
      {"file value not a number",
       [](SecurityValues& v) { v.SetText("ArgFile6", "12a"); },
       {"12"},
       false},
      {"function value infinite",
       [](SecurityValues& v) {
         // std::stod reads "inf" as infinity, and infinity plus the base is still infinity, so the
         // sum matches. The set must still be refused with code 13.
         v.SetText("ArgFunc", "inf");
         v.SetText("ArgFuncX", "inf");
       },
       {"13"},
       true},
      {"base missing", [](SecurityValues& v) { v.SetText("ArgInitN", ""); }, {"14", "12"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SecurityValues values;
    c.damage(values);
    ScriptedMessageBox boxes;
    for (const char* code : c.codes)
      boxes.Expect(MessageKind::kError, SecurityMessage(code));
    // The termination request is process-wide, so it is cleared before each case and again after
    // the loop.
    ClearTerminationRequest();
    UserRights rights;
    EXPECT_FALSE(LoadUserRights(values.Reader(), &rights));
    EXPECT_TRUE(TerminationRequested());
    const auto& read = values.read();
    EXPECT_EQ(c.function_rights_read, std::find(read.begin(), read.end(), "ArgFunc") != read.end());
  }
  ClearTerminationRequest();
}

// A refused function set leaves right 5 refused, though it is Y when every bit is set.
TEST(SecurityRightsTest, DamagedSetLeavesRightsRefused) {
  SecurityValues values;
  values.SetText("ArgFunc", "x");
  UserRights rights;
  EXPECT_FALSE(LoadFunctionRights(values.Reader(), &rights));
  EXPECT_FALSE(rights.FunctionAllows(5));
}

// With an empty settings file, each host value read shows its own box, in read order. The report
// values and ArgInitN come first, then code 14. Next come the file values with ArgInitN read
// again, then code 12, and no function value is read.
TEST(SecurityRightsTest, MissingHostKeyReportsEachValueThenTheDamage) {
  testing::InMemoryEnv env;
  env.WriteFile("/cfg/registry.reg", "REGEDIT4\n");
  Registry registry(&env, "/cfg/registry.reg");
  SettingsStore store(registry);
  ScriptedMessageBox boxes;
  for (const char* name : {"ArgRep1", "ArgRep2", "ArgRepX", "ArgInitN"}) {
    boxes.Expect(MessageKind::kInformation,
                 std::string("Unable to read '") + name + "'  at this time.");
  }
  boxes.Expect(MessageKind::kError, SecurityMessage("14"));
  for (const char* name : {"ArgFile1", "ArgFile2", "ArgFile3", "ArgFile4", "ArgFile5", "ArgFile6",
                           "ArgFileX", "ArgInitN"}) {
    boxes.Expect(MessageKind::kInformation,
                 std::string("Unable to read '") + name + "'  at this time.");
  }
  boxes.Expect(MessageKind::kError, SecurityMessage("12"));
  UserRights rights;
  EXPECT_FALSE(
      LoadUserRights([&](const std::string& name) { return store.ReadHostValue(name); }, &rights));
  ClearTerminationRequest();
}

// SecurityMessage picks the place from the code. 0 and non-numeric text name the system, 1 and 9
// the security file, and 12 and 14 the registry; 10 names no place.
TEST(SecurityRightsTest, MessageNamesWhereTheDamageLies) {
  struct Case {
    const char* code;
    const char* place;
  } cases[] = {{"0", "system"}, {"abc", "system"},  {"1", "security file"}, {"9", "security file"},
               {"10", ""},      {"12", "registry"}, {"14", "registry"}};
  for (const Case& c : cases) {
    EXPECT_EQ(std::string("This user's security data are not valid.\r\rThe entries in the ") +
                  c.place + " appear to be damaged. (" + c.code + ")" +
                  "\r\rPlease call Norvane, Inc. for assistance.",
              SecurityMessage(c.code));
  }
}

}  // namespace
}  // namespace cw
