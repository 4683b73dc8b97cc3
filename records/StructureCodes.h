#pragma once

#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "records/FileStructure.h"

namespace cw {

// The two-letter structure codes a table name of the record-file layer may end
// with ("<path>;FE"), each with the fixed record length of its file where it has
// one and whether a full field list exists (records/StructureDefinitions.h).
struct StructureCode {
  std::string_view code;
  std::optional<int> fixed_length;
  bool defined = false;
};

// The 29 codes, in the order they are compared.
std::span<const StructureCode> StructureCodes();

// The entry whose code equals `code` exactly, case included; null when none.
const StructureCode* FindStructureCode(std::string_view code);

// The structure a file opened with `code` gets: with `define_fields` the full
// field list of a defined code, otherwise a bare buffer of the code's fixed
// record length. Null for any other code (or none).
//
// Thread safety: plain function without state.
std::unique_ptr<TCWFileStructure> MakeStructure(std::string_view code, bool define_fields);

}  // namespace cw
