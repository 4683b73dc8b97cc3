#pragma once

#include "tools/setup/DemoModel.h"

namespace cw::setup {

// The fixed part of the demo, the same for every seed and size, so that every
// screen has something to show:
// - two dummy clients (DUMMY1, DUMMY2) with dummy and receptor matters, fee
//   splits and dummy transactions with their receptors: some unbilled, one
//   whose receptor is invoiced, one whose receptors went to the fee history, a
//   cost, a dummy on an ordinary matter, and hours that round in tenths;
// - clients for the edge cases: a name with an apostrophe and a hyphen, a
//   client with a first name only, a company with every billing code and sales
//   tax, an inactive client with an open and a closed matter, a client whose
//   coordinating attorney has left the firm, an inactive client with a billing
//   code, a name that starts in lower case and has no matters; two of them
//   with additional coordinating attorneys;
// - delinquent notes for clients and matters (one with a blank text and one
//   without a kind, which the program clears away, and one of another kind);
// - five deleted clients with their deleted matters.
//
// Thread safety: plain functions over their sink.

// How many clients the fixed part puts into yclient.lf.
int ShowcaseClientCount();

void WriteShowcase(DemoCounters& counters, RecordSink& sink);

}  // namespace cw::setup
