#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/SecurityRights.h"
#include "platform/Env.h"
#include "platform/Registry.h"
#include "platform/RegistryDocument.h"

namespace cw::setup {

// Where an environment's folders are, as the settings name them.
struct SettingsFolders {
  std::string data_folder;          // the CWWIN alias's PhysicalName
  std::string data_set_name;        // the CWWIN alias's Description
  std::string case_manager_folder;  // the CWMNGR alias
  std::string reports_folder;       // the Host value DefPrintToFilePath
};

// Puts every key and value the program reads from the machine settings into
// `document` (replacing values of the same name): the Host options with their
// defaults (ClientAuditTrail "Y", StayAliveInterval "5", ClFormSize "0",
// AutoExit and HideInactiveClientsOnClientScreen "N", ClientEntryMode "C",
// MNGRTemplate empty, DefPrintToFilePath), the H_Data entry of the data folder,
// the Remote printer values (empty), the aliases CWWIN, CWWMAS (the data
// folder) and CWMNGR, and the browser command under the classes root. The
// security values are PutSecurityValues's.
void PutMachineSettings(const SettingsFolders& folders, RegistryDocument* document);

// Puts the security values (Host key) into `document`.
void PutSecurityValues(const std::vector<std::pair<std::string, std::string>>& values,
                       RegistryDocument* document);

// Reads Host values of `document` by name, a missing key or value as empty,
// without showing anything. REQUIRES: `document` outlives the reader.
HostValueReader DocumentHostReader(const RegistryDocument& document);

// Applies `change` to the settings file in one locked edit and commits it.
// Throws SetupError when the file cannot be read, locked or written.
void EditSettings(Registry& registry, const std::function<void(RegistryDocument&)>& change);

// Writes "Cwnv.ini" with section Setup and WSID = `workstation_id` into
// `folder`. Throws SetupError when it cannot.
void WriteWorkstationIni(Env& env, const std::string& folder, const std::string& workstation_id);

}  // namespace cw::setup
