/*
 * Builds the whole demo set. It checks the size, writes the office and the fixed showcase clients,
 * then adds random clients until the total reaches options.clients.
 */
#include "tools/setup/DemoData.h"

#include <stdexcept>
#include <string>

#include "tools/setup/DemoClients.h"
#include "tools/setup/DemoOffice.h"
#include "tools/setup/DemoShowcase.h"

namespace cw::setup {

int MinimumDemoClients() {
  return ShowcaseClientCount();
}

void WriteDemoData(const DemoOptions& options, RecordSink& sink) {
  if (options.clients < MinimumDemoClients())
    throw std::invalid_argument("a demo needs at least " + std::to_string(MinimumDemoClients()) +
                                " clients");
  WriteDemoOffice(sink);
  // One counter set serves the showcase and the generator, so the random clients' sequences and
  // invoices continue after the showcase ones.
  DemoCounters counters;
  WriteShowcase(counters, sink);
  DemoRandom random(options.seed);
  ClientGenerator generator(random, counters, sink);
  // Starts at the fixed count, so only the remainder is drawn at random.
  for (int i = MinimumDemoClients(); i < options.clients; ++i)
    generator.WriteOne();
}

}  // namespace cw::setup
