#pragma once

#include <chrono>
#include <string>
#include <vector>

#include "app/SecurityRights.h"
#include "app/StartupRules.h"
#include "platform/Env.h"

namespace cw {

class SettingsStore;

// The options of the system options record the client program uses.
struct SystemOptions {
  std::string ValCl1;      // validation mode of the client type 1 box
  std::string ValCl2;      // validation mode of the client type 2 box
  std::string ValOff;      // validation mode of the office code box
  std::string ClSalesTax;  // sales tax of a new client
  std::string ClFinChg;    // finance charge of a new client
  std::string CaseID;      // "N": clients are chosen by name unless the user said otherwise
};

// The values the program reads once while it starts and keeps for its run.
// Set on the user-interface thread during start-up, read-only afterwards.
struct StartupValues {
  // Read at load.
  std::string data_set_description;
  std::string data_folder;
  std::string program_folder;
  std::string workstation_id;
  bool auto_exit = false;
  bool hide_inactive = false;

  // Set when the main window is first shown.
  std::string working_date;          // file date
  std::string working_display_date;  // in the workstation's short date format
  std::chrono::year_month_day working_date_value{};
  SystemOptions options;
  UserRights rights;
  ClientEntryMode entry_mode = ClientEntryMode::kCode;
  std::chrono::milliseconds stay_alive_interval{0};
  int screen_size_step = 0;

  // Lines of the client audit trail, printed when the program ends.
  std::vector<std::string> client_audit_list;
};

// Reads the values of load time: the main data alias's description and folder,
// the program folder (`program_path`'s folder), the workstation ID from the
// initialisation file in `windows_folder`, and the AutoExit and hide-inactive
// flags. False when the workstation ID is missing; the program has then been
// asked to terminate.
bool ReadLoadValues(SettingsStore& settings, Env& env, const std::string& program_path,
                    const std::string& windows_folder, StartupValues* values);

}  // namespace cw
