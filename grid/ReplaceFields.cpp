/*
 * Holds the fixed table of replaceable client fields. The find dialog fills its list from this
 * table and maps the chosen index back into it, so the order here is the order shown. "Active
 * Client" and "Electronic Billing Codes" both write the "Unassigned" field but with different
 * kinds: the first switches the status between active and inactive, the second rewrites the
 * billing code choice. Sales tax and billing codes have limit 0 and are picked in a choice dialog,
 * so the length checks skip them. Only Threshold is a whole number. Only Last Name and
 * Coordinating Attorney carry over to the client's matters.
 */
#include "grid/ReplaceFields.h"

#include <array>

#include "platform/TextUtil.h"

namespace cw {
namespace {

using K = ReplaceKind;
using M = CodeListMode;

// The address entries stand indented under "Addr Info:"; the phones one and two
// places further, as the list has always shown them.
constexpr std::array<ReplaceField, 20> kFields{{
    {"Active Client", "Unassigned", 25, 1, K::kStatusSwitch, true, false, 0, M::kNone, false},
    {"Addr Info:  Address Line 1", "Address Line 1", 21, 60, K::kText, false, false, 0, M::kNone,
     false},
    {"                Address Line 2", "Address Line 2", 22, 60, K::kText, false, false, 0,
     M::kNone, false},
    {"                City", "City", 23, 30, K::kText, false, false, 0, M::kNone, false},
    {"                First Name", "Client First Name", 18, 30, K::kText, false, false, 0, M::kNone,
     false},
    {"                Last Name", "Client Last Name", 19, 40, K::kText, false, false, 0, M::kNone,
     true},
    {"                Second Name Line", "Second Name Line", 20, 60, K::kText, false, false, 0,
     M::kNone, false},
    {"                State/Zip/Country", "State Zip Country", 24, 30, K::kText, false, false, 0,
     M::kNone, false},
    {"                 Phone 1", "Phone 1", 13, 20, K::kText, false, false, 0, M::kNone, false},
    {"                  Phone 2", "Phone 2", 14, 20, K::kText, false, false, 0, M::kNone, false},
    {"Billing Format Code", "Alt Billing Format", 10, 3, K::kText, true, false, 0, M::kNone, false},
    {"Billing Rate Code", "Billing Rate Code", 7, 2, K::kText, true, false, 0, M::kNone, false},
    {"Client Type 1 Code", "Client Type 1", 16, 2, K::kText, true, false, 'L', M::kClientType1,
     false},
    {"Client Type 2 Code", "Client Type 2", 17, 2, K::kText, true, false, 'L', M::kClientType2,
     false},
    {"Coordinating Attorney", "CCA", 5, 4, K::kText, true, false, 0, M::kNone, true},
    {"Electronic Billing Codes", "Unassigned", 25, 0, K::kBillingCodes, false, false, 0, M::kNone,
     false},
    {"Finance Charge", "Finance Charge", 9, 1, K::kText, true, false, 0, M::kNone, false},
    {"Office Code", "Office Code", 4, 2, K::kText, true, false, 'O', M::kOffice, false},
    {"Sales Tax", "Sales Tax", 15, 0, K::kSalesTax, false, false, 0, M::kNone, false},
    {"Threshold", "Threshhold", 11, 5, K::kText, true, true, 0, M::kNone, false},
}};

}  // namespace

// The span views a static array, so the entries and any pointer to them last for the whole
// program.
std::span<const ReplaceField> ReplaceFieldList() {
  return kFields;
}

std::string ReplaceFieldName(const ReplaceField& field) {
  if (field.entry.starts_with("Addr Info:")) return "Address Line 1";
  return std::string(TrimAscii(field.entry));
}

}  // namespace cw
