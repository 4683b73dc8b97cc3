#pragma once

#include <string>
#include <vector>

#include "client/ClientValues.h"

namespace cw {

// The lines that describe a saved client in the client audit list, which is
// printed when the program ends.

// Who saved which client, for the header of a client's lines.
struct ClientAuditHeader {
  std::string client_code;
  std::string workstation_id;
  // The workstation's name as audit lines show it (WorkstationNameForAudit).
  std::string workstation_name;
};

// What the panels showed for the saved client's codes when it was saved.
struct ClientPanelTexts {
  std::string attorney_name;              // the coordinating attorney name box
  std::string client_type_1_description;  // the client type 1 panel
  std::string client_type_2_description;  // the client type 2 panel
  std::string office_description;         // the office code panel
};

// Appends the lines of a new client: the header, one line per value of `saved`
// (TakeClientValues of the posted record, with the threshold box text) and the
// inactive line. Every value is shown trimmed and in double quotes.
void AppendCreatedClientLines(const ClientAuditHeader& header, const TClientValues& saved,
                              const ClientPanelTexts& panels, std::vector<std::string>& list);

// Appends the lines of an edited client: the header and one line for each value
// of `saved` that differs from `before` (the values kept when the client was
// shown), with the old and the new text; then the inactive line when the client
// was switched on or off.
void AppendModifiedClientLines(const ClientAuditHeader& header, const TClientValues& before,
                               const TClientValues& saved, const ClientPanelTexts& panels,
                               std::vector<std::string>& list);

}  // namespace cw
