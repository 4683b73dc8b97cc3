#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "reports/FeeSplit.h"
#include "reports/ReceptorRates.h"

namespace cw {

// The record rules of the dummy-receptor reallocation: what it reads from case,
// fee transaction and billing format records and how it rewrites a dummy
// transaction and builds its receptors. Amounts travel as cents, hours as
// hundredths, so that shares and roundings are exact.
//
// Fee transaction records (Fee.lf and HFee.lf, 80 bytes; positions from 1):
// 1-4 auto-increment key, 5-11 client code, 12-18 case suffix, 19 type ("F" fee,
// "C" cost), 20-25 date, 26 subtype, 27-30 working employee, 31-36 entry date,
// 37 handling (" " ordinary, "D" dummy, "R" receptor), 38-39 group code, 40 flat
// fee "F", 41-44 actual hours, 45-50 actual amount, 51-54 billing employee,
// 55-58 billable hours, 59-64 billable amount (packed decimals, two decimals),
// 65-72 invoice (blank while unbilled), 73-80 sequence.
//
// Thread safety: plain functions without state.

inline constexpr std::size_t kFeeRecordLength = 80;
inline constexpr std::size_t kCaseListEntryLength = 20;

// The 20-character case list entry of a case record: client code (7), case
// suffix (7), alternate billing format (3, "###" when blank), Status2 (1) and
// billing rate code (2). Short records read as blanks where they end.
std::string CaseListEntry(std::string_view case_record);

// Whether the second record of a billing format ("TSC.lc", suffix "2") asks for
// billing in tenths of an hour: its byte 92 is "Y".
bool IsTenthHourFormat(std::string_view billing_format_record);

// The fields of a fee transaction record the reallocation reads.
struct FeeTransaction {
  std::string client;       // 7
  std::string case_suffix;  // 7
  char type = ' ';
  std::string date;  // file date, 6
  char subtype = ' ';
  std::string employee;  // working employee, 4
  char handling = ' ';
  std::string group;  // 2
  std::int64_t actual_hours = 0;
  std::int64_t actual_amount = 0;
  std::int64_t billable_hours = 0;
  std::int64_t billable_amount = 0;
  std::string invoice;   // 8
  std::string sequence;  // 8
};

// The fields of `record`. Raises SilentAbort naming the sequence when the record
// is shorter than kFeeRecordLength or a packed field is damaged.
FeeTransaction DecodeFeeTransaction(std::string_view record);

// Puts a dummy transaction into its proper form in `record` (80 bytes): on a
// dummy case it stays a dummy, its billable amount moved to the actual amount
// when it was not yet marked "D"; on any other case it becomes ordinary, its
// actual values billable. `clear_actual_amount` then zeroes the actual amount.
// Returns whether a byte changed; the auto-increment key is never touched.
// Raises SilentAbort as DecodeFeeTransaction.
bool ConvertDummyTransaction(std::string& record, bool dummy_case, bool clear_actual_amount);

// `value` / `divisor` rounded to a whole number, halves away from zero (as
// amounts are written to a record). REQUIRES: divisor not zero.
std::int64_t DivideRounded(std::int64_t value, std::int64_t divisor);

// Hundredths of an hour rounded to tenths, exact halves to the even tenth
// (125 -> 120, 135 -> 140).
std::int64_t RoundToEvenTenths(std::int64_t hundredths);

// What a receptor transaction carries.
struct ReceptorAmounts {
  std::int64_t actual_hours = 0;
  std::int64_t actual_amount = 0;
  std::int64_t billable_hours = 0;
  std::int64_t billable_amount = 0;
  bool flat = false;

  bool operator==(const ReceptorAmounts&) const = default;
};

// A receptor's amounts from the dummy's type, billable hours `hours` and actual
// amount `amount` (already zero when it was cleared), the split and the case's
// tenth-hour flag. A fee without an amount takes its rate from `lookup` (called
// at most once): a flat rate is the actual amount, an hourly one is multiplied
// by the hours; any other transaction has the rate amount / hours. Fees share by
// the fee fraction, costs by the cost fraction; other types carry no billable
// share. With tenth hours a fee's billable hours are rounded to even tenths and
// priced at the rate, except a flat fee and a fee with an amount but no hours,
// which share the actual amount.
ReceptorAmounts ComputeReceptorAmounts(char type, std::int64_t hours, std::int64_t amount,
                                       const SplitFractions& split, bool tenth_hours,
                                       const std::function<ReceptorRate()>& lookup);

// The receptor record (80 bytes, auto-increment key zero) built on the converted
// dummy `dummy_record`, for the receptor case of `split`.
std::string BuildReceptorRecord(std::string_view dummy_record, const FeeSplit& split,
                                std::string_view working_date, const ReceptorAmounts& amounts);

}  // namespace cw
