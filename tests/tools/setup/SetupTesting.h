#pragma once

#include <string>
#include <vector>

#include "records/RecordManagerBinding.h"

namespace cw::setup::testing {

// Every record of `path` in the order of key `key`, read through the program's
// record-file layer.
std::vector<std::string> ReadRecords(RecordManagerBinding& binding, const std::string& path,
                                     int key = 0);

// The record of `path` whose key `key` equals `value`, or empty when none.
std::string FindRecord(RecordManagerBinding& binding, const std::string& path, int key,
                       const std::string& value);

// `length` characters of `record` from `position` (counted from 1).
std::string Field(const std::string& record, int position, int length);

}  // namespace cw::setup::testing
