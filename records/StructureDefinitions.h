#pragma once

#include <memory>
#include <string_view>

#include "records/FileStructure.h"

namespace cw {

// The full field lists behind the structure codes CL (clients, 393 bytes), CA
// (matters, 439 bytes), FE (fees) and HF (fee history, the same 80 bytes as FE),
// built when a file is opened with DefineFields on. Each is built by adding its
// fields in slot order and sizing the buffer to the record length.
//
// CL and CA follow the client and matter layouts of records/TableLayouts.h field
// for field (position = offset + 1), except that CL splits the client's
// "Unassigned" text into Active (its first character) and Unassigned.
//
// Thread safety: plain functions without state.

// True for CL, CA, FE and HF (exactly, case included).
bool HasDefinedStructure(std::string_view code);

// The structure of `code`, or null when the code has no field list.
std::unique_ptr<TCWFileStructure> BuildDefinedStructure(std::string_view code);

}  // namespace cw
