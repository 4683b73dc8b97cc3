/*
 * Tests a line edit bound to one table field. The fixture writes two client records through a
 * table of its own, then opens the data module's client table on key 1 so that it stands on the
 * first record. Each test binds boxes through Bind, whose rights callback reads may_edit_. The
 * tests check that the box follows the current record through moves, insert, cancel and close.
 * They also check that only the user's typing, allowed by the callback, puts the table into edit
 * and writes the field.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "data/CWWDatModU.h"
#include "lookups/BoundLineEdit.h"
#include "tests/support/ScriptedMessageBox.h"
#include "tests/support/TestEnvironment.h"

namespace cw {
namespace {

// A box bound to fields of the client table, over two clients.
class BoundLineEditTest : public ::testing::Test {
 protected:
  BoundLineEditTest() {
    for (const auto& [code, city] : {std::pair{"C1", "Ogden"}, std::pair{"C2", "Provo"}}) {
      Table writer(environment_.manager());
      writer.SetTableName(dm_.TableName("yclient.lf", "YCLIENT"));
      writer.Open();
      writer.Insert();
      writer.FieldByName("Client Code").SetAsString(code);
      writer.FieldByName("City").SetAsString(city);
      writer.Post();
    }
    // Key 1 orders by client code, so the table opens on C1 "Ogden" and Next reaches C2 "Provo".
    clients_.SetKeyNumber(1);
    clients_.Open();
  }

  void Bind(BoundLineEdit& box, const char* field) {
    // The lambda reads may_edit_ when it is called, so a test can change the right after binding.
    box.Bind(&clients_, field, [this] { return may_edit_; });
  }

  testing::TestEnvironment environment_;
  TDM dm_{environment_.manager(), environment_.data_folder()};
  Table& clients_ = dm_.Client1_;
  testing::ScriptedMessageBox boxes_;
  bool may_edit_ = true;
};

TEST_F(BoundLineEditTest, ShowsTheFieldOfTheCurrentRecordAsTheTableMoves) {
  BoundLineEdit city;
  Bind(city, "City");
  EXPECT_EQ("Ogden", city.text());
  clients_.Next();
  EXPECT_EQ("Provo", city.text());
  clients_.Insert();
  EXPECT_EQ("", city.text());
  clients_.Cancel();
  EXPECT_EQ("Provo", city.text());
  clients_.Close();
  EXPECT_EQ("", city.text());
}

TEST_F(BoundLineEditTest, TypingEditsTheRecordOnlyWithTheRightToChangeIt) {
  BoundLineEdit city;
  Bind(city, "City");
  may_edit_ = false;
  QTest::keyClicks(&city, "x");
  // With the right refused, the keystroke leaves the table browsing and the stored city unchanged.
  EXPECT_EQ(TableState::kBrowse, clients_.state());
  EXPECT_EQ("Ogden", clients_.FieldByName("City").AsString());

  may_edit_ = true;
  city.selectAll();
  QTest::keyClicks(&city, "Logan");
  EXPECT_EQ(TableState::kEdit, clients_.state());
  EXPECT_EQ("Logan", clients_.FieldByName("City").AsString());
  // Text set from code is shown, never written back.
  city.setText("Elsewhere");
  EXPECT_EQ("Logan", clients_.FieldByName("City").AsString());
  clients_.Post();
  EXPECT_EQ("Logan", city.text());
}

TEST_F(BoundLineEditTest, EnteringEditStateKeepsWhatOtherBoxesShow) {
  BoundLineEdit city;
  BoundLineEdit phone;
  Bind(city, "City");
  Bind(phone, "Phone 1");
  phone.setText("typed before");  // a box whose typing has not reached the record
  QTest::keyClicks(&city, "!");
  EXPECT_EQ(TableState::kEdit, clients_.state());
  EXPECT_EQ("typed before", phone.text());
}

TEST_F(BoundLineEditTest, TextTheFieldRefusesStaysInTheBoxOnly) {
  BoundLineEdit threshold;
  Bind(threshold, "Threshhold");
  threshold.selectAll();
  QTest::keyClicks(&threshold, "12a");
  EXPECT_EQ("12a", threshold.text());
  // The field keeps only "12" of "12a", while the box still shows all three characters; the
  // refused character is not taken out of the box.
  EXPECT_EQ("12", clients_.FieldByName("Threshhold").AsString());
}

}  // namespace
}  // namespace cw
