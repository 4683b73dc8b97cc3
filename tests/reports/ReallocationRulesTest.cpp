/*
 * Checks the reallocation rules that need no record files: rounding hours to even tenths, receptor
 * amounts from splits and rates, converting a dummy transaction, building a receptor record, case
 * list entries, and the run's texts. Fee records are made with FeeRecord and read back with
 * ParseFee, so each expected Fee names only the fields a rule changes. The rate lookup is handed
 * in as a callback, which lets each case count whether a rate was asked for at all. Records whose
 * bytes are damaged or too short are expected to end in SilentAbort.
 */
#include <gtest/gtest.h>

#include <string>

#include "records/SilentAbort.h"
#include "reports/Reallocation.h"
#include "reports/ReallocationRules.h"
#include "tests/reports/FeeRecordBuilder.h"

namespace cw {
namespace {

using testing::Fee;
using testing::FeeRecord;
using testing::ParseFee;

// Hundredths of an hour round to tenths, and a tie goes to the even tenth: 1.25 becomes 1.2 and
// 1.35 becomes 1.4. Values that are not ties round to the nearer tenth, 1.24 to 1.2 and 1.26 to
// 1.3. Negative hours round the same way mirrored, so -1.25 becomes -1.2.
TEST(ReallocationRulesTest, RoundsHoursToEvenTenths) {
  const struct {
    std::int64_t hundredths, tenths;
  } cases[] = {{125, 120}, {135, 140}, {124, 120},   {126, 130},
               {150, 150}, {5, 0},     {-125, -120}, {-135, -140}};
  for (const auto& c : cases)
    EXPECT_EQ(c.tenths, RoundToEvenTenths(c.hundredths)) << c.hundredths;
}

// Fractions are in ten-thousandths, so 5000 is a half and 3333 a third cut short. The first
// fraction is for fees and the second for costs.
SplitFractions Split(std::int64_t fee, std::int64_t cost) {
  return {SplitFraction{fee}, SplitFraction{cost}};
}

TEST(ReallocationRulesTest, ReceptorAmountsFromSplitRateAndTenthHours) {
  const ReceptorRate hourly400{40000, false, RateSource::kEmployeeForGroup};
  const ReceptorRate flat500{50000, true, RateSource::kClassForGroup};
  const struct {
    const char* what;
    char type;
    std::int64_t hours, amount;
    SplitFractions split;
    bool tenths;
    ReceptorRate rate;
    int lookups;
    ReceptorAmounts expected;
  } cases[] = {
      {"a fee with an amount shares it",
       'F',
       200,
       70000,
       Split(5000, 0),
       false,
       {},
       0,
       {200, 70000, 100, 35000, false}},
      {"a third truncated to 0.3333",
       'F',
       300,
       90000,
       Split(3333, 0),
       false,
       {},
       0,
       {300, 90000, 100, 29997, false}},
      {"tenths: 1.25 hours bill as 1.2 at the dummy's rate",
       'F',
       125,
       43750,
       Split(10000, 0),
       true,
       {},
       0,
       {125, 43750, 120, 42000, false}},
      {"tenths: 1.35 hours bill as 1.4",
       'F',
       135,
       30375,
       Split(10000, 0),
       true,
       {},
       0,
       {135, 30375, 140, 31500, false}},
      {"a fee without an amount takes the hourly rate",
       'F',
       200,
       0,
       Split(5000, 0),
       false,
       hourly400,
       1,
       {200, 80000, 100, 40000, false}},
      {"a flat rate is the amount",
       'F',
       150,
       0,
       Split(5000, 0),
       false,
       flat500,
       1,
       {150, 50000, 75, 25000, true}},
      {"a flat rate with tenths shares the amount",
       'F',
       150,
       0,
       Split(5000, 0),
       true,
       flat500,
       1,
       {150, 50000, 80, 25000, true}},
      {"no rate found gives no amount, hours still shared",
       'F',
       200,
       0,
       Split(5000, 0),
       false,
       {},
       1,
       {200, 0, 100, 0, false}},
      {"a cost uses the cost split and no rate",
       'C',
       0,
       12000,
       Split(6000, 5000),
       false,
       hourly400,
       0,
       {0, 12000, 0, 6000, false}},
      {"a cost without an amount looks no rate up either",
       'C',
       100,
       0,
       Split(6000, 5000),
       false,
       hourly400,
       0,
       {100, 0, 50, 0, false}},
      {"tenths without hours share the amount instead of losing it",
       'F',
       0,
       10000,
       Split(5000, 0),
       true,
       {},
       0,
       {0, 10000, 0, 5000, false}},
      {"another type carries no billable share",
       'X',
       100,
       5000,
       Split(5000, 5000),
       false,
       {},
       0,
       {100, 5000, 0, 0, false}},
  };
  // A rate is looked up only for a fee whose amount is zero, and then only once. Costs and other
  // types never call the lookup.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int lookups = 0;
    const ReceptorAmounts amounts =
        ComputeReceptorAmounts(c.type, c.hours, c.amount, c.split, c.tenths, [&] {
          ++lookups;
          return c.rate;
        });
    EXPECT_EQ(c.expected, amounts);
    EXPECT_EQ(c.lookups, lookups);
  }
}

// A marked dummy has handling D, no billing employee and a zero billable amount. Conversion
// returns true only when it changed something.
TEST(ReallocationRulesTest, ConvertsTheDummyTransactionIntoItsProperForm) {
  Fee stray;
  stray.handling = ' ';
  stray.actual_hours = 100;
  stray.actual_amount = 35000;
  stray.billing_employee = "AKB";
  stray.billable_hours = 90;
  stray.billable_amount = 30000;
  Fee marked = stray;
  marked.handling = 'D';
  marked.billing_employee = "";
  marked.billable_amount = 0;
  Fee unpriced = stray;
  unpriced.billable_amount = 0;

  // Copies a Fee and applies one change to the copy, so each expected value reads as a difference
  // from marked.
  auto with = [](Fee f, auto change) {
    change(f);
    return f;
  };
  const struct {
    const char* what;
    Fee before;
    bool dummy_case, clear;
    bool changed;
    Fee after;
  } cases[] = {
      {"a dummy already marked stays as it is", marked, true, false, false, marked},
      {"a dummy already marked loses its cleared amount", marked, true, true, true,
       with(marked, [](Fee& f) { f.actual_amount = 0; })},
      {"an unmarked one on a dummy case moves its billable amount to the actual", stray, true,
       false, true, with(marked, [](Fee& f) { f.actual_amount = 30000; })},
      {"a zero billable amount keeps the actual amount", unpriced, true, false, true, marked},
      {"on an ordinary case the actual values become billable", marked, false, false, true,
       with(marked,
            [](Fee& f) {
              f.handling = ' ';
              f.billing_employee = "AKB";
              f.billable_hours = 100;
              f.billable_amount = 35000;
            })},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::string record = FeeRecord(c.before);
    record.replace(0, 4, "\x01\x02\x03\x04");
    EXPECT_EQ(c.changed, ConvertDummyTransaction(record, c.dummy_case, c.clear));
    EXPECT_EQ(c.after, ParseFee(record));
    EXPECT_EQ("\x01\x02\x03\x04", record.substr(0, 4));
  }
}

TEST(ReallocationRulesTest, DamagedOrShortFeeRecordsAreRefused) {
  std::string damaged = FeeRecord(Fee{});
  damaged[44] = '\xAA';  // a digit nibble above 9 in the actual amount
  EXPECT_THROW(ConvertDummyTransaction(damaged, true, false), SilentAbort);
  // Seventy bytes is too short for DecodeFeeTransaction, which refuses the record instead of
  // reading past its end.
  std::string shorter = FeeRecord(Fee{}).substr(0, 70);
  EXPECT_THROW(DecodeFeeTransaction(shorter), SilentAbort);
}

// The receptor copies the dummy and takes its client and case suffix from the split, handling R,
// and the working date as entry date. The amounts come from ReceptorAmounts, and the flat flag
// becomes F. The dummy's own actual hours of 200 are kept.
TEST(ReallocationRulesTest, ReceptorRecordIsTheDummyOnTheReceptorCase) {
  Fee dummy;
  dummy.subtype = 'S';
  dummy.group = "01";
  dummy.actual_hours = 200;
  dummy.billable_hours = 200;
  std::string record = FeeRecord(dummy);
  record.replace(0, 4, "\x01\x02\x03\x04");
  const FeeSplit split{"DUMMY1     001", "OBR0001", "    002", {}};
  const std::string receptor =
      BuildReceptorRecord(record, split, "450301", {200, 50000, 100, 25000, true});
  ASSERT_EQ(kFeeRecordLength, receptor.size());
  EXPECT_EQ(std::string(4, '\0'), receptor.substr(0, 4));
  Fee expected = dummy;
  expected.client = "OBR0001";
  expected.case_suffix = "    002";
  expected.handling = 'R';
  expected.billing_employee = "AKB";
  expected.entry_date = "450301";
  expected.flat = 'F';
  expected.actual_amount = 50000;
  expected.billable_hours = 100;
  expected.billable_amount = 25000;
  EXPECT_EQ(expected, ParseFee(receptor));
}

// A case list entry is the 14-byte case key from offset 4, then the format code from offset 38,
// then three bytes from offset 118. A blank format shows as ###. In a record too short to hold the
// last three bytes, they come out as spaces.
TEST(ReallocationRulesTest, CaseListEntryAndTenthHourFlag) {
  std::string matter(439, ' ');
  matter.replace(4, 14, "DUMMY1     002");
  matter.replace(118, 3, "DA1");
  EXPECT_EQ("DUMMY1     002###DA1", CaseListEntry(matter));
  matter.replace(38, 3, "TEN");
  EXPECT_EQ("DUMMY1     002TENDA1", CaseListEntry(matter));
  EXPECT_EQ("DUMMY1     002###   ", CaseListEntry(matter.substr(0, 30)));

  // The format is in tenths only when byte 91 is Y. A record that ends before byte 91 counts as
  // not in tenths.
  std::string format(2404, ' ');
  EXPECT_FALSE(IsTenthHourFormat(format));
  format[91] = 'Y';
  EXPECT_TRUE(IsTenthHourFormat(format));
  EXPECT_FALSE(IsTenthHourFormat(format.substr(0, 91)));
}

// Only a count of 1 takes the singular wording with "matter"; zero takes the plural. A report line
// is five spaces, the entry, the start date, two spaces, the end date and two spaces.
TEST(ReallocationRulesTest, TextsOfTheRun) {
  EXPECT_EQ("Processing complete. 1 dummy matter has been re-allocated",
            Reallocation::CompletionText(1));
  EXPECT_EQ("Processing complete. 2 dummy transactions have been re-allocated",
            Reallocation::CompletionText(2));
  EXPECT_EQ("Processing complete. 0 dummy transactions have been re-allocated",
            Reallocation::CompletionText(0));
  EXPECT_EQ("     DUMMY1     004### A101/01/1981  12/31/2030  ",
            Reallocation::ReportLine("DUMMY1     004### A1", "01/01/1981", "12/31/2030"));
}

// The case key appears trimmed as DUMMY1-004. The closing paragraph about YES, NO and other cases
// is appended from index 2 on, not for indexes 0 and 1.
TEST(ReallocationRulesTest, NonDummyQuestionExplainsTheRestFromTheThirdCaseOn) {
  const std::string question =
      "DUMMY1-004 is not a dummy case.\r\r"
      "Casewright is about to convert all unbilled dummy transactions for this case into "
      "non-dummy transactions.\r\r"
      "This means that the dummy transaction's billable dollar amount will be changed from 0 to "
      "the actual dollar amount. In addition, all receptor transactions associated with the dummy "
      "transaction will be DELETED.\r\r"
      "This applies to all dummy transactions and their associated receptors within the date "
      "range:  01/01/1981   to   12/31/2030\r\r"
      "Are you sure this is what you want to do?";
  const std::string more =
      "\r\rSelect YES to process this case.    Select NO to skip it.\r\r"
      "This routine will continue to process other dummy cases for this client, if any, "
      "regardless of what you select here.";
  const struct {
    int index;
    std::string expected;
  } cases[] = {{0, question}, {1, question}, {2, question + more}, {5, question + more}};
  for (const auto& c : cases)
    EXPECT_EQ(c.expected, Reallocation::NonDummyQuestion("DUMMY1     004### A1", c.index,
                                                         "01/01/1981", "12/31/2030"))
        << c.index;
}

}  // namespace
}  // namespace cw
