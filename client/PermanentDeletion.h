#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "records/RecordFileLayer.h"

namespace cw {

inline constexpr int kDeletedClientsFileNumber = 198;
inline constexpr int kDeletedMattersFileNumber = 199;

// The file work of permanently deleting a deleted client: its record in
// "ClntSave.LF" and its matters in "CaseSave.LF" of the data folder, read raw
// through the record-file layer (the client code in characters 5 to 11 of both).
// Every failure is raised as SilentAbort; nothing is shown here.
//
// Owns: files kDeletedClientsFileNumber and kDeletedMattersFileNumber of
// `layer` while they are open; both are closed when the object goes.
// Requires: `layer` outlives the object; no one else uses the two numbers.
// Thread safety: user-interface thread only, as the layer.
class PermanentDeletion {
 public:
  PermanentDeletion(RecordFileLayer& layer, std::string data_folder);
  ~PermanentDeletion();
  PermanentDeletion(const PermanentDeletion&) = delete;
  PermanentDeletion& operator=(const PermanentDeletion&) = delete;

  // data folder + "/ClntSave.LF" and data folder + "/CaseSave.LF", as the
  // messages name them.
  std::string DeletedClientsPath() const;
  std::string DeletedMattersPath() const;

  void OpenDeletedClients();
  // Every record of the deleted-clients file, from the first to the last.
  std::vector<std::string> ReadDeletedClients();
  // Reads from the first record on to the one whose trimmed code is the trimmed
  // `code`, and stays on it. False when there is none.
  bool FindDeletedClient(std::string_view code);
  // Deletes the record FindDeletedClient found.
  void DeleteDeletedClient();

  void OpenDeletedMatters();
  // The deleted matters whose code is exactly `code` (7 characters), read in
  // code order up to the first matter of a later code.
  int CountDeletedMatters(std::string_view code);
  // Deletes every deleted matter whose code is exactly `code`, reading the whole
  // file; a matter that cannot be deleted is left and not counted. Answers how
  // many were deleted. A failed read raises SilentAbort.
  int DeleteDeletedMatters(std::string_view code);

 private:
  void Open(int file_number, const std::string& path);
  void Close(int file_number);

  RecordFileLayer& layer_;
  std::string data_folder_;
};

}  // namespace cw
