#pragma once

#include <cstdint>

#include "tools/setup/RecordSink.h"

namespace cw::setup {

// The demo data set of a small law office, or a large one for measurements:
// the office (DemoOffice.h), the fixed clients every screen needs
// (DemoShowcase.h) and as many random ordinary clients (DemoClients.h) as make
// up `clients`, each with about two matters and ten transactions.
//
// The same seed and size give the same records, byte for byte.
struct DemoOptions {
  int clients = 250;  // in yclient.lf, the fixed ones included
  std::uint64_t seed = 1;
};

// The smallest `clients`: the fixed clients alone.
int MinimumDemoClients();

// REQUIRES: options.clients >= MinimumDemoClients(); std::invalid_argument otherwise.
void WriteDemoData(const DemoOptions& options, RecordSink& sink);

}  // namespace cw::setup
