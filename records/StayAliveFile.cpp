#include "records/StayAliveFile.h"

#include "platform/FileNames.h"
#include "records/FieldCodecs.h"
#include "records/SilentAbort.h"

namespace cw {
namespace {

constexpr char kFileName[] = "Timer1.btr";
constexpr int kRecordLength = 6;
constexpr std::size_t kIdLength = 2;

}  // namespace

void RecreateStayAliveFile(RecordFileLayer& layer, RecordFileService& record_files,
                           const std::string& data_folder, std::string_view workstation_id) {
  // The create below replaces a file that stays, and keeps its spelling; a
  // missing file is the usual answer to the remove.
  const std::string path = record_files.StoredPath(JoinPath(data_folder, kFileName));
  record_files.Remove(path);

  std::string message;
  const KeySegment auto_increment{0, 1, 4, false, false, true};
  if (!layer.CreateRecordFile(path, kRecordLength, &message, /*fail_if_exists=*/false,
                              {auto_increment}))
    return;
  try {
    layer.OpenRecordFile(kStayAliveFileNumber, path);
    layer.InsertRecord(kStayAliveFileNumber, PadText(workstation_id, kIdLength));
    layer.CloseRecordFile(kStayAliveFileNumber);
  } catch (const SilentAbort&) {
    try {
      layer.CloseRecordFile(kStayAliveFileNumber);
    } catch (const SilentAbort&) {
      // Swallowed like the failure before it: the next tick tries again.
    }
  }
}

}  // namespace cw
