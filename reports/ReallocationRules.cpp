/*
 * Keeps the record layouts and arithmetic of the reallocation: fee and case fields by 1-based
 * position, the conversion of a dummy transaction, the receptor amounts of one fee split, and the
 * receptor record built from them. Packed amounts go through UnpackScaled and PackScaled. A
 * damaged or out-of-range one raises SilentAbort, which Reallocation answers by rolling back the
 * dummy's transaction.
 */
#include "reports/ReallocationRules.h"

#include <cstdlib>
#include <optional>

#include "platform/TextUtil.h"
#include "records/FieldCodecs.h"
#include "records/PackedDecimal.h"
#include "records/SilentAbort.h"

namespace cw {
namespace {

// A field of a record: position from 1 and length.
struct Field {
  std::size_t position;
  std::size_t length;
};

namespace fee {
constexpr Field kClient{5, 7};
constexpr Field kCase{12, 7};
constexpr Field kType{19, 1};
constexpr Field kDate{20, 6};
constexpr Field kSubtype{26, 1};
constexpr Field kEmployee{27, 4};
constexpr Field kEntryDate{31, 6};
constexpr Field kHandling{37, 1};
constexpr Field kGroup{38, 2};
constexpr Field kFlat{40, 1};
constexpr Field kActualHours{41, 4};
constexpr Field kActualAmount{45, 6};
constexpr Field kBillingEmployee{51, 4};
constexpr Field kBillableHours{55, 4};
constexpr Field kBillableAmount{59, 6};
constexpr Field kInvoice{65, 8};
constexpr Field kSequence{73, 8};
}  // namespace fee

namespace matter {
constexpr Field kClient{5, 7};
constexpr Field kCase{12, 7};
constexpr Field kAltFormat{39, 3};
constexpr Field kStatus2{119, 1};
constexpr Field kRateCode{120, 2};
}  // namespace matter

// A 1-based byte position, read at index 91.
constexpr std::size_t kTenthHourFlag = 92;

// The bytes of `field`, blanks where `record` ends early.
std::string Read(std::string_view record, Field field) {
  // A 40-byte record read at {39, 3} gives its two remaining bytes and one blank.
  std::string text(field.length, ' ');
  const std::size_t start = field.position - 1;
  if (start < record.size()) record.substr(start, field.length).copy(text.data(), field.length);
  return text;
}

void Put(std::string& record, Field field, std::string_view text) {
  record.replace(field.position - 1, field.length, PadText(text, field.length));
}

std::int64_t ReadPacked(std::string_view record, Field field) {
  // Unlike Read, this slices without padding, so callers pass records that DecodeFeeTransaction
  // has length-checked.
  const std::optional<std::int64_t> value =
      UnpackScaled(record.substr(field.position - 1, field.length));
  if (!value)
    throw SilentAbort("The fee transaction with sequence number " +
                      std::string(TrimAscii(Read(record, fee::kSequence))) +
                      " holds a damaged amount.");
  return *value;
}

void PutPacked(std::string& record, Field field, std::int64_t scaled) {
  const std::optional<std::string> bytes = PackScaled(scaled, static_cast<int>(field.length));
  // The value does not fit in the field's packed bytes.
  if (!bytes) throw SilentAbort(kValueExceedsRangeMessage);
  record.replace(field.position - 1, field.length, *bytes);
}

}  // namespace

std::string CaseListEntry(std::string_view case_record) {
  std::string alt_format = Read(case_record, matter::kAltFormat);
  // A blank alternate format becomes "###", so the billing format key is "###2".
  if (TrimAscii(alt_format).empty()) alt_format = "###";
  // 7 + 7 + 3 + 1 + 2 = 20 characters, the length CheckEntry demands.
  return Read(case_record, matter::kClient) + Read(case_record, matter::kCase) + alt_format +
         Read(case_record, matter::kStatus2) + Read(case_record, matter::kRateCode);
}

bool IsTenthHourFormat(std::string_view billing_format_record) {
  return billing_format_record.size() >= kTenthHourFlag &&
         billing_format_record[kTenthHourFlag - 1] == 'Y';
}

FeeTransaction DecodeFeeTransaction(std::string_view record) {
  // One check up front lets every field below be read at fixed offsets.
  if (record.size() < kFeeRecordLength)
    throw SilentAbort("A fee transaction record is too short: " + std::to_string(record.size()) +
                      " bytes.");
  FeeTransaction t;
  t.client = Read(record, fee::kClient);
  t.case_suffix = Read(record, fee::kCase);
  t.type = Read(record, fee::kType)[0];
  t.date = Read(record, fee::kDate);
  t.subtype = Read(record, fee::kSubtype)[0];
  t.employee = Read(record, fee::kEmployee);
  t.handling = Read(record, fee::kHandling)[0];
  t.group = Read(record, fee::kGroup);
  t.actual_hours = ReadPacked(record, fee::kActualHours);
  t.actual_amount = ReadPacked(record, fee::kActualAmount);
  t.billable_hours = ReadPacked(record, fee::kBillableHours);
  t.billable_amount = ReadPacked(record, fee::kBillableAmount);
  t.invoice = Read(record, fee::kInvoice);
  t.sequence = Read(record, fee::kSequence);
  return t;
}

bool ConvertDummyTransaction(std::string& record, bool dummy_case, bool clear_actual_amount) {
  const FeeTransaction t = DecodeFeeTransaction(record);
  const std::string before = record;
  // On a dummy case, a record not yet marked "D" is marked, its billable amount moves into the
  // actual amount when it is not zero, and its billable amount and billing employee are cleared; a
  // record already marked is left unchanged.
  if (dummy_case) {
    if (t.handling != 'D') {
      Put(record, fee::kHandling, "D");
      if (t.billable_amount != 0) PutPacked(record, fee::kActualAmount, t.billable_amount);
      PutPacked(record, fee::kBillableAmount, 0);
      Put(record, fee::kBillingEmployee, "");
    }
  } else {
    // On an ordinary case the record becomes ordinary work: the billing employee becomes the
    // employee, and the billable hours and amount take the actual ones.
    Put(record, fee::kHandling, " ");
    Put(record, fee::kBillingEmployee, t.employee);
    PutPacked(record, fee::kBillableHours, t.actual_hours);
    PutPacked(record, fee::kBillableAmount, ReadPacked(record, fee::kActualAmount));
  }
  if (clear_actual_amount) PutPacked(record, fee::kActualAmount, 0);
  // A false result lets the caller skip the write.
  return record != before;
}

// Rounds the quotient half away from zero: 250/100 gives 3, -250/100 gives -3, and 5/3 gives 2
// while 4/3 gives 1. A negative divisor is moved to the value first.
std::int64_t DivideRounded(std::int64_t value, std::int64_t divisor) {
  if (divisor < 0) {
    value = -value;
    divisor = -divisor;
  }
  const std::int64_t half = divisor / 2;
  const bool exact_half = divisor % 2 == 0;
  std::int64_t quotient = value / divisor;
  const std::int64_t rest = std::llabs(value % divisor);
  // Halves go away from zero, as the amounts are written to the record.
  if (rest > half || (exact_half && rest == half)) quotient += value < 0 ? -1 : 1;
  return quotient;
}

// Rounds hundredths to tenths, halves to the even tenth, and returns hundredths: 125 gives 120,
// 135 gives 140, and -135 gives -140.
std::int64_t RoundToEvenTenths(std::int64_t hundredths) {
  std::int64_t tenths = hundredths / 10;
  const std::int64_t rest = hundredths % 10;
  const std::int64_t step = hundredths < 0 ? -1 : 1;
  const std::int64_t away = std::llabs(rest);
  if (away > 5 || (away == 5 && tenths % 2 != 0)) tenths += step;
  return tenths * 10;
}

ReceptorAmounts ComputeReceptorAmounts(char type, std::int64_t hours, std::int64_t amount,
                                       const SplitFractions& split, bool tenth_hours,
                                       const std::function<ReceptorRate()>& lookup) {
  ReceptorAmounts r;
  r.actual_hours = hours;
  // The hourly rate as a ratio: cents = hundredths * rate_cents / rate_per.
  std::int64_t rate_cents = 0;
  std::int64_t rate_per = 1;
  // A known amount, or any type but a fee, keeps the amount; its rate is amount over hours, for
  // example 15000 cents over 200 hundredths.
  if (amount != 0 || type != 'F') {
    r.actual_amount = amount;
    if (hours != 0 && amount != 0) {
      rate_cents = amount;
      rate_per = hours;
    }
  } else {
    // A fee with no amount takes the looked-up rate: a flat rate is the amount itself, and an
    // hourly one gives 150 hundredths at 20000 cents = 30000.
    const ReceptorRate rate = lookup();
    r.flat = rate.flat;
    if (rate.flat) {
      r.actual_amount = rate.cents;
    } else {
      rate_cents = rate.cents;
      rate_per = 100;
      r.actual_amount = DivideRounded(hours * rate.cents, 100);
    }
  }

  constexpr std::int64_t kWhole = 10000;  // a fraction of 1 in ten-thousandths
  if (type == 'F') {
    // At a 25% share (2500), 150 hundredths gives 37.5, rounded to 38, and 30000 cents gives 7500.
    r.billable_hours = DivideRounded(hours * split.fee.ten_thousandths, kWhole);
    const std::int64_t shared_amount =
        DivideRounded(r.actual_amount * split.fee.ten_thousandths, kWhole);
    r.billable_amount = shared_amount;
    if (tenth_hours) {
      // For example, 38 hundredths become 40, priced at 40 * 20000 / 100 = 8000 cents.
      r.billable_hours = RoundToEvenTenths(r.billable_hours);
      // Without hours there is no rate to price the tenths at: the amount is
      // shared as it is, not lost.
      const bool priced = !r.flat && !(hours == 0 && r.actual_amount != 0);
      if (priced) r.billable_amount = DivideRounded(r.billable_hours * rate_cents, rate_per);
    }
  } else if (type == 'C') {
    r.billable_hours = DivideRounded(hours * split.cost.ten_thousandths, kWhole);
    r.billable_amount = DivideRounded(r.actual_amount * split.cost.ten_thousandths, kWhole);
  }
  return r;
}

std::string BuildReceptorRecord(std::string_view dummy_record, const FeeSplit& split,
                                std::string_view working_date, const ReceptorAmounts& amounts) {
  std::string record(dummy_record.substr(0, kFeeRecordLength));
  // The first four bytes are zeroed; callers insert the record from byte 4 on.
  record.replace(0, 4, std::string(4, '\0'));
  // The dummy's employee is read before the changes, to become the receptor's billing employee.
  const std::string employee = Read(record, fee::kEmployee);
  Put(record, fee::kClient, split.receptor_client);
  Put(record, fee::kCase, split.receptor_case);
  Put(record, fee::kBillingEmployee, employee);
  Put(record, fee::kHandling, "R");
  Put(record, fee::kEntryDate, working_date);
  Put(record, fee::kFlat, amounts.flat ? "F" : " ");
  // A blank invoice leaves the receptor unbilled.
  Put(record, fee::kInvoice, "");
  PutPacked(record, fee::kActualHours, amounts.actual_hours);
  PutPacked(record, fee::kActualAmount, amounts.actual_amount);
  PutPacked(record, fee::kBillableHours, amounts.billable_hours);
  PutPacked(record, fee::kBillableAmount, amounts.billable_amount);
  return record;
}

}  // namespace cw
