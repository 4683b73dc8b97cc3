/*
 * Unit tests for the audit-line builders that take a header, client values and panel texts. The
 * created builder lists every value. The modified builder lists only the values that differ
 * between the earlier and the saved values. Client() builds a record snapshot whose fields are
 * blank-padded to their record widths. The expected lines show the values trimmed, and code fields
 * shown through the panel texts.
 */
#include <gtest/gtest.h>

#include <functional>

#include "client/ClientAudit.h"

namespace cw {
namespace {

using Lines = std::vector<std::string>;

std::string Padded(const std::string& text, size_t width) {
  // `width` must be at least the length of `text`; the result is exactly `width` characters long.
  return text + std::string(width - text.size(), ' ');
}

// A client as a snapshot of its record holds it.
TClientValues Client() {
  TClientValues v;
  v.first_name = Padded("Ann", 30);
  v.last_name = Padded("Smith", 40);
  v.second_name_line = Padded("Trustee", 60);
  v.address_line_1 = Padded("1 Main St", 60);
  v.address_line_2 = Padded("", 60);
  v.city = Padded("Springfield", 30);
  v.state_zip_country = Padded("IL 62701", 30);
  v.phone_1 = Padded("555-0100", 20);
  v.phone_2 = Padded("", 20);
  v.cca = Padded("JD", 4);
  v.client_type_1 = "IN";
  v.client_type_2 = "C ";
  v.office_code = "01";
  v.billing_rate_code = "R ";
  v.alt_billing_format = "AB ";
  v.threshold = "250";
  // With the created-list expectations below, '5' is shown as "Task and Expense" for billing and
  // as Inactive OFF.
  v.billing_flag_digit = '5';
  v.finance_charge = "Y";
  v.sales_tax = "5";
  v.inactive_digit = '5';
  return v;
}

// The blank-padded client code and the workstation fields that fill the five header lines.
const ClientAuditHeader kHeader{"C100  ", "A1", "Front desk"};
const ClientPanelTexts kPanels{"John Doe", "Individual", "Corporate", "Main office"};

Lines Header(const char* what) {
  // Two blank lines, the client line, the workstation line and another blank line: every list
  // starts with these five entries.
  return {"", "",
          std::string("Client Code: C100   Client Name:  Ann Smith      has been ") + what + ".",
          "\r       WSID: A1  Front desk", ""};
}

Lines Joined(Lines head, const Lines& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

TEST(ClientAuditTest, CreatedClientListsEveryValueInOrder) {
  Lines list;
  AppendCreatedClientLines(kHeader, Client(), kPanels, list);
  // The CCA line joins the padded code with the attorney's name from the panels, while the code
  // fields show only their panel descriptions.
  EXPECT_EQ(Joined(Header("created"),
                   {
                       "  First name: \"Ann\"",
                       "  Last name: \"Smith\"",
                       "  Additional Name: \"Trustee\"",
                       "  Address Line 1: \"1 Main St\"",
                       "  Address Line 2: \"\"",
                       "  City: \"Springfield\"",
                       "  State/Zip: \"IL 62701\"",
                       "  Phone 1: \"555-0100\"",
                       "  Phone 2: \"\"",
                       "  CCA: \"JD  John Doe\"",
                       "  Client Type 1: \"Individual\"",
                       "  Client Type 2: \"Corporate\"",
                       "  Office: \"Main office\"",
                       "  Billing Rate Code: \"R\"",
                       "  Alternate Billing Format: \"AB\"",
                       "  Threshold: \"250\"",
                       "  Electronic Billing Codes: \"Task and Expense\"",
                       "  Finance Charge: \"Y\"",
                       "  Sales Tax: \"Fees and Indirect Costs\"",
                       "  Inactive: has been set to OFF",
                   }),
            list);
}

TEST(ClientAuditTest, CreatedInactiveClientAndBlankPanels) {
  TClientValues saved = Client();
  saved.billing_flag_digit = saved.inactive_digit = 'D';
  saved.cca = "    ";
  Lines list;
  AppendCreatedClientLines(kHeader, saved, ClientPanelTexts{}, list);
  // 5 header lines plus 20 value lines. CCA is the tenth value, so it is at 5 + 9 = 14; Office is
  // at 5 + 12 = 17 and the billing codes at 5 + 16 = 21.
  ASSERT_EQ(25u, list.size());
  // A blank attorney code prints as "" with no name, even though the panels would supply one.
  EXPECT_EQ("  CCA: \"\"", list[14]);
  EXPECT_EQ("  Office: \"\"", list[17]);
  EXPECT_EQ("  Electronic Billing Codes: \"Task and Expense\"", list[21]);
  EXPECT_EQ("  Inactive: has been set to ON", list.back());
}

TEST(ClientAuditTest, ModifiedClientListsOnlyTheChangedValues) {
  struct Case {
    const char* name;
    std::function<void(TClientValues&)> change;
    Lines lines;
  } cases[] = {
      {"nothing", [](TClientValues&) {}, {}},
      {"phone",
       [](TClientValues& v) { v.phone_1 = Padded("555-0111", 20); },
       {"  Phone 1: \"555-0100\" changed to \"555-0111\""}},
      {"blanked address",
       [](TClientValues& v) { v.address_line_1 = Padded("", 60); },
       {"  Address Line 1: \"1 Main St\" changed to \"\""}},
      {"attorney",
       [](TClientValues& v) { v.cca = Padded("AB", 4); },
       {"  CCA: \"JD\" changed to \"AB  John Doe\""}},
      {"code-list values show the old code and the new description",
       [](TClientValues& v) {
         v.client_type_1 = "CO";
         v.client_type_2 = "  ";
         v.office_code = "02";
       },
       {"  Client Type 1: \"IN\" changed to \"Individual\"",
        "  Client Type 2: \"C\" changed to \"Corporate\"",
        "  Office: \"01\" changed to \"Main office\""}},
      {"threshold",
       [](TClientValues& v) { v.threshold = ""; },
       {"  Threshold: \"250\" changed to \"\""}},
      {"billing codes and sales tax",
       [](TClientValues& v) {
         v.billing_flag_digit = v.inactive_digit = '2';
         v.sales_tax = "0";
       },
       {"  Electronic Billing Codes: \"Task and Expense\" changed to \"Activity\"",
        "  Sales Tax: \"Fees and Indirect Costs\" changed to \"None\""}},
      {"made inactive: the billing line keeps its texts",
       [](TClientValues& v) { v.billing_flag_digit = v.inactive_digit = 'D'; },
       {"  Electronic Billing Codes: \"Task and Expense\" changed to \"Task and Expense\"",
        "  Inactive: has been reset to ON"}},
      {"names, in order",
       [](TClientValues& v) {
         v.last_name = Padded("Smyth", 40);
         v.first_name = Padded("Anne", 30);
       },
       {"  First name: \"Ann\" changed to \"Anne\"",
        "  Last name: \"Smith\" changed to \"Smyth\""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TClientValues saved = Client();
    c.change(saved);
    Lines list;
    AppendModifiedClientLines(kHeader, Client(), saved, kPanels, list);
    ASSERT_LE(5u, list.size());
    // Only the lines after the five header entries are compared.
    EXPECT_EQ(c.lines, Lines(list.begin() + 5, list.end()));
  }
}

TEST(ClientAuditTest, ModifiedHeaderNamesTheSavedClientAndLinesAreAppended) {
  TClientValues saved = Client();
  saved.first_name = Padded("Anne", 30);
  Lines list = {"earlier line"};
  // Lines are appended after what the list already held. The header's name comes from the saved
  // values, so it shows "Anne".
  AppendModifiedClientLines(kHeader, Client(), saved, kPanels, list);
  EXPECT_EQ(
      (Lines{"earlier line", "", "",
             "Client Code: C100   Client Name:  Anne Smith      has been modified.",
             "\r       WSID: A1  Front desk", "", "  First name: \"Ann\" changed to \"Anne\""}),
      list);
}

// Per these cases, digits from '8' upward (including 'D' and 'F') mean inactive. '7' to '8' sets
// it ON, '9' to '1' sets it OFF, and '8' to '9' stays on the same side, so no Inactive line is
// written.
TEST(ClientAuditTest, InactiveLineOnlyWhenTheDigitCrossesEight) {
  struct Case {
    char before;
    char after;
    Lines lines;
  } cases[] = {
      {'7',
       '8',
       {"  Electronic Billing Codes: \"Task, Activity and Expense\" changed to \"None\"",
        "  Inactive: has been reset to ON"}},
      {'9',
       '1',
       {"  Electronic Billing Codes: \"Expense\" changed to \"Expense\"",
        "  Inactive: has been reset to OFF"}},
      {'8', '9', {"  Electronic Billing Codes: \"None\" changed to \"Expense\""}},
      {'F', 'F', {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(1, c.before) + c.after);
    TClientValues before = Client();
    before.billing_flag_digit = before.inactive_digit = c.before;
    TClientValues saved = Client();
    saved.billing_flag_digit = saved.inactive_digit = c.after;
    Lines list;
    AppendModifiedClientLines(kHeader, before, saved, kPanels, list);
    ASSERT_LE(5u, list.size());
    EXPECT_EQ(c.lines, Lines(list.begin() + 5, list.end()));
  }
}

}  // namespace
}  // namespace cw
