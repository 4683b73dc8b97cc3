/*
 * FindField walks the fields in order and returns the first whose name matches without regard to
 * case, else null.
 */
#include "records/TableDefinition.h"

#include "platform/TextUtil.h"

namespace cw {

const TableField* TableDefinition::FindField(std::string_view field_name) const {
  for (const TableField& field : fields) {
    if (EqualsIgnoringCase(field.name, field_name)) return &field;
  }
  return nullptr;
}

}  // namespace cw
