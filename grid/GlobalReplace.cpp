#include "grid/GlobalReplace.h"

#include <optional>
#include <stdexcept>

#include "grid/OpenMatters.h"
#include "platform/ContactTexts.h"
#include "platform/MessageBox.h"
#include "platform/TextUtil.h"

namespace cw {
namespace {

constexpr char kHexDigits[] = "0123456789ABCDEF";
constexpr int kInactive = 8;

// The value of a status digit "0" to "F"; absent for anything else.
std::optional<int> DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return std::nullopt;
}

char StatusOf(const Table& clients) {
  const std::string value = clients.FieldByName("Unassigned").AsString();
  return value.empty() ? '0' : value[0];
}

std::vector<Table::Bookmark> EveryRow(Table& clients) {
  std::vector<Table::Bookmark> rows;
  const std::int64_t count = clients.RecordCount();
  clients.First();
  for (std::int64_t i = 0; i < count && !clients.IsEmpty() && !clients.Eof(); ++i) {
    rows.push_back(clients.GetBookmark());
    clients.Next();
  }
  return rows;
}

class Replacer {
 public:
  Replacer(const ReplaceRun& run, Table& clients, TDM& dm)
      : run_(run), field_(*run.field), clients_(clients), dm_(dm) {}

  // The row's new value of the field, absent when the row does not match.
  std::optional<std::string> NewValue() {
    switch (field_.kind) {
      case ReplaceKind::kStatusSwitch:
        return SwitchedStatus();
      case ReplaceKind::kBillingCodes:
        return BillingCodes();
      case ReplaceKind::kSalesTax:
        if (clients_.FieldByName("Sales Tax").AsString() != run_.from_choice) return std::nullopt;
        return run_.to_choice;
      case ReplaceKind::kText:
        break;
    }
    const DataField& value = clients_.FieldByName(std::string(field_.field_name));
    if (TrimAscii(value.AsString()) != TrimAscii(run_.find)) return std::nullopt;
    // A number field takes the number, never its blanks.
    return field_.whole_number ? std::string(TrimAscii(run_.replace)) : run_.replace;
  }

  void Write(const std::string& value, Table::Bookmark row) {
    clients_.Edit();
    clients_.FieldByName(std::string(field_.field_name)).SetAsString(value);
    if (field_.field_name == "Client Last Name") {
      const std::string last = clients_.FieldByName("Client Last Name").RawText();
      clients_.FieldByName("First 6 Last Name").SetAsString(ToUpperAscii(last.substr(0, 6)));
    }
    clients_.Post();
    if (field_.updates_matters) {
      dm_.Client1_.GotoBookmark(row);
      dm_.CopyClientToMatters();
    }
  }

 private:
  std::optional<std::string> SwitchedStatus() {
    const std::string find(TrimAscii(run_.find)), replace(TrimAscii(run_.replace));
    const char status = StatusOf(clients_);
    const std::optional<int> value = DigitValue(status);
    const bool inactive = value && *value >= kInactive;
    if (find == "N" && replace == "Y") {
      if (!inactive) return std::nullopt;
      return std::string(1, kHexDigits[*value - kInactive]);
    }
    if (find == "Y" && replace == "N") {
      if (inactive) return std::nullopt;
      if (!NoOpenMatters(dm_, clients_.FieldByName("Client Code").AsString())) return std::nullopt;
      const int codes = value && *value >= 1 ? *value : 0;
      return std::string(1, kHexDigits[codes + kInactive]);
    }
    return std::nullopt;
  }

  std::optional<std::string> BillingCodes() {
    const std::optional<int> from =
        DigitValue(run_.from_choice.empty() ? ' ' : run_.from_choice[0]);
    const std::optional<int> to = DigitValue(run_.to_choice.empty() ? ' ' : run_.to_choice[0]);
    if (!from || !to || *from >= kInactive || *to >= kInactive) {
      throw std::invalid_argument("Billing code choices '" + run_.from_choice + "' and '" +
                                  run_.to_choice + "' are not 0 to 7.");
    }
    // A client that never had a status digit has no codes and is active.
    std::string current(TrimAscii(clients_.FieldByName("Unassigned").AsString()));
    if (current.empty()) current = "0";
    if (current.size() != 1 ||
        (current[0] != kHexDigits[*from] && current[0] != kHexDigits[*from + kInactive])) {
      return std::nullopt;
    }
    const bool inactive = current[0] != kHexDigits[*from];
    return std::string(1, kHexDigits[*to + (inactive ? kInactive : 0)]);
  }

  const ReplaceRun& run_;
  const ReplaceField& field_;
  Table& clients_;
  TDM& dm_;
};

}  // namespace

ReplaceResult RunGlobalReplace(const ReplaceRun& run, Table& clients,
                               const std::vector<Table::Bookmark>& selection, TDM& dm, TDM2& dm2) {
  if (run.field == nullptr) throw std::logic_error("RunGlobalReplace without a field");
  Database& database = dm2.CWDatabase;
  Replacer replacer(run, clients, dm);
  ReplaceResult result;
  try {
    const std::vector<Table::Bookmark> rows =
        run.selected_rows_only ? selection : EveryRow(clients);
    database.StartTransaction();
    for (Table::Bookmark row : rows) {
      clients.GotoBookmark(row);
      std::optional<std::string> value = replacer.NewValue();
      if (!value) continue;
      replacer.Write(*value, row);
      ++result.changed;
    }
    database.Commit();
    result.succeeded = true;
  } catch (const std::exception& failure) {
    ShowWarning(std::string(failure.what()) + "\r Unable to execute search and replace." +
                kContactSentence);
    if (clients.state() == TableState::kEdit) clients.Cancel();
    if (database.InTransaction()) {
      try {
        database.Rollback();
      } catch (const DataError& rollback) {
        ShowError(rollback.what());
      }
    }
  }
  ShowInformation(std::to_string(result.changed) + " occurrences have been changed.");
  return result;
}

}  // namespace cw
