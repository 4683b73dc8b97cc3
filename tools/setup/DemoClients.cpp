/*
 * Draws ordinary demo clients at random and writes each with its matters and transactions through
 * the sink. WriteOne makes a client, adds its record to the clients file, then for matter numbers
 * 1 to 3 at most makes each matter and its transactions and hands them together to the
 * MatterWriter, which writes the fees and then the matter. Every random choice comes from the
 * shared DemoRandom, so the number and order of draws fixes the output for a seed. Sequence and
 * invoice numbers come from counters shared with the rest of the demo, while the per-prefix code
 * counts belong to this generator alone.
 */
#include "tools/setup/DemoClients.h"

#include <algorithm>
#include <cstdio>

#include "platform/TextUtil.h"
#include "tools/setup/DataFileSet.h"
#include "tools/setup/DemoNames.h"
#include "tools/setup/DemoOffice.h"

namespace cw::setup {
namespace {

using std::chrono::year_month_day;

// The earliest opening date of a random matter; openings fall between here and 30 days before
// kDemoToday.
constexpr year_month_day kFirstOpening{std::chrono::year{2012}, std::chrono::month{1},
                                       std::chrono::day{1}};
// Transactions older than this many days have been invoiced, mostly.
constexpr int kBillingLagDays = 90;
// Maps a status of 0 to 15 to one character; the status built in MakeClient is at most 8 + 7 = 15,
// so the index stays in range.
constexpr char kHexDigits[] = "0123456789ABCDEF";

std::string Text(std::string_view view) {
  return std::string(view);
}

// Gives "(AAA) 555-NNNN" with the place's area code; the number is drawn from 100 to 9999 and
// zero-padded, so 100 becomes "0100". The %.*s form is needed because a string_view need not end
// in a NUL.
std::string Phone(DemoRandom& random, std::string_view area_code) {
  char text[24];
  std::snprintf(text, sizeof text, "(%.*s) 555-%04d", static_cast<int>(area_code.size()),
                area_code.data(), static_cast<int>(random.Between(100, 9999)));
  return text;
}

// The office a client belongs to, weighted towards the main office.
std::string PickOffice(DemoRandom& random) {
  // Rolls 0-54 pick the first office code, 55-79 the second, 80-91 the third and 92-99 the fourth,
  // so at least four codes must exist.
  const std::int64_t roll = random.Between(0, 99);
  const auto codes = DemoOfficeCodes();
  if (roll < 55) return Text(codes[0]);
  if (roll < 80) return Text(codes[1]);
  return Text(codes[roll < 92 ? 2 : 3]);
}

// The standard rate code for 60 in 100 clients, the others spread over the
// remaining codes and none.
std::string PickRateCode(DemoRandom& random) {
  // Rolls 90-99 leave the rate code empty, which is the "none" case.
  const std::int64_t roll = random.Between(0, 99);
  const auto codes = DemoRateCodes();
  if (roll < 60) return Text(codes[0]);
  if (roll < 80) return Text(codes[1]);
  if (roll < 90) return Text(codes[2]);
  return {};
}

}  // namespace

// The MatterWriter writes to the same sink as the clients, so clients, matters and fees all end up
// together.
ClientGenerator::ClientGenerator(DemoRandom& random, DemoCounters& counters, RecordSink& sink)
    : random_(random), counters_(counters), sink_(sink), matters_(sink) {}

// Takes the first two A-Z letters of the upper-cased name, skipping all other characters, pads
// with 'X' and appends a per-prefix count. For example, the first "O'Connor" gives "OC00001" and
// the next gives "OC00002".
std::string ClientGenerator::NextCode(const std::string& name) {
  std::string prefix;
  for (char c : ToUpperAscii(name)) {
    if (c >= 'A' && c <= 'Z' && prefix.size() < 2) prefix += c;
  }
  prefix.resize(2, 'X');
  char code[24];
  std::snprintf(code, sizeof code, "%s%05d", prefix.c_str(), ++prefix_counts_[prefix]);
  return code;
}

DemoClient ClientGenerator::MakeClient() {
  DemoClient client;
  const bool company = random_.Percent(25);
  if (company) {
    // One draw per statement: the order of the draws must not depend on the compiler.
    client.last_name = Text(random_.Pick(DemoCompanyWords()));
    client.last_name += " " + Text(random_.Pick(DemoCompanyKinds()));
    // "CO" appears twice, so it is drawn twice as often as each other type.
    static constexpr std::string_view kCompanyTypes[] = {"CO", "CO", "PA", "NP", "GV"};
    client.type1 = Text(random_.Pick<std::string_view>(kCompanyTypes));
    if (random_.Percent(30)) {
      client.second_name_line = "Attn: " + Text(random_.Pick(DemoFirstNames()));
      client.second_name_line += " " + Text(random_.Pick(DemoLastNames()));
    }
  } else {
    client.first_name = Text(random_.Pick(DemoFirstNames()));
    client.last_name = Text(random_.Pick(DemoLastNames()));
    client.type1 = random_.Percent(85) ? "IN" : "ES";
  }
  // The code comes from last_name, so a company's prefix comes from its first company word;
  // "Harbor ..." gives "HA".
  client.code = NextCode(client.last_name);

  const DemoPlace& place = random_.Pick(DemoPlaces());
  client.address1 = std::to_string(random_.Between(1, 9999));
  client.address1 += " " + Text(random_.Pick(DemoStreets()));
  if (random_.Percent(20))
    client.address2 = (company ? "Suite " : "Apt. ") + std::to_string(random_.Between(1, 2400));
  client.city = Text(place.city);
  client.state_zip = Text(place.state_zip);
  client.phone1 = Phone(random_, place.area_code);
  if (random_.Percent(40)) client.phone2 = Phone(random_, place.area_code);

  client.office = PickOffice(random_);
  // A few clients still name an attorney who has left the firm.
  client.cca = random_.Percent(2) ? "RBX" : Text(random_.Pick(DemoAttorneys()));
  if (random_.Percent(40)) client.type2 = Text(random_.Pick(DemoClientTypes()));
  client.rate_code = PickRateCode(random_);
  if (random_.Percent(12)) client.sales_tax = std::to_string(random_.Between(1, 7));
  client.finance_charge = random_.Percent(70) ? "Y" : "N";
  if (random_.Percent(20)) client.alt_format = Text(random_.Pick(DemoBillingFormats()));
  // Adds 8 for inactive plus 1 to 7 for the billing-code bits, stored as one hex digit; inactive
  // with 5 gives 13, which is "D". A status of 0 leaves the field empty.
  int status = 0;
  if (random_.Percent(8)) status += 8;
  if (random_.Percent(15)) status += static_cast<int>(random_.Between(1, 7));
  if (status != 0) client.unassigned = std::string(1, kHexDigits[status]);
  if (random_.Percent(15)) {
    static constexpr std::int64_t kThresholds[] = {100, 250, 500};
    client.threshold = random_.Pick<std::int64_t>(kThresholds);
  }
  return client;
}

DemoMatter ClientGenerator::MakeMatter(const DemoClient& client, int number) {
  DemoMatter matter;
  matter.number = number;
  std::string description = Text(random_.Pick(DemoMatterDescriptions()));
  // Only the first "%s" is replaced, with a random last name.
  if (std::size_t at = description.find("%s"); at != std::string::npos)
    description.replace(at, 2, random_.Pick(DemoLastNames()));
  matter.description = description;
  const bool cca_active = client.cca != "RBX";
  matter.resp1 = cca_active ? client.cca : Text(random_.Pick(DemoAttorneys()));
  if (random_.Percent(40)) matter.resp2 = Text(random_.Pick(DemoParalegals()));
  matter.department = Text(random_.Pick(DemoDepartments()));
  matter.type1 = Text(random_.Pick(DemoCaseTypes()));
  if (random_.Percent(20)) matter.type2 = Text(random_.Pick(DemoCaseTypes()));
  if (random_.Percent(30)) matter.statement_code = Text(random_.Pick(DemoStatementCodes()));
  matter.rate_code = client.rate_code;
  matter.alt_format = client.alt_format;
  // Openings end 30 days before kDemoToday, so open_days is at least 30 and the draw from 30 to
  // open_days is never empty.
  matter.opened = AddDays(
      kFirstOpening,
      static_cast<int>(random_.Between(0, DaysBetween(kFirstOpening, AddDays(kDemoToday, -30)))));
  if (random_.Percent(20)) {
    const int open_days = DaysBetween(matter.opened, kDemoToday);
    matter.closed = AddDays(matter.opened, static_cast<int>(random_.Between(30, open_days)));
    matter.status1 = "X";
  }
  // The budget is in cents: 5 to 200 times 100000, that is $5,000 to $200,000 in steps of $1,000.
  matter.fee_budget = random_.Percent(30) ? random_.Between(5, 200) * 100000 : 0;
  return matter;
}

std::vector<DemoFee> ClientGenerator::MakeFees(const DemoClient& client, const DemoMatter& matter) {
  std::vector<DemoFee> fees;
  const year_month_day last = matter.closed.ok() ? matter.closed : kDemoToday;
  const int span = DaysBetween(matter.opened, last);
  const int count = static_cast<int>(random_.Between(3, 7));
  // The invoice number is taken only when the first billed transaction appears, so a matter with
  // nothing billed uses none.
  std::string invoice;  // one invoice per matter covers its billed transactions
  for (int i = 0; i < count; ++i) {
    DemoFee fee;
    fee.client = client.code;
    fee.matter = matter.number;
    fee.sequence = counters_.NextSequence();
    fee.date = AddDays(matter.opened, static_cast<int>(random_.Between(0, span)));
    fee.type = random_.Percent(80) ? 'F' : 'C';
    // The 70 percent draw always comes first; the empty-resp2 test cannot skip it, so the draw
    // count is the same either way.
    fee.employee = random_.Percent(70) || matter.resp2.empty() ? matter.resp1 : matter.resp2;
    if (fee.type == 'F') {
      // Gives 25 to 600 hundredths, that is 0.25 to 6.00 hours in quarter hours.
      fee.hours = random_.Between(1, 24) * 25;
      std::int64_t rate = DemoHourlyRate(fee.employee, matter.rate_code);
      // If the matter's rate code gives a rate of zero, the first (standard) code's rate is used.
      if (rate == 0) rate = DemoHourlyRate(fee.employee, DemoRateCodes()[0]);
      fee.amount = HoursTimesRate(fee.hours, rate);
      if (random_.Percent(30)) fee.group = Text(random_.Pick(DemoGroupCodes()));
    } else {
      // A cost is 500 to 50000 cents plus 0 to 99 cents, so $5.00 to $500.99.
      fee.amount = random_.Between(5, 500) * 100 + random_.Between(0, 99);
    }
    // Billed values copy the actual ones, with no write-downs.
    fee.billed_employee = fee.employee;
    fee.billed_hours = fee.hours;
    fee.billed_amount = fee.amount;
    const bool old = DaysBetween(fee.date, kDemoToday) > kBillingLagDays;
    // A closed matter bills every transaction. An open one bills only transactions older than the
    // lag, and the 60 percent draw is made only for those.
    if (matter.closed.ok() || (old && random_.Percent(60))) {
      if (invoice.empty()) invoice = counters_.NextInvoice();
      fee.invoice = invoice;
      // Half of the billed transactions go to the fee history, and MatterTotals counts those as
      // paid.
      fee.in_history = random_.Percent(50);
    }
    fees.push_back(std::move(fee));
  }
  // Sequence numbers were given in draw order, so after sorting by date they need not rise with
  // the dates.
  std::sort(fees.begin(), fees.end(),
            [](const DemoFee& a, const DemoFee& b) { return a.date < b.date; });
  return fees;
}

void ClientGenerator::WriteOne() {
  const DemoClient client = MakeClient();
  sink_.Add(files::kClients, ClientRecord(client));
  const int matters = static_cast<int>(random_.Between(1, 3));
  for (int number = 1; number <= matters; ++number) {
    const DemoMatter matter = MakeMatter(client, number);
    matters_.Write(client, matter, MakeFees(client, matter), files::kMatters);
  }
}

}  // namespace cw::setup
