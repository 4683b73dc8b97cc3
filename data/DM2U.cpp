/*
 * Names the connection CWWIN unless it is already named, sets its folder to the data folder, then
 * connects.
 */
#include "data/DM2U.h"

namespace cw {

TDM2::TDM2(RecordManagerBinding& manager, const std::string& data_folder) : CWDatabase(manager) {
  if (CWDatabase.database_name().empty()) CWDatabase.SetDatabaseName("CWWIN");
  CWDatabase.SetFolder(data_folder);
  CWDatabase.Connect();
}

}  // namespace cw
