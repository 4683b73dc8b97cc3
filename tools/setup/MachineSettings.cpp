/*
 * Fills an in-memory settings document with the keys the program reads, commits such a document
 * through one locked edit, reads Host values back from a document, and writes the workstation ini
 * file. PutMachineSettings and PutSecurityValues both write into the one Host key that
 * FindOrCreateKey reuses, so they can run in either order on the same document. EditSettings hands
 * the open edit's document to a callback, commits only when the edit began, and turns any failing
 * status into a SetupError.
 */
#include "tools/setup/MachineSettings.h"

#include "platform/FileNames.h"
#include "tools/setup/SetupError.h"

namespace cw::setup {
namespace {

constexpr char kHostKey[] = "\\Software\\Norvane\\Casewright\\Host";
constexpr char kDataFoldersKey[] = "\\Software\\Norvane\\Casewright\\Host\\H_Data";
constexpr char kRemoteKey[] = "\\Software\\Norvane\\Casewright\\Remote";
constexpr char kMainAliasKey[] = "\\Software\\Titan\\Btrieve\\Aliases\\CWWIN";
constexpr char kRemoteAliasKey[] = "\\Software\\Titan\\Btrieve\\Aliases\\CWWMAS";
constexpr char kCaseManagerAliasKey[] = "\\Software\\Titan\\Btrieve\\Aliases\\CWMNGR";
constexpr char kBrowserKey[] = "\\http\\shell\\open\\command";
// The browser of a Linux desktop: whatever the desktop opens addresses with.
constexpr char kBrowserCommand[] = "xdg-open %1";

}  // namespace

void PutMachineSettings(const SettingsFolders& folders, RegistryDocument* document) {
  RegistryKey& host = document->FindOrCreateKey(RegistryHive::kLocalMachine, kHostKey);
  host.SetString("AutoExit", "N");
  host.SetString("HideInactiveClientsOnClientScreen", "N");
  host.SetString("ClientEntryMode", "C");
  host.SetString("ClientAuditTrail", "Y");
  host.SetString("StayAliveInterval", "5");
  host.SetString("ClFormSize", "0");
  host.SetString("MNGRTemplate", "");
  host.SetString("DefPrintToFilePath", folders.reports_folder);

  // Data folder entries come in pairs: "D_n" names the data set, "H_n" holds its folder.
  RegistryKey& data = document->FindOrCreateKey(RegistryHive::kLocalMachine, kDataFoldersKey);
  // Only pair 1 is written; any other pairs already in the document are left as they are.
  data.SetString("D_1", folders.data_set_name);
  data.SetString("H_1", folders.data_folder);

  RegistryKey& remote = document->FindOrCreateKey(RegistryHive::kLocalMachine, kRemoteKey);
  remote.SetString("AuditPrinter", "");
  remote.SetString("BatchPrinter", "");
  remote.SetString("BatchPrintOptions", "");

  RegistryKey& main = document->FindOrCreateKey(RegistryHive::kLocalMachine, kMainAliasKey);
  main.SetString("PhysicalName", folders.data_folder);
  main.SetString("Description", folders.data_set_name);
  // The second alias points at the same data folder as CWWIN but gets no Description.
  document->FindOrCreateKey(RegistryHive::kLocalMachine, kRemoteAliasKey)
      .SetString("PhysicalName", folders.data_folder);
  document->FindOrCreateKey(RegistryHive::kLocalMachine, kCaseManagerAliasKey)
      .SetString("PhysicalName", folders.case_manager_folder);

  // An empty value name sets the key's default value, which is where the open command is kept.
  document->FindOrCreateKey(RegistryHive::kClassesRoot, kBrowserKey).SetString("", kBrowserCommand);
}

void PutSecurityValues(const std::vector<std::pair<std::string, std::string>>& values,
                       RegistryDocument* document) {
  RegistryKey& host = document->FindOrCreateKey(RegistryHive::kLocalMachine, kHostKey);
  for (const auto& [name, text] : values)
    host.SetString(name, text);
}

HostValueReader DocumentHostReader(const RegistryDocument& document) {
  // The document is captured by reference and the Host key is looked up on every call, so the
  // reader sees later changes; a value that is not a string also reads as empty.
  return [&document](const std::string& name) -> std::string {
    const RegistryKey* host = document.FindKey(RegistryHive::kLocalMachine, kHostKey);
    const RegistryValue* value = host == nullptr ? nullptr : host->Find(name);
    return value != nullptr && value->is_string ? value->text : std::string();
  };
}

void EditSettings(Registry& registry, const std::function<void(RegistryDocument&)>& change) {
  std::unique_ptr<Registry::Edit> edit;
  Status status = registry.BeginEdit(&edit);
  if (status.ok()) {
    // The change runs only once the edit has begun; if it throws, Commit is never reached.
    change(edit->document());
    status = edit->Commit();
  }
  // A failed BeginEdit and a failed Commit both end in this one message naming the settings file.
  if (!status.ok())
    throw SetupError("Cannot write the settings file " + registry.path() + ": " +
                     status.ToString());
}

void WriteWorkstationIni(Env& env, const std::string& folder, const std::string& workstation_id) {
  const std::string path = JoinPath(folder, "Cwnv.ini");
  // Example: workstation_id "07" gives the two lines "[Setup]" and "WSID=07".
  Status status = env.WriteFile(path, "[Setup]\nWSID=" + workstation_id + "\n");
  if (!status.ok()) throw SetupError("Cannot write " + path + ": " + status.ToString());
}

}  // namespace cw::setup
