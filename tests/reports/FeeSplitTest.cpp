/*
 * Tests the decoding of fee split records. DecodeSplitFractions turns the stored fee and cost
 * percentages into SplitFraction values in ten-thousandths of a whole, cutting toward zero.
 * DecodeFeeSplit also yields the dummy case and the receptor client and case. A record that is
 * damaged or too short yields no value at all. The last test reads the demo office's FSplit file
 * through RecordFileLayer and checks the receptors stored for each dummy case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "records/PackedDecimal.h"
#include "records/RecordFileLayer.h"
#include "reports/FeeSplit.h"
#include "tests/support/TestEnvironment.h"

namespace cw {
namespace {

// A fee split record with percentages in ten-thousandths of a percent (the
// stored digits: 500000 is 50.0000 %).
std::string SplitRecord(std::int64_t fee_percent, std::int64_t cost_percent) {
  // The layout is a 4-byte zero key, then the 14-byte dummy case at offsets 4-17 and the 14-byte
  // receptor at 18-31, followed by the packed fee percent at 32-35 and the cost percent at 36-39,
  // 40 bytes in all.
  return std::string(4, '\0') + "DUMMY1     001OBR0001    002" + *PackScaled(fee_percent, 4) +
         *PackScaled(cost_percent, 4);
}

TEST(FeeSplitTest, PercentagesBecomeFractionsCutToHundredthsOfAPercent) {
  struct Case {
    const char* what;
    std::int64_t percent;
    std::int64_t ten_thousandths;
  };
  // A stored percent divided by 100 gives the fraction, cut toward zero. For example, 333334
  // (33.3334 %) becomes 3333, which is 0.3333, and -333399 becomes -3333, not -3334.
  const Case cases[] = {
      {"half", 500000, 5000},
      {"a third", 333333, 3333},
      {"a third rounded up", 333334, 3333},
      {"all", 1000000, 10000},
      {"none", 0, 0},
      {"almost a hundredth, cut", 9999, 99},
      {"below a hundredth of a percent", 50, 0},
      {"negative, cut towards zero", -333399, -3333},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::optional<SplitFractions> fee_side = DecodeSplitFractions(SplitRecord(c.percent, 0));
    ASSERT_TRUE(fee_side);
    EXPECT_EQ(c.ten_thousandths, fee_side->fee.ten_thousandths);
    EXPECT_EQ(0, fee_side->cost.ten_thousandths);
    const std::optional<SplitFractions> cost_side = DecodeSplitFractions(SplitRecord(0, c.percent));
    ASSERT_TRUE(cost_side);
    EXPECT_EQ(c.ten_thousandths, cost_side->cost.ten_thousandths);
  }
  EXPECT_DOUBLE_EQ(0.3333, SplitFraction{3333}.value());
  EXPECT_DOUBLE_EQ(1.0, SplitFraction{10000}.value());
}

TEST(FeeSplitTest, AShortOrDamagedRecordHasNoFractions) {
  std::string damaged_fee = SplitRecord(500000, 500000);
  // 0xA0 puts a nibble of 10 into the first byte of the fee field, offset 32. In damaged_cost,
  // offset 37 lies inside the cost field.
  damaged_fee[32] = '\xA0';
  std::string damaged_cost = SplitRecord(500000, 500000);
  damaged_cost[37] = '\xA0';
  // Cutting to 39 bytes drops the last byte of the cost field, and the empty string has no fields
  // at all.
  const std::string cases[] = {damaged_fee, damaged_cost, SplitRecord(500000, 500000).substr(0, 39),
                               ""};
  for (const std::string& record : cases) {
    EXPECT_EQ(std::nullopt, DecodeSplitFractions(record));
    EXPECT_EQ(std::nullopt, DecodeFeeSplit(record));
  }
}

// The demo office's splits as the reallocation reads them: FSplit.lf on index 1
// from the dummy case's key while bytes 5-18 still name it.
TEST(FeeSplitTest, DecodesTheSplitsOfADummyCase) {
  testing::TestEnvironment env([](setup::InitOptions& o) { o.demo = true; });
  RecordFileLayer layer(env.manager());
  constexpr int kSplits = 30;
  // kSplits is the number that every later layer call uses to name this open file.
  layer.OpenRecordFile(kSplits, env.data_folder() + "/FSplit.lf;FS");
  layer.SetIndex(kSplits, 1);

  struct Expected {
    std::string dummy_case;
    std::vector<std::string> receptors;  // client + case, fee and cost in ten-thousandths
  };
  const Expected cases[] = {
      {"DUMMY1     001", {"DUMMY1     003 5000 5000", "OBR0001    002 5000 5000"}},
      {"DUMMY1     002",
       {"ACM0001    002 3333 3333", "DUMMY1     003 3333 3333", "OBR0001    002 3333 3333"}},
      {"DUMMY2     001", {"CHE0001    001 4000 5000", "DUMMY2     002 6000 5000"}},
  };
  for (const Expected& c : cases) {
    SCOPED_TRACE(c.dummy_case);
    std::vector<std::string> receptors;
    std::string record(kFeeSplitRecordLength, ' ');
    bool end = false;
    // The scan starts at the dummy case's key and stops at the end of the file or at the first
    // record whose bytes 5-18 (substr(4, 14)) name a different case.
    bool found = layer.LocateRecord(kSplits, c.dummy_case, record, &end, 3);
    while (found && !end && record.substr(4, 14) == c.dummy_case) {
      const std::optional<FeeSplit> split = DecodeFeeSplit(record);
      ASSERT_TRUE(split);
      EXPECT_EQ(c.dummy_case, split->dummy_case);
      receptors.push_back(split->receptor_client + split->receptor_case + " " +
                          std::to_string(split->fractions.fee.ten_thousandths) + " " +
                          std::to_string(split->fractions.cost.ten_thousandths));
      layer.ReadNext(kSplits, record, &end);
    }
    // The order of one case's receptors is not what is being tested, so the collected strings are
    // sorted, and each expected list is written in sorted order.
    std::sort(receptors.begin(), receptors.end());
    EXPECT_EQ(c.receptors, receptors);
  }
}

}  // namespace
}  // namespace cw
