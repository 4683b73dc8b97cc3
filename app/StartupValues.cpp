/*
 * Fills the load-time part of StartupValues in a fixed order: the alias description and folder,
 * the program folder, the workstation ID, then the two Host flags. Because the ID comes before the
 * flags, a failed ID leaves both flags at their defaults.
 */
#include "app/StartupValues.h"

#include "app/SettingsStore.h"
#include "app/WorkstationId.h"
#include "platform/Environment.h"

namespace cw {

bool ReadLoadValues(SettingsStore& settings, Env& env, const std::string& program_path,
                    const std::string& windows_folder, StartupValues* values) {
  values->data_set_description = settings.ReadValue("Description", true);
  values->data_folder = settings.ReadValue("PhysicalName", true);
  // Trailing slashes are dropped, but a lone "/" is kept: "/data//" becomes "/data".
  while (values->data_folder.size() > 1 && values->data_folder.back() == '/') {
    values->data_folder.pop_back();
  }
  values->program_folder = FolderOf(program_path);
  std::optional<std::string> workstation = ReadWorkstationId(env, windows_folder);
  if (!workstation) return false;
  values->workstation_id = *workstation;
  // Only the exact text "Y" turns a flag on; "y", empty or anything else leaves it off.
  values->auto_exit = settings.ReadValue("AutoExit", false) == "Y";
  values->hide_inactive = settings.ReadValue("HideInactiveClientsOnClientScreen", false) == "Y";
  return true;
}

}  // namespace cw
