/*
 * Builds the client audit list's lines for a created or a modified client. AuditValues turns one
 * client's values into label, compared and shown texts in a fixed order. The created path prints
 * every shown text, while the modified path pairs the old and new lists by index and prints only
 * values whose compared text differs. Both paths begin with AppendHeader's lines and end with a
 * line derived from the inactive digit. Old values are built without panel texts, so they show raw
 * codes, while saved values show descriptions.
 */
#include "client/ClientAudit.h"

#include "lookups/ClientStatusCodes.h"
#include "platform/TextUtil.h"

namespace cw {
namespace {

// Audit lines print values without their surrounding ASCII blanks, while AuditValue::compared
// keeps the untrimmed text.
std::string Trimmed(std::string_view text) {
  return std::string(TrimAscii(text));
}

// An empty value prints as two quote marks, so a blank field still shows on its line.
std::string Quoted(std::string_view text) {
  return "\"" + std::string(text) + "\"";
}

// One value of a client as the audit lines use it: `compared` tells whether it
// changed, `shown` is what a line prints.
struct AuditValue {
  const char* label;
  // The stored value or code, never a description, so a code whose description changed but whose
  // code did not yields no line.
  std::string compared;
  // Printed text, which may be a description, an attorney name or a flag text rather than the
  // compared value.
  std::string shown;
};

// The audited values of `values` in line order. With `panels` (the saved client),
// the coordinating attorney shows its name after the code and the code-list
// values show their descriptions; without (the client as it was shown), every
// value shows itself.
std::vector<AuditValue> AuditValues(const TClientValues& values, const ClientPanelTexts* panels) {
  // Compares the raw value and shows it trimmed.
  auto plain = [](const char* label, const std::string& value) {
    return AuditValue{label, value, Trimmed(value)};
  };
  // Compares by code and shows the description only when panel texts are given, otherwise the
  // trimmed code.
  auto described = [&](const char* label, const std::string& code, const std::string& description) {
    return AuditValue{label, code, panels ? Trimmed(description) : Trimmed(code)};
  };
  // With panels, for example code "AB " and name "Jones", the result is "AB  Jones"; an empty name
  // trims down to the code alone, and the compared text stays values.cca.
  const std::string attorney =
      panels ? Trimmed(Trimmed(values.cca) + "  " + Trimmed(panels->attorney_name))
             : Trimmed(values.cca);
  // SalesTaxText takes one character, so an empty sales tax shows as the text for a blank, while
  // the comparison uses the whole string.
  const char sales_tax = values.sales_tax.empty() ? ' ' : values.sales_tax.front();
  // AppendModifiedClientLines pairs old and new entries by position, so this list must have the
  // same order and length for both calls; only the panel texts differ between them.
  return {
      plain("  First name: ", values.first_name),
      plain("  Last name: ", values.last_name),
      plain("  Additional Name: ", values.second_name_line),
      plain("  Address Line 1: ", values.address_line_1),
      plain("  Address Line 2: ", values.address_line_2),
      plain("  City: ", values.city),
      plain("  State/Zip: ", values.state_zip_country),
      plain("  Phone 1: ", values.phone_1),
      plain("  Phone 2: ", values.phone_2),
      AuditValue{"  CCA: ", values.cca, attorney},
      described("  Client Type 1: ", values.client_type_1,
                panels ? panels->client_type_1_description : ""),
      described("  Client Type 2: ", values.client_type_2,
                panels ? panels->client_type_2_description : ""),
      described("  Office: ", values.office_code, panels ? panels->office_description : ""),
      plain("  Billing Rate Code: ", values.billing_rate_code),
      plain("  Alternate Billing Format: ", values.alt_billing_format),
      plain("  Threshold: ", values.threshold),
      AuditValue{"  Electronic Billing Codes: ", std::string(1, values.billing_flag_digit),
                 BillingFlagText(values.billing_flag_digit)},
      plain("  Finance Charge: ", values.finance_charge),
      AuditValue{"  Sales Tax: ", values.sales_tax, SalesTaxText(sales_tax)},
  };
}

// Writes two blank lines, the code and name line, the workstation line and one more blank line;
// the name comes from the saved values, so an edited client shows its new name.
void AppendHeader(const ClientAuditHeader& header, const TClientValues& saved, const char* what,
                  std::vector<std::string>& list) {
  list.emplace_back();
  list.emplace_back();
  list.push_back("Client Code: " + Trimmed(header.client_code) +
                 "   Client Name:  " + Trimmed(saved.first_name) + " " + Trimmed(saved.last_name) +
                 "      has been " + what + ".");
  list.push_back("\r       WSID: " + Trimmed(header.workstation_id) + "  " +
                 Trimmed(header.workstation_name));
  list.emplace_back();
}

}  // namespace

// Every audited value gets a line such as `  City: "Springfield"`, and the inactive line is always
// written, ON or OFF.
void AppendCreatedClientLines(const ClientAuditHeader& header, const TClientValues& saved,
                              const ClientPanelTexts& panels, std::vector<std::string>& list) {
  AppendHeader(header, saved, "created", list);
  for (const AuditValue& value : AuditValues(saved, &panels)) {
    list.push_back(value.label + Quoted(value.shown));
  }
  list.push_back(IsInactiveDigit(saved.inactive_digit) ? "  Inactive: has been set to ON"
                                                       : "  Inactive: has been set to OFF");
}

void AppendModifiedClientLines(const ClientAuditHeader& header, const TClientValues& before,
                               const TClientValues& saved, const ClientPanelTexts& panels,
                               std::vector<std::string>& list) {
  AppendHeader(header, saved, "modified", list);
  // The old values get no panel texts, so a changed office prints like `  Office: "01" changed to
  // "<description of 02>"`.
  const std::vector<AuditValue> old_values = AuditValues(before, nullptr);
  const std::vector<AuditValue> new_values = AuditValues(saved, &panels);
  // Indexing old_values by the same i relies on both vectors coming from AuditValues with one
  // entry per label.
  for (size_t i = 0; i < new_values.size(); ++i) {
    if (old_values[i].compared == new_values[i].compared) continue;
    list.push_back(new_values[i].label + Quoted(old_values[i].shown) + " changed to " +
                   Quoted(new_values[i].shown));
  }
  // Unlike the created lines, an inactive line appears here only when the flag actually switched.
  const bool was_inactive = IsInactiveDigit(before.inactive_digit);
  const bool is_inactive = IsInactiveDigit(saved.inactive_digit);
  if (!was_inactive && is_inactive) list.push_back("  Inactive: has been reset to ON");
  if (was_inactive && !is_inactive) list.push_back("  Inactive: has been reset to OFF");
}

}  // namespace cw
