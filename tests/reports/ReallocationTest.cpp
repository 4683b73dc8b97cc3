/*
 * Runs the whole reallocation over the demo office's record files and checks the fee transactions
 * it leaves behind. Each test adds fee records, calls Run, and reads the transactions of one
 * sequence back in sorted order. Run builds a fresh Reallocation on the shared layer_, which wraps
 * the environment's record manager in FailingInserts so that one chosen insert of the run can
 * fail. The callbacks append statuses, questions and report lines to vectors the fixture keeps.
 * Those vectors grow across runs of one test unless a test clears them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "records/RecordFileLayer.h"
#include "records/RecordManagerApi.h"
#include "records/SilentAbort.h"
#include "reports/Reallocation.h"
#include "tests/reports/FeeRecordBuilder.h"
#include "tests/support/TestEnvironment.h"

namespace cw {
namespace {

using testing::Fee;

// The record manager of the environment, except that insert number `fail_at`
// answers an I/O error.
class FailingInserts final : public RecordManagerBinding {
 public:
  // Forwards every call to the wrapped manager, except the insert numbered fail_at. That insert
  // answers status 2 without reaching the manager.
  explicit FailingInserts(RecordManagerBinding& inner) : inner_(inner) {}
  bool Load(std::string* message) override { return inner_.Load(message); }
  bool IsLoaded() const override { return inner_.IsLoaded(); }
  int Call(std::uint16_t operation, void* block, void* data, std::uint16_t* length, void* key,
           std::uint8_t key_length, std::int8_t key_number) override {
    // Operation codes are compared modulo 100, so an insert with any added hundreds still counts.
    // The counter is never reset, so each fail_at value can fail only once per fixture. A fail_at
    // of 0 never matches, because the counter is at least 1 once incremented.
    if (operation % 100 == RM_INSERT && ++inserts_ == fail_at) return 2;
    return inner_.Call(operation, block, data, length, key, key_length, key_number);
  }
  std::string Describe(int status) override { return inner_.Describe(status); }
  int fail_at = 0;

 private:
  RecordManagerBinding& inner_;
  int inserts_ = 0;
};

// Case list entries of the demo office's DUMMY1: 001 a dummy without a rate
// code whose splits go half to DUMMY1-003 and half to OBR0001-002; 002 a dummy
// billed in tenths of an hour (format TEN), rate code A1, a third each to
// DUMMY1-003, OBR0001-002 and ACM0001-002; 004 an ordinary case.
const std::string kPool = "DUMMY1     001###D  ";
const std::string kTenths = "DUMMY1     002TENDA1";
const std::string kOrdinary = "DUMMY1     004### A1";
constexpr char kWorkingDate[] = "450301";

class ReallocationTest : public ::testing::Test {
 protected:
  // The member order env_, inserts_, layer_ is what makes this initializer list valid, since each
  // member wraps the one before it.
  ReallocationTest() : inserts_(env_.manager()), layer_(inserts_) {}

  // Writes through its own layer on the unwrapped manager, so inserts made while setting up are
  // not counted by FailingInserts. File number 40 is opened and closed around the single insert.
  void Add(const char* file, const Fee& fee) {
    RecordFileLayer writer(env_.manager());
    constexpr int kFile = 40;
    writer.OpenRecordFile(kFile, env_.data_folder() + "/" + file);
    writer.InsertRecord(kFile, testing::FeeText(fee));
    writer.CloseRecordFile(kFile);
  }
  void Add(const Fee& fee) { Add("Fee.lf", fee); }

  // The fee transactions of `sequence`, raw, in client and case order.
  std::vector<std::string> Records(const std::string& sequence) {
    RecordFileLayer reader(env_.manager());
    constexpr int kFile = 40;
    reader.OpenRecordFile(kFile, env_.data_folder() + "/Fee.lf");
    reader.SetIndex(kFile, 5);
    std::vector<std::string> records;
    std::string record(1, ' ');
    bool end = false;
    bool found = reader.LocateRecord(kFile, sequence, record, &end, 3);
    while (found && !end && record.substr(72, 8) == sequence) {
      records.push_back(record);
      reader.ReadNext(kFile, record, &end);
    }
    reader.CloseRecordFile(kFile);
    std::sort(records.begin(), records.end(),
              [](const std::string& a, const std::string& b) { return a.substr(4) < b.substr(4); });
    return records;
  }
  std::vector<Fee> Fees(const std::string& sequence) {
    std::vector<Fee> fees;
    for (const std::string& record : Records(sequence))
      fees.push_back(testing::ParseFee(record));
    return fees;
  }

  // The answer is captured by value so each question gets the same reply. The returned count is
  // whatever Process reports.
  int Run(const std::vector<std::string>& cases, const std::string& start, const std::string& end,
          bool answer = true, const std::string& client = "DUMMY1") {
    Reallocation run(layer_, env_.data_folder(), client, kWorkingDate);
    run.OpenFiles();
    Reallocation::Callbacks callbacks;
    callbacks.status = [&](const std::string& text) { statuses_.push_back(text); };
    callbacks.confirm_non_dummy = [&, answer](const std::string& question) {
      questions_.push_back(question);
      return answer;
    };
    callbacks.report_line = [&](const std::string& line) { lines_.push_back(line); };
    const int count = run.Process(cases, start, end, callbacks);
    run.CloseFiles();
    return count;
  }

  testing::TestEnvironment env_{[](setup::InitOptions& o) { o.demo = true; }};
  FailingInserts inserts_;
  RecordFileLayer layer_;
  std::vector<std::string> statuses_, questions_, lines_;
};

// A receptor of `dummy` as the run writes it.
Fee Receptor(const Fee& dummy, const std::string& client, const std::string& case_suffix,
             std::int64_t amount, std::int64_t billable_hours, std::int64_t billable_amount,
             char flat = ' ') {
  // Receptors take their actual hours from the dummy's billable hours, and the billing employee
  // from the dummy's employee.
  Fee r = dummy;
  r.client = client;
  r.case_suffix = case_suffix;
  r.handling = 'R';
  r.billing_employee = dummy.employee;
  r.entry_date = kWorkingDate;
  r.flat = flat;
  r.actual_hours = dummy.billable_hours;
  r.actual_amount = amount;
  r.billable_hours = billable_hours;
  r.billable_amount = billable_amount;
  return r;
}

TEST_F(ReallocationTest, CaseListLeavesReceptorCasesOut) {
  // The client padded with a space lists the same cases as DUMMY1.
  Reallocation dummies(layer_, env_.data_folder(), "DUMMY1 ", kWorkingDate);
  dummies.OpenFiles();
  EXPECT_EQ((std::vector<std::string>{kPool, kTenths, kOrdinary}), dummies.BuildCaseList());
  dummies.CloseFiles();

  // CHE0001 has a single case, a receptor.
  Reallocation receptors_only(layer_, env_.data_folder(), "CHE0001", kWorkingDate);
  // Because CHE0001 has no case left once its receptor case is dropped, the run gets an empty
  // list. It posts only the completion status and no Processing status.
  receptors_only.OpenFiles();
  const std::vector<std::string> cases = receptors_only.BuildCaseList();
  EXPECT_TRUE(cases.empty());
  receptors_only.CloseFiles();
  EXPECT_EQ(0, Run(cases, "010101", "991231", true, "CHE0001"));
  EXPECT_EQ(std::vector<std::string>{"Processing complete. 0 dummy transactions have been "
                                     "re-allocated"},
            statuses_);
}

Fee Dummy(const std::string& sequence, const std::string& date, char type, const char* employee,
          const char* group, std::int64_t hours, std::int64_t amount,
          const std::string& case_suffix = "    001") {
  Fee f;
  f.case_suffix = case_suffix;
  f.sequence = sequence;
  f.date = date;
  f.type = type;
  f.employee = employee;
  f.group = group;
  f.actual_hours = hours;
  f.billable_hours = hours;
  f.actual_amount = amount;
  return f;
}

// Worked numbers, with a third as 0.3333. First, 3.75 h gives 1.249875, which is 1.25 h as
// hundredths; that rounds to 1.2 h, and 1.2 x 350.00 = 42000. Second, 4.05 h gives 1.35, which
// rounds to 1.4 h at 350.00, making 49000. Here 350.00 is the dummy's amount over its hours. After
// sorting, ACM0001 comes before the dummy on DUMMY1-002.
TEST_F(ReallocationTest, ReceptorsFromSplitsRatesAndTenthHours) {
  const Fee grouped = Dummy("90000001", "500101", 'F', "AKB", "01", 200, 70000);
  const Fee flat = Dummy("90000002", "500102", 'F', "DMW", "02", 150, 0);
  const Fee cost = Dummy("90000003", "500103", 'C', "JRC", "", 0, 12000);
  const Fee down = Dummy("90000004", "500104", 'F', "DMW", "", 375, 131250, "    002");
  const Fee up = Dummy("90000005", "500105", 'F', "DMW", "", 405, 141750, "    002");
  auto cleared = [](Fee f) {
    f.actual_amount = 0;
    return f;
  };
  auto pool = [](const Fee& d, std::int64_t amount, std::int64_t hours, std::int64_t billed,
                 char fixed = ' ') {
    return std::vector<Fee>{d, Receptor(d, "DUMMY1", "    003", amount, hours, billed, fixed),
                            Receptor(d, "OBR0001", "    002", amount, hours, billed, fixed)};
  };
  auto thirds = [](const Fee& d, std::int64_t hours, std::int64_t billed) {
    return std::vector<Fee>{Receptor(d, "ACM0001", "    002", d.actual_amount, hours, billed), d,
                            Receptor(d, "DUMMY1", "    003", d.actual_amount, hours, billed),
                            Receptor(d, "OBR0001", "    002", d.actual_amount, hours, billed)};
  };
  const struct {
    const char* what;
    std::string entry;
    Fee dummy;
    std::vector<Fee> expected;
  } cases[] = {
      {"no rate code: the amount is cleared and the group rate of 400.00 used", kPool, grouped,
       pool(cleared(grouped), 80000, 100, 40000)},
      {"a flat group rate of 500.00 is the receptor's amount", kPool, flat,
       pool(flat, 50000, 75, 25000, 'F')},
      {"a cost keeps its amount and shares it by the cost split", kPool, cost,
       pool(cost, 12000, 0, 6000)},
      {"tenths: 3.75 h x 0.3333 = 1.25 bills 1.2 h at 350.00", kTenths, down,
       thirds(down, 120, 42000)},
      {"tenths: 4.05 h x 0.3333 = 1.35 bills 1.4 h at 350.00", kTenths, up, thirds(up, 140, 49000)},
  };
  // Each dummy has its own date, and the run covers only that date, so dummies added by earlier
  // cases are not processed again.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Add(c.dummy);
    EXPECT_EQ(1, Run({c.entry}, c.dummy.date, c.dummy.date));
    EXPECT_EQ(c.expected, Fees(c.dummy.sequence));
  }
}

// The same two dummies are reallocated again on every run. This gives 2 + 1 + 1 + 0 report lines
// over the four runs, and a start after the end selects nothing. The Processing status is posted
// even when nothing is found.
TEST_F(ReallocationTest, DateRangeIncludesBothEnds) {
  Add(Dummy("90000011", "500110", 'C', "JRC", "", 0, 1000));
  Add(Dummy("90000012", "500120", 'C', "JRC", "", 0, 1000));
  const struct {
    std::string start, end;
    int count;
    std::string completion;
  } cases[] = {
      {"500110", "500120", 2, "Processing complete. 2 dummy transactions have been re-allocated"},
      {"500110", "500110", 1, "Processing complete. 1 dummy matter has been re-allocated"},
      {"500120", "500120", 1, "Processing complete. 1 dummy matter has been re-allocated"},
      {"500121", "500110", 0, "Processing complete. 0 dummy transactions have been re-allocated"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start + "-" + c.end);
    statuses_.clear();
    EXPECT_EQ(c.count, Run({kPool}, c.start, c.end));
    EXPECT_EQ((std::vector<std::string>{"Processing DUMMY1     001 ...", c.completion}), statuses_);
  }
  EXPECT_EQ(4u, lines_.size());
}

// One dummy has a receptor carrying an invoice number in Fee.lf. The other has its invoiced
// receptor only in HFee.lf, which Records does not read.
TEST_F(ReallocationTest, BilledDummiesKeepTheirReceptorsAndAreNotCounted) {
  const Fee invoiced = Dummy("90000021", "500201", 'C', "JRC", "", 0, 1000);
  Fee old_receptor = Receptor(invoiced, "DUMMY1", "    003", 1000, 0, 300);
  Fee billed_receptor = Receptor(invoiced, "OBR0001", "    002", 1000, 0, 700);
  billed_receptor.invoice = "00099999";
  const Fee archived = Dummy("90000022", "500202", 'C', "JRC", "", 0, 1000);
  Fee archived_receptor = Receptor(archived, "OBR0001", "    002", 1000, 0, 1000);
  archived_receptor.invoice = "00099998";
  for (const Fee& f : {invoiced, old_receptor, billed_receptor, archived})
    Add(f);
  Add("HFee.lf", archived_receptor);
  const auto before_invoiced = Records(invoiced.sequence);
  const auto before_archived = Records(archived.sequence);

  EXPECT_EQ(0, Run({kPool}, "500201", "500202"));
  EXPECT_EQ(before_invoiced, Records(invoiced.sequence));
  EXPECT_EQ(before_archived, Records(archived.sequence));
  EXPECT_TRUE(lines_.empty());
}

// The stray receptor on CHE0001 is expected to be deleted and the one on OBR0001 rebuilt with the
// right values. The dummy stays identical byte for byte, including its first four bytes.
TEST_F(ReallocationTest, MarkedDummyKeepsItsRecordWhileItsReceptorsAreRecreated) {
  const Fee dummy = Dummy("90000031", "500301", 'F', "DMW", "", 375, 131250, "    002");
  Add(dummy);
  Add(Receptor(dummy, "OBR0001", "    002", 1, 2, 3));
  Add(Receptor(dummy, "CHE0001", "    001", 1, 2, 3));  // no longer a split of the case
  // After sorting, the CHE0001 receptor comes first, so the dummy is at index 1.
  const std::string before = Records(dummy.sequence)[1];
  ASSERT_EQ('D', before[36]);

  EXPECT_EQ(1, Run({kTenths}, "500301", "500301"));
  const std::vector<std::string> after = Records(dummy.sequence);
  ASSERT_EQ(4u, after.size());
  EXPECT_EQ(before, after[1]);
  EXPECT_EQ((std::vector<Fee>{Receptor(dummy, "ACM0001", "    002", 131250, 120, 42000), dummy,
                              Receptor(dummy, "DUMMY1", "    003", 131250, 120, 42000),
                              Receptor(dummy, "OBR0001", "    002", 131250, 120, 42000)}),
            Fees(dummy.sequence));
}

// The dummy cases have no transactions on this date, so only the ordinary case asks. It is third
// in the list, index 2, so the longer question is expected, with 500401 shown as 04/01/2030.
// Declining leaves the stray dummy as it was. Accepting turns it into a normal transaction with a
// billable amount equal to its actual amount. The non-dummy transaction is left untouched either
// way.
TEST_F(ReallocationTest, OrdinaryCaseIsAskedAboutAndOnlyItsDummiesConverted) {
  Fee stray = Dummy("90000041", "500401", 'F', "AKB", "", 100, 35000, "    004");
  Fee ordinary = stray;
  ordinary.sequence = "90000042";
  ordinary.handling = ' ';
  ordinary.billing_employee = "AKB";
  ordinary.billable_hours = 90;
  ordinary.billable_amount = 30000;
  Add(stray);
  Add(ordinary);
  const std::string ordinary_before = Records(ordinary.sequence)[0];
  Fee converted = stray;
  converted.handling = ' ';
  converted.billing_employee = "AKB";
  converted.billable_amount = 35000;

  const struct {
    bool answer;
    int count;
    Fee stray_after;
  } cases[] = {{false, 0, stray}, {true, 1, converted}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    questions_.clear();
    EXPECT_EQ(c.count, Run({kPool, kTenths, kOrdinary}, "500401", "500401", c.answer));
    ASSERT_EQ(1u, questions_.size());
    EXPECT_EQ(Reallocation::NonDummyQuestion(kOrdinary, 2, "04/01/2030", "04/01/2030"),
              questions_[0]);
    EXPECT_EQ(std::vector<Fee>{c.stray_after}, Fees(stray.sequence));
    EXPECT_EQ(ordinary_before, Records(ordinary.sequence)[0]);
  }
}

// With the second receptor's insert failing, the run ends in SilentAbort. The dummy and the stale
// CHE0001 receptor are back as they were. The second run gets higher insert numbers, so it
// succeeds, leaving the dummy and two receptors.
TEST_F(ReallocationTest, FailureInTheMiddleRollsTheDummyTransactionBack) {
  const Fee dummy = Dummy("90000051", "500501", 'F', "AKB", "01", 200, 70000);
  Add(dummy);
  Add(Receptor(dummy, "CHE0001", "    001", 1, 2, 3));
  const std::vector<std::string> before = Records(dummy.sequence);

  inserts_.fail_at = 2;  // the second receptor
  EXPECT_THROW(Run({kPool}, "500501", "500501"), SilentAbort);
  EXPECT_EQ(before, Records(dummy.sequence));

  EXPECT_EQ(1, Run({kPool}, "500501", "500501"));
  EXPECT_EQ(3u, Records(dummy.sequence).size());
}

}  // namespace
}  // namespace cw
