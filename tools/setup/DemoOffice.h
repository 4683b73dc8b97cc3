#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "tools/setup/RecordSink.h"

namespace cw::setup {

// The demo law office itself: its employees (a dozen: two have left, one has no
// first name), code lists, billing formats, rates and document templates, the
// same for every seed and every number of clients.
//
// Thread safety: constant data; WriteDemoOffice as its sink.

// Active partners and associates: the coordinating and responsible attorneys.
std::span<const std::string_view> DemoAttorneys();
// Active staff who record time besides the attorneys.
std::span<const std::string_view> DemoParalegals();

// Codes the clients and matters draw from. Office codes include "NW" and "nw",
// the one code kept in upper and lower case.
std::span<const std::string_view> DemoOfficeCodes();
std::span<const std::string_view> DemoClientTypes();
std::span<const std::string_view> DemoDepartments();
std::span<const std::string_view> DemoCaseTypes();
std::span<const std::string_view> DemoStatementCodes();
// Billing formats "STD", "DET" and "TEN"; "TEN" bills in tenths of an hour.
std::span<const std::string_view> DemoBillingFormats();
inline constexpr std::string_view kTenthHourFormat = "TEN";
// Billing rate codes with rates for the active staff. A fourth code, "Z9", is
// carried only by the two employees who have left.
std::span<const std::string_view> DemoRateCodes();
// Transaction group codes with group rates.
std::span<const std::string_view> DemoGroupCodes();

// The hourly rate in cents of `employee` for `rate_code`, as Yemrt.lf holds it;
// 0 when the employee has no rate for it. REQUIRES: an employee of the demo
// office; std::invalid_argument otherwise.
std::int64_t DemoHourlyRate(std::string_view employee, std::string_view rate_code);

// Writes the office to `sink`: yempl.lf, ytable.lf, tsc.lc, Yemrt.lf, ygrate.lf
// and the three templates of MASTER.DSC.
void WriteDemoOffice(RecordSink& sink);

}  // namespace cw::setup
