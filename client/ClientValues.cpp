/*
 * Takes a snapshot of the shown client record as TClientValues. Each text field is padded to its
 * comparison width, so that a value stored with trailing blanks and one stored without them
 * compare equal. The threshold comes from the screen's box rather than from the table. Both flag
 * digits come from the first character of `Unassigned`.
 */
#include "client/ClientValues.h"

#include "platform/TextUtil.h"

namespace cw {
namespace {

// The field's text left-aligned in `width` characters, as "%-<width>s" writes it:
// padded, never cut.
std::string Padded(const Table& client, const char* field, size_t width) {
  // Per the header, a field missing from the table throws std::out_of_range here.
  std::string text = client.FieldByName(field).AsString();
  // Example: "Ann" at width 30 becomes "Ann" followed by 27 blanks. A 35-character value keeps all
  // 35 characters.
  if (text.size() < width) text.append(width - text.size(), ' ');
  return text;
}

}  // namespace

TClientValues TakeClientValues(const Table& client,
                               const std::optional<std::string>& threshold_box_text) {
  TClientValues values;
  values.first_name = Padded(client, "Client First Name", 30);
  values.last_name = Padded(client, "Client Last Name", 40);
  values.second_name_line = Padded(client, "Second Name Line", 60);
  values.address_line_1 = Padded(client, "Address Line 1", 60);
  values.address_line_2 = Padded(client, "Address Line 2", 60);
  values.city = Padded(client, "City", 30);
  values.state_zip_country = Padded(client, "State Zip Country", 30);
  values.phone_1 = Padded(client, "Phone 1", 20);
  values.phone_2 = Padded(client, "Phone 2", 20);
  values.cca = Padded(client, "CCA", 4);
  values.client_type_1 = Padded(client, "Client Type 1", 2);
  values.client_type_2 = Padded(client, "Client Type 2", 2);
  values.office_code = Padded(client, "Office Code", 2);
  values.billing_rate_code = Padded(client, "Billing Rate Code", 2);
  values.alt_billing_format = Padded(client, "Alt Billing Format", 3);
  // Without the box, threshold stays empty. Snapshots taken while the box is absent therefore
  // compare equal on it.
  if (threshold_box_text) values.threshold = std::string(TrimAscii(*threshold_box_text));
  const std::string unassigned = client.FieldByName("Unassigned").AsString();
  // Only an empty `Unassigned` text gives '0'. Any other text gives its first character, a blank
  // included.
  values.billing_flag_digit = unassigned.empty() ? '0' : unassigned.front();
  values.finance_charge = Padded(client, "Finance Charge", 1);
  values.sales_tax = Padded(client, "Sales Tax", 1);
  values.inactive_digit = values.billing_flag_digit;
  return values;
}

}  // namespace cw
