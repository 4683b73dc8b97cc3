#include "grid/GlobalReplace.h"

#include <memory>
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

// Decides which rows a run changes and to what. Reading a row has no side
// effects, so that every row can be sifted before any is changed; only the
// open-matters check of a client about to become inactive shows a message.
class Replacer {
 public:
  Replacer(const ReplaceRun& run, TDM& dm)
      : run_(run),
        field_(*run.field),
        field_name_(run.field->field_name),
        find_(TrimAscii(run.find)),
        replace_(TrimAscii(run.replace)),
        dm_(dm) {}

  const std::string& field_name() const { return field_name_; }

  // The new value of a row whose field holds `value`; absent when the row does
  // not match. A client about to become inactive still needs MayChange.
  std::optional<std::string> NewValue(const DataField& value) const {
    switch (field_.kind) {
      case ReplaceKind::kStatusSwitch:
        return SwitchedStatus(value);
      case ReplaceKind::kBillingCodes:
        return BillingCodes(value);
      case ReplaceKind::kSalesTax:
        if (value.AsString() != run_.from_choice) return std::nullopt;
        return run_.to_choice;
      case ReplaceKind::kText:
        break;
    }
    if (TrimAscii(value.AsString()) != find_) return std::nullopt;
    // A number field takes the number, never its blanks.
    return field_.whole_number ? replace_ : run_.replace;
  }

  // False for a client with open matters that the run would make inactive,
  // after telling the user which.
  bool MayChange(const Table& clients) const {
    if (field_.kind != ReplaceKind::kStatusSwitch || find_ != "Y") return true;
    return NoOpenMatters(dm_, clients.FieldByName("Client Code").AsString());
  }

  void Write(const std::string& value, Table& clients, Table::Bookmark row) {
    clients.Edit();
    clients.FieldByName(field_name_).SetAsString(value);
    if (field_.field_name == "Client Last Name") {
      const std::string last = clients.FieldByName("Client Last Name").RawText();
      clients.FieldByName("First 6 Last Name").SetAsString(ToUpperAscii(last.substr(0, 6)));
    }
    clients.Post();
    if (field_.updates_matters) {
      dm_.Client1_.GotoBookmark(row);
      if (!matters_) matters_ = dm_.OpenMattersForCopy();
      dm_.CopyClientToMatters(*matters_);
    }
  }

  // Lets go of the matters. A failed close is left to the record manager, as
  // the run ends either way.
  void Finish() noexcept {
    try {
      if (matters_) matters_->Close();
    } catch (const DataError&) {
    }
    matters_.reset();
  }

 private:
  std::optional<std::string> SwitchedStatus(const DataField& value) const {
    const std::string digits = value.AsString();
    const char status = digits.empty() ? '0' : digits[0];
    const std::optional<int> digit = DigitValue(status);
    const bool inactive = digit && *digit >= kInactive;
    if (find_ == "N" && replace_ == "Y") {
      if (!inactive) return std::nullopt;
      return std::string(1, kHexDigits[*digit - kInactive]);
    }
    if (find_ == "Y" && replace_ == "N") {
      if (inactive) return std::nullopt;
      const int codes = digit && *digit >= 1 ? *digit : 0;
      return std::string(1, kHexDigits[codes + kInactive]);
    }
    return std::nullopt;
  }

  std::optional<std::string> BillingCodes(const DataField& value) const {
    const std::optional<int> from =
        DigitValue(run_.from_choice.empty() ? ' ' : run_.from_choice[0]);
    const std::optional<int> to = DigitValue(run_.to_choice.empty() ? ' ' : run_.to_choice[0]);
    if (!from || !to || *from >= kInactive || *to >= kInactive) {
      throw std::invalid_argument("Billing code choices '" + run_.from_choice + "' and '" +
                                  run_.to_choice + "' are not 0 to 7.");
    }
    // A client that never had a status digit has no codes and is active.
    std::string current(TrimAscii(value.AsString()));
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
  const std::string field_name_;
  const std::string find_, replace_;  // trimmed
  TDM& dm_;
  std::unique_ptr<Table> matters_;  // open from the first copy to Finish
};

// The rows of every record `clients` shows (at most its record count at the
// start) that match, read through a cursor of their own in the order of the
// auto-increment key, which no replace changes. Reading in the order the
// records were added keeps the reads close together in the file.
std::vector<Table::Bookmark> MatchingRows(const Table& clients, const Replacer& replacer) {
  std::unique_ptr<Table> rows = clients.Clone();
  rows->Open();
  rows->SetKeyNumber(rows->KeyLeadBy("AutoIncrement"));
  const DataField& value = rows->FieldByName(replacer.field_name());
  std::vector<Table::Bookmark> matching;
  const std::int64_t count = rows->RecordCount();
  for (std::int64_t i = 0; i < count && !rows->IsEmpty() && !rows->Eof(); ++i) {
    if (replacer.NewValue(value)) matching.push_back(rows->GetBookmark());
    rows->Next();
  }
  rows->Close();
  return matching;
}

}  // namespace

ReplaceResult RunGlobalReplace(const ReplaceRun& run, Table& clients,
                               const std::vector<Table::Bookmark>& selection, TDM& dm, TDM2& dm2,
                               const ReplaceProgress& progress) {
  if (run.field == nullptr) throw std::logic_error("RunGlobalReplace without a field");
  Database& database = dm2.CWDatabase;
  Replacer replacer(run, dm);
  ReplaceResult result;
  bool cancelled = false;
  try {
    const std::vector<Table::Bookmark> rows =
        run.selected_rows_only ? selection : MatchingRows(clients, replacer);
    database.StartTransaction();
    const DataField& value = clients.FieldByName(replacer.field_name());
    for (size_t done = 0; done < rows.size(); ++done) {
      if (progress && !progress(done, rows.size())) {
        cancelled = true;
        break;
      }
      const Table::Bookmark row = rows[done];
      // Read again: another workstation may have changed the client since.
      clients.GotoBookmark(row);
      std::optional<std::string> new_value = replacer.NewValue(value);
      if (!new_value || !replacer.MayChange(clients)) continue;
      replacer.Write(*new_value, clients, row);
      ++result.changed;
    }
    replacer.Finish();
    if (cancelled) {
      database.Rollback();
      ShowInformation("Search and replace cancelled.  No client has been changed.");
    } else {
      database.Commit();
      result.succeeded = true;
    }
  } catch (const std::exception& failure) {
    ShowWarning(std::string(failure.what()) + "\r Unable to execute search and replace." +
                kContactSentence);
    replacer.Finish();
    if (clients.state() == TableState::kEdit) clients.Cancel();
    if (database.InTransaction()) {
      try {
        database.Rollback();
      } catch (const DataError& rollback) {
        ShowError(rollback.what());
      }
    }
  }
  // Rolled back, nothing the run did is left.
  if (!result.succeeded) result.changed = 0;
  ShowInformation(std::to_string(result.changed) + " occurrences have been changed.");
  return result;
}

}  // namespace cw
