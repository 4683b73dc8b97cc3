#pragma once

#include <string>
#include <string_view>

namespace cw::setup {

// Where generated records go, by the name of their file (DataFileSet.h): the
// environment writer inserts them, tests collect them.
//
// Thread safety: as the implementation.
class RecordSink {
 public:
  virtual ~RecordSink() = default;
  // `record` is the whole record, its auto-increment bytes zero.
  virtual void Add(const std::string& file_name, std::string_view record) = 0;
};

}  // namespace cw::setup
