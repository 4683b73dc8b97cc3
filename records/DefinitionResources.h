#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "platform/Status.h"
#include "records/TableDefinition.h"

namespace cw {

// The table definitions the program carries as binary resources, one per layout
// of records/TableLayouts.h, named by the definition name in upper case:
// YCLIENT, YCASE, EMP, SIMPLECD, PRINT, STCHAR1, SYSOP1. Their bytes
// (records/TableDefinitionFormat.h) are generated from the layout tables while the
// program is compiled and live in its read-only data.
//
// A table is opened with the fields of a resource by a name such as
// "<data folder>/yclient.lf;RES:YCLIENT"; resource names are compared without
// regard to case, so "RES:Print" finds PRINT.
//
// Thread safety: constant data; every function may be called from any thread.

// The resource names, in the order above.
std::vector<std::string_view> DefinitionResourceNames();

// The bytes of the resource called `name`, ignoring case and an optional leading
// "RES:". Absent when the program carries no such resource.
std::optional<std::string_view> FindDefinitionResource(std::string_view name);

// The resource name a table name asks for: the text after its ";RES:" (any case).
// Absent when the table name has no ";RES:".
std::optional<std::string_view> DefinitionNameOfTable(std::string_view table_name);

// The fields of the resource called `name` (as FindDefinitionResource takes it).
// NotFound when there is no such resource; Corruption when its bytes do not read.
Status LoadTableDefinition(std::string_view name, TableDefinition* definition);

}  // namespace cw
