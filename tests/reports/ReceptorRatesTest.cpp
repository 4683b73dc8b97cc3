/*
 * Checks how ReceptorRateLookup::Find picks a receptor's rate in the demo office. It tries group
 * rates first (the employee's, then the department's, then the class's), then the rate code of the
 * receptor case (employee, department, class). The result records which step supplied the rate.
 * FailingReads makes one chosen Get Equal fail, and AddRateRecord adds rate records the demo
 * lacks. Other tests check that rate files open when first needed, that CloseFiles closes only the
 * files the lookup opened, and that codes too long for their fields are refused.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "records/PackedDecimal.h"
#include "records/RecordFileLayer.h"
#include "records/SilentAbort.h"
#include "reports/ReceptorRates.h"
#include "tests/support/TestEnvironment.h"

namespace cw {
namespace {

// Compared exactly rather than modulo 100, unlike the insert check in the reallocation tests.
constexpr std::uint16_t kGetEqual = 5;

// The record manager of the environment, except that a Get Equal whose key
// begins with `failing_key` answers an I/O error.
class FailingReads final : public RecordManagerBinding {
 public:
  explicit FailingReads(RecordManagerBinding& inner) : inner_(inner) {}

  std::string failing_key;

  bool Load(std::string* message) override { return inner_.Load(message); }
  bool IsLoaded() const override { return inner_.IsLoaded(); }
  int Call(std::uint16_t operation, void* position_block, void* data, std::uint16_t* data_length,
           void* key, std::uint8_t key_length, std::int8_t key_number) override {
    // The key is compared only over the length of failing_key, so a prefix is enough. An empty
    // failing_key turns the failure off.
    if (operation == kGetEqual && !failing_key.empty() &&
        std::memcmp(key, failing_key.data(), failing_key.size()) == 0)
      return 2;
    return inner_.Call(operation, position_block, data, data_length, key, key_length, key_number);
  }
  std::string Describe(int status) override { return inner_.Describe(status); }

 private:
  RecordManagerBinding& inner_;
};

class ReceptorRatesTest : public ::testing::Test {
 protected:
  // The lookup opens its standard files from this folder.
  ReceptorRatesTest() : reads_(env_.manager()), layer_(reads_) {
    layer_.SetStandardFileFolder(env_.data_folder());
  }

  // Adds a rate record (bytes 5-24) to one of the demo office's rate files.
  void AddRateRecord(const std::string& file, const std::string& text) {
    RecordFileLayer writer(env_.manager());
    constexpr int kFile = 40;
    writer.OpenRecordFile(kFile, env_.data_folder() + "/" + file);
    writer.InsertRecord(kFile, text + std::string(20 - text.size(), ' '));
    writer.CloseRecordFile(kFile);
  }
  // A group rate record is a ten-byte key laid out like EAKB G01 in the demo list, then the flat
  // flag, then the packed rate. An employee rate record is the employee and rate code, such as
  // TEMPB1, then the packed rate.
  void AddGroupRate(const std::string& key, char flat, const std::string& packed_rate) {
    AddRateRecord("ygrate.lf", key + flat + packed_rate);
  }
  void AddEmployeeRate(const std::string& key, const std::string& packed_rate) {
    AddRateRecord("Yemrt.lf", key + packed_rate);
  }

  testing::TestEnvironment env_{[](setup::InitOptions& o) { o.demo = true; }};
  FailingReads reads_;
  RecordFileLayer layer_;
};

// A five-byte value that the tests use as a damaged packed rate.
const std::string kDamagedRate("\x00\x00\x0A\x00\x0F", 5);

struct Lookup {
  const char* what;
  const char* employee;
  const char* group;
  const char* client;
  const char* case_suffix;
  std::int64_t cents;
  bool flat;
  RateSource source;
};

void ExpectRate(ReceptorRateLookup& lookup, const Lookup& c) {
  SCOPED_TRACE(c.what);
  const ReceptorRate rate = lookup.Find(c.employee, c.group, c.client, c.case_suffix);
  EXPECT_EQ(c.cents, rate.cents);
  EXPECT_EQ(c.flat, rate.flat);
  EXPECT_EQ(c.source, rate.source);
}

// The demo office: AKB partner in litigation (LT/PT), DMW partner (CO/PT), PQN
// partner (ES/PT), SLR associate (LT/AS), JRC paralegal (LT/PL), LFK paralegal
// (CO/PL), TEMP clerk (LT/CL), EVS paralegal (ES/PL) and RBX associate (RE/AS)
// who left and kept only their A1 rate. Group rates: EAKB G01 400, DLT G01 275,
// MPL G01 120, MPT G02 flat 500, DES RB1 200, MAS RC1 260, MCL RB1 60. Receptor
// cases: OBR0001-002 A1, CHE0001-001 B1, ACM0001-002 C1, DUMMY1-001 no code.
TEST_F(ReceptorRatesTest, SearchesGroupRatesThenTheReceptorsRateCode) {
  // Worked cases from the demo data. SLR has no group rate of its own, so its department rate of
  // 275.00 applies. LFK's department has none, so the class rate of 120.00 applies. For the rate
  // code, PQN's own 300.00 on B1 beats the department's 200.00.
  ReceptorRateLookup lookup(layer_);
  const Lookup cases[] = {
      {"the employee's own group rate wins over department, class and rate code", "AKB", "01",
       "OBR0001", "    002", 40000, false, RateSource::kEmployeeForGroup},
      {"the department's group rate", "SLR", "01", "OBR0001", "    002", 27500, false,
       RateSource::kDepartmentForGroup},
      {"the department's group rate wins over the class's", "JRC", "01", "OBR0001", "    002",
       27500, false, RateSource::kDepartmentForGroup},
      {"the class's group rate", "LFK", "01", "OBR0001", "    002", 12000, false,
       RateSource::kClassForGroup},
      {"a flat group rate", "DMW", "02", "OBR0001", "    002", 50000, true,
       RateSource::kClassForGroup},
      {"a group without rates falls to the rate code", "DMW", "03", "OBR0001", "    002", 35000,
       false, RateSource::kEmployeeForRateCode},
      {"a blank group code skips the group rates", "AKB", "  ", "OBR0001", "    002", 35000, false,
       RateSource::kEmployeeForRateCode},
      {"an empty group code too", "AKB", "", "OBR0001", "    002", 35000, false,
       RateSource::kEmployeeForRateCode},
      {"the employee rate wins over the department's rate for the code", "PQN", "", "CHE0001",
       "    001", 30000, false, RateSource::kEmployeeForRateCode},
      {"the department's rate for the code", "EVS", "", "CHE0001", "    001", 20000, false,
       RateSource::kDepartmentForRateCode},
      {"the class's rate for the code", "RBX", "", "ACM0001", "    002", 26000, false,
       RateSource::kClassForRateCode},
      {"the clerk's class rate", "TEMP", "", "CHE0001", "    001", 6000, false,
       RateSource::kClassForRateCode},
      {"no such employee", "XYZ", "01", "OBR0001", "    002", 0, false, RateSource::kNone},
      {"no such receptor case", "AKB", "", "OBR0001", "    009", 0, false, RateSource::kNone},
      {"a receptor case without a rate code", "AKB", "", "DUMMY1", "    001", 0, false,
       RateSource::kNone},
  };
  for (const Lookup& c : cases)
    ExpectRate(lookup, c);
}

// Records the demo office lacks: where two rates could decide, the earlier in
// the search order must, and a damaged rate must not pass as another.
TEST_F(ReceptorRatesTest, OrderAndDamagedRatesOverExtraRecords) {
  // Class PL gets 70.00 on B1, yet EVS still takes the department's 200.00. A damaged group rate
  // for JRC ends the group search and goes on to JRC's rate code A1, which gives 110.00 instead of
  // the department's 275.00. A damaged rate under a rate code gives no rate at all.
  AddGroupRate("MPL  RB1  ", ' ', *PackScaled(7000, 5));
  AddGroupRate("EJRC G01  ", ' ', kDamagedRate);
  AddGroupRate("DRE  RC1  ", ' ', kDamagedRate);
  AddGroupRate("ERBX G03  ", 'F', *PackScaled(-2500, 5));
  AddEmployeeRate("TEMPB1", kDamagedRate);
  ReceptorRateLookup lookup(layer_);
  const Lookup cases[] = {
      {"department before class for a rate code", "EVS", "", "CHE0001", "    001", 20000, false,
       RateSource::kDepartmentForRateCode},
      {"a damaged group rate passes to the rate code, not to the department", "JRC", "01",
       "OBR0001", "    002", 11000, false, RateSource::kEmployeeForRateCode},
      {"a damaged department rate for the code is no rate, not the class's", "RBX", "", "ACM0001",
       "    002", 0, false, RateSource::kNone},
      {"a damaged employee rate is no rate, not the class's", "TEMP", "", "CHE0001", "    001", 0,
       false, RateSource::kNone},
      {"a negative flat rate is taken as it is", "RBX", "03", "ACM0001", "    002", -2500, true,
       RateSource::kEmployeeForGroup},
  };
  for (const Lookup& c : cases)
    ExpectRate(lookup, c);
}

TEST_F(ReceptorRatesTest, AFailedReadGivesNoRate) {
  struct Case {
    const char* what;
    const char* failing_key;
    const char* employee;
    const char* group;
    const char* client;
    const char* case_suffix;
  };
  const Case cases[] = {
      {"the employee", "AKB ", "AKB", "01", "OBR0001", "    002"},
      {"the employee's group rate", "EAKB G01", "AKB", "01", "OBR0001", "    002"},
      {"the department's group rate, after the employee's was not found", "DLT  G01", "SLR", "01",
       "OBR0001", "    002"},
      {"the receptor case", "OBR0001", "AKB", "", "OBR0001", "    002"},
      {"the employee rate", "AKB A1", "AKB", "", "OBR0001", "    002"},
      {"the department's rate for the code", "DRE  RC1", "RBX", "", "ACM0001", "    002"},
  };
  // A failed read at any step gives zero, not flat, with source kNone; the search does not move on
  // to the next step. A new lookup is made for each case, and the same lookup is expected to find
  // a rate once reads succeed again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ReceptorRateLookup lookup(layer_);
    reads_.failing_key = c.failing_key;
    const ReceptorRate rate = lookup.Find(c.employee, c.group, c.client, c.case_suffix);
    reads_.failing_key.clear();
    EXPECT_EQ(0, rate.cents);
    EXPECT_FALSE(rate.flat);
    EXPECT_EQ(RateSource::kNone, rate.source);
    // The same lookup answers again once the file reads.
    EXPECT_NE(0, lookup.Find(c.employee, c.group, c.client, c.case_suffix).cents);
  }
}

// The error text begins with the full path of the file and its ;YG suffix. XYZ is not found as an
// employee, so no rate file needs opening and no error is raised.
TEST_F(ReceptorRatesTest, AMissingRateFileIsAnErrorNotARateOfZero) {
  std::filesystem::remove(env_.data_folder() + "/ygrate.lf");
  ReceptorRateLookup lookup(layer_);
  try {
    lookup.Find("AKB", "01", "OBR0001", "    002");
    FAIL() << "no error";
  } catch (const SilentAbort& error) {
    EXPECT_EQ(0u, error.text().find("The file " + env_.data_folder() +
                                    "/ygrate.lf;YG could not "
                                    "be opened."))
        << error.text();
  }
  // An employee that does not exist needs no rate file.
  EXPECT_EQ(RateSource::kNone, lookup.Find("XYZ", "01", "OBR0001", "    002").source);
}

// File 2 was opened by the caller and stays open. Files 3, 21 and 22 were opened by the lookup,
// and only those are closed.
TEST_F(ReceptorRatesTest, ClosesOnlyTheFilesItOpened) {
  // As the reallocation opens the case file: with its fields, on index 1.
  layer_.SetDefineFields(true);
  layer_.OpenStandardFile(2);
  ReceptorRateLookup lookup(layer_);
  EXPECT_EQ(35000, lookup.Find("AKB", "", "OBR0001", "    002").cents);
  for (int file : {2, 3, 21, 22})
    EXPECT_TRUE(layer_.IsFileOpen(file)) << file;
  lookup.CloseFiles();
  EXPECT_TRUE(layer_.IsFileOpen(2));
  for (int file : {3, 21, 22})
    EXPECT_FALSE(layer_.IsFileOpen(file)) << file;
  lookup.CloseFiles();  // nothing left to close

  // Opened again when needed, on the numbers the caller gives.
  ReceptorRateLookup elsewhere(layer_, ReceptorRateFiles{50, 51});
  EXPECT_EQ(35000, elsewhere.Find("AKB", "", "OBR0001", "    002").cents);
  for (int file : {50, 51})
    EXPECT_TRUE(layer_.IsFileOpen(file)) << file;
  elsewhere.CloseFiles();
  EXPECT_FALSE(layer_.IsFileOpen(50));
}

// Each argument here is longer than its field: the employee and the case code by one character
// each, and the group code by at least one. All of them throw std::invalid_argument instead of
// being cut to fit.
TEST_F(ReceptorRatesTest, CodesLongerThanTheirFieldsAreRefused) {
  ReceptorRateLookup lookup(layer_);
  EXPECT_THROW(lookup.Find("AKBXY", "01", "OBR0001", "    002"), std::invalid_argument);
  EXPECT_THROW(lookup.Find("AKB", "01234", "OBR0001", "    002"), std::invalid_argument);
  EXPECT_THROW(lookup.Find("AKB", "01", "OBR00011", "    002"), std::invalid_argument);
  EXPECT_THROW(lookup.Find("AKB", "01", "OBR0001", "     002"), std::invalid_argument);
}

}  // namespace
}  // namespace cw
