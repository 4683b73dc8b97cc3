/*
 * Checks the rates viewer, which for one rate code lists the active employees holding it with
 * their rates. Each test starts from a demo office, may insert extra rate records through the
 * record file layer, then calls LoadRates with the layer and data folder and reads the grid. Rates
 * are kept in cents and shown right-aligned in a twelve-character field with two decimals, so
 * 15000 shows as "150.00". The tests also check that both record files are closed after loading,
 * and that a failed load closes what it opened but leaves a file number already in use to its
 * owner.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "lookups/RatesU.h"
#include "records/RecordFileLayer.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TestEnvironment.h"
#include "tools/setup/DemoData.h"
#include "tools/setup/RawLayouts.h"
#include "tools/setup/RecordImage.h"

namespace cw {
namespace {

namespace rate = setup::employee_rate;

// File numbers under which the viewer opens the rate and employee files through the layer; the
// tests check they are free again afterwards.
constexpr int kRateFile = 18;
constexpr int kEmployeeFile = 3;

using Rows = std::vector<std::pair<std::string, std::string>>;

class RatesViewerTest : public ::testing::Test {
 protected:
  // A rate record the demo office does not have.
  void AddRate(const std::string& employee, const std::string& rate_code, std::int64_t cents) {
    setup::RecordImage record(rate::kLength);
    record.PutText(rate::kEmployee.position, rate::kEmployee.length, employee);
    record.PutText(rate::kRateCode.position, rate::kRateCode.length, rate_code);
    record.PutPacked(rate::kRate.position, rate::kRate.length, cents);
    layer_.OpenRecordFile(kRateFile, environment_.data_folder() + "/Yemrt.lf");
    layer_.InsertRawRecord(kRateFile, record.bytes());
    layer_.CloseRecordFile(kRateFile);
  }

  // Pairs the texts of columns 0 and 1 row by row; every shown cell is expected to have an item.
  static Rows RowsOf(const TRatesF& viewer) {
    Rows rows;
    QTableWidget* grid = viewer.Grid();
    for (int row = 0; row < grid->rowCount(); ++row) {
      rows.emplace_back(grid->item(row, 0)->text().toStdString(),
                        grid->item(row, 1)->text().toStdString());
    }
    return rows;
  }

  testing::TestEnvironment environment_{[](setup::InitOptions& options) {
    options.demo = true;
    options.clients = setup::MinimumDemoClients();  // the fewest the demo office has
  }};
  RecordFileLayer layer_{environment_.manager()};
  testing::ScriptedMessageBox boxes_;
};

// Rows come in employee order, and employees who have left are dropped even though they hold the
// code. After loading the timer is idle and both files are closed.
TEST_F(RatesViewerTest, ListsTheActiveEmployeesOfTheCodeWithTheirRates) {
  TRatesF viewer("A1");
  ASSERT_TRUE(viewer.LoadRates(layer_, environment_.data_folder()));
  // Robert Baxter and Evelyn Stone have left, though they keep an A1 rate.
  EXPECT_EQ((Rows{{"AKB", "      350.00"},
                  {"DMW", "      350.00"},
                  {"JRC", "      110.00"},
                  {"LFK", "      110.00"},
                  {"MEH", "      225.00"},
                  {"OWH", "      225.00"},
                  {"PQN", "      350.00"},
                  {"SLR", "      225.00"},
                  {"TEMP", "       65.00"},
                  {"TJO", "      225.00"}}),
            RowsOf(viewer));
  EXPECT_EQ("Assigned rates for A1", viewer.windowTitle());
  QTableWidget* grid = viewer.Grid();
  EXPECT_EQ("Employee", grid->horizontalHeaderItem(0)->text());
  EXPECT_EQ("Rate", grid->horizontalHeaderItem(1)->text());
  EXPECT_TRUE(grid->item(0, 1)->textAlignment() & Qt::AlignRight);
  EXPECT_FALSE(viewer.findChild<QTimer*>("Timer1")->isActive());
  EXPECT_FALSE(layer_.IsFileOpen(kRateFile));
  EXPECT_FALSE(layer_.IsFileOpen(kEmployeeFile));
}

// Codes "ZZ" sort last, so reading runs to the end of the rate file. NOBO has no employee record
// and is skipped, and 50 cents shows as "0.50".
TEST_F(RatesViewerTest, TheLastCodeOfTheFileStopsAtItsEnd) {
  AddRate("AKB", "ZZ", 15000);
  AddRate("JRC", "ZZ", 50);
  AddRate("NOBO", "ZZ", 1000);  // no such employee
  TRatesF viewer("ZZ");
  ASSERT_TRUE(viewer.LoadRates(layer_, environment_.data_folder()));
  EXPECT_EQ((Rows{{"AKB", "      150.00"}, {"JRC", "        0.50"}}), RowsOf(viewer));
}

// Loading still succeeds with an empty grid; the message appears once the viewer is shown, and the
// viewer then hides itself within the five-second wait.
TEST_F(RatesViewerTest, ACodeOnlyThoseWhoLeftHoldSaysSoAndCloses) {
  struct Case {
    const char* code;
    const char* message;
  };
  const Case cases[] = {
      {"Z9", "There are no active employees who have a designated rate of Z9."},
      {"Q", "There are no active employees who have a designated rate of Q."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.code);
    TRatesF viewer(c.code);
    ASSERT_TRUE(viewer.LoadRates(layer_, environment_.data_folder()));
    EXPECT_EQ(0, viewer.Grid()->rowCount());
    viewer.show();
    boxes_.Expect(MessageKind::kInformation, c.message);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !viewer.isVisible(); }, 5000));
    EXPECT_TRUE(boxes_.AllExpectedShown());
  }
}

// Without the employee file the load fails, and the rate file it opened first is closed again.
TEST_F(RatesViewerTest, AFileThatCannotBeReadKeepsTheViewerShut) {
  std::filesystem::remove(environment_.data_folder() + "/yempl.lf");
  TRatesF viewer("A1");
  EXPECT_FALSE(viewer.LoadRates(layer_, environment_.data_folder()));
  EXPECT_FALSE(layer_.IsFileOpen(kRateFile));  // closed again
  EXPECT_FALSE(layer_.IsFileOpen(kEmployeeFile));
}

// File number 3 is taken by another file here; the load fails without closing it, so the test
// closes it itself.
TEST_F(RatesViewerTest, AFileNumberInUseIsLeftToItsOwner) {
  layer_.OpenRecordFile(kEmployeeFile, environment_.data_folder() + "/ycase.lf");
  TRatesF viewer("A1");
  EXPECT_FALSE(viewer.LoadRates(layer_, environment_.data_folder()));
  EXPECT_FALSE(layer_.IsFileOpen(kRateFile));
  EXPECT_TRUE(layer_.IsFileOpen(kEmployeeFile));
  layer_.CloseRecordFile(kEmployeeFile);
}

}  // namespace
}  // namespace cw
