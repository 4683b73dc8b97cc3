/*
 * Turns demo values into record bytes. ClientRecord fills the client layout directly.
 * MatterWriter::Write first writes each transaction to Fee.lf or HFee.lf while adding it to
 * MatterTotals, and then writes the matter record with those totals, so a matter's fees must all
 * be passed in the same call. The helpers handle file dates, case suffixes, day arithmetic, the
 * invoice numbers and hours-times-rate in cents.
 */
#include "tools/setup/DemoModel.h"

#include <cstdio>
#include <stdexcept>

#include "platform/TextUtil.h"
#include "records/FieldCodecs.h"
#include "records/FileDates.h"
#include "records/TableLayouts.h"
#include "tools/setup/DataFileSet.h"

namespace cw::setup {
namespace {

// Case-to-date totals of one matter, summed from its transactions.
struct MatterTotals {
  std::int64_t fees = 0;
  std::int64_t fee_hours = 0;
  std::int64_t costs = 0;
  std::int64_t fee_billings = 0;
  std::int64_t cost_billings = 0;
  std::int64_t fee_payments = 0;
  std::int64_t cost_payments = 0;
  std::chrono::year_month_day last_payment{};

  // Counts a transaction as billed when it has an invoice and as paid when it is in the history.
  // Type 'F' adds to the fee totals and any other type adds to the cost totals.
  void Add(const DemoFee& fee) {
    const bool billed = !fee.invoice.empty();
    if (fee.type == 'F') {
      fees += fee.amount;
      fee_hours += fee.hours;
      if (billed) fee_billings += fee.billed_amount;
      if (fee.in_history) fee_payments += fee.billed_amount;
    } else {
      costs += fee.amount;
      if (billed) cost_billings += fee.billed_amount;
      if (fee.in_history) cost_payments += fee.billed_amount;
    }
    // A default year_month_day is not ok(), so the first history transaction sets it. Later ones
    // keep the latest transaction date, which stands as the last payment date.
    if (fee.in_history && (!last_payment.ok() || last_payment < fee.date)) last_payment = fee.date;
  }
};

// Unset dates, such as the closed date of an open matter or a missing last payment, are written
// blank.
std::string FileDateOrBlank(std::chrono::year_month_day date) {
  return date.ok() ? FileDate(date) : std::string();
}

std::string MatterRecord(const DemoClient& client, const DemoMatter& matter,
                         const MatterTotals& totals) {
  // For matter 3, suffix is "    003" and left_suffix is "003", which PadText then pads to seven
  // characters.
  const std::string suffix = CaseSuffix(matter.number);
  char left_suffix[8];
  std::snprintf(left_suffix, sizeof left_suffix, "%03d", matter.number);
  const std::string left = PadText(left_suffix, 7);
  const std::string code = PadText(client.code, 7);
  // The last update is the closed date, otherwise the last payment, otherwise the opening date.
  const std::chrono::year_month_day last_update = matter.closed.ok()         ? matter.closed
                                                  : totals.last_payment.ok() ? totals.last_payment
                                                                             : matter.opened;
  LayoutRecord record(kYCaseLayout);
  record.Text("Client Code", client.code)
      .Text("Case Suffix", suffix)
      .Text("Alt Billing Format", matter.alt_format)
      .Text("Description Line 1", matter.description)
      .Text("Resp Atty 1", matter.resp1)
      .Text("Resp Atty 2", matter.resp2)
      .Text("Resp Atty 3", matter.resp3)
      .Text("Department Code", matter.department)
      .Text("Case Type 1", matter.type1)
      .Text("Case Type 2", matter.type2)
      .Text("Case Type 3", matter.type3)
      .Text("Sales Tax", client.sales_tax)
      .Text("Finance Charge", client.finance_charge)
      .Text("Statement Msg Code", matter.statement_code)
      .Text("Case Status 1", matter.status1)
      .Text("Case Status 2", matter.status2)
      .Text("Billing Rate Code", matter.rate_code)
      .Text("LeftJustCaseSuffix", left)
      .Text("First 10 Client Last", ToUpperAscii(client.last_name.substr(0, 10)))
      .Text("Client Coord Atty", client.cca)
      .Packed("Threshhold", client.threshold)
      .Packed("Fee Budget $", matter.fee_budget)
      .Text("Date Opened", FileDate(matter.opened))
      .Text("Date Last Update", FileDate(last_update))
      .Text("Date Last Payment", FileDateOrBlank(totals.last_payment))
      .Text("Date Closed", FileDateOrBlank(matter.closed))
      .Packed("CTD act fees", totals.fees)
      .Packed("CTD dir cost", totals.costs)
      .Packed("CTD fee billings", totals.fee_billings)
      .Packed("CTD DC Billings", totals.cost_billings)
      .Packed("CTD fee payments", totals.fee_payments)
      .Packed("CTD DC Payments", totals.cost_payments)
      .Packed("CTD fee hours", totals.fee_hours)
      .Text("CaseClient", left + code)
      .Text("RJCaseClient", suffix + code);
  return record.bytes();
}

}  // namespace

// The counter is increased before it is added to 10000, so the first invoice is "00010001", the
// second "00010002".
std::string DemoCounters::NextInvoice() {
  constexpr long kFirstInvoice = 10000;
  char text[24];
  std::snprintf(text, sizeof text, "%08ld", kFirstInvoice + ++invoice);
  return text;
}

// The precision 3 forces at least three digits and the width 7 right-aligns them, so 1 becomes "
// 001" and 12 becomes "    012".
std::string CaseSuffix(int number) {
  char text[8];
  std::snprintf(text, sizeof text, "%7.3d", number);
  return text;
}

// FileDateFromDate reports a failure through the FileDateError flag, which is checked right after
// the call and turned into an exception.
std::string FileDate(std::chrono::year_month_day date) {
  const std::string text = FileDateFromDate(date, true);
  if (FileDateError) throw std::out_of_range("a demo date outside 1980 to 2079");
  return text;
}

// Working in sys_days carries over months and years; 2025-06-30 minus 30 days is 2025-05-31.
std::chrono::year_month_day AddDays(std::chrono::year_month_day date, int days) {
  return std::chrono::sys_days(date) + std::chrono::days(days);
}

// The result is negative when `to` comes before `from`.
int DaysBetween(std::chrono::year_month_day from, std::chrono::year_month_day to) {
  return static_cast<int>((std::chrono::sys_days(to) - std::chrono::sys_days(from)).count());
}

// Adding 50 before dividing rounds half up for non-negative values: 150 hundredths at 12345 cents
// gives (1851750 + 50) / 100 = 18518 cents.
std::int64_t HoursTimesRate(std::int64_t hours, std::int64_t rate) {
  return (hours * rate + 50) / 100;
}

std::string ClientRecord(const DemoClient& client) {
  LayoutRecord record(kYClientLayout);
  record.Text("Client Code", client.code)
      .Text("First 6 Last Name", ToUpperAscii(client.last_name.substr(0, 6)))
      .Text("Client First Name", client.first_name)
      .Text("Client Last Name", client.last_name)
      .Text("Second Name Line", client.second_name_line)
      .Text("Address Line 1", client.address1)
      .Text("Address Line 2", client.address2)
      .Text("City", client.city)
      .Text("State Zip Country", client.state_zip)
      .Text("Phone 1", client.phone1)
      .Text("Phone 2", client.phone2)
      .Text("Office Code", client.office)
      .Text("CCA", client.cca)
      .Text("Client Type 1", client.type1)
      .Text("Client Type 2", client.type2)
      .Text("Billing Rate Code", client.rate_code)
      .Text("Sales Tax", client.sales_tax)
      .Text("Finance Charge", client.finance_charge)
      .Text("Alt Billing Format", client.alt_format)
      .Text("Unassigned", client.unassigned)
      .Packed("Threshhold", client.threshold);
  return record.bytes();
}

// Totals come from the same vector that is written, so the matter's case-to-date fields match its
// transactions.
void MatterWriter::Write(const DemoClient& client, const DemoMatter& matter,
                         const std::vector<DemoFee>& fees, const std::string& matter_file) {
  MatterTotals totals;
  for (const DemoFee& fee : fees) {
    totals.Add(fee);
    WriteFee(fee);
  }
  sink_.Add(matter_file, MatterRecord(client, matter, totals));
}

void MatterWriter::WriteFee(const DemoFee& fee) {
  char sequence[24];
  // The sequence is zero-padded to eight digits, so 1 becomes "00000001".
  std::snprintf(sequence, sizeof sequence, "%08ld", fee.sequence);
  // fee_ is one record reused for every transaction, so it is cleared before each fill.
  fee_.Clear();
  fee_.Text("ClientCode", fee.client)
      .Text("CaseSuffix", CaseSuffix(fee.matter))
      .Text("TrType", std::string(1, fee.type))
      .Text("TrDate", FileDate(fee.date))
      .Text("ActEmp", fee.employee)
      .Text("EntryDate", FileDate(std::min(AddDays(fee.date, 2), kDemoToday)))
      .Text("HNDR", std::string(1, fee.handling))
      .Text("GroupCode", fee.group)
      .Text("FixedFee", fee.flat ? "F" : "")
      .Packed("ActHrs", fee.hours)
      .Packed("ActAmt", fee.amount)
      .Text("BilEmp", fee.billed_employee)
      .Packed("BilHrs", fee.billed_hours)
      .Packed("BilAmt", fee.billed_amount)
      .Text("Invoice", fee.invoice)
      .Text("Sequence", sequence);
  // in_history alone decides the file: HFee.lf when true, Fee.lf otherwise.
  sink_.Add(fee.in_history ? files::kFeeHistory : files::kFees, fee_.bytes());
}

}  // namespace cw::setup
