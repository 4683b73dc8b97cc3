#include <gtest/gtest.h>

#include <QAbstractItemModelTester>
#include <QCoreApplication>
#include <QLineEdit>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include "data/CWWDatModU.h"
#include "data/Database.h"
#include "data/TableModel.h"
#include "lookups/LookupDropDown.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TestEnvironment.h"

namespace cw {
namespace {

// The client screen's two lists over an office of a few hundred clients, so
// that most targets lie several batches of rows away from the first.
class TypeAheadTest : public ::testing::Test {
 protected:
  static constexpr int kFillers = 300;

  static void SetUpTestSuite() {
    environment_ = new testing::TestEnvironment();
    Table clients(environment_->manager());
    clients.SetTableName(environment_->data_folder() + "/yclient.lf;RES:YCLIENT");
    clients.Open();
    Database database(environment_->manager());
    database.Connect();
    database.StartTransaction();
    auto add = [&](const std::string& code, const std::string& first, const std::string& last) {
      clients.Insert();
      clients.FieldByName("Client Code").SetAsString(code);
      clients.FieldByName("Client First Name").SetAsString(first);
      clients.FieldByName("Client Last Name").SetAsString(last);
      clients.Post();
    };
    // K000 to K299, last names from Afill... to Zfill... in turn.
    for (int i = 0; i < kFillers; ++i) {
      char number[4];
      std::snprintf(number, sizeof number, "%03d", i);
      add(std::string("K") + number, "First",
          std::string(1, static_cast<char>('A' + i % 26)) + "fill" + number);
    }
    add("C100", "Cher", "");  // listed by her first name
    add("C200", "Bo", "Cherry");
    add("C300", "Zoe", "Smith");
    add("C400", "Adam", "Smith");
    add("C500", "Ann", "Smith, Jr.");  // a last name with a comma
    add("C600", "", "Acme Corp");
    add("Z9", "Last", "Zz");
    database.Commit();
  }
  static void TearDownTestSuite() {
    delete environment_;
    environment_ = nullptr;
  }

  TypeAheadTest() : dm_(environment_->manager(), environment_->data_folder()) {
    for (auto [table, key] : {std::pair{&dm_.Client1_, 1}, std::pair{&dm_.Client2_, 3}}) {
      table->SetKeyNumber(key);
      table->Open();
    }
    code_box_.setObjectName("ClientCode");
    name_box_.setObjectName("ClientName");
    code_list_ = std::make_unique<LookupDropDown>(
        &code_box_, dm_.Client1_,
        std::vector<LookupDropDown::Column>{{"Client Code", 10, ""}, {"LastCommaFirst", 45, ""}},
        "Client Code");
    name_list_ = std::make_unique<LookupDropDown>(
        &name_box_, dm_.Client2_,
        std::vector<LookupDropDown::Column>{{"LastCommaFirst", 55, ""}, {"Client Code", 11, ""}},
        "LastCommaFirst");
  }

  // Types `text` into an emptied box, its list opening by itself.
  static void TypeFresh(QLineEdit& box, const QString& text) {
    box.clear();
    QTest::keyClicks(&box, text);
  }
  // The text of `field` in the row the list points at; empty when none.
  static std::string Pointed(const LookupDropDown& list, const std::string& field) {
    const int row = list.CurrentRow();
    return row < 0 ? "" : list.Text(row, field).toStdString();
  }
  static QTableView* Grid(const QLineEdit& box) {
    return box.findChild<QTableView*>(box.objectName() + "DropDown");
  }

