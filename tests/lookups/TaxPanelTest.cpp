/*
 * Checks the finance charge and sales tax panel, whose check boxes show and edit the current
 * client record of Client1_. Finance Charge checks its box only for "Y". The Sales Tax digit
 * drives the other three boxes: 5 checks fees and indirect costs, 6 fees and direct costs, 2
 * direct costs alone, and 0, 9 or an empty field none. Clicks put the table into edit state and
 * write the record, Post and Cancel bring the boxes back into line with the record, and the
 * highlight follows focus within the panel.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "lookups/FCSalesTaxU.h"
#include "tests/lookups/ClientPanelFixture.h"

namespace cw {
namespace {

class TaxPanelTest : public testing::ClientPanelFixture {
 protected:
  // On the check mark: a box wider than its caption takes no click beyond it.
  static void Click(QCheckBox* box) {
    // Clicks eight pixels in, half way down, which lands on the check mark itself.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
  }

  // The label whose click focuses `box`.
  QLabel* LabelOf(QCheckBox* box) {
    for (QLabel* label : panel_.findChildren<QLabel*>()) {
      if (label->buddy() == box) return label;
    }
    return nullptr;
  }

  // Built on the fixture's context, so it sees the fixture's client table and rights.
  TFCSalesTaxF panel_{context()};
};

TEST_F(TaxPanelTest, BoxesShowTheRecordsFinanceChargeAndSalesTax) {
  struct Case {
    const char* finance_charge;
    const char* sales_tax;
    bool finance, fees, direct, indirect;
  };
  const Case cases[] = {
      {"Y", "5", true, true, false, true},  {"N", "7", false, true, true, true},
      {"Y", "2", true, false, true, false}, {"N", "0", false, false, false, false},
      {"", "", false, false, false, false}, {"y", "9", false, false, false, false},
      {"Y", "6", true, true, true, false},
  };
  int number = 0;
  for (const Case& c : cases) {
    const std::string code = "S" + std::to_string(++number);
    SCOPED_TRACE(code);
    AddClient(code, {{"Finance Charge", c.finance_charge}, {"Sales Tax", c.sales_tax}});
    GoTo(code);
    EXPECT_EQ(c.finance, panel_.FinanceCharge()->isChecked());
    EXPECT_EQ(c.fees, panel_.Fees()->isChecked());
    EXPECT_EQ(c.direct, panel_.DirectCosts()->isChecked());
    EXPECT_EQ(c.indirect, panel_.IndirectCosts()->isChecked());
  }
}

// The first click moves the table into edit state without reloading the boxes. The digit after
// ticking fees and indirect costs is '5', the same value that shows those two boxes, and the field
// itself stays empty until a save.
TEST_F(TaxPanelTest, AClickStartsEditingAndIsKept) {
  ShowActive(panel_);
  Click(panel_.Fees());
  EXPECT_EQ(TableState::kEdit, dm_.Client1_.state());
  EXPECT_TRUE(panel_.Fees()->isChecked());  // entering edit state did not reload the box
  Click(panel_.IndirectCosts());
  EXPECT_EQ('5', panel_.SalesTaxDigit());
  EXPECT_EQ("", dm_.Client1_.FieldByName("Sales Tax").AsString());  // save packs it
}

// Each click writes the field at once; after a third click and a Post the table is back in browse
// state with the box clear.
TEST_F(TaxPanelTest, FinanceChargeClicksWriteTheField) {
  AddClient("T200", {{"Finance Charge", "Y"}});
  GoTo("T200");
  ShowActive(panel_);
  Click(panel_.FinanceCharge());
  EXPECT_EQ("N", dm_.Client1_.FieldByName("Finance Charge").AsString());
  Click(panel_.FinanceCharge());
  EXPECT_EQ("Y", dm_.Client1_.FieldByName("Finance Charge").AsString());
  Click(panel_.FinanceCharge());
  dm_.Client1_.Post();
  EXPECT_EQ(TableState::kBrowse, dm_.Client1_.state());
  EXPECT_FALSE(panel_.FinanceCharge()->isChecked());
}

// Cancelling discards both clicks and the boxes reload from the unchanged record.
TEST_F(TaxPanelTest, CancellingShowsTheRecordAgain) {
  ShowActive(panel_);
  Click(panel_.FinanceCharge());
  Click(panel_.DirectCosts());
  dm_.Client1_.Cancel();
  EXPECT_FALSE(panel_.FinanceCharge()->isChecked());
  EXPECT_FALSE(panel_.DirectCosts()->isChecked());
}

// LoadInactive sets the box without editing, and InactiveChecked reports true only while the box
// is enabled.
TEST_F(TaxPanelTest, TheInactiveBoxCountsOnlyWhenEnabled) {
  ShowActive(panel_);
  panel_.LoadInactive(true);
  EXPECT_EQ(TableState::kBrowse, dm_.Client1_.state());  // loading is no change
  EXPECT_FALSE(panel_.InactiveChecked());                // still disabled
  panel_.Inactive()->setEnabled(true);
  EXPECT_TRUE(panel_.InactiveChecked());
  Click(panel_.Inactive());
  EXPECT_EQ(TableState::kEdit, dm_.Client1_.state());
  EXPECT_FALSE(panel_.InactiveChecked());
  panel_.LoadInactive(true);
  EXPECT_TRUE(panel_.InactiveChecked());
}

// Without the right to change clients, the box toggles but the table stays in browse state and the
// field stays empty.
TEST_F(TaxPanelTest, WithoutTheRightToChangeClientsAClickChangesOnlyTheBox) {
  WithoutChangeRight();
  ShowActive(panel_);
  Click(panel_.FinanceCharge());
  EXPECT_TRUE(panel_.FinanceCharge()->isChecked());
  EXPECT_EQ(TableState::kBrowse, dm_.Client1_.state());
  EXPECT_EQ("", dm_.Client1_.FieldByName("Finance Charge").AsString());
}

// Clicking a label only focuses its box, which turns blue. Moving focus to another box in the
// panel keeps the colours, and activating another window clears them all.
TEST_F(TaxPanelTest, TheEnteredBoxIsBlueUntilFocusLeavesThePanel) {
  QLineEdit elsewhere;
  ShowActive(panel_);
  const QColor plain = panel_.palette().color(QPalette::Window);
  const QColor blue(0, 0, 255);
  QCheckBox* four[] = {panel_.FinanceCharge(), panel_.Fees(), panel_.DirectCosts(),
                       panel_.IndirectCosts()};
  auto colours = [&] {
    std::vector<QColor> seen;
    for (QCheckBox* box : four)
      seen.push_back(box->palette().color(QPalette::Window));
    return seen;
  };

  QTest::mouseClick(LabelOf(panel_.Fees()), Qt::LeftButton);
  EXPECT_TRUE(panel_.Fees()->hasFocus());
  EXPECT_FALSE(panel_.Fees()->isChecked());  // a label only focuses
  EXPECT_EQ((std::vector<QColor>{plain, blue, plain, plain}), colours());

  QTest::mouseClick(LabelOf(panel_.IndirectCosts()), Qt::LeftButton);
  EXPECT_EQ((std::vector<QColor>{plain, plain, plain, blue}), colours());

  panel_.Inactive()->setEnabled(true);
  panel_.Inactive()->setFocus();  // inside the panel: the colours stay
  EXPECT_EQ((std::vector<QColor>{plain, plain, plain, blue}), colours());

  elsewhere.show();
  elsewhere.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&elsewhere));
  EXPECT_EQ((std::vector<QColor>{plain, plain, plain, plain}), colours());
}

}  // namespace
}  // namespace cw
