#pragma once

#include <string>
#include <string_view>

#include "records/RecordFileLayer.h"
#include "records/RecordFileService.h"

namespace cw {

// The stay-alive file "Timer1.btr" in the data folder: re-created at every tick
// of the stay-alive timer so that the file server sees the workstation at work.
// Nothing reads it back.

// The file number the file is written as.
inline constexpr int kStayAliveFileNumber = 248;

// Deletes the stay-alive file through `record_files`, creates it anew with
// 6-byte records (key 0: the auto-increment value), opens it, inserts one record
// (four zero bytes and the workstation ID) and closes it. Every failure is
// swallowed: nothing is shown and the file is closed if it was opened.
//
// Thread safety: user-interface thread only, as the layer.
void RecreateStayAliveFile(RecordFileLayer& layer, RecordFileService& record_files,
                           const std::string& data_folder, std::string_view workstation_id);

}  // namespace cw