  static testing::TestEnvironment* environment_;
  testing::ScriptedMessageBox boxes_;
  TDM dm_;
  QLineEdit code_box_;
  QLineEdit name_box_;
  std::unique_ptr<LookupDropDown> code_list_;
  std::unique_ptr<LookupDropDown> name_list_;
};

testing::TestEnvironment* TypeAheadTest::environment_ = nullptr;

TEST_F(TypeAheadTest, ListsPointAtTheFirstRowBeginningWithTheText) {
  const struct {
    LookupDropDown* list;
    QLineEdit* box;
    const char* typed;
    const char* code;  // of the row pointed at
  } cases[] = {
      {code_list_.get(), &code_box_, "K", "K000"},
      {code_list_.get(), &code_box_, "k2", "K200"},  // ignoring case
      {code_list_.get(), &code_box_, "K299", "K299"},
      {code_list_.get(), &code_box_, "Z", "Z9"},  // the last record
      {code_list_.get(), &code_box_, "C5", "C500"},
      {code_list_.get(), &code_box_, "K3", "K000"},    // no K3: stays where "K" pointed
      {name_list_.get(), &name_box_, "Cher", "C100"},  // first name only: before every last name
      {name_list_.get(), &name_box_, "cherr", "C200"},
      {name_list_.get(), &name_box_, "Smith", "C400"},
      {name_list_.get(), &name_box_, "Smith,", "C400"},
      {name_list_.get(), &name_box_, "smith, z", "C300"},
      {name_list_.get(), &name_box_, "Smith, J", "C500"},  // within the last name's own comma
      {name_list_.get(), &name_box_, "Smith, Jr., A", "C500"},
      {name_list_.get(), &name_box_, "Smith, Q", "C400"},  // no such first name: stays
      {name_list_.get(), &name_box_, "Acme", "C600"},      // last name only
      {name_list_.get(), &name_box_, "Yfill284", "K284"},
      {name_list_.get(), &name_box_, "Zz, L", "Z9"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    TypeFresh(*c.box, c.typed);
    ASSERT_TRUE(c.list->IsOpen());
    EXPECT_EQ(c.code, Pointed(*c.list, "Client Code"));
    c.list->Close();
  }
}

TEST_F(TypeAheadTest, MovingAndScrollingUpReadTheRowsAboveTheOneFound) {
  TypeFresh(code_box_, "K2");
  // A new tester for each typed text: the tester reads on during the model's reset.
  auto tester = std::make_unique<QAbstractItemModelTester>(
      Grid(code_box_)->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  // More than a batch above the row found, a row and then pages at a time.
  for (int i = 0; i < TableModel::kBatchRows; ++i)
    QTest::keyClick(&code_box_, Qt::Key_Up);
  EXPECT_EQ("K" + std::to_string(200 - TableModel::kBatchRows),
            Pointed(*code_list_, "Client Code"));
  for (int i = 0; i < 3; ++i)
    QTest::keyClick(&code_box_, Qt::Key_PageUp);
  EXPECT_EQ("K" + std::to_string(200 - TableModel::kBatchRows - 30),
            Pointed(*code_list_, "Client Code"));
  QTest::keyClick(&code_box_, Qt::Key_Down);
  EXPECT_EQ("K" + std::to_string(200 - TableModel::kBatchRows - 29),
            Pointed(*code_list_, "Client Code"));

  // Scrolled to the top until no rows are left above, the list holds every
  // client from the first, still pointing at the row chosen.
  tester.reset();
  TypeFresh(code_box_, "Z");
  tester = std::make_unique<QAbstractItemModelTester>(
      Grid(code_box_)->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
  QScrollBar* scroll = Grid(code_box_)->verticalScrollBar();
  for (int guard = 0; guard < 20 && scroll->value() != scroll->minimum(); ++guard) {
    scroll->setValue(scroll->minimum());
    QCoreApplication::processEvents();
  }
  EXPECT_EQ(scroll->minimum(), scroll->value());
  EXPECT_EQ("C100", code_list_->Text(0, "Client Code").toStdString());
  EXPECT_EQ(kFillers + 7, Grid(code_box_)->model()->rowCount());
  EXPECT_EQ("Z9", Pointed(*code_list_, "Client Code"));
  QTest::keyClick(&code_box_, Qt::Key_Return);
  EXPECT_EQ("Z9", code_box_.text());
}

}  // namespace
}  // namespace cw
