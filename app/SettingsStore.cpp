/*
 * Maps the program's logical setting names to keys and value names under HKEY_LOCAL_MACHINE, reads
 * them as strings from a Registry snapshot and writes them through a Registry edit. ReadValue and
 * ReadHostValue both go through ReadString, which sorts each read into one outcome. Every outcome
 * except an unavailable file clears the remembered fault; an unavailable file goes through
 * ReportUnavailable. ReportUnavailable and ForgetFault share reported_fault_ and
 * reported_messages_ so that each fault and each message shows at most once. WriteValue picks its
 * key from the name itself rather than through MapForReading, opens an edit, sets one or two
 * values and commits.
 */
#include "app/SettingsStore.h"

#include "platform/ContactTexts.h"
#include "platform/MessageBox.h"

namespace cw {
namespace {

// Key paths below HKEY_LOCAL_MACHINE as FindKey takes them; the three alias keys each belong to
// one data alias.
constexpr const char* kHostKey = "\\Software\\Norvane\\Casewright\\Host";
constexpr const char* kRemoteKey = "\\Software\\Norvane\\Casewright\\Remote";
constexpr const char* kMainAliasKey = "\\Software\\Titan\\Btrieve\\Aliases\\CWWIN";
constexpr const char* kRemoteAliasKey = "\\Software\\Titan\\Btrieve\\Aliases\\CWWMAS";
constexpr const char* kCaseManagerAliasKey = "\\Software\\Titan\\Btrieve\\Aliases\\CWMNGR";

// Where one logical name is read from: the key path and the value name inside that key.
struct ValueLocation {
  const char* key;
  std::string value_name;
};

// rfind from position 0 can only match at 0, so this is a prefix test that never scans the rest of
// the text; an empty prefix always matches.
bool BeginsWith(const std::string& text, const char* prefix) {
  return text.rfind(prefix, 0) == 0;
}

// The first matching prefix wins, in this order. With alias clear, "REMOTE1" reads the Remote
// key's AuditPrinter, "BPRINTER" its BatchPrinter, and "Company" the Host value "Company". With
// alias set, REMOTE and CMDATA names read a PhysicalName whatever follows the prefix.
ValueLocation MapForReading(const std::string& name, bool alias) {
  if (alias) {
    if (BeginsWith(name, "REMOTE")) return {kRemoteAliasKey, "PhysicalName"};
    if (BeginsWith(name, "CMDATA")) return {kCaseManagerAliasKey, "PhysicalName"};
    return {kMainAliasKey, name};
  }
  if (BeginsWith(name, "REMOTE")) return {kRemoteKey, "AuditPrinter"};
  if (BeginsWith(name, "BPRINTER")) return {kRemoteKey, "BatchPrinter"};
  if (BeginsWith(name, "APRINTER")) return {kRemoteKey, "AuditPrinter"};
  if (BeginsWith(name, "PRINTEROPTS")) return {kRemoteKey, "BatchPrintOptions"};
  return {kHostKey, name};
}

// How a string value read ended.
enum class ReadOutcome { kRead, kUnavailable, kNoKey, kNotAString };

// Takes one snapshot of the settings file per call and looks the key up in it. text is cleared
// first, so every outcome but a string value leaves it empty. A missing value inside an existing
// key counts as kRead with empty text, and fault means something only for kUnavailable.
ReadOutcome ReadString(const Registry& registry, const ValueLocation& location, std::string* text,
                       Status* fault) {
  text->clear();
  std::shared_ptr<const RegistryDocument> document;
  *fault = registry.Snapshot(&document);
  if (!fault->ok()) return ReadOutcome::kUnavailable;
  const RegistryKey* key = document->FindKey(RegistryHive::kLocalMachine, location.key);
  if (key == nullptr) return ReadOutcome::kNoKey;
  const RegistryValue* value = key->Find(location.value_name);
  if (value == nullptr) return ReadOutcome::kRead;
  if (!value->is_string) return ReadOutcome::kNotAString;
  *text = value->text;
  return ReadOutcome::kRead;
}

}  // namespace

// A fault that is not corruption is prefixed with the file's path. A new description replaces the
// remembered one, empties the set of shown messages and shows the error box; message then shows
// only if the set did not hold it yet. So for one fault, two callers with different messages each
// show theirs once, and repeats show nothing.
void SettingsStore::ReportUnavailable(const Status& fault, const std::string& message) const {
  std::string description = fault.message();
  if (!fault.IsCorruption()) {
    description = "The settings file " + registry_.path() + " cannot be read: " + description;
  }
  if (description != reported_fault_) {
    reported_fault_ = description;
    reported_messages_.clear();
    ShowError(description + ".\r\rNo setting can be read or stored until the file is mended.");
  }
  if (reported_messages_.insert(message).second) ShowInformation(message);
}

// Called after any read or edit that reached the file, so the next fault, even one with the same
// text, is shown again.
void SettingsStore::ForgetFault() const {
  reported_fault_.clear();
  reported_messages_.clear();
}

// Built over Registry::Machine() on the first call and never deleted; the function-local static
// makes the creation happen once.
SettingsStore& SettingsStore::Machine() {
  static SettingsStore* store = new SettingsStore(Registry::Machine());
  return *store;
}

// Any outcome that reached the file forgets the remembered fault before a message is shown. A
// missing key and a non-string value share one information box, which names the mapped value name,
// not logical_name.
std::string SettingsStore::ReadValue(const std::string& logical_name, bool alias) const {
  const ValueLocation location = MapForReading(logical_name, alias);
  std::string text;
  Status fault;
  const ReadOutcome outcome = ReadString(registry_, location, &text, &fault);
  if (outcome != ReadOutcome::kUnavailable) ForgetFault();
  switch (outcome) {
    case ReadOutcome::kRead:
      return text;
    case ReadOutcome::kUnavailable:
      ReportUnavailable(
          fault, std::string("Unable to open the registry at this time.") + kContactSentence);
      return "";
    case ReadOutcome::kNoKey:
    case ReadOutcome::kNotAString:
      ShowInformation("Not able to read the '" + location.value_name +
                      "' value from the registry at this time." + kContactSentence);
      return "";
  }
  return "";
}

// Same flow as ReadValue, but always under the Host key, with messages that name `name` and tell a
// missing key apart from a non-string value.
std::string SettingsStore::ReadHostValue(const std::string& name) const {
  std::string text;
  Status fault;
  const ReadOutcome outcome = ReadString(registry_, {kHostKey, name}, &text, &fault);
  if (outcome != ReadOutcome::kUnavailable) ForgetFault();
  switch (outcome) {
    case ReadOutcome::kRead:
      return text;
    case ReadOutcome::kUnavailable:
      ReportUnavailable(fault, "Unable to open the registry at this time.");
      return "";
    case ReadOutcome::kNoKey:
      ShowInformation("Unable to read '" + name + "'  at this time.");
      return "";
    case ReadOutcome::kNotAString:
      ShowInformation("Unable to read the '" + name + "' value at this time.");
      return "";
  }
  return "";
}

// The key comes from the name: "APRINTER" writes the Remote key's AuditPrinter, "BPRINTER" its
// BatchPrinter, a first letter 'P' its BatchPrintOptions, and "REMOTEPhysicalName" goes to the
// main alias key. Printer names get a fixed failure text; other names get one that names
// logical_name.
bool SettingsStore::WriteValue(const std::string& logical_name, const std::string& text) {
  const bool remote_alias = logical_name == "REMOTEPhysicalName";
  const bool remote_printer =
      logical_name.size() >= 8 && logical_name.compare(1, 7, "PRINTER") == 0;
  const char* key_path = remote_alias ? kMainAliasKey : remote_printer ? kRemoteKey : kHostKey;
  const std::string failure =
      remote_printer && !remote_alias
          ? std::string("Unable to reset the remote default printer value at this time.") +
                kContactSentence
          : "Unable to reset the '" + logical_name + "' value at this time." + kContactSentence;

  std::unique_ptr<Registry::Edit> edit;
  Status status = registry_.BeginEdit(&edit);
  // Corruption, or any error other than busy, is reported as an unavailable file. A busy file
  // skips both the report and ForgetFault; it leaves key null, so the user gets only the plain
  // failure box.
  if (status.IsCorruption() || (!status.ok() && !status.IsBusy())) {
    ReportUnavailable(status,
                      std::string("Unable to open the registry at this time.") + kContactSentence);
    return false;
  }
  if (status.ok()) ForgetFault();
  RegistryKey* key =
      status.ok() ? edit->document().FindKey(RegistryHive::kLocalMachine, key_path) : nullptr;
  if (key == nullptr) {
    ShowInformation(failure);
    return false;
  }
  if (remote_alias) {
    key->SetString("PhysicalName", text);
    // The suite's other programs read the alias marker under this spelling.
    key->SetString("Descripton", "REMOTE Mode");
  } else if (remote_printer) {
    const char* value_name = logical_name[0] == 'A'   ? "AuditPrinter"
                             : logical_name[0] == 'P' ? "BatchPrintOptions"
                                                      : "BatchPrinter";
    key->SetString(value_name, text);
  } else {
    key->SetString(logical_name, text);
  }
  // Values set on key reach the file only when Commit succeeds; a failed commit shows the same
  // failure box as a missing key.
  if (!edit->Commit().ok()) {
    ShowInformation(failure);
    return false;
  }
  return true;
}

// A failing WriteValue has already shown its own box, so the user sees two messages: that one and
// this one with the contact trailer.
bool SettingsStore::StoreHostValue(const std::string& name, const std::string& text) {
  if (WriteValue(name, text)) return true;
  ShowInformation("Unable to store " + name + " value at this time." + kContactTrailer);
  return false;
}

}  // namespace cw
