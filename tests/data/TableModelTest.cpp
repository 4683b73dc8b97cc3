/*
 * Checks TableModel, a Qt item model that reads a Table's records in batches of kBatchRows through
 * a cursor of its own, so the screen's Table keeps its current record. StartAt begins the rows at
 * a bookmarked record, FetchEarlier then puts earlier batches above them, and Reload empties the
 * rows to start over from the first record. QAbstractItemModelTester watches the signals each step
 * emits. A record that cannot be read while fetching earlier rows raises readFailed and ends the
 * earlier rows.
 */
#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include "data/TableModel.h"
#include "tests/data/ClientFileFixture.h"

namespace cw {
namespace {

class TableModelTest : public testing::ClientFileFixture {};

TEST_F(TableModelTest, ReadsRowsLazilyInKeyOrderThroughItsOwnCursor) {
  // Two full batches and ten more, so reading every row takes three fetches.
  constexpr int kClients = 2 * TableModel::kBatchRows + 10;
  for (int i = 0; i < kClients; ++i) {
    const std::string code = std::to_string(100000 + i);
    // Every seventh client from 100000 on gets Unassigned "8" and fails the filter. Odd ones carry
    // a stored non-ASCII byte in the last name.
    AddClient({code.c_str(), "First", i % 2 ? "Caf\xE9" : "Plain", i % 7 == 0 ? "8" : ""});
  }
  auto source = ClientTable(1);
  source->SetFieldNames({"Client Code", "Client Last Name"});
  source->SetFilterText("[Unassigned] < '8'");
  source->Open();
  ASSERT_TRUE(source->FindKey({"100005"}));

  TableModel model(*source);
  // Nothing is read until Qt asks for more.
  EXPECT_EQ(0, model.rowCount());
  EXPECT_EQ(2, model.columnCount());
  EXPECT_EQ("Client Last Name", model.headerData(1, Qt::Horizontal).toString());

  ASSERT_TRUE(model.canFetchMore(QModelIndex()));
  model.fetchMore(QModelIndex());
  EXPECT_EQ(TableModel::kBatchRows, model.rowCount());
  EXPECT_EQ("100001", model.data(model.index(0, 0)).toString());  // 100000 is inactive
  // Row 0 is client 100001, an odd one, so its single stored byte comes back as its two-byte UTF-8
  // form.
  EXPECT_EQ(QString::fromUtf8("Caf\xC3\xA9"), model.data(model.index(0, 1)).toString());
  {
    // The tester walks the model, fetching whatever is left.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    while (model.canFetchMore(QModelIndex()))
      model.fetchMore(QModelIndex());
  }
  // Clients 0, 7, 14 and so on are filtered out, which is kClients divided by seven, rounded up.
  const int active = kClients - (kClients + 6) / 7;
  EXPECT_EQ(active, model.rowCount());
  EXPECT_EQ(std::to_string(100000 + kClients - 1), model.CellText(active - 1, 0));

  // The screen's table kept its record.
  EXPECT_EQ("100005", source->FieldByName("Client Code").AsString());

  // Reload drops every row, and the next fetch starts again at the first passing record, not at
  // where the source stands.
  model.Reload();
  EXPECT_EQ(0, model.rowCount());
  model.fetchMore(QModelIndex());
  EXPECT_EQ("100001", model.CellText(0, 0));
}

TEST_F(TableModelTest, EmptyTableHasNoRows) {
  // The fixture file holds no clients, so the first fetch finds nothing and no further fetch is
  // offered.
  auto source = ClientTable(1);
  TableModel model(*source);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.fetchMore(QModelIndex());
  EXPECT_EQ(0, model.rowCount());
  EXPECT_FALSE(model.canFetchMore(QModelIndex()));
}

TEST_F(TableModelTest, RowsStartAtAChosenRecordAndReachBothEnds) {
  constexpr int kClients = 2 * TableModel::kBatchRows + 10;
  std::vector<std::string> active;
  for (int i = 0; i < kClients; ++i) {
    const std::string code = std::to_string(100000 + i);
    const bool inactive = i % 7 == 0;
    AddClient({code.c_str(), "First", "Last", inactive ? "8" : ""});
    if (!inactive) active.push_back(code);
  }
  auto source = ClientTable(1);
  source->SetFieldNames({"Client Code"});
  source->SetFilterText("[Unassigned] < '8'");
  source->Open();

  // For 100100, the hundred codes before it lose 100000, 100007 and so on up to 100098, fifteen in
  // all, which leaves the 85 earlier rows expected.
  const struct {
    const char* start;
    int earlier;  // active clients before it
  } cases[] = {
      {"100001", 0},                                    // the first shown
      {"100100", 85},                                   // more than a batch each way
      {"100137", static_cast<int>(active.size()) - 1},  // the last
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    ASSERT_TRUE(source->FindKey({c.start}));
    TableModel model(*source);
    // StartAt resets the model to no rows at the bookmark. Earlier rows are offered even when the
    // start is the first record, where the first FetchEarlier then finds none.
    model.StartAt(source->GetBookmark());
    EXPECT_EQ(0, model.rowCount());
    EXPECT_TRUE(model.CanFetchEarlier());
    // Made after the reset, which a tester follows by reading the model mid-way.
    auto tester = std::make_unique<QAbstractItemModelTester>(
        &model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    model.fetchMore(QModelIndex());
    ASSERT_GT(model.rowCount(), 0);
    EXPECT_EQ(c.start, model.CellText(0, 0));

    int earlier = 0;
    // Earlier rows go in above the existing ones, at most a batch per call, until none are left.
    while (model.CanFetchEarlier()) {
      const int before = model.rowCount();
      model.FetchEarlier();
      const int added = model.rowCount() - before;
      EXPECT_LE(added, TableModel::kBatchRows);
      earlier += added;
    }
    while (model.canFetchMore(QModelIndex()))
      model.fetchMore(QModelIndex());
    EXPECT_EQ(c.earlier, earlier);
    std::vector<std::string> rows;
    for (int row = 0; row < model.rowCount(); ++row)
      rows.push_back(model.CellText(row, 0));
    // After both directions the rows hold every active client once, in key order, whatever record
    // they started at.
    EXPECT_EQ(active, rows);
    // Each row knows its record, wherever it was read from.
    const Table::Bookmark start = source->GetBookmark();
    // The start record sits below the c.earlier rows put above it.
    EXPECT_EQ(c.earlier, model.RowOf(start));
    EXPECT_EQ(start, model.RowBookmark(c.earlier));
    EXPECT_EQ(c.start, source->FieldByName("Client Code").AsString());

    // Reloading starts at the first again, with nothing before it.
    tester.reset();
    model.Reload();
    // Reload forgets the StartAt bookmark.
    EXPECT_FALSE(model.CanFetchEarlier());
    model.fetchMore(QModelIndex());
    EXPECT_EQ(active.front(), model.CellText(0, 0));
  }
}

// Starting at 100002 leaves 100001 to be read earlier, but the record the model would read back
// from is deleted first.
TEST_F(TableModelTest, EarlierRowsThatCannotBeReadEndTheRowsWithAMessage) {
  AddClient({"100001", "First", "Last"});
  AddClient({"100002", "First", "Last"});
  auto source = ClientTable(1);
  source->Open();
  ASSERT_TRUE(source->FindKey({"100002"}));
  TableModel model(*source);
  QSignalSpy failures(&model, &TableModel::readFailed);
  model.StartAt(source->GetBookmark());
  model.fetchMore(QModelIndex());
  // The record the rows start at goes away before the rows above are read.
  source->Delete();
  model.FetchEarlier();
  // One readFailed is raised, no more earlier rows are offered, and the row already read is kept.
  EXPECT_EQ(1, failures.count());
  EXPECT_FALSE(model.CanFetchEarlier());
  EXPECT_EQ(1, model.rowCount());
}

}  // namespace
}  // namespace cw
