#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "records/engine/FileLayout.h"
#include "records/server/PgConnection.h"
#include "tests/records/engine/RecordManagerTesting.h"

namespace cw::testing {

// The layout a caller's Create buffer for `segments` gives.
recmgr::FileLayout Layout(uint16_t recordLength, const std::vector<SegmentSpec>& segments);

// Each test gets a database of its own on the test program's shared server,
// with the record file catalogue in it. The database orders text by a
// language's rules (ICU en-US), not by bytes, so that any ordering that
// leaned on the collation would show.
class ServerTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // Another session to the test's database, as another workstation's.
  std::unique_ptr<recmgr::PgConnection> Connect();

  std::string conninfo_;
  std::unique_ptr<recmgr::PgConnection> connection_;
};

}  // namespace cw::testing
