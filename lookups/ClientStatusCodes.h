#pragma once

#include <string>

namespace cw {

// The one-character codes a client record packs its check boxes into, and the
// texts the audit lines give them.
//
// The status digit is the first character of `Unassigned`: one upper-case
// hexadecimal digit, 8 inactive + 4 Task + 2 Activity + 1 Expense. The sales tax
// digit is the whole `Sales Tax` field: 4 fees + 2 direct costs + 1 indirect costs.
//
// Records written by other programs may hold other characters; these functions
// read them without failing (see each one). Plain functions, callable from any thread.

// The status digit of the boxes: '0' to '9', 'A' to 'F'.
char PackStatusDigit(bool inactive, bool task, bool activity, bool expense);
// `Unassigned` as save writes it: the status digit and five blanks.
std::string PackUnassigned(bool inactive, bool task, bool activity, bool expense);
// The sales tax digit of the boxes: '0' to '7'.
char PackSalesTaxDigit(bool fees, bool direct_costs, bool indirect_costs);

// The check boxes a status digit stands for. A blank, or a character that is
// no hexadecimal digit (either case), checks none.
struct StatusBoxes {
  bool inactive = false;
  bool task = false;
  bool activity = false;
  bool expense = false;
};
StatusBoxes UnpackStatusDigit(char status_digit);

// The check boxes a sales tax digit stands for; anything but '0' to '7' checks none.
struct SalesTaxBoxes {
  bool fees = false;
  bool direct_costs = false;
  bool indirect_costs = false;
};
SalesTaxBoxes UnpackSalesTaxDigit(char sales_tax_digit);

// Whether a status digit marks the client inactive: '8' or above in byte order,
// the order the hide-inactive filter "[Unassigned] < '8'" uses, so both agree on
// every character.
bool IsInactiveDigit(char status_digit);

// The electronic billing codes of a status digit, without its inactive bit:
// "None", "Expense", ... "Task, Activity and Expense". A blank reads "None"; a
// character that is no hexadecimal digit (either case) reads "Unknown (x)".
std::string BillingFlagText(char status_digit);

// The sales tax of a sales tax digit: "None", "Indirect Costs", ... "Fees, Direct
// and Indirect Costs". A blank reads "None"; anything but '0' to '7' reads "Unknown (x)".
std::string SalesTaxText(char sales_tax_digit);

}  // namespace cw
