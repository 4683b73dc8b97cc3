/*
 * Packs and unpacks the client's status digit and sales tax digit, and names them. The status
 * digit is one hex digit: inactive 8, task 4, activity 2, expense 1. The sales tax digit runs from
 * '0' to '7': fees 4, direct costs 2, indirect costs 1.
 */
#include "lookups/ClientStatusCodes.h"

#include <array>

namespace cw {
namespace {

// Indexed by the low three bits of the status digit: 6 is task plus activity.
constexpr std::array<const char*, 8> kBillingFlagTexts = {
    "None", "Expense",          "Activity",          "Activity and Expense",
    "Task", "Task and Expense", "Task and Activity", "Task, Activity and Expense"};

constexpr std::array<const char*, 8> kSalesTaxTexts = {
    "None", "Indirect Costs",          "Direct Costs",          "Direct and Indirect Costs",
    "Fees", "Fees and Indirect Costs", "Fees and Direct Costs", "Fees, Direct and Indirect Costs"};

// Returns -1 for anything but a hex digit, either case.
int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::string Unknown(char c) {
  return std::string("Unknown (") + c + ")";
}

}  // namespace

char PackStatusDigit(bool inactive, bool task, bool activity, bool expense) {
  const int value = (inactive ? 8 : 0) + (task ? 4 : 0) + (activity ? 2 : 0) + (expense ? 1 : 0);
  // Inactive plus expense is 9, giving '9'; all four flags make 15, giving 'F'.
  return "0123456789ABCDEF"[value];
}

std::string PackUnassigned(bool inactive, bool task, bool activity, bool expense) {
  // Six characters: the status digit followed by five blanks.
  return std::string(1, PackStatusDigit(inactive, task, activity, expense)) + "     ";
}

char PackSalesTaxDigit(bool fees, bool direct_costs, bool indirect_costs) {
  return static_cast<char>('0' + (fees ? 4 : 0) + (direct_costs ? 2 : 0) +
                           (indirect_costs ? 1 : 0));
}

StatusBoxes UnpackStatusDigit(char status_digit) {
  const int value = HexValue(status_digit);
  // A digit that is not hex unpacks to default-constructed boxes.
  if (value < 0) return {};
  return {(value & 8) != 0, (value & 4) != 0, (value & 2) != 0, (value & 1) != 0};
}

SalesTaxBoxes UnpackSalesTaxDigit(char sales_tax_digit) {
  // Only '0' to '7' unpack; any other byte gives default-constructed boxes.
  if (sales_tax_digit < '0' || sales_tax_digit > '7') return {};
  const int value = sales_tax_digit - '0';
  return {(value & 4) != 0, (value & 2) != 0, (value & 1) != 0};
}

bool IsInactiveDigit(char status_digit) {
  // Compared as unsigned bytes, so '9' and 'A' count as inactive, while '7' and a blank do not.
  return static_cast<unsigned char>(status_digit) >= static_cast<unsigned char>('8');
}

std::string BillingFlagText(char status_digit) {
  // A blank status reads as "None".
  if (status_digit == ' ') return kBillingFlagTexts[0];
  const int value = HexValue(status_digit);
  if (value < 0) return Unknown(status_digit);
  // The mask drops the inactive bit: 'C' (12) gives 4, "Task".
  return kBillingFlagTexts[value & 7];
}

std::string SalesTaxText(char sales_tax_digit) {
  if (sales_tax_digit == ' ') return kSalesTaxTexts[0];
  // '8' and above are not sales tax digits and read as "Unknown (8)" and so on.
  if (sales_tax_digit < '0' || sales_tax_digit > '7') return Unknown(sales_tax_digit);
  return kSalesTaxTexts[sales_tax_digit - '0'];
}

}  // namespace cw
