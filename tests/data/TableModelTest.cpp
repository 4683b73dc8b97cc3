#include <gtest/gtest.h>

#include <QAbstractItemModelTester>

#include "data/TableModel.h"
#include "tests/data/ClientFileFixture.h"

namespace cw {
namespace {

class TableModelTest : public testing::ClientFileFixture {};

TEST_F(TableModelTest, ReadsRowsLazilyInKeyOrderThroughItsOwnCursor) {
  constexpr int kClients = 2 * TableModel::kBatchRows + 10;
  for (int i = 0; i < kClients; ++i) {
    const std::string code = std::to_string(100000 + i);
    AddClient({code.c_str(), "First", i % 2 ? "Caf\xE9" : "Plain", i % 7 == 0 ? "8" : ""});
  }
  auto source = ClientTable(1);
  source->SetFieldNames({"Client Code", "Client Last Name"});
  source->SetFilterText("[Unassigned] < '8'");
  source->Open();
  ASSERT_TRUE(source->FindKey({"100005"}));

  TableModel model(*source);
  EXPECT_EQ(0, model.rowCount());
  EXPECT_EQ(2, model.columnCount());
  EXPECT_EQ("Client Last Name", model.headerData(1, Qt::Horizontal).toString());

  ASSERT_TRUE(model.canFetchMore(QModelIndex()));
  model.fetchMore(QModelIndex());
  EXPECT_EQ(TableModel::kBatchRows, model.rowCount());
  EXPECT_EQ("100001", model.data(model.index(0, 0)).toString());  // 100000 is inactive
  EXPECT_EQ(QString::fromUtf8("Caf\xC3\xA9"), model.data(model.index(0, 1)).toString());
  {
    // The tester walks the model, fetching whatever is left.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    while (model.canFetchMore(QModelIndex()))
      model.fetchMore(QModelIndex());
  }
  const int active = kClients - (kClients + 6) / 7;
  EXPECT_EQ(active, model.rowCount());
  EXPECT_EQ(std::to_string(100000 + kClients - 1), model.CellText(active - 1, 0));

  // The screen's table kept its record.
  EXPECT_EQ("100005", source->FieldByName("Client Code").AsString());

  model.Reload();
  EXPECT_EQ(0, model.rowCount());
  model.fetchMore(QModelIndex());
  EXPECT_EQ("100001", model.CellText(0, 0));
}

TEST_F(TableModelTest, EmptyTableHasNoRows) {
  auto source = ClientTable(1);
  TableModel model(*source);
  QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
  model.fetchMore(QModelIndex());
  EXPECT_EQ(0, model.rowCount());
  EXPECT_FALSE(model.canFetchMore(QModelIndex()));
}

}  // namespace
}  // namespace cw
