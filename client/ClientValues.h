#pragma once

#include <optional>
#include <string>

#include "data/Table.h"

namespace cw {

// The values of the client on the screen, kept each time a client is shown so
// that save can tell which of them the user changed. Text values are padded with
// blanks to the widths below, the widths in which they are compared.
struct TClientValues {
  std::string first_name;          // `Client First Name`, 30
  std::string last_name;           // `Client Last Name`, 40
  std::string second_name_line;    // `Second Name Line`, 60
  std::string address_line_1;      // `Address Line 1`, 60
  std::string address_line_2;      // `Address Line 2`, 60
  std::string city;                // `City`, 30
  std::string state_zip_country;   // `State Zip Country`, 30
  std::string phone_1;             // `Phone 1`, 20
  std::string phone_2;             // `Phone 2`, 20
  std::string cca;                 // `CCA`, 4
  std::string client_type_1;       // `Client Type 1`, 2
  std::string client_type_2;       // `Client Type 2`, 2
  std::string office_code;         // `Office Code`, 2
  std::string billing_rate_code;   // `Billing Rate Code`, 2
  std::string alt_billing_format;  // `Alt Billing Format`, 3
  std::string threshold;  // the billing box's threshold text, trimmed; empty without the box
  char billing_flag_digit = '0';  // first character of `Unassigned`, '0' when it is blank
  std::string finance_charge;     // `Finance Charge`, 1
  std::string sales_tax;          // `Sales Tax`, 1
  char inactive_digit = '0';      // first character of `Unassigned`, '0' when it is blank

  bool operator==(const TClientValues&) const = default;
};

// The values of `client`'s current record; `threshold_box_text` is the billing
// box's threshold text, absent while the box does not exist.
// REQUIRES: `client` is open on the client file (any of its states) and has the
// stored client fields in its field list. Throws std::out_of_range otherwise.
TClientValues TakeClientValues(const Table& client,
                               const std::optional<std::string>& threshold_box_text);

}  // namespace cw
