/*
 * Hand-built clients, matters and transactions that put edge cases in front of the program,
 * written through the same sink and MatterWriter as the generated data. WriteShowcase first builds
 * the client list and the whole fee list, whose sequence and invoice numbers come from the shared
 * DemoCounters in a fixed order. It then writes each client, followed by each of its matters with
 * the fees that belong to that matter. Dummy matters (status2 "D") hold work that kSplits shares
 * out to receptor matters ("R"); AddDummyWork writes both the dummy transaction and the receptor
 * shares as a reallocation would have left them. The split, note, attorney-share and
 * deleted-client files follow.
 */
#include "tools/setup/DemoShowcase.h"

#include <string>
#include <vector>

#include "records/FieldCodecs.h"
#include "tools/setup/DataFileSet.h"
#include "tools/setup/DemoOffice.h"
#include "tools/setup/RawLayouts.h"

namespace cw::setup {
namespace {

using std::chrono::year_month_day;

// Builds a date in a constant expression, as the tables below need.
constexpr year_month_day Date(int y, unsigned m, unsigned d) {
  return year_month_day{std::chrono::year{y}, std::chrono::month{m}, std::chrono::day{d}};
}

// ---- Clients and matters ------------------------------------------------------

DemoClient Company(std::string code, std::string name, std::string cca) {
  // A company keeps its whole name in last_name and leaves the first name empty; it starts as type
  // CO in office 01.
  DemoClient client;
  client.code = std::move(code);
  client.last_name = std::move(name);
  client.cca = std::move(cca);
  client.type1 = "CO";
  client.office = "01";
  return client;
}

// A person starts as type IN in office 01; callers override type and office where a case needs it.
DemoClient Person(std::string code, std::string first, std::string last, std::string cca) {
  DemoClient client;
  client.code = std::move(code);
  client.first_name = std::move(first);
  client.last_name = std::move(last);
  client.cca = std::move(cca);
  client.type1 = "IN";
  client.office = "01";
  return client;
}

// Only the first phone is set here; callers assign a second phone on the client afterwards.
void Address(DemoClient& client, std::string line1, std::string line2, std::string city,
             std::string state_zip, std::string phone) {
  client.address1 = std::move(line1);
  client.address2 = std::move(line2);
  client.city = std::move(city);
  client.state_zip = std::move(state_zip);
  client.phone1 = std::move(phone);
}

// Eleven clients, in the order WriteShowcase writes them and ShowcaseClientCount counts them.
std::vector<DemoClient> ShowcaseClients() {
  std::vector<DemoClient> clients;

  // Both dummy pools sit at the office's own address; they hold work that is shared out to
  // receptor matters.
  DemoClient dummy1 = Company("DUMMY1", "Litigation Dummy Pool", "AKB");
  Address(dummy1, "200 West Adams Street", "Suite 1500", "Chicago", "IL 60606", "(312) 555-0100");
  clients.push_back(dummy1);

  DemoClient dummy2 = Company("DUMMY2", "Estate Dummy Pool", "PQN");
  Address(dummy2, "200 West Adams Street", "Suite 1500", "Chicago", "IL 60606", "(312) 555-0100");
  clients.push_back(dummy2);

  // A last name with both an apostrophe and a hyphen, plus a second phone.
  DemoClient obrien = Person("OBR0001", "Patrick", "O'Brien-Smithson", "AKB");
  Address(obrien, "1450 Lake Shore Drive", "Apt. 12B", "Chicago", "IL 60610", "(312) 555-0187");
  obrien.phone2 = "(773) 555-0142";
  obrien.rate_code = "A1";
  clients.push_back(obrien);

  // The only client with a second name line, a second client type, sales tax, an alternate format
  // and a threshold (250).
  DemoClient acme = Company("ACM0001", "Acme Widget Corporation", "DMW");
  Address(acme, "77 Industrial Parkway", "Suite 300", "Skokie", "IL 60076", "(847) 555-0300");
  acme.second_name_line = "Attn: Accounts Payable";
  acme.phone2 = "(847) 555-0301";
  acme.type2 = "PA";
  acme.rate_code = "C1";
  acme.sales_tax = "7";
  acme.unassigned = "7";  // task, activity and expense codes
  acme.alt_format = "DET";
  acme.threshold = 250;
  clients.push_back(acme);

  // A person with an empty last name, with finance charges turned off ("N").
  DemoClient cher = Person("CHE0001", "Cher", "", "SLR");
  Address(cher, "9 Sunset Court", "", "Evanston", "IL 60201", "(847) 555-0199");
  cher.rate_code = "B1";
  cher.finance_charge = "N";
  clients.push_back(cher);

  // A person whose client type is changed to ES.
  DemoClient inactive = Person("INA0001", "Ines", "Abernathy", "MEH");
  Address(inactive, "310 Maple Avenue", "", "Oak Park", "IL 60302", "(708) 555-0112");
  inactive.type1 = "ES";
  inactive.rate_code = "A1";
  inactive.unassigned = "8";
  clients.push_back(inactive);

  // Both names carry Windows-1252 bytes above 0x7F. The coordinating attorney is RBX, who has left
  // the office, and the office is the lower-case "nw".
  DemoClient mueller = Person("MUL0001", "J\xFCrgen", "M\xFCller", "RBX");
  Address(mueller, "4410 Prospect Avenue", "", "Milwaukee", "WI 53202", "(414) 555-0150");
  mueller.office = "nw";
  mueller.rate_code = "A1";
  clients.push_back(mueller);

  // Office "NW" in upper case, the counterpart of MUL0001's "nw".
  DemoClient idris = Person("HID0001", "Harold", "Idris", "TJO");
  Address(idris, "58 Church Street", "", "Naperville", "IL 60540", "(630) 555-0133");
  idris.office = "NW";
  idris.rate_code = "B1";
  idris.unassigned = "C";  // inactive, with the task code
  clients.push_back(idris);

  // A name in lower case first, and no matters: one that can be deleted.
  DemoClient cruz = Person("CRU0001", "Maria", "de la Cruz", "SLR");
  Address(cruz, "2210 Washington Blvd", "", "Oak Park", "IL 60302", "(708) 555-0124");
  cruz.office = "02";
  cruz.rate_code = "A1";
  clients.push_back(cruz);

  // Names typed in capitals beside the generated "Smith" clients: a replace of
  // SMITH changes these two and leaves the others.
  DemoClient walter = Person("SMI0001", "Walter", "SMITH", "DMW");
  Address(walter, "18 Grove Street", "", "Evanston", "IL 60201", "(847) 555-0161");
  walter.rate_code = "A1";
  clients.push_back(walter);

  DemoClient grace = Person("SMI0002", "Grace", "SMITH", "OWH");
  Address(grace, "702 Elm Street", "", "Wilmette", "IL 60091", "(847) 555-0162");
  grace.rate_code = "B1";
  grace.unassigned = "4";  // the task code
  clients.push_back(grace);

  return clients;
}

// Pairs a matter with its client's code; WriteShowcase matches this code against DemoClient::code.
struct ShowcaseMatter {
  const char* client;
  DemoMatter matter;
};

// Every matter built here starts in the LT department with case type LT, whatever its description.
// status2 "D" marks a dummy and "R" a receptor, matching the pairs in kSplits.
DemoMatter Matter(int number, std::string description, std::string resp1, std::string status2,
                  std::string rate_code, year_month_day opened) {
  DemoMatter matter;
  matter.number = number;
  matter.description = std::move(description);
  matter.resp1 = std::move(resp1);
  matter.status2 = std::move(status2);
  matter.rate_code = std::move(rate_code);
  matter.opened = opened;
  matter.department = "LT";
  matter.type1 = "LT";
  return matter;
}

// Sixteen matters; clients CRU0001 and SMI0002 get none.
std::vector<ShowcaseMatter> ShowcaseMatters() {
  std::vector<ShowcaseMatter> matters = {
      {"DUMMY1", Matter(1, "Litigation pool time", "AKB", "D", "", Date(2024, 1, 2))},
      {"DUMMY1",
       Matter(2, "Trial team time (tenths of an hour)", "DMW", "D", "A1", Date(2024, 1, 2))},
      {"DUMMY1", Matter(3, "Litigation pool receptor", "AKB", "R", "A1", Date(2024, 1, 2))},
      {"DUMMY1", Matter(4, "Litigation administration", "AKB", "", "A1", Date(2024, 1, 2))},
      {"DUMMY2", Matter(1, "Estate administration pool", "PQN", "D", "B1", Date(2024, 3, 1))},
      {"DUMMY2", Matter(2, "Estate pool receptor", "PQN", "R", "B1", Date(2024, 3, 1))},
      {"OBR0001", Matter(1, "Purchase of lake house", "AKB", "", "A1", Date(2023, 5, 8))},
      {"OBR0001", Matter(2, "O'Brien v. Harbor Logistics", "AKB", "R", "A1", Date(2024, 2, 12))},
      {"ACM0001", Matter(1, "Supplier contract dispute", "DMW", "", "C1", Date(2022, 9, 19))},
      {"ACM0001", Matter(2, "Patent portfolio review", "OWH", "R", "C1", Date(2024, 4, 3))},
      {"CHE0001", Matter(1, "Royalty claim", "SLR", "R", "B1", Date(2024, 6, 17))},
      {"INA0001", Matter(1, "Estate of Abernathy", "MEH", "", "A1", Date(2021, 2, 1))},
      {"INA0001", Matter(2, "Sale of family home", "MEH", "", "A1", Date(2019, 7, 15))},
      {"MUL0001", Matter(1, "Residence permit application", "SLR", "", "A1", Date(2023, 11, 6))},
      {"HID0001", Matter(1, "Lease review and negotiation", "TJO", "", "B1", Date(2020, 3, 9))},
      {"SMI0001", Matter(1, "Boundary dispute", "DMW", "", "A1", Date(2024, 8, 5))},
  };
  // Adjustments after the table: the two tenth-hour dummies get the TEN format, every ACM0001
  // matter gets DET, and INA0001's second matter is closed (status1 "X") with a closing date. The
  // tenth-hour choice must stay in step with the tenth_hours test in ShowcaseFees, which decides
  // independently.
  for (ShowcaseMatter& entry : matters) {
    // Copied into a std::string so the comparisons below compare text, not pointers.
    const std::string client = entry.client;
    DemoMatter& matter = entry.matter;
    if (client == "DUMMY1" && matter.number == 2) matter.alt_format = kTenthHourFormat;
    if (client == "DUMMY2" && matter.number == 1) matter.alt_format = kTenthHourFormat;
    if (client == "ACM0001") matter.alt_format = "DET";
    if (client == "INA0001" && matter.number == 2) {
      matter.status1 = "X";
      matter.closed = Date(2020, 4, 30);
    }
  }
  return matters;
}

// ---- Transactions ------------------------------------------------------------

// A receptor matter's share of a dummy's work, percentages with four decimals
// (500000 is 50 %).
struct Split {
  const char* dummy_client;
  int dummy_matter;
  const char* client;
  int matter;
  // fee_percent applies to fee work ('F'); cost_percent applies to every other type.
  std::int64_t fee_percent;
  std::int64_t cost_percent;
};

// The shares of each dummy matter add up to 1000000. For example DUMMY1 2 splits 333333, 333333
// and 333334, while DUMMY2 1 shares fees 60/40 but costs 50/50.
constexpr Split kSplits[] = {
    {"DUMMY1", 1, "DUMMY1", 3, 500000, 500000},  {"DUMMY1", 1, "OBR0001", 2, 500000, 500000},
    {"DUMMY1", 2, "DUMMY1", 3, 333333, 333333},  {"DUMMY1", 2, "OBR0001", 2, 333333, 333333},
    {"DUMMY1", 2, "ACM0001", 2, 333334, 333334}, {"DUMMY2", 1, "DUMMY2", 2, 600000, 500000},
    {"DUMMY2", 1, "CHE0001", 1, 400000, 500000},
};

// The program reads a percentage to two decimals and divides it by 100, so
// 33.3333 % becomes 0.3333 (in ten-thousandths here).
std::int64_t Fraction(std::int64_t percent) {
  // Integer division truncates, so 333334 also gives 3333, and DUMMY1 2's three shares total 9999
  // ten-thousandths rather than 10000.
  return percent / 100;
}

std::int64_t Share(std::int64_t value, std::int64_t fraction) {
  // Rounds half up for non-negative values. For example 125 hundredths at 3333 gives (416625 +
  // 5000) / 10000 = 42, and 70000 cents at 5000 gives 35000.
  return (value * fraction + 5000) / 10000;
}

// Hundredths of an hour rounded to tenths, exact halves to the even tenth.
std::int64_t RoundToTenths(std::int64_t hours) {
  // For example 42 becomes 40 and 46 becomes 50; 45 stays 40 because 4 is even, while 35 becomes
  // 40 because 3 is odd.
  std::int64_t tenths = hours / 10;
  const std::int64_t rest = hours % 10;
  if (rest > 5 || (rest == 5 && tenths % 2 == 1)) ++tenths;
  return tenths * 10;
}

// One dummy transaction to share out: hours in hundredths and amount in cents, with the group code
// empty unless given.
struct DummyWork {
  const char* client;
  int matter;
  char type;
  year_month_day date;
  const char* employee;
  std::int64_t hours;
  std::int64_t amount;
  const char* group = "";
  // What became of the receptors: invoiced (one or all), or moved to history.
  enum Billing { kUnbilled, kFirstReceptorInvoiced, kReceptorsInHistory } billing = kUnbilled;
};

// The dummy transaction itself and one receptor transaction per split of its
// matter, as the reallocation would have left them.
void AddDummyWork(const DummyWork& work, bool tenth_hours, DemoCounters& counters,
                  std::vector<DemoFee>* fees) {
  // The dummy keeps its full hours as billed hours and takes the next sequence number before any
  // invoice number is drawn.
  DemoFee dummy;
  dummy.client = work.client;
  dummy.matter = work.matter;
  dummy.type = work.type;
  dummy.date = work.date;
  dummy.employee = work.employee;
  dummy.handling = 'D';
  dummy.group = work.group;
  dummy.hours = work.hours;
  dummy.amount = work.amount;
  dummy.billed_hours = work.hours;  // the hours its receptors share
  dummy.sequence = counters.NextSequence();
  fees->push_back(dummy);

  // One invoice number per billed work item, shared by whichever receptors get it; unbilled work
  // draws none, so the invoice counter advances only for billed items.
  const std::string invoice =
      work.billing == DummyWork::kUnbilled ? std::string() : counters.NextInvoice();
  bool first = true;
  // Receptors follow kSplits order. The dummy client is converted to std::string so the match
  // compares text. Work on a matter with no splits yields the dummy alone.
  for (const Split& split : kSplits) {
    if (split.dummy_client != std::string(work.client) || split.dummy_matter != work.matter)
      continue;
    // Copying the dummy keeps its date, employee, group, type and sequence number on each
    // receptor.
    DemoFee receptor = dummy;
    receptor.client = split.client;
    receptor.matter = split.matter;
    receptor.handling = 'R';
    receptor.billed_employee = work.employee;
    // Example: MEH's cost of 4500 on DUMMY2 1 uses cost_percent 500000, fraction 5000, so each
    // receptor gets 2250.
    const std::int64_t fraction =
        Fraction(work.type == 'F' ? split.fee_percent : split.cost_percent);
    receptor.billed_hours = Share(work.hours, fraction);
    receptor.billed_amount = Share(work.amount, fraction);
    // On tenth-hour matters, fee shares are rounded to tenths and repriced at the work's own
    // hourly rate, amount * 100 / hours. For DMW's 125 hundredths at 43750 that rate is 35000, and
    // the hours go from 42 to 40 before HoursTimesRate prices them. The 'F' test also keeps cost
    // entries, whose hours are 0, out of that division.
    if (work.type == 'F' && tenth_hours) {
      receptor.billed_hours = RoundToTenths(receptor.billed_hours);
      receptor.billed_amount =
          HoursTimesRate(receptor.billed_hours, work.amount * 100 / work.hours);
    }
    // kReceptorsInHistory gives every receptor the invoice and puts them all in history;
    // kFirstReceptorInvoiced invoices only the first receptor in kSplits order and leaves the rest
    // unbilled.
    if (work.billing == DummyWork::kReceptorsInHistory ||
        (work.billing == DummyWork::kFirstReceptorInvoiced && first))
      receptor.invoice = invoice;
    receptor.in_history = work.billing == DummyWork::kReceptorsInHistory;
    fees->push_back(receptor);
    first = false;
  }
}

// A plain billed or unbilled transaction of an ordinary matter.
DemoFee Ordinary(const char* client, int matter, char type, year_month_day date,
                 const char* employee, std::int64_t hours, std::int64_t amount) {
  // Billed hours, amount and employee equal the worked ones; handling, invoice and sequence are
  // left for the caller to set.
  DemoFee fee;
  fee.client = client;
  fee.matter = matter;
  fee.type = type;
  fee.date = date;
  fee.employee = employee;
  fee.billed_employee = employee;
  fee.hours = hours;
  fee.amount = amount;
  fee.billed_hours = hours;
  fee.billed_amount = amount;
  return fee;
}

// Counter draws follow a fixed order. First come each dummy item's sequence and, if billed, its
// invoice, in table order. Then come the stray's sequence, three invoices for OBR0001, ACM0001 and
// INA0001, HID0001's invoice, and finally the ordinary fees' sequences in list order.
std::vector<DemoFee> ShowcaseFees(DemoCounters& counters) {
  using B = DummyWork;
  // Fee amounts are hours times the employee's class rate on the matter's rate code, with A1 for
  // DUMMY1 1, which has none. For example SLR's 350 hundredths at 22500 gives 78750.
  const DummyWork kDummyWork[] = {
      {"DUMMY1", 1, 'F', Date(2025, 2, 10), "AKB", 200, 70000, "01"},
      {"DUMMY1", 1, 'F', Date(2025, 3, 5), "SLR", 350, 78750, "", B::kFirstReceptorInvoiced},
      {"DUMMY1", 1, 'C', Date(2025, 3, 20), "JRC", 0, 12000},
      {"DUMMY1", 1, 'F', Date(2025, 1, 15), "AKB", 150, 52500, "02", B::kReceptorsInHistory},
      {"DUMMY1", 1, 'F', Date(2025, 4, 2), "TEMP", 100, 6500},
      {"DUMMY1", 2, 'F', Date(2025, 4, 10), "DMW", 125, 43750},
      {"DUMMY1", 2, 'F', Date(2025, 5, 12), "OWH", 135, 30375},
      {"DUMMY2", 1, 'F', Date(2025, 2, 28), "PQN", 250, 75000},
      {"DUMMY2", 1, 'C', Date(2025, 3, 31), "MEH", 0, 4500},
      {"DUMMY2", 1, 'F', Date(2024, 11, 15), "MEH", 300, 57000, "", B::kFirstReceptorInvoiced},
  };
  std::vector<DemoFee> fees;
  for (const DummyWork& work : kDummyWork) {
    // Must agree with the TEN formats set in ShowcaseMatters; for DUMMY2 it covers every matter,
    // though only matter 1 has dummy work.
    const bool tenth_hours = (work.client == std::string("DUMMY1") && work.matter == 2) ||
                             work.client == std::string("DUMMY2");
    AddDummyWork(work, tenth_hours, counters, &fees);
  }

  // A transaction still marked dummy on a matter that is no dummy.
  DemoFee stray = Ordinary("DUMMY1", 4, 'F', Date(2025, 5, 20), "AKB", 100, 35000);
  stray.handling = 'D';
  stray.billed_employee.clear();
  stray.billed_amount = 0;
  stray.sequence = counters.NextSequence();
  fees.push_back(stray);

  // Drawn before any ordinary fee gets a sequence number, so these invoices precede those
  // sequences in the counters.
  const std::string obrien_invoice = counters.NextInvoice();
  const std::string acme_invoice = counters.NextInvoice();
  const std::string abernathy_invoice = counters.NextInvoice();
  std::vector<DemoFee> ordinary = {
      Ordinary("OBR0001", 1, 'F', Date(2023, 5, 22), "AKB", 300, 105000),
      Ordinary("OBR0001", 1, 'C', Date(2023, 6, 2), "JRC", 0, 35000),
      Ordinary("OBR0001", 1, 'F', Date(2025, 6, 3), "SLR", 125, 28125),
      Ordinary("ACM0001", 1, 'F', Date(2024, 10, 7), "DMW", 400, 180000),
      Ordinary("ACM0001", 1, 'F', Date(2025, 6, 11), "LFK", 250, 32500),
      Ordinary("INA0001", 1, 'F', Date(2025, 4, 14), "MEH", 175, 39375),
      Ordinary("INA0001", 2, 'F', Date(2019, 8, 1), "MEH", 600, 135000),
      Ordinary("MUL0001", 1, 'F', Date(2025, 6, 20), "SLR", 200, 45000),
      Ordinary("HID0001", 1, 'F', Date(2020, 3, 30), "TJO", 350, 66500),
  };
  // OBR0001's invoice covers a fee in history and a cost that is not in history, and INA0001's
  // closed-matter fee is in history. The fees at indexes 2, 4, 5 and 7 stay unbilled.
  ordinary[0].invoice = obrien_invoice;
  ordinary[0].in_history = true;
  ordinary[1].invoice = obrien_invoice;
  ordinary[3].invoice = acme_invoice;
  ordinary[6].invoice = abernathy_invoice;
  ordinary[6].in_history = true;
  // Drawn only after the three invoices above.
  ordinary[8].invoice = counters.NextInvoice();
  for (DemoFee& fee : ordinary) {
    fee.sequence = counters.NextSequence();
    fees.push_back(fee);
  }
  return fees;
}

// ---- Splits, notes, shares, deleted clients -------------------------------------

void WriteSplits(RecordSink& sink) {
  for (const Split& split : kSplits) {
    RecordImage record(fee_split::kLength);
    record.PutBytes(fee_split::kDummyMatter.position,
                    PadText(split.dummy_client, 7) + CaseSuffix(split.dummy_matter));
    record.PutBytes(fee_split::kReceptorMatter.position,
                    PadText(split.client, 7) + CaseSuffix(split.matter));
    record.PutPacked(fee_split::kFeePercent.position, fee_split::kFeePercent.length,
                     split.fee_percent);
    record.PutPacked(fee_split::kCostPercent.position, fee_split::kCostPercent.length,
                     split.cost_percent);
    sink.Add(files::kFeeSplits, record.bytes());
  }
}

struct Note {
  const char* client;
  int matter;  // 0: a note on the client
  const char* kind;
  const char* text;
};

// Client notes and matter notes share one file; kinds "0", "1" and an empty kind all appear.
constexpr Note kNotes[] = {
    {"OBR0001", 0, "0", "Client promised payment by the end of the month."},
    {"ACM0001", 1, "0", "Invoice 10002 disputed; call the accounts payable department."},
    {"ACM0001", 0, "0", "Payment plan agreed: 2,500.00 a month."},
    {"INA0001", 2, "0", "Second reminder sent; no answer yet."},
    {"CHE0001", 0, "0", ""},  // an emptied note, cleared away by the program
    {"CHE0001", 0, "1", "Collection agency contacted."},
    {"MUL0001", 0, "", "Note without a kind."},
};

// A client note (matter 0) leaves the matter field blank, so only matter notes carry a case
// suffix.
void WriteNotes(RecordSink& sink) {
  for (const Note& entry : kNotes) {
    RecordImage record(note::kLength);
    record.PutText(note::kClient.position, note::kClient.length, entry.client);
    if (entry.matter != 0)
      record.PutText(note::kMatter.position, note::kMatter.length, CaseSuffix(entry.matter));
    record.PutText(note::kKind.position, note::kKind.length, entry.kind);
    record.PutText(note::kText.position, note::kText.length, entry.text);
    sink.Add(files::kNotes, record.bytes());
  }
}

struct Shares {
  const char* client;
  std::vector<std::pair<const char*, const char*>> entries;  // employee code, share text
};

// Each record holds a client code, then its entries one after another from kFirstEntry, each a
// code followed by its share text and each kEntryLength apart. Each client's shares add up to
// 100.00.
void WriteShares(RecordSink& sink) {
  const Shares kShares[] = {
      {"OBR0001", {{"AKB", "50.00"}, {"SLR", "30.00"}, {"JRC", "20.00"}}},
      {"ACM0001", {{"DMW", "60.00"}, {"OWH", "40.00"}}},
  };
  using namespace attorney_shares;
  for (const Shares& shares : kShares) {
    RecordImage record(kLength);
    record.PutText(kClient.position, kClient.length, shares.client);
    int position = kFirstEntry;
    for (const auto& [code, share] : shares.entries) {
      record.PutText(position, kCodeLength, code);
      record.PutText(position + kCodeLength, kShareLength, share);
      position += kEntryLength;
    }
    sink.Add(files::kAttorneyShares, record.bytes());
  }
}

// Deleted clients go to their own client file, each followed by its matters, which MatterWriter
// writes to the deleted-matter file with no fees.
void WriteDeletedClients(MatterWriter& matters, RecordSink& sink) {
  struct Deleted {
    DemoClient client;
    std::vector<DemoMatter> matters;
  };
  DemoClient hale = Person("HAL0001", "Gordon", "Hale", "AKB");
  Address(hale, "12 River Road", "", "Joliet", "IL 60432", "(815) 555-0171");
  DemoClient brightway = Company("BRI0001", "Brightway Cleaning Services", "DMW");
  Address(brightway, "600 Main Street", "", "Gary", "IN 46402", "(219) 555-0120");
  DemoClient petrova = Person("PET0001", "Nadia", "Petrova", "PQN");
  Address(petrova, "31 Cedar Lane", "", "Evanston", "IL 60201", "(847) 555-0166");
  DemoClient ortiz = Person("ORT0001", "Samuel", "Ortiz", "SLR");
  Address(ortiz, "1800 Sheridan Road", "Apt. 4", "Chicago", "IL 60626", "(773) 555-0108");
  DemoClient lau = Person("LAU0001", "Wendy", "Lau", "TJO");
  Address(lau, "95 Hillside Court", "", "Skokie", "IL 60076", "(847) 555-0191");

  // In client code order, as the deleted files are kept: a reader that walks
  // them from the first record may stop at the first code past the one it wants.
  const Deleted kDeleted[] = {
      {brightway,
       {Matter(1, "Incorporation", "DMW", "", "A1", Date(2014, 6, 9)),
        Matter(2, "Lease of warehouse", "DMW", "", "A1", Date(2016, 1, 18))}},
      {hale, {Matter(1, "Traffic citation", "AKB", "", "A1", Date(2015, 3, 2))}},
      {lau,
       {Matter(1, "Condominium purchase", "TJO", "", "A1", Date(2016, 8, 29)),
        Matter(2, "Condominium association dispute", "TJO", "", "A1", Date(2017, 4, 3))}},
      {ortiz, {Matter(1, "Small claims", "SLR", "", "B1", Date(2018, 2, 5))}},
      {petrova, {Matter(1, "Will and testament", "PQN", "", "A1", Date(2017, 10, 23))}},
  };
  for (const Deleted& deleted : kDeleted) {
    sink.Add(files::kDeletedClients, ClientRecord(deleted.client));
    // Taken by value so closing the matter here leaves kDeleted unchanged; every deleted matter
    // gets status1 "X" and is closed 200 days after it opened.
    for (DemoMatter matter : deleted.matters) {
      matter.status1 = "X";
      matter.closed = AddDays(matter.opened, 200);
      matters.Write(deleted.client, matter, {}, files::kDeletedMatters);
    }
  }
}

}  // namespace

// Builds the list only to count it; with the clients above that is 11.
int ShowcaseClientCount() {
  return static_cast<int>(ShowcaseClients().size());
}

// Fees are built once, before any record is written, so the counters advance only there. Each
// client's record precedes its matters, matters follow ShowcaseMatters order, and a fee joins a
// matter only when both its client code and matter number match.
void WriteShowcase(DemoCounters& counters, RecordSink& sink) {
  const std::vector<DemoClient> clients = ShowcaseClients();
  const std::vector<DemoFee> fees = ShowcaseFees(counters);
  MatterWriter matters(sink);
  for (const DemoClient& client : clients) {
    sink.Add(files::kClients, ClientRecord(client));
    for (const ShowcaseMatter& entry : ShowcaseMatters()) {
      if (entry.client != client.code) continue;
      std::vector<DemoFee> own;
      for (const DemoFee& fee : fees) {
        if (fee.client == client.code && fee.matter == entry.matter.number) own.push_back(fee);
      }
      matters.Write(client, entry.matter, own, files::kMatters);
    }
  }
  WriteSplits(sink);
  WriteNotes(sink);
  WriteShares(sink);
  // Written last, through the same MatterWriter as the live matters.
  WriteDeletedClients(matters, sink);
}

}  // namespace cw::setup
