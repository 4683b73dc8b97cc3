/*
 * Checks TakeClientValues, which snapshots the client record's fields into a TClientValues with
 * each text padded to a fixed width, so snapshots can be compared later. The fixture opens the
 * client table and starts an insert, so fields can be set without saving, and the destructor
 * cancels it.
 */
#include <gtest/gtest.h>

#include "client/ClientValues.h"
#include "data/CWWDatModU.h"
#include "tests/support/TestEnvironment.h"

namespace cw {
namespace {

class ClientValuesTest : public ::testing::Test {
 protected:
  ClientValuesTest() : dm_(environment_.manager(), environment_.data_folder()) {
    dm_.Client1_.Open();
    dm_.Client1_.Insert();
  }
  // Cancelling discards the insert, so no test record is written to the data.
  ~ClientValuesTest() override { dm_.Client1_.Cancel(); }

  void Set(const char* field, const std::string& text) {
    dm_.Client1_.FieldByName(field).SetAsString(text);
  }

  testing::TestEnvironment environment_;
  TDM dm_;
};

TEST_F(ClientValuesTest, TextValuesArePaddedToTheirComparedWidths) {
  Set("Client First Name", "Ann");
  Set("Client Last Name", "Smith");
  Set("Second Name Line", "Trustee");
  Set("Address Line 1", "1 Main St");
  Set("Address Line 2", "Suite 2");
  Set("City", "Springfield");
  Set("State Zip Country", "IL 62701");
  Set("Phone 1", "555-0100");
  Set("Phone 2", "555-0199");
  Set("CCA", "JD");
  Set("Client Type 1", "IN");
  Set("Client Type 2", "C");
  Set("Office Code", "01");
  Set("Billing Rate Code", "R");
  Set("Alt Billing Format", "AB");
  Set("Finance Charge", "Y");
  Set("Sales Tax", "5");
  Set("Unassigned", "D");

  // The threshold comes from outside the record, and " 250 " is stored trimmed as "250".
  const TClientValues values = TakeClientValues(dm_.Client1_, " 250 ");

  EXPECT_EQ(std::string("Ann") + std::string(27, ' '), values.first_name);
  EXPECT_EQ(std::string("Smith") + std::string(35, ' '), values.last_name);
  EXPECT_EQ(60u, values.second_name_line.size());
  EXPECT_EQ(60u, values.address_line_1.size());
  EXPECT_EQ(60u, values.address_line_2.size());
  EXPECT_EQ(std::string("Springfield") + std::string(19, ' '), values.city);
  EXPECT_EQ(30u, values.state_zip_country.size());
  EXPECT_EQ(std::string("555-0100") + std::string(12, ' '), values.phone_1);
  EXPECT_EQ(20u, values.phone_2.size());
  EXPECT_EQ("JD  ", values.cca);
  EXPECT_EQ("IN", values.client_type_1);
  EXPECT_EQ("C ", values.client_type_2);
  EXPECT_EQ("01", values.office_code);
  EXPECT_EQ("R ", values.billing_rate_code);
  EXPECT_EQ("AB ", values.alt_billing_format);
  EXPECT_EQ("250", values.threshold);
  // Both digit fields read 'D' after Unassigned is set to "D", and read '0' on a blank record.
  EXPECT_EQ('D', values.billing_flag_digit);
  EXPECT_EQ("Y", values.finance_charge);
  EXPECT_EQ("5", values.sales_tax);
  EXPECT_EQ('D', values.inactive_digit);
}

TEST_F(ClientValuesTest, BlankRecordGivesZeroDigitsAndNoThresholdWithoutTheBillingBox) {
  // With no threshold passed, the threshold is empty rather than blank, while one-character fields
  // become a single blank.
  const TClientValues values = TakeClientValues(dm_.Client1_, std::nullopt);
  EXPECT_EQ(std::string(30, ' '), values.first_name);
  EXPECT_EQ("    ", values.cca);
  EXPECT_EQ("", values.threshold);
  EXPECT_EQ('0', values.billing_flag_digit);
  EXPECT_EQ('0', values.inactive_digit);
  EXPECT_EQ(" ", values.sales_tax);
  EXPECT_EQ(" ", values.finance_charge);
}

// An unchanged record gives equal snapshots, and changing Phone 1 alone makes them differ.
TEST_F(ClientValuesTest, SnapshotsOfTheSameRecordAreEqualAndAChangeShows) {
  Set("Client Last Name", "Smith");
  const TClientValues before = TakeClientValues(dm_.Client1_, "0");
  EXPECT_EQ(before, TakeClientValues(dm_.Client1_, "0"));
  Set("Phone 1", "555-0100");
  EXPECT_NE(before, TakeClientValues(dm_.Client1_, "0"));
}

}  // namespace
}  // namespace cw
