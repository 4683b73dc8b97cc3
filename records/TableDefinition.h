#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "records/FieldKind.h"

namespace cw {

// One field of a table definition as read back from its binary form.
struct TableField {
  int number = 0;    // 1 for the first field
  std::string name;  // at most 31 characters, spaces allowed
  FieldKind kind = FieldKind::kText;
  int offset = 0;  // from the start of the record, counted from 0
  int length = 0;  // bytes in the record
  int decimals = 0;

  bool operator==(const TableField&) const = default;
};

// The fields of one record layout, in field-number order, contiguous from offset 0.
//
// Thread safety: a plain value.
struct TableDefinition {
  std::string name;
  std::vector<TableField> fields;

  int RecordLength() const {
    return fields.empty() ? 0 : fields.back().offset + fields.back().length;
  }
  // The first field called `name`, compared without regard to case; null when none.
  const TableField* FindField(std::string_view field_name) const;
};

}  // namespace cw
