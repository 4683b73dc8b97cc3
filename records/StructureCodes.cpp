#include "records/StructureCodes.h"

#include "records/StructureDefinitions.h"

namespace cw {
namespace {

constexpr std::nullopt_t kNone = std::nullopt;

// CL clients, FE fees, CA matters, EM employees, FS fee splits, CD case
// descriptions, TB code lists, AD case addresses, SC statement characteristics,
// SO system options, BI bills, HF fee history, DC calendar, TD transaction
// descriptions, YE employee rates, YG group rates, TI ledger interface
// transactions, TA alter audit trail, CF conflicts; MC, MT, MR and RD report
// definitions.

constexpr StructureCode kCodes[] = {
    // code, fixed record length, full field list
    {"CL", 393, true},    {"FE", 80, true},     {"MC", kNone, false}, {"MT", kNone, false},
    {"MR", kNone, false}, {"CA", 439, true},    {"EM", 74, false},    {"FS", 40, false},
    {"CD", 70, false},    {"TB", 144, false},   {"AD", kNone, false}, {"SC", 2404, false},
    {"SO", 504, false},   {"BI", 86, false},    {"MO", 0, false},     {"M2", kNone, false},
    {"DC", 779, false},   {"DI", kNone, false}, {"TA", kNone, false}, {"TD", kNone, false},
    {"HF", kNone, true},  {"RD", kNone, false}, {"LI", 48, false},    {"TF", 75, false},
    {"TI", 127, false},   {"YE", 24, false},    {"NT", 97, false},    {"YG", 24, false},
    {"CF", 178, false},
};
static_assert(std::size(kCodes) == 29);

}  // namespace

std::span<const StructureCode> StructureCodes() {
  return kCodes;
}

const StructureCode* FindStructureCode(std::string_view code) {
  for (const StructureCode& entry : kCodes) {
    if (entry.code == code) return &entry;
  }
  return nullptr;
}

std::unique_ptr<TCWFileStructure> MakeStructure(std::string_view code, bool define_fields) {
  const StructureCode* entry = FindStructureCode(code);
  if (entry == nullptr) return nullptr;
  if (define_fields) return entry->defined ? BuildDefinedStructure(code) : nullptr;
  if (!entry->fixed_length) return nullptr;
  auto structure = std::make_unique<TCWFileStructure>();
  structure->SetBufferLength(*entry->fixed_length);
  return structure;
}

}  // namespace cw
