#pragma once

#include <map>
#include <string>
#include <vector>

#include "tools/setup/DemoModel.h"
#include "tools/setup/DemoRandom.h"

namespace cw::setup {

// Ordinary clients drawn at random for the demo and for large data sets: people
// and companies with addresses and phones, some inactive, some with electronic
// billing codes or sales tax; one to three matters each (about a fifth closed)
// and three to seven transactions per matter, the older ones invoiced and partly
// moved to the fee history.
//
// Codes are two letters of the name and five digits ("SM00001"), so they never
// meet the fixed demo clients' codes (three letters and four digits).
//
// Thread safety: a plain value over its sink.
class ClientGenerator {
 public:
  ClientGenerator(DemoRandom& random, DemoCounters& counters, RecordSink& sink);

  // Writes one client with its matters and transactions.
  void WriteOne();

 private:
  DemoClient MakeClient();
  DemoMatter MakeMatter(const DemoClient& client, int number);
  std::vector<DemoFee> MakeFees(const DemoClient& client, const DemoMatter& matter);
  std::string NextCode(const std::string& name);

  DemoRandom& random_;
  DemoCounters& counters_;
  RecordSink& sink_;
  MatterWriter matters_;
  std::map<std::string, int> prefix_counts_;
};

}  // namespace cw::setup
