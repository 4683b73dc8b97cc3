#include "records/StructureDefinitions.h"

#include <span>
#include <string>

namespace cw {
namespace {

enum class Builder { kTextField, kPackedField, kDateField };

struct StructureField {
  std::string_view name;
  int position;  // from 1
  int size;
  Builder builder;
  DescriptorKind kind;
  int decimals = 0;
};

using enum Builder;
using enum DescriptorKind;

// Slots in order; a comment names the client layout's field where it differs.
constexpr StructureField kClientFields[] = {
    // name, position, size, descriptor, kind, decimals
    {"Auto", 1, 4, kTextField, kOther},
    {"Code", 5, 7, kTextField, kText},
    {"CapLastName", 12, 6, kTextField, kText},
    {"FirstName", 18, 30, kTextField, kText},
    {"LastName", 48, 40, kTextField, kText},
    {"SecondNameLine", 88, 60, kTextField, kText},
    {"AddLine1", 148, 60, kTextField, kText},
    {"AddLine2", 208, 60, kTextField, kText},
    {"City", 268, 30, kTextField, kText},
    {"StateZip", 298, 30, kTextField, kText},
    {"Phone1", 328, 20, kTextField, kText},
    {"Phone2", 348, 20, kTextField, kText},
    {"OfficeCode", 368, 2, kTextField, kText},
    {"CCACode", 370, 4, kTextField, kText},
    {"Type1Code", 374, 2, kTextField, kText},
    {"Type2Code", 376, 2, kTextField, kText},
    {"BillRateCode", 378, 2, kTextField, kText},
    {"SalesTax", 380, 1, kTextField, kText},
    {"FinanceCharge", 381, 1, kTextField, kText},
    {"AltBillFmtCode", 382, 3, kTextField, kText},
    {"Active", 385, 1, kTextField, kOther},      // first character of Unassigned
    {"Unassigned", 386, 5, kTextField, kOther},  // the rest of Unassigned
    {"Threshhold", 391, 3, kPackedField, kPackedDecimal, 0},
};

// Slots in order; the comment gives the slot and the matter layout's field.
// Fields that share the name CTD (case-to-date totals) are told apart by slot.
constexpr StructureField kCaseFields[] = {
    // name, position, size, descriptor, kind, decimals
    {"Auto", 1, 4, kTextField, kOther},                        // 0 AutoIncrement
    {"ClientCode", 5, 7, kTextField, kText},                   // 1 Client Code
    {"CaseSuffix", 12, 7, kTextField, kText},                  // 2 Case Suffix
    {"AltID", 19, 20, kTextField, kText},                      // 3 Alternate ID
    {"AltFmt", 39, 3, kTextField, kText},                      // 4 Alt Billing Format
    {"DescLine1", 42, 50, kTextField, kText},                  // 5 Description Line 1
    {"RespAtty1", 92, 4, kTextField, kText},                   // 6 Resp Atty 1
    {"RespAtty2", 96, 4, kTextField, kText},                   // 7 Resp Atty 2
    {"RespAtty3", 100, 4, kTextField, kText},                  // 8 Resp Atty 3
    {"DeptCode", 104, 2, kTextField, kText},                   // 9 Department Code
    {"Type1Code", 106, 2, kTextField, kText},                  // 10 Case Type 1
    {"Type2Code", 108, 2, kTextField, kText},                  // 11 Case Type 2
    {"Type3Code", 110, 2, kTextField, kText},                  // 12 Case Type 3
    {"SalesTax", 112, 1, kTextField, kText},                   // 13 Sales Tax
    {"FinanceCharge", 113, 1, kTextField, kText},              // 14 Finance Charge
    {"MsgCode", 114, 2, kTextField, kText},                    // 15 Statement Msg Code
    {"FeeBCC", 116, 1, kTextField, kText},                     // 16 Fee BCC
    {"CostBCC", 117, 1, kTextField, kText},                    // 17 Cost BCC
    {"Status1", 118, 1, kTextField, kText},                    // 18 Case Status 1
    {"Status2", 119, 1, kTextField, kText},                    // 19 Case Status 2
    {"BillRateCode", 120, 2, kTextField, kText},               // 20 Billing Rate Code
    {"RTCode", 122, 1, kTextField, kText},                     // 21 Ret Transfer Code
    {"LeftJustCaseSfx", 123, 7, kTextField, kText},            // 22 LeftJustCaseSuffix
    {"First10LastName", 130, 10, kTextField, kText},           // 23 First 10 Client Last
    {"CCACode", 140, 4, kTextField, kText},                    // 24 Client Coord Atty
    {"Threshhold", 144, 3, kPackedField, kPackedDecimal, 0},   // 25 Threshhold
    {"FeeBudget", 147, 6, kPackedField, kPackedDecimal, 2},    // 26 Fee Budget $
    {"CostBudget", 153, 6, kPackedField, kPackedDecimal, 2},   // 27 Cost Budget $
    {"RetainerMin", 159, 4, kPackedField, kPackedDecimal, 0},  // 28 Retainer Min $
    {"DateOpened", 163, 6, kDateField, kDate},                 // 29 Date Opened
    {"DateLastUpdate", 169, 6, kDateField, kDate},             // 30 Date Last Update
    {"DateLastPmt", 175, 6, kDateField, kDate},                // 31 Date Last Payment
    {"DateClosed", 181, 6, kDateField, kDate},                 // 32 Date Closed
    {"CTD", 187, 6, kPackedField, kPackedDecimal, 2},          // 33 CTD act fees
    {"CTD", 193, 6, kPackedField, kPackedDecimal, 2},          // 34 CTD fee wd
    {"CTD", 199, 6, kPackedField, kPackedDecimal, 2},          // 35 CTD fee wu
    {"CTD", 205, 6, kPackedField, kPackedDecimal, 2},          // 36 CTD dir cost
    {"CTD", 211, 6, kPackedField, kPackedDecimal, 2},          // 37 CTD dir cost wd
    {"CTD", 217, 6, kPackedField, kPackedDecimal, 2},          // 38 CTD dir cost wu
    {"CTD", 223, 6, kPackedField, kPackedDecimal, 2},          // 39 CTD indirect cost
    {"CTD", 229, 6, kPackedField, kPackedDecimal, 2},          // 40 CTD indirect cost wd
    {"CTD", 235, 6, kPackedField, kPackedDecimal, 2},          // 41 CTD Indirect cost wu
    {"CTD", 241, 6, kPackedField, kPackedDecimal, 2},          // 42 CTD fee billings
    {"CTD", 247, 6, kPackedField, kPackedDecimal, 2},          // 43 CTD DC Billings
    {"CTD", 253, 6, kPackedField, kPackedDecimal, 2},          // 44 CTD IC Billings
    {"CTD", 259, 6, kPackedField, kPackedDecimal, 2},          // 45 CTD fc billings
    {"CTD", 265, 6, kPackedField, kPackedDecimal, 2},          // 46 CTD st billings
    {"CTD", 271, 6, kPackedField, kPackedDecimal, 2},          // 47 CTD ret billings
    {"CTD", 277, 6, kPackedField, kPackedDecimal, 2},          // 48 CTD fee payments
    {"CTD", 283, 6, kPackedField, kPackedDecimal, 2},          // 49 CTD DC Payments
    {"CTD", 289, 6, kPackedField, kPackedDecimal, 2},          // 50 CTD IC Payments
    {"CTD", 295, 6, kPackedField, kPackedDecimal, 2},          // 51 CTD FC Payments
    {"CTD", 301, 6, kPackedField, kPackedDecimal, 2},          // 52 CTD ST Payments
    {"CTDRetPmts", 307, 6, kPackedField, kPackedDecimal, 2},   // 53 CTD Ret Payments
    {"CTD", 313, 6, kPackedField, kPackedDecimal, 2},          // 54 CTD fee adjustments
    {"CTD", 319, 6, kPackedField, kPackedDecimal, 2},          // 55 CTD DC Adjustments
    {"CTD", 325, 6, kPackedField, kPackedDecimal, 2},          // 56 CTD IC Adjustments
    {"CTD", 331, 6, kPackedField, kPackedDecimal, 2},          // 57 CTD FC Adjustments
    {"CTD", 337, 6, kPackedField, kPackedDecimal, 2},          // 58 CTD ST Adjustments
    {"CTD", 343, 6, kPackedField, kPackedDecimal, 2},          // 59 CTD Ret Adjustments
    {"CTD", 349, 6, kPackedField, kPackedDecimal, 2},          // 60 CTD fee Transfers
    {"CTD", 355, 6, kPackedField, kPackedDecimal, 2},          // 61 CTD DC Transfers
    {"CTD", 361, 6, kPackedField, kPackedDecimal, 2},          // 62 CTD IC Transfers
    {"CTD", 367, 6, kPackedField, kPackedDecimal, 2},          // 63 CTD FC Transfers
    {"CTD", 373, 6, kPackedField, kPackedDecimal, 2},          // 64 CTD ST Transfers
    {"CTDRetTrans", 379, 6, kPackedField, kPackedDecimal, 2},  // 65 CTD Ret Transfers
    {"CTD", 385, 6, kPackedField, kPackedDecimal, 2},          // 66 CTD Trust Debits
    {"CTD", 391, 6, kPackedField, kPackedDecimal, 2},          // 67 CTD Trust Credits
    {"CTD", 397, 5, kPackedField, kPackedDecimal, 2},          // 68 CTD fee hours
    {"CTD", 402, 5, kPackedField, kPackedDecimal, 2},          // 69 CTD fee wd hours
    {"CTD", 407, 5, kPackedField, kPackedDecimal, 2},          // 70 CTD fee wu hours
    {"LeftCaseClient", 412, 14, kTextField, kText},            // 71 CaseClient
    {"RightCaseClient", 426, 14, kTextField, kText},           // 72 RJCaseClient
};

constexpr StructureField kFeeFields[] = {
    // name, position, size, descriptor, kind, decimals
    {"Auto", 1, 4, kTextField, kOther},
    {"ClientCode", 5, 7, kTextField, kText},
    {"CaseSuffix", 12, 7, kTextField, kText},
    {"TrType", 19, 1, kTextField, kText},
    {"TrDate", 20, 6, kDateField, kDate},
    {"SubType", 26, 1, kTextField, kText},
    {"ActEmp", 27, 4, kTextField, kText},
    {"EntryDate", 31, 6, kDateField, kDate},
    {"HNDR", 37, 1, kTextField, kText},
    {"GroupCode", 38, 2, kTextField, kText},
    {"FixedFee", 40, 1, kTextField, kText},
    {"ActHrs", 41, 4, kPackedField, kPackedDecimal, 2},
    {"ActAmt", 45, 6, kPackedField, kPackedDecimal, 2},
    {"BilEmp", 51, 4, kTextField, kText},
    {"BilHrs", 55, 4, kPackedField, kPackedDecimal, 2},
    {"BilAmt", 59, 6, kPackedField, kPackedDecimal, 2},
    {"Invoice", 65, 8, kTextField, kText},
    {"Sequence", 73, 8, kTextField, kText},
};

struct Definition {
  std::string_view code;
  std::span<const StructureField> fields;
};

constexpr Definition kDefinitions[] = {
    {"CL", kClientFields},
    {"CA", kCaseFields},
    {"FE", kFeeFields},
    {"HF", kFeeFields},
};

const Definition* FindDefinition(std::string_view code) {
  for (const Definition& definition : kDefinitions) {
    if (definition.code == code) return &definition;
  }
  return nullptr;
}

}  // namespace

bool HasDefinedStructure(std::string_view code) {
  return FindDefinition(code) != nullptr;
}

std::unique_ptr<TCWFileStructure> BuildDefinedStructure(std::string_view code) {
  const Definition* definition = FindDefinition(code);
  if (definition == nullptr) return nullptr;
  auto structure = std::make_unique<TCWFileStructure>();
  int slot = 0;
  for (const StructureField& field : definition->fields) {
    const std::string name(field.name);
    switch (field.builder) {
      case kTextField:
        AddTextField(*structure, name, slot, field.kind, field.position, field.size);
        break;
      case kPackedField:
        AddPackedField(*structure, name, slot, field.kind, field.decimals, field.position,
                       field.size);
        break;
      case kDateField:
        AddDateField(*structure, name, slot, field.kind, field.position, field.size);
        break;
    }
    ++slot;
  }
  structure->SizeBuffer();
  return structure;
}

}  // namespace cw
