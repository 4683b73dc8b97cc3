#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/setup/RecordImage.h"
#include "tools/setup/RecordSink.h"

namespace cw::setup {

// The demo's clients, matters and fee transactions as plain values, and how
// they become records. Amounts are in cents and hours in hundredths, as the
// packed fields store them with two decimals.

// The last day the demo data knows: dates are fixed, not taken from the clock,
// so that a seed always gives the same files.
inline constexpr std::chrono::year_month_day kDemoToday{
    std::chrono::year{2025}, std::chrono::month{6}, std::chrono::day{30}};

struct DemoClient {
  std::string code;
  std::string first_name;
  std::string last_name;  // a company's name for companies
  std::string second_name_line;
  std::string address1;
  std::string address2;
  std::string city;
  std::string state_zip;
  std::string phone1;
  std::string phone2;
  std::string office;
  std::string cca;
  std::string type1;
  std::string type2;
  std::string rate_code;
  std::string sales_tax = "0";  // digit: 4 fees + 2 direct costs + 1 indirect costs
  std::string finance_charge = "Y";
  std::string alt_format;
  std::string unassigned;  // first character: the status digit (8 inactive, 4/2/1 billing codes)
  std::int64_t threshold = 0;
};

struct DemoMatter {
  int number = 1;  // the case suffix, "001" right-aligned in seven characters
  std::string description;
  std::string resp1, resp2, resp3;
  std::string department;
  std::string type1, type2, type3;
  std::string statement_code;
  std::string status1;  // "X" closed
  std::string status2;  // "D" dummy, "R" receptor, blank ordinary
  std::string rate_code;
  std::string alt_format;
  std::chrono::year_month_day opened = kDemoToday;
  std::chrono::year_month_day closed{};  // !ok() while open
  std::int64_t fee_budget = 0;           // cents
};

struct DemoFee {
  std::string client;
  int matter = 1;
  char type = 'F';  // F fee, C cost
  std::chrono::year_month_day date = kDemoToday;
  std::string employee;
  char handling = ' ';  // ' ' ordinary, 'D' dummy, 'R' receptor
  std::string group;
  bool flat = false;
  std::int64_t hours = 0;   // hundredths
  std::int64_t amount = 0;  // cents
  std::string billed_employee;
  std::int64_t billed_hours = 0;
  std::int64_t billed_amount = 0;
  std::string invoice;  // blank while unbilled
  long sequence = 0;
  bool in_history = false;  // written to HFee.lf instead of Fee.lf
};

// Numbers handed out across the whole demo: every transaction's sequence and
// every invoice are unique.
struct DemoCounters {
  long sequence = 0;
  long invoice = 0;
  long NextSequence() { return ++sequence; }
  // "00010001" and on.
  std::string NextInvoice();
};

// "    001": a matter number as the case suffix is stored.
std::string CaseSuffix(int number);
// A file date "YYMMDD" of `date`. REQUIRES: 1980 to 2079.
std::string FileDate(std::chrono::year_month_day date);
std::chrono::year_month_day AddDays(std::chrono::year_month_day date, int days);
int DaysBetween(std::chrono::year_month_day from, std::chrono::year_month_day to);
// cents * hundredths-of-an-hour / 100, rounded to the cent.
std::int64_t HoursTimesRate(std::int64_t hours, std::int64_t rate);

std::string ClientRecord(const DemoClient& client);

// Writes matters with their fees: each matter's case-to-date totals are summed
// from the fees given with it, so the matter and its transactions agree.
//
// Thread safety: a plain value over its sink.
class MatterWriter {
 public:
  explicit MatterWriter(RecordSink& sink) : sink_(sink), fee_("FE") {}

  // Writes `fees` to Fee.lf or HFee.lf and the matter to `matter_file`
  // (ycase.lf, or CaseSave.LF for deleted matters).
  void Write(const DemoClient& client, const DemoMatter& matter, const std::vector<DemoFee>& fees,
             const std::string& matter_file);

 private:
  void WriteFee(const DemoFee& fee);

  RecordSink& sink_;
  StructureRecord fee_;
};

}  // namespace cw::setup
