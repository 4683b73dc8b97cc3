/*
 * Tests the TAddressForm panel over the fixture's client table. Typing into each bound box puts
 * the table into edit, is cut off at the field's width and reaches the stored record on Post.
 * Without the change right, typing stays in the box only. The state-zip box capitalises a
 * two-letter state once a digit follows. The boxes follow the current client, and values set from
 * code appear only after Refresh.
 */
#include <gtest/gtest.h>

#include <QTest>

#include "lookups/AddressU.h"
#include "tests/lookups/ClientPanelFixture.h"

namespace cw {
namespace {

class AddressPanelTest : public testing::ClientPanelFixture {
 protected:
  // Finds a bound box by object name; the result is null when the panel has no such child, which
  // the width test asserts against.
  BoundLineEdit* Box(const char* name) { return panel_.findChild<BoundLineEdit*>(name); }

  TAddressForm panel_{context()};
};

TEST_F(AddressPanelTest, EachBoxWritesItsFieldUpToTheFieldWidth) {
  struct Case {
    const char* box;
    const char* field;
    int width;
  };
  const Case cases[] = {
      {"AdditionalNameLine", "Second Name Line", 60},
      {"AddressLine1", "Address Line 1", 60},
      {"AddressLine2", "Address Line 2", 60},
      {"City", "City", 30},
      {"StateZipCountry", "State Zip Country", 30},
      {"Phone1", "Phone 1", 20},
      {"Phone2", "Phone 2", 20},
  };
  ShowActive(panel_);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    BoundLineEdit* box = Box(c.box);
    ASSERT_NE(nullptr, box);
    // Letters only, so that the state-zip rule stays out of the way.
    const QString typed = QString(c.box).left(4) + QString(c.width, 'x');
    QTest::keyClicks(box, typed);
    EXPECT_EQ(TableState::kEdit, dm_.Client1_.state());
    // Four letters plus width x's overflow each box by four, so only the first width characters
    // may remain, for example 30 for City.
    EXPECT_EQ(typed.left(c.width), box->text());
  }
  dm_.Client1_.Post();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.box);
    EXPECT_EQ((QString(c.box).left(4) + QString(c.width, 'x')).left(c.width).toStdString(),
              Stored(c.field));
  }
}

TEST_F(AddressPanelTest, WithoutTheRightToChangeClientsTypingStaysInTheBox) {
  WithoutChangeRight();
  ShowActive(panel_);
  QTest::keyClicks(Box("Phone1"), "555-0100");
  EXPECT_EQ("555-0100", Box("Phone1")->text());
  EXPECT_EQ(TableState::kBrowse, dm_.Client1_.state());
  EXPECT_EQ("", Stored("Phone 1"));
}

TEST_F(AddressPanelTest, ADigitAfterTwoLettersCapitalisesTheState) {
  struct Case {
    const char* before;  // typed first
    bool caret_home;     // the caret is moved to the start before the last key
    char key;
    const char* after;
    int caret;
  };
  // Only two letters followed directly by a digit are capitalised. Even with the caret moved home
  // first, "ca" then 9 gives "CA9" with the caret at 3. One letter, a blank before the digit, or a
  // letter key leave the text as typed.
  const Case cases[] = {
      {"ca", false, '9', "CA9", 3}, {"Ny", false, '1', "NY1", 3},   {"ca", true, '9', "CA9", 3},
      {"c", false, '9', "c9", 2},   {"ca ", false, '9', "ca 9", 4}, {"ca", false, 'x', "cax", 3},
      {"", false, '9', "9", 1},
  };
  ShowActive(panel_);
  BoundLineEdit* box = Box("StateZipCountry");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before + std::string(1, c.key));
    box->clear();
    QTest::keyClicks(box, c.before);
    if (c.caret_home) QTest::keyClick(box, Qt::Key_Home);
    QTest::keyClick(box, c.key);
    EXPECT_EQ(c.after, box->text());
    EXPECT_EQ(c.caret, box->cursorPosition());
    // The record field holds the same text as the box, capitalised or not.
    EXPECT_EQ(c.after, dm_.Client1_.FieldByName("State Zip Country").AsString());
  }
}

TEST_F(AddressPanelTest, TheCapitalisedStateReachesTheFile) {
  ShowActive(panel_);
  QTest::keyClicks(Box("StateZipCountry"), "il60606");
  dm_.Client1_.Post();
  EXPECT_EQ("IL60606", Stored("State Zip Country"));
}

TEST_F(AddressPanelTest, BoxesShowTheCurrentClient) {
  AddClient("T200", {{"City", "Chicago"}, {"Phone 2", "555-0199"}});
  GoTo("T200");
  EXPECT_EQ("Chicago", Box("City")->text());
  EXPECT_EQ("555-0199", Box("Phone2")->text());
  GoTo(kClientCode);
  // Going back to the fixture's own client, which has no city, empties the City box again.
  EXPECT_EQ("", Box("City")->text());

  // A value written from code tells nobody; Refresh shows it.
  dm_.Client1_.Edit();
  dm_.Client1_.FieldByName("Address Line 1").SetAsString("200 West Adams Street");
  EXPECT_EQ("", Box("AddressLine1")->text());
  panel_.Refresh();
  EXPECT_EQ("200 West Adams Street", Box("AddressLine1")->text());
}

}  // namespace
}  // namespace cw
