/*
 * Builds and parses the 80-byte fee transaction records that the tests write and read. FeeRecord
 * is a four-byte zero key followed by FeeText, which lays out the fields of a Fee as space-padded
 * text and packed decimals in a fixed order. ParseFee reads the same places back, giving positions
 * 1-based as in FeeText's byte numbering. A Fee survives the round trip only if both functions
 * keep the same order and widths: client at 5-11, case at 12-18, and so on through the sequence at
 * 73-80.
 */
#pragma once

#include <cstdint>
#include <string>

#include "records/FieldCodecs.h"
#include "records/PackedDecimal.h"

namespace cw::testing {

// A fee transaction as the tests write and read it: hours in hundredths,
// amounts in cents.
struct Fee {
  std::string client = "DUMMY1";
  std::string case_suffix = "    001";
  char type = 'F';
  std::string date = "500110";
  std::string employee = "AKB";
  char handling = 'D';
  std::string group = "";
  char flat = ' ';
  std::int64_t actual_hours = 0;
  std::int64_t actual_amount = 0;
  std::string billing_employee = "";
  std::int64_t billable_hours = 0;
  std::int64_t billable_amount = 0;
  std::string invoice = "";
  std::string sequence = "90000001";
  std::string entry_date = "500110";
  char subtype = ' ';

  // The defaulted equality compares every field, so a round-tripped Fee is equal only if each
  // field, including the packed amounts, came back unchanged.
  bool operator==(const Fee&) const = default;
};

// Bytes 5-80 of the record of `fee`.
inline std::string FeeText(const Fee& fee) {
  auto packed = [](std::int64_t value, int length) { return *PackScaled(value, length); };
  return PadText(fee.client, 7) + PadText(fee.case_suffix, 7) + fee.type + PadText(fee.date, 6) +
         fee.subtype + PadText(fee.employee, 4) + PadText(fee.entry_date, 6) + fee.handling +
         PadText(fee.group, 2) + fee.flat + packed(fee.actual_hours, 4) +
         packed(fee.actual_amount, 6) + PadText(fee.billing_employee, 4) +
         packed(fee.billable_hours, 4) + packed(fee.billable_amount, 6) + PadText(fee.invoice, 8) +
         PadText(fee.sequence, 8);
}

// The whole record, auto-increment key zero.
inline std::string FeeRecord(const Fee& fee) {
  return std::string(4, '\0') + FeeText(fee);
}

// The fee of a record (80 bytes); text fields keep their padding trimmed.
inline Fee ParseFee(const std::string& r) {
  auto text = [&](std::size_t at, std::size_t length) {
    std::string t = r.substr(at - 1, length);
    while (!t.empty() && t.back() == ' ')
      t.pop_back();
    return t;
  };
  auto packed = [&](std::size_t at, std::size_t length) {
    // A packed field that does not decode becomes -999999 instead of throwing, so a damaged field
    // shows up as a wrong number in the failed comparison.
    return UnpackScaled(std::string_view(r).substr(at - 1, length)).value_or(-999999);
  };
  Fee f;
  f.client = text(5, 7);
  // The case suffix is taken whole rather than through text(), so its leading spaces stay part of
  // the value, as in the default "    001".
  f.case_suffix = r.substr(11, 7);
  // Bytes 19, 26, 37 and 40 are single flags, read by 0-based index, which is one less than their
  // byte number.
  f.type = r[18];
  f.date = text(20, 6);
  f.subtype = r[25];
  f.employee = text(27, 4);
  f.entry_date = text(31, 6);
  f.handling = r[36];
  f.group = text(38, 2);
  f.flat = r[39];
  f.actual_hours = packed(41, 4);
  f.actual_amount = packed(45, 6);
  f.billing_employee = text(51, 4);
  f.billable_hours = packed(55, 4);
  f.billable_amount = packed(59, 6);
  f.invoice = text(65, 8);
  f.sequence = text(73, 8);
  return f;
}

}  // namespace cw::testing
